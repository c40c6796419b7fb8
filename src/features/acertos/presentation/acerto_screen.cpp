/*
 * Lists the chosen boat's settlements in one card and opens the one tapped. The base class calls
 * construir() once and preencher() at each change; the fill hands the settlements to the list's
 * model, which turns each into a row through vistaDoAcerto(). The list starts limited to one row,
 * and the toggle line lifts or restores that limit without reading anything again. A tap leaves
 * the chosen id in the container before navigating, which is how the next screen learns what to
 * show.
 */
#include "features/acertos/presentation/acerto_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "features/acertos/presentation/acerto_lista.h"
#include "features/acertos/presentation/acerto_pecas.h"
#include "features/cadastros/data/cadastros_providers.h"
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
    : AcertoScreenBase(
          container, router, QStringLiteral("AcertoScreen"), QStringLiteral("Acertos"),
          [&router] { router.go(QStringLiteral("/home")); }, parent) {
    // Set once here because preencher() leaves the titles alone.
    setTitulos(QStringLiteral("Acertos"), QStringLiteral("Fechamento por viagens"));
    render();
}

// The flag flips first, as both the limit and the toggle line are derived from it. No value means
// no limit; 1 keeps only the first row.
void AcertoScreen::alternar() {
    m_expandido = !m_expandido;
    m_lista->modelo()->setLimite(m_expandido ? std::nullopt : std::optional<int>(1));
    mostrarAlternar();
}

// The count in the text is taken from the model, so this has to run after setAcertos(). The icon
// is made again each time because its colour and pixel ratio are fixed in the pixmap.
void AcertoScreen::mostrarAlternar() {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_iconeAlternar->setPixmap(tintedPixmap(appIcon(m_expandido ? AppGlyph::ArrowUp : AppGlyph::ChevronDown),
                                            16, c.primary(), devicePixelRatioF()));
    m_textoAlternar->setText(
        m_expandido ? QStringLiteral("Recolher")
                    : QStringLiteral("Ver todos os acertos (%1)").arg(m_lista->modelo()->acertos().size()));
}

// One settlement's row: its period, its worked trips (any status but Aberta) with their summed result, and
// whether it is open.
AcertoLinhaVista AcertoScreen::vistaDoAcerto(const Acerto& a) {
    // Open trips count neither in the number nor in the sum. With one open trip and two others of
    // 500 and -200, the row says 2 viagens and a profit of 300.
    int k = 0;
    Dinheiro lucro;
    for (const AcertoViagem& v : a.viagens) {
        if (v.status == EtapaViagem::Aberta)
            continue;
        ++k;
        lucro += v.resultado;
    }
    // Any status other than Aberto is shown as closed.
    const bool aberto = a.status == EstadoAcerto::Aberto;
    AcertoLinhaVista l;
    l.titulo = QStringLiteral("Acerto ") + a.periodo;
    l.resumo = QString::number(k) + QStringLiteral(" viagens · Lucro ") + fmtBrlPrefixed(lucro);
    l.badge = aberto ? QStringLiteral("Em andamento") : QStringLiteral("Fechado");
    l.variante = aberto ? AppBadgeVariant::Warning : AppBadgeVariant::Success;
    l.clicavel = true;
    return l;
}

// The values are set before go(), so they are in place when the destination reads them. Each
// branch fills one id and empties the other, so a settlement chosen earlier for the other kind of
// screen does not linger.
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

