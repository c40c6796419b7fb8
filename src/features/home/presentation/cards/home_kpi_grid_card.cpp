/*
 * Fills three cells side by side, each from its own holder, and opens the matching list on a
 * click. The template seguir gives a cell an async section whose fill writes the figure into the
 * cell's value label; the section's own body is empty and serves for its states, above all the
 * failure. The sections read the boat from the card's m_contexto at each fill, so seguirBarco has
 * only to change it there and refresh them.
 */
#include "features/home/presentation/cards/home_kpi_grid_card.h"

#include "core/router/router.h"
#include "core/state/provider_container.h"
#include "design/tokens/app_typography.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/home/data/home_figuras.h"
#include "features/home/data/home_providers.h"
#include "features/home/data/home_ultima_figura.h"
#include "features/home/presentation/widgets/home_kpi_cell.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_fit_label.h"
#include "shared/widgets/app_tint_button.h"
#include "shared/widgets/app_token_label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kTraco = QStringLiteral("—");

using IdBarco = std::optional<QString>;
// An empty tag that gives this count its own ultimaFigura instantiation, apart from another with
// the same list, key and result types.
struct MarcaViagens {};

// The count is passed as a function beside the list and the boat it depends on, so nothing is
// counted unless ultimaFigura calls it.
int viagensEmFluxoDoPainel(const QList<Viagem>& l, const IdBarco& barcoId) {
    return ultimaFigura<MarcaViagens, Viagem, IdBarco, int>().de(l, barcoId,
                                                                 [&] { return nViagensEmFluxo(l, barcoId); });
}

// A failed read in a cell's own room, about 67 px at 400 px: the failure's text on one line cut with "…"
// (whole as its tooltip and for a screen reader), and the retry as an icon that shows whole however narrow
// the cell. The kit's error state broke the text inside words there and cut its button to "T…".
QWidget* falhaCompacta(const std::shared_ptr<QPointer<AppAsyncMultiSection>>& secao) {
    auto* falha = new QWidget;
    falha->setObjectName(QStringLiteral("falhaCelula"));
    auto* v = new QVBoxLayout(falha);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    auto* texto = new AppTokenLabel(QString(), &AppColorsOf::danger, appFont(12), AppTextFit::Elide);
    texto->setObjectName(QStringLiteral("falhaTexto"));
    v->addWidget(texto);
    const QString tentar = QStringLiteral("Tentar novamente");
    auto* repetir = new AppTintButton({.icon = AppGlyph::Refresh, .radius = 8, .iconSize = 16});
    repetir->setObjectName(QStringLiteral("tentarNovamente"));
    repetir->setAccessibleName(tentar);
    repetir->setToolTip(tentar);
    // Fixed at the width the button asks for, so that a narrow cell's layout cannot squeeze the
    // icon.
    repetir->setFixedSize(repetir->sizeHint().width(), 32);
    // The section is looked up at the click, not when the button is built, and a section already
    // destroyed reads as null.
    QObject::connect(repetir, &AppTintButton::clicked, falha, [secao] {
        if (*secao)
            (*secao)->retryFailed();
    });
    v->addWidget(repetir, 0, Qt::AlignLeft);
    return falha;
}

// Puts a section into the cell over the holder `ler` gives for the card's boat at each fill: the cell's
// figure while there is data, "—" before, and the holder's failure in place of the figure. `logar` names
// the holder whose failures are logged.
template <class T, class Ler>
AppAsyncMultiSection*
seguir(HomeKpiCell* cell, ProviderContainer& container, const HomeCardContexto& contexto, Ler ler,
       std::function<QString(const T&, const IdBarco&)> figura, std::optional<QString> logar) {
    // The failure look needs the section for its retry, but it is passed to that section's
    // constructor. It therefore captures this shared pointer, empty for now, which is filled as
    // soon as the section exists.
    auto alvo = std::make_shared<QPointer<AppAsyncMultiSection>>();
    AppAsyncSectionBase::Options opcoes;
    opcoes.failureLook = [alvo](AppErrorState*) { return falhaCompacta(alvo); };
    // The figure lives in the cell's own value label, so the section's content takes no height.
    auto* vazio = new QWidget;
    vazio->setFixedHeight(0);
    // The address is kept, not a copy: each fill then sees the boat seguirBarco has set. The
    // context passed in must therefore live as long as the section, which is why the constructor
    // below gives m_contexto and not its own parameter.
    const HomeCardContexto* ctx = &contexto;
    auto* secao = new AppAsyncMultiSection(
        container, vazio,
        [cell, ctx, ler, figura, logar](AppAsyncSources& s) {
            const IdBarco barcoId = ctx->barcoId;
            const AsyncValue<T>& v = s.watch(ler(barcoId));
            // Without a name in `logar`, as for the trips, a failure is shown in the cell but not
            // logged here.
            if (s.state() == AppAsyncSectionBase::State::Error && logar)
                logErroHolderHome(*logar, barcoId, v.error());
            if (s.ready())
                cell->setValue(figura(v.value(), barcoId));
        },
        std::move(opcoes));
    *alvo = secao;
    cell->bodyLayout()->addWidget(secao);
    tracoAoCarregar(secao, [cell] { cell->setValue(kTraco); });
    // On an error the value label gives its place to the failure, whose label is found by its
    // object name: renaming "falhaTexto" in falhaCompacta alone would leave it without text. In
    // the other states the value label comes back.
    const auto mostrarEstado = [cell, secao](AppAsyncSectionBase::State estado) {
        const bool erro = estado == AppAsyncSectionBase::State::Error;
        cell->valueLabel()->setVisible(!erro);
        if (!erro)
            return;
        const QString texto = secao->errorText();
        if (auto* rotulo = cell->findChild<AppTokenLabel*>(QStringLiteral("falhaTexto"))) {
            rotulo->setFullText(texto);
            rotulo->setAccessibleName(texto);
        }
    };
    QObject::connect(secao, &AppAsyncSectionBase::rendered, cell, mostrarEstado);
    // Called once by hand, because a state reached before the connection above would not be
    // reported by the signal.
    mostrarEstado(secao->state());
    return secao;
}

} // namespace

