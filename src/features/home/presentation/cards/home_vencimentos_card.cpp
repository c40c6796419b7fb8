/*
 * Shows one boat's payables as a short list that grows in place. The async section watches the
 * list of the boat in m_contexto and hands a ready value to preencher, which stores it and calls
 * mostrar; the expand button flips the dashboard's shared flag and calls mostrar too. That one
 * method works out rows, visibility and label from m_linhas and the flag. Rows up to limite() sit
 * in m_feitas and are reused, and those past it belong to the windowed view m_resto. A boat change
 * comes in through seguirBarco, which refreshes the section.
 */
#include "features/home/presentation/cards/home_vencimentos_card.h"

#include "core/state/provider_container.h"
#include "design/tokens/app_typography.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/home/data/home_providers.h"
#include "features/home/presentation/cards/home_cartao_pecas.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_card_footer_button.h"
#include "shared/widgets/app_link_row.h"
#include "shared/widgets/app_panel_row.h"
#include "shared/widgets/app_tint_button.h"
#include "shared/widgets/app_windowed_rows.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

HomeVencimentosCard::HomeVencimentosCard(const HomeCardContexto& contexto, bool largo, QWidget* parent)
    : QWidget(parent), m_contexto(contexto), m_largo(largo) {
    setObjectName(largo ? QStringLiteral("desktopVencimentosCard") : QStringLiteral("vencimentosCard"));
    m_nomeBarco = homeNomeDoBarco(*contexto.container, contexto.barcoId);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* corpo = new QWidget;
    auto* cl = new QVBoxLayout(corpo);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(largo ? 8 : 0);
    m_lista = new QWidget;
    auto* ll = new QVBoxLayout(m_lista);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(largo ? 8 : 0);
    // Expanded, the rows past the first three or five: as many as the payables overdue, so only those in view
    // are made.
    m_resto = new AppWindowedRows(
        [this] { return linhaNova(); },
        [this](QWidget* linha, qsizetype i) { encher(linha, m_linhas.at(limite() + i)); });
    // The same gap as the column above, so the expanded rows run on from the last fixed one
    // without a visible seam.
    m_resto->setSpacing(largo ? 8 : 0);
    m_resto->hide();
    ll->addWidget(m_resto);
    cl->addWidget(m_lista);
    m_vazio = homeVazio(largo ? QStringLiteral("Nenhum vencimento próximo.")
                              : QStringLiteral("Nenhum vencimento nos próximos 7 dias."),
                        QStringLiteral("vencimentosVazio"), !largo);
    cl->addWidget(m_vazio);

    // One holder for both layouts: the payables of every boat, filtered here to the dashboard's boat.
    const std::optional<QString> todos;
    // A retry can come after the container is gone; the guarded pointer is then null and the retry
    // does nothing.
    QPointer<ProviderContainer> pc(contexto.container);
    AppAsyncSectionBase::Options opcoes;
    opcoes.onRetry = [pc, todos] {
        if (pc)
            pc->invalidate(contasPagarProvider(todos));
    };
    // The rows of the boat in view at each fill (a boat change fills the card again), worked out by their
    // holder, again on a new day.
    m_secao = new AppAsyncMultiSection(
        *contexto.container, corpo,
        [this](AppAsyncSources& s) {
            // The boat is read from m_contexto at each run, not captured, so a refresh after
            // seguirBarco watches the new boat's list. While the value is not ready m_linhas is
            // left as it was.
            const auto& v = s.watch(homeVencimentosProvider(m_contexto.barcoId));
            if (s.state() == AppAsyncSectionBase::State::Error)
                logErroHolderHome(QStringLiteral("contasPagarProvider"), m_contexto.barcoId, v.error());
            if (s.ready())
                preencher(v.value());
        },
        std::move(opcoes));

    const HomeMolduraLista moldura = homeMolduraLista(
        largo, AppGlyph::Calendar,
        largo ? QStringLiteral("Vencimentos (7 dias)") : QStringLiteral("Próximos vencimentos (7 dias)"),
        m_secao, QStringLiteral("Expandir"), AppGlyph::ChevronDown, this, [this] { alternar(); });
    // In one layout this is a footer that wraps the button, so it is the widget to show or hide,
    // while botaoExpandir() gives the button inside that takes the object name.
    m_botao = moldura.botao;
    botaoExpandir()->setObjectName(QStringLiteral("vencimentosExpandir"));
    layout->addWidget(moldura.moldura);
    // With no list yet, this sets the starting look: m_linhas is empty, so the list and the button
    // are hidden and the empty text is the part laid out.
    mostrar();
}

