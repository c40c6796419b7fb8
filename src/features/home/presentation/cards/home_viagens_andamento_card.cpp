#include "features/home/presentation/cards/home_viagens_andamento_card.h"

#include "core/state/provider_container.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/home/data/home_vencimentos.h"
#include "features/home/presentation/cards/home_cartao_pecas.h"
#include "features/home/presentation/widgets/home_widgets.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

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

QWidget* linhaEstreita(const Viagem& v, const QString& barco) {
    auto* conteudo = new QWidget;
    auto* h = new QHBoxLayout(conteudo);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(10);
    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(2);
    esquerda->addWidget(homeTexto(QStringLiteral("Viagem %1 · %2").arg(v.numero).arg(barco),
                                  &AppColorsOf::textPrimary, appFont(13.5, QFont::DemiBold),
                                  QStringLiteral("viagemTitulo"), 1));
    esquerda->addWidget(homeTexto(viagemStatusLabel(v.status), &AppColorsOf::textSecondary, appFont(12),
                                  QStringLiteral("viagemStatus"), 1));
    h->addLayout(esquerda, 1);
    h->addWidget(pilula(QStringLiteral("Em andamento")), 0, Qt::AlignVCenter);
    return new HomeLinkableRow(conteudo);
}

} // namespace

// Long on purpose: builds the card's states and rows in the order they show.
HomeViagensAndamentoCard::HomeViagensAndamentoCard(const HomeCardContexto& contexto, bool largo, QWidget* parent)
    : QWidget(parent), m_contexto(contexto), m_largo(largo) {
    setObjectName(largo ? QStringLiteral("desktopViagensAndamentoCard") : QStringLiteral("viagensAndamentoCard"));
    m_nomeBarco = homeNomeDoBarco(*contexto.container, contexto.barcoId);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* corpo = new QWidget;
    auto* cl = new QVBoxLayout(corpo);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(8);
    if (largo) {
        m_figura = new HomeDesktopValueLine(legendaViagensAbertas(0), QStringLiteral("0"));
        m_figura->setObjectName(QStringLiteral("viagensAbertas"));
        cl->addWidget(m_figura);
    }
    m_lista = new QWidget;
    auto* ll = new QVBoxLayout(m_lista);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(largo ? 8 : 0);
    cl->addWidget(m_lista);
    if (!largo) {
        m_vazio = homeTexto(QStringLiteral("Nenhuma viagem em andamento."), &AppColorsOf::textSecondary,
                            appFont(13), QStringLiteral("viagensVazio"));
        m_vazio->setAlignment(Qt::AlignCenter);
        m_vazio->setContentsMargins(0, 12, 0, 12);
        cl->addWidget(m_vazio);
    }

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
            QList<Viagem> emFluxo;
            for (const Viagem& v : viagens)
                if (viagemAbertaOuEmFluxo(v.status))
                    emFluxo.append(v);
            preencher(emFluxo);
        },
        std::move(opcoes));
    m_secao = secao;
    const std::optional<QString> barcoId = contexto.barcoId;
    connect(secao, &AppAsyncSectionBase::rendered, this, [secao, barcoId](AppAsyncSectionBase::State) {
        if (secao->value().hasError())
            logErroHolderHome(QStringLiteral("viagensProvider"), barcoId, secao->value().error());
    });

    Router* router = contexto.router;
    const auto verTodas = [router] { homeNavegar(router, QStringLiteral("/viagens"), false); };
    if (largo) {
        auto* botao = new HomeDesktopActionButton(QStringLiteral("Ver viagens"), AppGlyph::ChevronRight);
        connect(botao, &HomeTappable::clicked, this, verTodas);
        m_botao = botao;
        auto* painel = new HomePanelCard(AppGlyph::Sailboat, QStringLiteral("Viagens em andamento"));
        painel->contentLayout()->addWidget(secao);
        painel->contentLayout()->addWidget(botao);
        layout->addWidget(painel);
    } else {
        auto* footer = new HomeCardFooterBtn(QStringLiteral("Ver todas as viagens →"));
        connect(footer, &HomeCardFooterBtn::clicked, this, verTodas);
        m_botao = footer;
        auto* interno = new QWidget;
        auto* il = new QVBoxLayout(interno);
        il->setContentsMargins(0, 0, 0, 0);
        il->setSpacing(0);
        il->addWidget(new HomeCardTitle(AppGlyph::Sailboat, QStringLiteral("Viagens em andamento")));
        il->addWidget(secao);
        il->addWidget(footer);
        layout->addWidget(new HomeFormCard(interno, false));
    }
    // A summary already there was filled by the section; without one the card starts empty.
    if (!secao->value().hasValue())
        preencher({});
}

QString HomeViagensAndamentoCard::legenda() const {
    return legendaViagensAbertas(int(m_viagens.size()));
}

void HomeViagensAndamentoCard::preencher(const QList<Viagem>& emFluxo) {
    m_viagens = viagensEmAndamento(emFluxo, m_contexto.barcoId);
    homeLimpar(m_lista);
    m_linhas.clear();
    Router* router = m_contexto.router;
    const qsizetype n = m_largo ? std::min<qsizetype>(1, m_viagens.size()) : m_viagens.size();
    for (qsizetype i = 0; i < n; ++i) {
        const Viagem& v = m_viagens.at(i);
        HomeTappable* linha = m_largo ? new HomeDesktopInfoRow(QStringLiteral("Viagem %1").arg(v.numero),
                                                               viagemStatusLabel(v.status), m_nomeBarco)
                                      : static_cast<HomeTappable*>(linhaEstreita(v, m_nomeBarco));
        linha->setObjectName(QStringLiteral("linhaViagem"));
        const QString rota = QStringLiteral("/viagem-detalhe/") + v.id;
        connect(linha, &HomeTappable::clicked, this, [router, rota] { homeNavegar(router, rota, false); });
        m_lista->layout()->addWidget(linha);
        m_linhas.append(linha);
    }
    m_lista->setVisible(n > 0);
    if (m_vazio)
        m_vazio->setVisible(m_viagens.isEmpty());
    if (m_figura) {
        // The caption is fixed at construction: a new line takes the old one's place when it changes.
        auto* nova = new HomeDesktopValueLine(legenda(), QString::number(m_viagens.size()));
        nova->setObjectName(QStringLiteral("viagensAbertas"));
        m_figura->parentWidget()->layout()->replaceWidget(m_figura, nova);
        m_figura->hide();
        m_figura->deleteLater();
        m_figura = nova;
    }
}

#include "moc_home_viagens_andamento_card.cpp"
