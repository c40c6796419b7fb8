#include "features/acertos/presentation/acerto_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "features/cadastros/data/ajustes_registros_providers.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "features/acertos/presentation/acerto_lista.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_status_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace acerto_pecas;

AcertoScreen::AcertoScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AcertoTelaBase(
          container, router, QStringLiteral("AcertoScreen"), QStringLiteral("Acertos"),
          [&router] { router.go(QStringLiteral("/home")); }, parent) {
    setTitulos(QStringLiteral("Acertos"), QStringLiteral("Fechamento por viagens"));
    render();
}

void AcertoScreen::alternar() {
    m_expandido = !m_expandido;
    if (!m_lista) {
        render();
        return;
    }
    m_lista->modelo()->setLimite(m_expandido ? std::nullopt : std::optional<int>(1));
    mostrarAlternar();
}

void AcertoScreen::mostrarAlternar() {
    if (!m_textoAlternar || !m_lista)
        return;
    const AppColorsOf c = AppColorsCtx::col(this);
    m_iconeAlternar->setPixmap(tintedPixmap(appIcon(m_expandido ? AppGlyph::ArrowUp : AppGlyph::ChevronDown), 16,
                                            c.primary(), devicePixelRatioF()));
    m_textoAlternar->setText(m_expandido ? QStringLiteral("Recolher")
                                         : QStringLiteral("Ver todos os acertos (%1)")
                                               .arg(m_lista->modelo()->acertos().size()));
}

// One settlement's row: its period, its worked trips (those not "aberta") with their summed result, and
// whether it is open.
AcertoLinhaVista AcertoScreen::vistaDoAcerto(const Acerto& a) {
    int k = 0;
    double lucro = 0;
    for (const AcertoViagem& v : a.viagens) {
        if (v.status == QLatin1String("aberta"))
            continue;
        ++k;
        lucro += v.resultado;
    }
    const bool aberto = a.status == QLatin1String("aberto");
    AcertoLinhaVista l;
    l.titulo = QStringLiteral("Acerto ") + a.periodo;
    l.resumo = QString::number(k) + QStringLiteral(" viagens · Lucro ") + fmtBrlPrefixed(lucro);
    l.badge = aberto ? QStringLiteral("Em andamento") : QStringLiteral("Fechado");
    l.variante = aberto ? AppBadgeVariant::Warning : AppBadgeVariant::Success;
    l.clicavel = true;
    return l;
}

void AcertoScreen::abrir(const QString& acertoId) {
    m_container.set(acertoOrigemProvider, QStringLiteral("acertos"));
    if (m_container.read(acertoTipoProvider) == QLatin1String("bonusMestre")) {
        m_container.set(acertoSelecionadoIdProvider, QString());
        m_container.set(bonusAcertoIdProvider, acertoId);
        m_router.go(QStringLiteral("/acerto-bonus"));
    } else {
        m_container.set(acertoSelecionadoIdProvider, acertoId);
        m_container.set(bonusAcertoIdProvider, QString());
        m_router.go(QStringLiteral("/acerto-detalhe"));
    }
}

void AcertoScreen::montar(QVBoxLayout* corpo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_lista = nullptr;
    m_iconeAlternar = nullptr;
    m_textoAlternar = nullptr;
    const std::optional<Barco> barco = barcoDaTela(corpo, QStringLiteral("Cadastre um barco em Ajustes."));
    if (!barco || !fontesProntas(corpo, barco->id))
        return;
    const QList<Acerto> acertos =
        consumer().watch(acertosCalculadosProvider(chaveAcertoBarco(barco->id, barco->nome)));
    const auto& configs = consumer().watch(acertoConfigProvider);
    const AcertoRegraCalculada regra = regraAcertoCalculada(
        configs.hasValue() && !configs.hasError() ? configs.value() : AcertoConfigMap{}, barco->nome);

    QVBoxLayout* l = nullptr;
    QWidget* card = cartao(QString(), &l);
    card->setObjectName(QStringLiteral("acertosCard"));
    auto* cabecalho = texto(QStringLiteral("Acertos de ") + barco->nome, c.textPrimary(), 12, QFont::Bold);
    cabecalho->setObjectName(QStringLiteral("cabecalho"));
    l->addWidget(cabecalho);
    l->addWidget(new AppDivider);
    if (acertos.isEmpty()) {
        auto* vazio = new AppEmptyState(appIcon(AppGlyph::Sailboat), QStringLiteral("Nenhum acerto ainda"),
                                        QStringLiteral("Os acertos são criados automaticamente a partir das "
                                                       "viagens registradas"));
        vazio->setObjectName(QStringLiteral("vazio"));
        l->addWidget(vazio);
    } else {
        // The rows are painted by a list over the engine's settlements; a toggle changes only the rows shown
        // and the toggle line, never the card.
        auto* modelo = new AcertoListaModelo([](const Acerto& a) { return vistaDoAcerto(a); });
        modelo->setLimite(m_expandido ? std::nullopt : std::optional<int>(1));
        modelo->setAcertos(acertos);
        m_lista = new AcertoLista(modelo);
        m_lista->setObjectName(QStringLiteral("acertos"));
        connect(m_lista, &AcertoLista::ativada, this, [this](int row) {
            if (m_lista && row >= 0 && row < m_lista->modelo()->acertos().size())
                abrir(m_lista->modelo()->acertos().at(row).id);
        });
        l->addWidget(m_lista);
        if (acertos.size() >= 2) {
            l->addWidget(new AppDivider);
            auto* toggle = new AcertoLinhaClicavel([this] { alternar(); }, c.surfaceMuted());
            toggle->setObjectName(QStringLiteral("alternar"));
            auto* h = new QHBoxLayout(toggle);
            h->setContentsMargins(4, 8, 4, 8);
            m_iconeAlternar = new QLabel;
            m_textoAlternar = texto(QString(), c.primary(), 10, QFont::DemiBold);
            m_textoAlternar->setObjectName(QStringLiteral("texto"));
            m_textoAlternar->setWordWrap(false);
            h->addStretch();
            h->addWidget(m_iconeAlternar);
            h->addWidget(m_textoAlternar);
            h->addStretch();
            l->addWidget(toggle);
            mostrarAlternar();
        }
    }
    corpo->addWidget(card);
    auto* nota = caixa(c, Caixa::Info,
                       QStringLiteral("Acerto fecha a cada %1 viagens (configurável em Ajustes).")
                           .arg(regra.viagensPorAcerto),
                       QStringLiteral("nota"));
    corpo->addWidget(nota);
}

#include "moc_acerto_screen.cpp"