QWidget* HomeVencimentosCard::botaoExpandir() const {
    if (auto* f = qobject_cast<AppCardFooterButton*>(m_botao))
        return f->button();
    return m_botao;
}

QString HomeVencimentosCard::textoBotao() const {
    if (auto* f = qobject_cast<AppCardFooterButton*>(m_botao))
        return f->button()->label();
    if (auto* b = qobject_cast<AppTintButton*>(m_botao))
        return b->label();
    return {};
}

void HomeVencimentosCard::preencher(const QList<LinhaVencimento>& linhas) {
    m_linhas = linhas;
    mostrar();
}

int HomeVencimentosCard::limite() const {
    return m_largo ? kLinhasLargo : kLinhasEstreito;
}

// m_feitas can hold more rows than are in use, so it is cut first. If a wide card goes from five
// payables to two, five rows stay made but only the first two are returned, with none from
// m_resto.
QList<QWidget*> HomeVencimentosCard::linhasMostradas() const {
    return m_feitas.mid(0, std::min<qsizetype>(m_nMostradas, limite())) + m_resto->rows();
}

// The flag lives in the shared dashboard state, not in the card; without that state there is
// nowhere to keep it and the press does nothing.
void HomeVencimentosCard::alternar() {
    if (!m_contexto.estado)
        return;
    m_contexto.estado->vencimentosExpandido = !m_contexto.estado->vencimentosExpandido;
    mostrar();
}

// Brings the widgets in line with m_linhas and the flag, and can be called again at no harm.
// Narrow with eight payables: collapsed, n is 3, the column takes 3 and m_resto 0; expanded, n is
// 8, the column still takes 3 and m_resto 5.
void HomeVencimentosCard::mostrar() {
    // A payables list already there fills the card while it is still being built: the end of the build shows
    // it.
    if (!m_botao)
        return;
    const bool expandido = m_contexto.estado && m_contexto.estado->vencimentosExpandido;
    const qsizetype n = expandido ? m_linhas.size() : std::min<qsizetype>(m_linhas.size(), limite());
    m_nMostradas = n;
    const qsizetype naColuna = std::min<qsizetype>(n, limite());
    // The column's rows go before the view of the rest.
    auto* coluna = static_cast<QVBoxLayout*>(m_lista->layout());
    // Rows are added and not removed here, so the column grows to limite() at most. The insert
    // index equals the rows already made: with two made, the third goes in at 2 and m_resto moves
    // down to 3.
    while (m_feitas.size() < naColuna) {
        QWidget* linha = linhaNova();
        coluna->insertWidget(int(m_feitas.size()), linha);
        m_feitas.append(linha);
    }
    // New entries are empty optionals, which differ from any filled value, so a row just made is
    // filled in the loop below.
    m_preenchidas.resize(m_feitas.size());
    for (qsizetype i = 0; i < m_feitas.size(); ++i) {
        // A reload refills only the rows that would read otherwise now.
        if (i < naColuna) {
            Preenchida agora{m_linhas.at(i), m_nomeBarco};
            if (m_preenchidas.at(i) != agora) {
                encher(m_feitas.at(i), m_linhas.at(i));
                m_preenchidas[i] = std::move(agora);
            }
        }
        // A row left over from a longer list is hidden with its record kept, so it needs no refill
        // if the same payable comes back to it.
        setVisibleLaidOutLater(m_feitas.at(i), i < naColuna);
    }
    // The view counts from zero past the column, and its fill adds limite() to the index. The two
    // meet because the column is full whenever this count is above zero.
    m_resto->setCount(n - naColuna);
    setVisibleLaidOutLater(m_resto, n > naColuna);
    setVisibleLaidOutLater(m_vazio, m_linhas.isEmpty());
    setVisibleLaidOutLater(m_lista, !m_linhas.isEmpty());
    // Tests the whole list and not n: collapsed, n is never above limite(), so the button would
    // vanish just when it is needed to expand.
    setVisibleLaidOutLater(m_botao, m_linhas.size() > limite());
    const QString rotulo = expandido ? QStringLiteral("Recolher") : QStringLiteral("Expandir");
    const AppGlyph icone = expandido ? AppGlyph::ChevronUp : AppGlyph::ChevronDown;
    if (auto* f = qobject_cast<AppCardFooterButton*>(m_botao))
        f->setLabel(rotulo, icone);
    else if (auto* b = qobject_cast<AppTintButton*>(m_botao))
        b->setLabel(rotulo, icone);
}