// Builds both the empty state and the list into the same card; the fill shows one or the other.
void AcertoScreen::construir(QVBoxLayout* corpo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_semBarco = mensagemCentral(c, QStringLiteral("Cadastre um barco em Ajustes."));
    corpo->addWidget(m_semBarco);

    QVBoxLayout* l = nullptr;
    m_card = cartao(QString(), &l);
    m_card->setObjectName(QStringLiteral("acertosCard"));
    m_cabecalho = texto(QString(), c.textPrimary(), 12, QFont::Bold);
    m_cabecalho->setObjectName(QStringLiteral("cabecalho"));
    l->addWidget(m_cabecalho);
    l->addWidget(new AppDivider);
    m_vazio = new AppEmptyState(appIcon(AppGlyph::Sailboat), QStringLiteral("Nenhum acerto ainda"),
                                QStringLiteral("Os acertos são criados automaticamente a partir das "
                                               "viagens registradas"));
    m_vazio->setObjectName(QStringLiteral("vazio"));
    l->addWidget(m_vazio);
    // The rows are painted by a list over the engine's settlements; a toggle changes only the rows shown and
    // the toggle line, never the card.
    auto* modelo = new AcertoListaModelo([](const Acerto& a) { return vistaDoAcerto(a); });
    // Matches m_expandido, which starts false. The two must agree, or the first toggle would do
    // the opposite of its text.
    modelo->setLimite(std::optional<int>(1));
    m_lista = new AcertoLista(modelo);
    m_lista->setObjectName(QStringLiteral("acertos"));
    connect(m_lista, &AcertoLista::ativada, this, [this](int row) {
        // The row number is checked against the settlements the model holds now, so one outside
        // them opens nothing.
        if (row >= 0 && row < m_lista->modelo()->acertos().size())
            abrir(m_lista->modelo()->acertos().at(row).id);
    });
    l->addWidget(m_lista);
    m_divisorAlternar = new AppDivider;
    l->addWidget(m_divisorAlternar);
    m_alternar = new AcertoLinhaClicavel([this] { alternar(); }, c.surfaceMuted());
    m_alternar->setObjectName(QStringLiteral("alternar"));
    auto* h = new QHBoxLayout(m_alternar);
    h->setContentsMargins(4, 8, 4, 8);
    m_iconeAlternar = new QLabel;
    m_textoAlternar = texto(QString(), c.primary(), 10, QFont::DemiBold);
    m_textoAlternar->setObjectName(QStringLiteral("texto"));
    // Without wrapping, and with a stretch on each side, the icon and text stay together in the
    // middle of the line.
    m_textoAlternar->setWordWrap(false);
    h->addStretch();
    h->addWidget(m_iconeAlternar);
    h->addWidget(m_textoAlternar);
    h->addStretch();
    l->addWidget(m_alternar);
    corpo->addWidget(m_card);

    m_nota = caixa(c, Caixa::Info, QString(), QStringLiteral("nota"));
    corpo->addWidget(m_nota);
    // Nothing shows until the first fill knows whether there is a boat and whether its data is
    // there.
    for (QWidget* w : {m_semBarco, m_card, m_nota})
        w->hide();
}

void AcertoScreen::preencher() {
    const AppColorsOf c = AppColorsCtx::col(this);
    const std::optional<Barco> barco = barcoDaTela();
    // The boat's id is used only after the boat is known to exist.
    bool pronto = barco && fontesProntas(nullptr, barco->id);
    // The boat's rule sizes its windows and the note: nothing is shown from a default in its place.
    const AsyncValue<AcertoConfigMap>* configs = barco ? &fontes().watch(acertoConfigProvider) : nullptr;
    // Asked again because the settings were watched after the first answer; the card must wait for
    // them too. `configs` is null only without a boat, and then the return below comes before it
    // is used.
    pronto = pronto && fontes().ready();
    // Says there is no boat only once the reads are ready, as a missing boat can also mean they
    // are still loading.
    m_semBarco->setVisible(fontes().ready() && !barco);
    pintarMensagem(m_semBarco, c);
    m_card->setVisible(pronto);
    m_nota->setVisible(pronto);
    if (!pronto)
        return;
    const QList<Acerto> acertos =
        consumer().watch(acertosCalculadosProvider(chaveAcertoBarco(barco->id, barco->nome)));
    const AcertoRegraCalculada regra = regraAcertoCalculada(configs->value(), barco->nome);

    m_cabecalho->setText(QStringLiteral("Acertos de ") + barco->nome);
    pintar(m_cabecalho, c.textPrimary());
    m_vazio->setVisible(acertos.isEmpty());
    m_lista->setVisible(!acertos.isEmpty());
    // Comes before mostrarAlternar(), which shows the number of settlements held by the model.
    m_lista->modelo()->setAcertos(acertos);
    // With the list limited to one row, a toggle has something to reveal only from the second
    // settlement on.
    const bool comAlternar = acertos.size() >= 2;
    m_divisorAlternar->setVisible(comAlternar);
    m_alternar->setVisible(comAlternar);
    // The hover colour was given at construction, so it has to be renewed when the face changes.
    m_alternar->setHover(c.surfaceMuted());
    pintar(m_textoAlternar, c.primary());
    mostrarAlternar();
    // The number is the boat's own rule: a value of 3 gives "Acerto fecha a cada 3 viagens".
    pintarCaixa(m_nota, c, Caixa::Info,
                QStringLiteral("Acerto fecha a cada %1 viagens (configurável em Ajustes).")
                    .arg(regra.viagensPorAcerto));
}

#include "moc_acerto_screen.cpp"
