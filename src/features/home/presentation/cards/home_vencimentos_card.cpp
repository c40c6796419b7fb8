#include "features/home/presentation/cards/home_vencimentos_card.h"

#include "core/clock/clock_providers.h"
#include "core/state/consumer.h"
#include "core/state/provider_container.h"
#include "design/tokens/app_typography.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/home/presentation/cards/home_cartao_pecas.h"
#include "features/home/presentation/widgets/home_widgets.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QWidget* linhaEstreita(const LinhaVencimento& l, const QString& barco) {
    auto* conteudo = new QWidget;
    auto* h = new QHBoxLayout(conteudo);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(2);
    esquerda->addWidget(homeTexto(l.conta.descricao, &AppColorsOf::textPrimary,
                                  appFont(13.5, QFont::DemiBold), QStringLiteral("vencimentoTitulo"), 1));
    esquerda->addWidget(homeTexto(l.conta.categoria + QStringLiteral(" · ") + barco,
                                  &AppColorsOf::textSecondary, appFont(12),
                                  QStringLiteral("vencimentoDetalhe"), 1));
    h->addLayout(esquerda, 1);
    auto* direita = new QVBoxLayout;
    direita->setSpacing(2);
    QLabel* valor = homeTexto(fmtBrlPrefixed(l.conta.valor), &AppColorsOf::textPrimary,
                              appFont(13.5, QFont::Bold), QStringLiteral("vencimentoValor"));
    valor->setAlignment(Qt::AlignRight);
    valor->setWordWrap(false);
    QLabel* dias = homeTexto(labelDias(l.dias), corDias(l.dias), appFont(12, QFont::DemiBold),
                             QStringLiteral("vencimentoDias"));
    dias->setAlignment(Qt::AlignRight);
    dias->setWordWrap(false);
    direita->addWidget(valor);
    direita->addWidget(dias);
    h->addLayout(direita);
    return new HomeLinkableRow(conteudo);
}

} // namespace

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
    cl->addWidget(m_lista);
    m_vazio = homeTexto(largo ? QStringLiteral("Nenhum vencimento próximo.")
                              : QStringLiteral("Nenhum vencimento nos próximos 7 dias."),
                        &AppColorsOf::textSecondary, appFont(13), QStringLiteral("vencimentosVazio"));
    if (!largo) {
        m_vazio->setAlignment(Qt::AlignCenter);
        m_vazio->setContentsMargins(0, 12, 0, 12);
    }
    cl->addWidget(m_vazio);

    // One holder for both layouts: the payables of every boat, filtered here to the dashboard's boat.
    const std::optional<QString> todos;
    QPointer<ProviderContainer> pc(contexto.container);
    AppAsyncSectionBase::Options opcoes;
    opcoes.onRetry = [pc, todos] {
        if (pc)
            pc->invalidate(contasPagarProvider(todos));
    };
    auto* secao = new AppAsyncSection<QList<ContaPagar>>(
        *contexto.container, contasPagarProvider(todos), corpo,
        [this](const QList<ContaPagar>& contas) { preencher(contas); }, std::move(opcoes));
    m_secao = secao;
    // The day counts are taken at each fill: a new day fills the card again.
    m_dia = new Consumer(*contexto.container, this, [this] {
        m_dia->watch(todayProvider);
        if (m_secao)
            m_secao->refresh();
    });
    m_dia->rebuildNow();
    const std::optional<QString> barcoId = contexto.barcoId;
    connect(secao, &AppAsyncSectionBase::rendered, this, [secao, barcoId](AppAsyncSectionBase::State) {
        if (secao->value().hasError())
            logErroHolderHome(QStringLiteral("contasPagarProvider"), barcoId, secao->value().error());
    });

    if (largo) {
        auto* botao = new HomeDesktopActionButton(QStringLiteral("Expandir"), AppGlyph::ChevronDown);
        connect(botao, &HomeTappable::clicked, this, &HomeVencimentosCard::alternar);
        botao->setObjectName(QStringLiteral("vencimentosExpandir"));
        m_botao = botao;
        auto* painel = new HomePanelCard(AppGlyph::Calendar, QStringLiteral("Vencimentos (7 dias)"));
        painel->contentLayout()->addWidget(secao);
        painel->contentLayout()->addWidget(botao);
        layout->addWidget(painel);
    } else {
        auto* footer = new HomeCardFooterBtn(QStringLiteral("Expandir"), AppGlyph::ChevronDown);
        connect(footer, &HomeCardFooterBtn::clicked, this, &HomeVencimentosCard::alternar);
        footer->button()->setObjectName(QStringLiteral("vencimentosExpandir"));
        m_botao = footer;
        auto* interno = new QWidget;
        auto* il = new QVBoxLayout(interno);
        il->setContentsMargins(0, 0, 0, 0);
        il->setSpacing(0);
        il->addWidget(new HomeCardTitle(AppGlyph::Calendar, QStringLiteral("Próximos vencimentos (7 dias)")));
        il->addWidget(secao);
        il->addWidget(footer);
        layout->addWidget(new HomeFormCard(interno, false));
    }
    mostrar();
}

