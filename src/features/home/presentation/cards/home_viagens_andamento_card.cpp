/*
 * Shows the trips of one boat that are still in flow and opens them on a click. The async section
 * reads the trips holder, viagensDoPainelEmAndamento narrows its list to the boat, and preencher
 * keeps the result in m_viagens, from which rows, empty text, figure and caption are set. The wide
 * form reuses a single panel row; the narrow one gives a count to the windowed view, which asks
 * for rows by index. Clicks return through abrir to m_viagens by index, so a row holds no trip of
 * its own.
 */
#include "features/home/presentation/cards/home_viagens_andamento_card.h"

#include "core/state/provider_container.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/home/data/home_ultima_figura.h"
#include "features/home/data/home_vencimentos.h"
#include "features/home/presentation/cards/home_cartao_pecas.h"
#include "features/home/presentation/widgets/home_desktop_value_line.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_link_row.h"
#include "shared/widgets/app_panel_row.h"
#include "shared/widgets/app_windowed_rows.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The colours are written into the style sheet as text, so a theme change would not reach them by
// itself: pintar runs once now and again from the watcher. HexArgb keeps the soft fill's alpha,
// which the plain name() drops.
QLabel* pilula(const QString& texto) {
    auto* l = new QLabel(texto);
    l->setObjectName(QStringLiteral("pilulaAndamento"));
    l->setFont(appFont(11, QFont::DemiBold));
    l->setContentsMargins(8, 3, 8, 3);
    l->setAttribute(Qt::WA_StyledBackground);
    const auto pintar = [l] {
        const AppColorsOf c = AppColorsCtx::col(l);
        l->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 9px; }")
                             .arg(c.primarySoft().name(QColor::HexArgb), c.primaryStrong().name()));
    };
    pintar();
    new TokenContextWatcher(l, pintar);
    return l;
}

// The boat's trips in flow, in the summary's order.
QList<Viagem> viagensDoPainelEmAndamento(const QList<Viagem>& viagens,
                                         const std::optional<QString>& barcoId) {
    // MarcaAndamento is declared on the spot as a mere tag that gives this figure a type of its
    // own. The lambda holds viagens and barcoId by reference, so it may run only during this call.
    return ultimaFigura<struct MarcaAndamento, Viagem, std::optional<QString>, QList<Viagem>>().de(
        viagens, barcoId, [&] {
            // Status is tested first, so viagensEmAndamento gets only trips that are open or in
            // flow, and it takes the boat as its own argument.
            QList<Viagem> emFluxo;
            for (const Viagem& v : viagens)
                if (viagemAbertaOuEmFluxo(v.status))
                    emFluxo.append(v);
            return viagensEmAndamento(emFluxo, barcoId);
        });
}

} // namespace