HomeKpiGridCard::HomeKpiGridCard(const HomeCardContexto& contexto, QWidget* parent)
    : QWidget(parent), m_contexto(contexto),
      m_receber(new HomeKpiCell(QStringLiteral("A receber"), kTraco, std::nullopt, kTraco)),
      m_pagar(new HomeKpiCell(QStringLiteral("A pagar"), kTraco, &AppColorsOf::danger,
                              QStringLiteral("em aberto"))),
      m_viagens(
          new HomeKpiCell(QStringLiteral("Viagens"), kTraco, std::nullopt, QStringLiteral("em andamento"))) {
    setObjectName(QStringLiteral("kpiGrid3"));
    m_receber->setObjectName(QStringLiteral("kpiReceber"));
    m_pagar->setObjectName(QStringLiteral("kpiPagar"));
    m_viagens->setObjectName(QStringLiteral("kpiViagens"));
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    // Three cells side by side fit the narrow column of a 400 px window (386 wide) only with 8 between
    // them; at 10 the row asked 388 and the whole page scrolled sideways.
    linha->setSpacing(8);
    // Equal stretch, so the three cells share the width evenly whatever their figures.
    for (HomeKpiCell* c : {m_receber, m_pagar, m_viagens})
        linha->addWidget(c, 1);

    ProviderContainer& container = *m_contexto.container;
    m_secaoReceber = seguir<Dinheiro>(
        m_receber, container, m_contexto, [](const IdBarco& b) { return homeTotalReceberProvider(b); },
        [](const Dinheiro& total, const IdBarco&) {
            return fmtBrlCompacto(total, FormaCompacta::MilharesUmaCasa);
        },
        QStringLiteral("contasReceberProvider"));
    m_secaoPagar = seguir<Dinheiro>(
        m_pagar, container, m_contexto, [](const IdBarco& b) { return homeTotalPagarProvider(b); },
        [](const Dinheiro& total, const IdBarco&) {
            return fmtBrlCompacto(total, FormaCompacta::MilharesUmaCasa);
        },
        QStringLiteral("contasPagarProvider"));
    // One list serves every boat: the boat is ignored when choosing the holder and applied in the
    // count instead.
    m_secaoViagens = seguir<QList<Viagem>>(
        m_viagens, container, m_contexto, [](const IdBarco&) -> const auto& { return viagensProvider; },
        [](const QList<Viagem>& l, const IdBarco& b) {
            return QString::number(viagensEmFluxoDoPainel(l, b));
        },
        std::nullopt);

    Router* router = m_contexto.router;
    // Builds a click handler for a route. It holds the router's pointer and the route by value,
    // since it runs long after the constructor has returned.
    const auto ir = [router](const QString& rota) {
        return [router, rota] {
            if (router)
                router->go(rota);
        };
    };
    connect(m_receber, &HomeKpiCell::clicked, this, ir(QStringLiteral("/receber")));
    connect(m_pagar, &HomeKpiCell::clicked, this, ir(QStringLiteral("/pagar")));
    connect(m_viagens, &HomeKpiCell::clicked, this, ir(QStringLiteral("/viagens")));
}

void HomeKpiGridCard::seguirBarco(const std::optional<QString>& barcoId) {
    // The same boat again would only repeat the three fills.
    if (barcoId == m_contexto.barcoId)
        return;
    // Set before the refreshes, because the fills read the boat from here.
    m_contexto.barcoId = barcoId;
    for (AppAsyncSectionBase* s : {m_secaoReceber, m_secaoPagar, m_secaoViagens})
        s->refresh();
}

#include "moc_home_kpi_grid_card.cpp"