// Makes a row without texts, for the column and for m_resto alike; encher must follow before it
// reads as anything. A click opens the payables page whichever row it is, so the row needs no
// index.
QWidget* HomeVencimentosCard::linhaNova() {
    Router* router = m_contexto.router;
    const auto abrir = [router] { homeNavegar(router, QStringLiteral("/pagar"), false); };
    QWidget* linha = nullptr;
    if (m_largo) {
        auto* row = new AppPanelRow(QString(), QString());
        connect(row, &AppPanelRow::clicked, this, abrir);
        linha = row;
    } else {
        const HomeLinhaDupla dupla =
            homeLinhaDupla(QStringLiteral("vencimentoTitulo"), QStringLiteral("vencimentoDetalhe"));
        TextosEstreitos t;
        t.titulo = dupla.titulo;
        t.detalhe = dupla.detalhe;
        auto* direita = new QVBoxLayout;
        direita->setSpacing(2);
        t.valor = homeTexto(QString(), &AppColorsOf::textPrimary, appFont(13.5, QFont::Bold),
                            QStringLiteral("vencimentoValor"));
        t.valor->setAlignment(Qt::AlignRight);
        t.valor->setWordWrap(false);
        t.dias = homeTexto(QString(), &AppColorsOf::textSecondary, appFont(12, QFont::DemiBold),
                           QStringLiteral("vencimentoDias"));
        t.dias->setAlignment(Qt::AlignRight);
        t.dias->setWordWrap(false);
        direita->addWidget(t.valor);
        direita->addWidget(t.dias);
        dupla.linha->addLayout(direita);
        auto* row = new AppLinkRow(dupla.conteudo);
        connect(row, &AppLinkRow::clicked, this, abrir);
        // Keyed by the row widget, since encher gets only that pointer back and has to find the
        // four labels again.
        m_textos.insert(row, t);
        linha = row;
    }
    linha->setObjectName(QStringLiteral("linhaVencimento"));
    return linha;
}

// The row must come from linhaNova of this same card: the cast relies on m_largo staying fixed
// after construction, and the narrow branch on the entry that linhaNova put in m_textos.
void HomeVencimentosCard::encher(QWidget* linha, const LinhaVencimento& l) {
    if (m_largo) {
        static_cast<AppPanelRow*>(linha)->setTexts(
            l.descricao, fmtBrlPrefixed(l.valor) + QStringLiteral(" · ") + labelDias(l.dias));
        return;
    }
    const TextosEstreitos& t = m_textos.value(linha);
    t.titulo->setFullText(l.descricao);
    t.detalhe->setFullText(l.categoria + QStringLiteral(" · ") + m_nomeBarco);
    t.valor->setFullText(fmtBrlPrefixed(l.valor));
    t.dias->setFullText(labelDias(l.dias));
    t.dias->setTone(corDias(l.dias));
}

// Boat and name change before the refresh, because the fill reads the first to choose its list and
// the second for the row texts. The same boat again costs nothing.
void HomeVencimentosCard::seguirBarco(const std::optional<QString>& barcoId) {
    if (barcoId == m_contexto.barcoId)
        return;
    m_contexto.barcoId = barcoId;
    m_nomeBarco = homeNomeDoBarco(*m_contexto.container, barcoId);
    m_secao->refresh();
}

#include "moc_home_vencimentos_card.cpp"