// Long on purpose: builds the card's states and rows in the order they show.
HomeViagensAndamentoCard::HomeViagensAndamentoCard(const HomeCardContexto& contexto, bool largo,
                                                   QWidget* parent)
    : QWidget(parent), m_contexto(contexto), m_largo(largo) {
    setObjectName(largo ? QStringLiteral("desktopViagensAndamentoCard")
                        : QStringLiteral("viagensAndamentoCard"));
    m_nomeBarco = homeNomeDoBarco(*contexto.container, contexto.barcoId);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* corpo = new QWidget;
    auto* cl = new QVBoxLayout(corpo);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(8);
    if (largo) {
        // Starts at zero, a true reading for an empty list, until preencher sets the real number.
        m_figura = new HomeDesktopValueLine(legendaViagensAbertas(0), QStringLiteral("0"));
        m_figura->setObjectName(QStringLiteral("viagensAbertas"));
        cl->addWidget(m_figura);
    }
    if (largo) {
        // A plain holder with a layout, to which linhaLarga adds its row; the narrow form uses the
        // windowed view itself as m_lista, so preencher can show or hide either one alike.
        m_lista = new QWidget;
        auto* ll = new QVBoxLayout(m_lista);
        ll->setContentsMargins(0, 0, 0, 0);
        ll->setSpacing(8);
    } else {
        // Every trip in flow, a row each: only the rows the page shows are made.
        m_janela = new AppWindowedRows([this] { return linhaEstreita(); },
                                       [this](QWidget* linha, qsizetype i) { encherEstreita(linha, i); });
        m_lista = m_janela;
    }
    cl->addWidget(m_lista);
    // Only the narrow form has an empty text, as the wide one already says zero in its figure. So
    // m_vazio is null when wide and m_figura null when narrow, and preencher tests both.
    if (!largo) {
        m_vazio =
            homeVazio(QStringLiteral("Nenhuma viagem em andamento."), QStringLiteral("viagensVazio"), true);
        cl->addWidget(m_vazio);
    }

    // Guards the retry against a container that is gone by the time it is pressed.
    QPointer<ProviderContainer> pc(contexto.container);
    AppAsyncSectionBase::Options opcoes;
    opcoes.onRetry = [pc] {
        if (pc)
            pc->invalidate(viagensProvider);
    };
    // The trips holder itself, filtered to those in flow as the dashboard's summary does: the summary waits
    // for the payables and receivables of every boat first, and each of their reloads made it read the
    // trips again.
    auto* secao = new AppAsyncSection<QList<Viagem>>(
        *contexto.container, viagensProvider, corpo,
        [this](const QList<Viagem>& viagens) {
            // This can run while the section is still being built, when m_secao and m_botao are
            // null. So preencher may use only what is made above: the list, the window, the empty
            // text, the figure and the boat's name.
            preencher(viagensDoPainelEmAndamento(viagens, m_contexto.barcoId));
        },
        std::move(opcoes));
    m_secao = secao;
    // The fill callback receives a list and no error, so a failed read is logged from the
    // section's state signal.
    connect(secao, &AppAsyncSectionBase::rendered, this, [this, secao](AppAsyncSectionBase::State estado) {
        if (estado == AppAsyncSectionBase::State::Error)
            logErroHolderHome(QStringLiteral("viagensProvider"), m_contexto.barcoId, secao->value().error());
    });

    Router* router = contexto.router;
    const HomeMolduraLista moldura =
        homeMolduraLista(largo, AppGlyph::Sailboat, QStringLiteral("Viagens em andamento"), secao,
                         largo ? QStringLiteral("Ver viagens") : QStringLiteral("Ver todas as viagens →"),
                         largo ? std::optional<AppGlyph>(AppGlyph::ChevronRight) : std::nullopt, this,
                         [router] { homeNavegar(router, QStringLiteral("/viagens"), false); });
    m_botao = moldura.botao;
    layout->addWidget(moldura.moldura);
    // A summary already there was filled by the section; without one the card starts empty.
    if (!secao->value().hasValue())
        preencher({});
}

// The wide row stays made, hidden, after the trips run out, so emptiness is judged by m_viagens
// and not by m_linhas.
QList<QWidget*> HomeViagensAndamentoCard::linhas() const {
    if (m_janela)
        return m_janela->rows();
    return m_viagens.isEmpty() ? QList<QWidget*>{} : m_linhas.mid(0, 1);
}

QString HomeViagensAndamentoCard::legenda() const {
    return legendaViagensAbertas(int(m_viagens.size()));
}