QString HomeVencimentosCard::textoBotao() const {
    if (auto* f = qobject_cast<HomeCardFooterBtn*>(m_botao))
        return f->button()->label();
    if (auto* b = qobject_cast<HomeTintButton*>(m_botao))
        return b->label();
    return {};
}

void HomeVencimentosCard::preencher(const QList<ContaPagar>& contas) {
    m_linhas = selecionarVencimentos(contas, m_contexto.barcoId, m_contexto.container->read(clockProvider)());
    mostrar();
}

void HomeVencimentosCard::alternar() {
    if (!m_contexto.estado)
        return;
    m_contexto.estado->vencimentosExpandido = !m_contexto.estado->vencimentosExpandido;
    mostrar();
}

void HomeVencimentosCard::mostrar() {
    // A payables list already there fills the card while it is still being built: the end of the build shows
    // it.
    if (!m_botao)
        return;
    homeLimpar(m_lista);
    m_mostradas.clear();
    const bool expandido = m_contexto.estado && m_contexto.estado->vencimentosExpandido;
    const int limite = m_largo ? kLinhasLargo : kLinhasEstreito;
    const qsizetype n = expandido ? m_linhas.size() : std::min<qsizetype>(m_linhas.size(), limite);
    Router* router = m_contexto.router;
    for (qsizetype i = 0; i < n; ++i) {
        const LinhaVencimento& l = m_linhas.at(i);
        HomeTappable* linha = nullptr;
        if (m_largo)
            linha = new HomeDesktopInfoRow(l.conta.descricao, fmtBrlPrefixed(l.conta.valor) +
                                                                  QStringLiteral(" · ") + labelDias(l.dias));
        else
            linha = static_cast<HomeTappable*>(linhaEstreita(l, m_nomeBarco));
        linha->setObjectName(QStringLiteral("linhaVencimento"));
        connect(linha, &HomeTappable::clicked, this,
                [router] { homeNavegar(router, QStringLiteral("/pagar"), false); });
        m_lista->layout()->addWidget(linha);
        m_mostradas.append(linha);
    }
    m_vazio->setVisible(m_linhas.isEmpty());
    m_lista->setVisible(!m_linhas.isEmpty());
    m_botao->setVisible(m_linhas.size() > limite);
    const QString rotulo = expandido ? QStringLiteral("Recolher") : QStringLiteral("Expandir");
    const AppGlyph icone = expandido ? AppGlyph::ChevronUp : AppGlyph::ChevronDown;
    if (auto* f = qobject_cast<HomeCardFooterBtn*>(m_botao)) {
        f->setLabel(rotulo, icone);
        // The footer puts a new button in for the new label.
        f->button()->setObjectName(QStringLiteral("vencimentosExpandir"));
    } else if (auto* b = qobject_cast<HomeDesktopActionButton*>(m_botao)) {
        // The panel's button has no setter: a new one takes its place.
        auto* novo = new HomeDesktopActionButton(rotulo, icone);
        connect(novo, &HomeTappable::clicked, this, &HomeVencimentosCard::alternar);
        novo->setObjectName(QStringLiteral("vencimentosExpandir"));
        novo->setVisible(b->isVisible());
        b->parentWidget()->layout()->replaceWidget(b, novo);
        b->hide();
        b->deleteLater();
        m_botao = novo;
    }
}

#include "moc_home_vencimentos_card.cpp"