// m_viagens is replaced before any row is touched, because the window's fill reads it by index.
// With four trips, narrow gives n = 4 and the window a count of 4; wide gives n = 1, one row,
// while the figure still says 4.
void HomeViagensAndamentoCard::preencher(const QList<Viagem>& daBarco) {
    m_viagens = daBarco;
    const qsizetype n = m_largo ? std::min<qsizetype>(1, m_viagens.size()) : m_viagens.size();
    if (m_janela) {
        m_janela->setCount(n);
    } else {
        // The wide row is made with the first list that has a trip, and later lists refill it.
        if (n > 0 && m_linhas.isEmpty())
            m_linhas.append(linhaLarga());
        for (qsizetype i = 0; i < m_linhas.size(); ++i) {
            setVisibleLaidOutLater(m_linhas.at(i), i < n);
            // Skipped for a hidden row: with no trips, encher(0) would read past the end of
            // m_viagens.
            if (i < n)
                encher(i);
        }
    }
    setVisibleLaidOutLater(m_lista, n > 0);
    if (m_vazio)
        setVisibleLaidOutLater(m_vazio, m_viagens.isEmpty());
    if (m_figura) {
        m_figura->setValue(QString::number(m_viagens.size()));
        m_figura->setCaption(legenda());
    }
}

void HomeViagensAndamentoCard::encher(qsizetype indice) {
    const Viagem& v = m_viagens.at(indice);
    static_cast<AppPanelRow*>(m_linhas.at(indice))
        ->setTexts(QStringLiteral("Viagem %1").arg(v.numero), viagemStatusLabel(v.status), m_nomeBarco);
}

// Needs a row from linhaEstreita, which recorded its labels in m_estreitas, and an index within
// m_viagens.
void HomeViagensAndamentoCard::encherEstreita(QWidget* linha, qsizetype indice) {
    const Viagem& v = m_viagens.at(indice);
    const LinhaEstreita& e = m_estreitas.value(linha);
    // The boat's name goes in last, so a percent sign in it cannot be taken for a place still to
    // fill.
    e.titulo->setFullText(QStringLiteral("Viagem %1 · %2").arg(v.numero).arg(m_nomeBarco));
    e.status->setFullText(viagemStatusLabel(v.status));
}

// Opens index 0 because the wide panel shows the first trip alone; the click reads whichever trip
// is first at that moment.
QWidget* HomeViagensAndamentoCard::linhaLarga() {
    auto* row = new AppPanelRow(QString(), QString());
    row->setObjectName(QStringLiteral("linhaViagem"));
    connect(row, &AppPanelRow::clicked, this, [this] { abrir(0); });
    m_lista->layout()->addWidget(row);
    return row;
}

QWidget* HomeViagensAndamentoCard::linhaEstreita() {
    const HomeLinhaDupla dupla =
        homeLinhaDupla(QStringLiteral("viagemTitulo"), QStringLiteral("viagemStatus"));
    // The pill's text is fixed for all rows; the trip's own status is in the second line, set by
    // encherEstreita.
    dupla.linha->addWidget(pilula(QStringLiteral("Em andamento")), 0, Qt::AlignVCenter);
    auto* row = new AppLinkRow(dupla.conteudo);
    row->setObjectName(QStringLiteral("linhaViagem"));
    // The index is asked for at the click and not captured, since the window can give the same row
    // another trip as it is reused.
    connect(row, &AppLinkRow::clicked, this, [this, row] { abrir(m_janela->indexOf(row)); });
    m_estreitas.insert(row, {dupla.titulo, dupla.detalhe});
    return row;
}

// The range check drops an index that no longer names a trip, such as one past the end of a list
// that has become shorter.
void HomeViagensAndamentoCard::abrir(qsizetype indice) {
    if (indice >= 0 && indice < m_viagens.size())
        homeNavegar(m_contexto.router, QStringLiteral("/viagem-detalhe/") + m_viagens.at(indice).id, false);
}

// The trips holder does not depend on the boat, so nothing is read anew for the change: the
// refresh runs the filter again with the new id. Id and name must both be set before it.
void HomeViagensAndamentoCard::seguirBarco(const std::optional<QString>& barcoId) {
    if (barcoId == m_contexto.barcoId)
        return;
    m_contexto.barcoId = barcoId;
    m_nomeBarco = homeNomeDoBarco(*m_contexto.container, barcoId);
    m_secao->refresh();
}

#include "moc_home_viagens_andamento_card.cpp"
