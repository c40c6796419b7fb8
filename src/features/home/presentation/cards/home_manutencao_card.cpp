/*
 * Shows the maintenance box of the dashboard's boat for the current year, and lets an
 * administrator close that year. Two nested sections share entradaManutencao: the outer one shows
 * the balance's loading and failure and decides between the "no boat" row and the figures, the
 * inner one computes and fills the figures. The inner fill stores the boat's id and the computed
 * data, and a click on "Fechar ano" passes both to fecharAno. That coroutine asks for
 * confirmation, takes the dashboard's document flag and sends the write; its outcome invalidates
 * the holders.
 */
#include "features/home/presentation/cards/home_manutencao_card.h"

#include "core/auth/session_providers.h"
#include "core/clock/clock_providers.h"
#include "core/http/http_messages.h"
#include "core/permissions/app_permission.h"
#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider_container.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/acertos/data/manut_fechamento_logica.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/home/data/home_acerto_painel.h"
#include "features/home/data/home_manutencao.h"
#include "features/home/presentation/cards/home_cartao_pecas.h"
#include "features/home/presentation/cards/home_documentos.h"
#include "features/home/presentation/widgets/home_pdf_export_row.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card_footer_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_figure_row.h"
#include "shared/widgets/app_figure_section_bar.h"
#include "shared/widgets/app_fit_label.h"
#include "shared/widgets/app_icon_heading.h"
#include "shared/widgets/app_keyed_rows.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_tap_surface.h"
#include "shared/widgets/widget_style.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace home_cartao;

namespace {

// Wraps a row in a plain widget without margins, which can then carry a background colour and be
// shown or hidden together with the row.
QWidget* comFundo(QWidget* filho) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(filho);
    return w;
}

AppFigureRow* linha(const QString& nome, AppFigureRow::Options o = {}) {
    auto* r = new AppFigureRow(std::move(o));
    r->setObjectName(nome);
    return r;
}

AppColorToken corSaldo(double s) {
    return s >= 0 ? &AppColorsOf::success : &AppColorsOf::danger;
}

// The provider holds a clock function, called anew at each use, so the year is the one at the
// moment of the fill. The time goes through companyDate first, which decides the day and so the
// year around midnight on 31 December.
int anoAtual(ProviderContainer& c) {
    return companyDate(c.read(acertoRelogioProvider)()).year();
}

// A box of rows kept by key: a fill puts new figures into the rows already there.
std::unique_ptr<AppKeyedRows> caixaDeLinhas(QVBoxLayout* pai, const QString& nome) {
    auto* w = new QWidget;
    w->setObjectName(nome);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    pai->addWidget(w);
    return std::make_unique<AppKeyedRows>(l);
}

// What the card reads of the boat's maintenance box: the balance is this year's closing's when there is one,
// else the cycle's current one. The cycle is watched only when the closings, once read, hold none for the
// year, so that its loading and its failure count only while the card needs it.
struct EntradaManutencao {
    // Empty when no boat could be chosen; the other fields then keep their defaults.
    std::optional<Barco> barco;
    QList<ManutencaoFechamentoPersistido> fechamentos;
    std::optional<ManutencaoFechamentoPersistido> doAno;
    // None until the holders it comes from have answered (the section then shows why).
    std::optional<double> saldo;
};

// Goes from the boat to its closings to the balance and returns at the first step without an
// answer, so a balance in the result implies a boat. Both sections call it with their own sources,
// and each thereby watches the holders it depends on.
EntradaManutencao entradaManutencao(AppAsyncSources& s, int ano) {
    EntradaManutencao e;
    // The dashboard's rule for its boat, without writing the selection back.
    const auto& barcos = s.consumer().watch(barcosProvider);
    // Read through the consumer and not through `s`, so a boat list still loading or failed does
    // not put the section in that state: it counts as an empty list.
    e.barco = barcoDoFechamento(barcos.hasValue() ? barcos.value() : QList<Barco>{},
                                s.consumer().watch(selectedBarcoProvider));
    if (!e.barco)
        return e;
    const auto& fechamentos = s.watch(fechamentosManutencaoPorBarcoProvider(e.barco->id));
    // The value may be read only once the section is ready; before that the holder may have none.
    if (!s.ready())
        return e;
    e.fechamentos = fechamentos.value();
    e.doAno = fechamentoDoAno(e.fechamentos, ano);
    // A closed year ends here with the recorded balance, so the cycle's holder is not watched at
    // all.
    if (e.doAno) {
        e.saldo = e.doAno->saldoAtual.valor();
        return e;
    }
    const auto& ciclo = s.watch(saldoCaixaManutencaoCicloProvider(e.barco->id));
    // Asked a second time because the watch just above added the cycle to what the section waits
    // for.
    if (s.ready())
        e.saldo = ciclo.value().valor();
    return e;
}

// The balance's row while it is not known: the card's own loading and failure looks.
QWidget* saldoPendente(const QString& detalhe, const QString& valor, AppColorToken cor) {
    return linha(
        QStringLiteral("semSaldo"),
        {.label = QStringLiteral("Saldo atual"), .detail = detalhe, .value = valor, .valueColor = cor});
}

} // namespace

// Long on purpose: the card's parts in the order they show, a few lines of set-up each.
HomeManutencaoCard::HomeManutencaoCard(const HomeCardContexto& contexto, QWidget* parent)
    : HomeCartaoSection(contexto, parent) {
    setObjectName(QStringLiteral("fechamentoManutCard"));
    auto* raiz = new QWidget;
    auto* v = new QVBoxLayout(raiz);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_titulo = homeTituloCartao(
        AppGlyph::Wrench, QStringLiteral("Fechamento Manutenção · %1").arg(anoAtual(*contexto.container)));
    v->addWidget(m_titulo);

    auto* conteudo = new QWidget;
    auto* c = new QVBoxLayout(conteudo);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    m_semBarco = linha(QStringLiteral("semBarco"), {.label = QStringLiteral("Caixa Manutenção"),
                                                    .detail = QStringLiteral("Selecione um barco no painel"),
                                                    .value = QStringLiteral("—"),
                                                    .valueColor = &AppColorsOf::textSecondary});
    c->addWidget(m_semBarco);
    // The figures' section is created in this call, before the outer section that will contain it.
    c->addWidget(montarFiguras());

    AppAsyncSectionBase::Options saldo;
    saldo.loadingView = [] {
        return saldoPendente(QStringLiteral("Carregando..."), QStringLiteral("..."),
                             &AppColorsOf::textSecondary);
    };
    saldo.failureLook = [](AppErrorState*) {
        return saldoPendente(QStringLiteral("Erro ao carregar Caixa Manutenção"), QStringLiteral("!"),
                             &AppColorsOf::danger);
    };
    // When the balance is loading or has failed, the figures are out of sight, and the boat and
    // document actions taken from them are withdrawn as well.
    saldo.placeholder = [this](AppAsyncSectionBase::State) { semFiguras(); };
    v->addWidget(criarSecao(
        conteudo, [this](AppAsyncSources& s) { preencherSaldo(s); }, std::move(saldo)));
    layout()->addWidget(homeCartao(raiz));
}

HomeManutencaoCard::~HomeManutencaoCard() = default;

// Long on purpose: the figures' parts in the order they show, a few lines of set-up each.
QWidget* HomeManutencaoCard::montarFiguras() {
    // All the rows and boxes are built before the section at the end is created, because its fill
    // writes into every one of them.
    auto* figuras = new QWidget;
    auto* v = new QVBoxLayout(figuras);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_alternar =
        new AppCardFooterButton(QStringLiteral("Ver distribuição e histórico"), AppGlyph::ChevronDown);
    m_alternar->setObjectName(QStringLiteral("alternar"));
    connect(m_alternar, &AppCardFooterButton::clicked, this, [this] { alternar(); });
    v->addWidget(m_alternar);
    m_saldo = linha(QStringLiteral("saldo"));
    v->addWidget(m_saldo);
    m_proximoAno = linha(QStringLiteral("proximoAno"));
    v->addWidget(m_proximoAno);
    m_mestre = linha(QStringLiteral("mestre"));
    v->addWidget(m_mestre);
    m_dono = linha(QStringLiteral("dono"));
    m_fundoDono = comFundo(m_dono);
    v->addWidget(m_fundoDono);
    m_carrega = linha(QStringLiteral("carrega"));
    m_fundoCarrega = comFundo(m_carrega);
    v->addWidget(m_fundoCarrega);

    Router* router = contexto().router;
    auto* detalhes = new AppCardFooterButton(QStringLiteral("Detalhes →"));
    detalhes->setObjectName(QStringLiteral("detalhes"));
    connect(detalhes, &AppCardFooterButton::clicked, this, [router] {
        if (router)
            router->go(QStringLiteral("/manut-fechamento"));
    });
    v->addWidget(detalhes);
    m_fecharAno = new AppCardFooterButton(QStringLiteral("Fechar ano"), AppGlyph::Lock);
    m_fecharAno->setObjectName(QStringLiteral("fecharAno"));
    // The closing sends the figures the card shows.
    connect(m_fecharAno, &AppCardFooterButton::clicked, this,
            [this] { QCoro::connect(fecharAno(m_barcoId, m_dados), this, [] {}); });
    v->addWidget(m_fecharAno);
    // The irreversible action stands apart from the document row under it.
    m_vaoFechar = espaco(8);
    v->addWidget(m_vaoFechar);
    m_pdfRow = linhaDocumentos();
    v->addWidget(m_pdfRow);

    m_receptores = new QWidget;
    auto* r = new QVBoxLayout(m_receptores);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(0);
    r->addWidget(new AppFigureSectionBar(QStringLiteral("Distribuição do lado Dono")));
    m_linhasReceptores = caixaDeLinhas(r, QStringLiteral("receptores"));
    v->addWidget(m_receptores);
    m_anteriores = new QWidget;
    auto* a = new QVBoxLayout(m_anteriores);
    a->setContentsMargins(0, 0, 0, 0);
    a->setSpacing(0);
    a->addWidget(espaco(10));
    a->addWidget(new AppFigureSectionBar(QStringLiteral("Fechamentos anteriores")));
    m_linhasAnteriores = caixaDeLinhas(a, QStringLiteral("anteriores"));
    v->addWidget(m_anteriores);

    // A projection splits the balance by the boat's configuration (its percentages and receivers): until the
    // settings have loaded the card offers neither the projection nor its closing, as the settlement cards
    // do, since a figure computed from a missing input would be wrong money.
    m_figuras = criarSecao(
        figuras, [this](AppAsyncSources& s) { preencherFiguras(s); }, opcoesCartao([this] { semFiguras(); }));
    m_figuras->setObjectName(QStringLiteral("secaoFiguras"));
    return m_figuras;
}

// Withdraws what the buttons would act on: the boat's id and both document actions. The rows keep
// their last figures, as hiding them is left to the sections.
void HomeManutencaoCard::semFiguras() {
    m_barcoId.clear();
    if (m_pdfRow)
        m_pdfRow->setActions({}, {});
}

// The expanded flag lives in the shared state and not in the card, so it does not go with a card
// that is rebuilt. The refresh makes preencherFiguras read it again. With no state there is
// nothing to toggle and the card stays collapsed.
void HomeManutencaoCard::alternar() {
    if (HomePainelEstado* estado = contexto().estado)
        estado->manutExpandido = !estado->manutExpandido;
    m_figuras->refresh();
}

void HomeManutencaoCard::preencherSaldo(AppAsyncSources& s) {
    // The year is asked again at each fill, so a card left open over New Year changes its title
    // and its closing at the next one.
    const int ano = anoAtual(*contexto().container);
    m_titulo->setTitle(QStringLiteral("Fechamento Manutenção · %1").arg(ano));
    const EntradaManutencao e = entradaManutencao(s, ano);
    // With no boat only this row shows. With a boat and a known balance only the figures do. With
    // a boat and no balance yet both are hidden, and the section's loading or failure look stands
    // in for them.
    setVisibleLaidOutLater(m_semBarco, !e.barco);
    setVisibleLaidOutLater(m_figuras, e.saldo.has_value());
}

void HomeManutencaoCard::preencherFiguras(AppAsyncSources& s) {
    ProviderContainer* container = contexto().container;
    const int ano = anoAtual(*container);
    // The same holders as the balance's section, which shows their loading and failure: this one is shown
    // only once they have answered.
    const EntradaManutencao e = entradaManutencao(s, ano);
    if (!e.saldo) {
        semFiguras();
        return;
    }
    // A closed year has its figures on record, so its settings are watched only through the
    // consumer and neither their loading nor their failure holds the card back. An open year is
    // projected from them, so there they go through `s`: the section waits for them, and shows
    // this message if they fail.
    const auto& configs = e.doAno ? s.consumer().watch(acertoConfigProvider)
                                  : s.watch(acertoConfigProvider, {},
                                            QStringLiteral("Não foi possível carregar a configuração do "
                                                           "acerto."));
    if (!s.ready())
        return;
    const AppColorsOf c = cores();
    const bool expandido = contexto().estado && contexto().estado->manutExpandido;
    m_alternar->setLabel(expandido ? QStringLiteral("Recolher")
                                   : QStringLiteral("Ver distribuição e histórico"),
                         expandido ? AppGlyph::ChevronUp : AppGlyph::ChevronDown);

    // The settings may still be missing here when the year is closed, hence the empty map. A boat
    // without an entry gets a default AcertoConfig. The map is keyed by the boat's name, not its
    // id.
    const AcertoConfig config =
        (configs.hasValue() ? configs.value() : AcertoConfigMap{}).value(e.barco->nome, AcertoConfig{});
    // The one source for the rows, the document and the closing: all three take their figures from
    // `d`, so what is exported or sent is what the card shows.
    const ManutencaoFechamentoPdfData d =
        manutencaoPdfDataPainel(e.barco->nome, *e.saldo, e.doAno, config, ano);
    const double saldo = d.saldoAtual.valor();
    const bool fechado = e.doAno.has_value();
    const bool positivo = saldo > 0;
    const QString rotuloSaldo = fechado ? QStringLiteral("Saldo fechado") : QStringLiteral("Saldo atual");
    // The detail depends on two things, closed or open and positive or not. An open year with 1000
    // reads "Saldo atual" and "Saldo positivo · disponível para distribuição"; a closed one with
    // -50 reads "Saldo fechado" and "Fechado · dívida carregada para o próximo ciclo".
    m_saldo->setOptions({.label = rotuloSaldo,
                         .detail = positivo
                                       ? (fechado ? QStringLiteral("Fechado · distribuição gravada")
                                                  : QStringLiteral("Saldo positivo · disponível para "
                                                                   "distribuição"))
                                       : (fechado ? QStringLiteral("Fechado · dívida carregada para o "
                                                                   "próximo ciclo")
                                                  : QStringLiteral("Saldo negativo · vai 100% pro próximo "
                                                                   "ano (dívida)")),
                         .value = fmtBrlPrefixed(saldo),
                         .valueColor = corSaldo(saldo),
                         .bold = true,
                         .divider = true});
    preencherDistribuicao(d, saldo, positivo, c);

    const auto& papel = s.consumer().watch(currentPapelProvider);
    // Administrators alone close the year: neither the owner flag nor the permission map counts.
    const bool podeFechar = papel.hasValue() && papel.value() && isAdminPapel(*papel.value());
    // The gap under the button follows the same condition, or the space would remain where there
    // is no button.
    setVisibleLaidOutLater(m_fecharAno, !fechado && podeFechar);
    setVisibleLaidOutLater(m_vaoFechar, !fechado && podeFechar);
    // Kept together for the click on "Fechar ano", which comes after this fill: the id and the
    // data must belong to the same boat.
    m_barcoId = e.barco->id;
    m_dados = d;

    // Opening and sharing use the same file name; only sharing has a subject. Neither has an error
    // prefix, so a failure shows its own text alone.
    const QString nome = nomeArquivoManutencaoPainel(e.barco->nome, d.ano);
    const auto [onPdf, onExport] = acoesDocumento(
        DadosDocumentoHome{d}, {AcaoDocumentoHome::Abrir, nome, QString(), QString()},
        {AcaoDocumentoHome::Compartilhar, nome, assuntoManutencaoPainel(e.barco->nome, d.ano), QString()});
    m_pdfRow->setActions(onPdf, onExport);

    // The lists are filled only while expanded. Their visibility is set at every fill all the
    // same, so collapsing hides the rows left from before. The receivers also need a positive
    // balance, since a debt is not distributed.
    if (expandido)
        preencherListas(d, e.fechamentos, ano);
    setVisibleLaidOutLater(m_receptores, expandido && positivo);
    setVisibleLaidOutLater(m_anteriores, expandido && !fechamentosAnteriores(e.fechamentos, ano).isEmpty());
}

void HomeManutencaoCard::preencherDistribuicao(const ManutencaoFechamentoPdfData& d, double saldo,
                                               bool positivo, const AppColorsOf& c) {
    // Only the rows of the branch taken get new figures. The others may still hold those of an
    // earlier fill, so the visibility of both groups is set further down each time: the sign can
    // change from one fill to the next.
    if (positivo) {
        m_proximoAno->setOptions({.label = QStringLiteral("Próximo ano"),
                                  .detail = fmtPctHome(d.pctNovoCaixa) + QStringLiteral("% do saldo"),
                                  .value = fmtBrlPrefixed(d.valorNovoCaixa),
                                  .valueColor = &AppColorsOf::textSecondary,
                                  .divider = true});
        // The master's and the owner's percentages are parts of the distributed share, not of the
        // whole balance. With 40 for the master and 80 distributed, the row reads "40% dos 80%
        // distribuídos", which is 32% of the balance.
        const QString dos =
            QStringLiteral("% dos ") + fmtPctHome(d.pctDistribuicao) + QStringLiteral("% distribuídos");
        m_mestre->setOptions({.label = QStringLiteral("Mestre"),
                              .detail = fmtPctHome(d.pctMestre) + dos,
                              .value = fmtBrlPrefixed(d.valorMestre),
                              .valueColor = &AppColorsOf::success,
                              .bold = true,
                              .divider = true});
        m_dono->setOptions({.label = QStringLiteral("Dono (total)"),
                            .detail = fmtPctHome(d.pctDono) + dos,
                            .value = fmtBrlPrefixed(d.valorDono),
                            .valueColor = &AppColorsOf::success,
                            .bold = true});
        setBackgroundColor(m_fundoDono, c.surfaceSubtle());
    } else {
        m_carrega->setOptions({.label = QStringLiteral("Carrega para o próximo ano"),
                               .detail = QStringLiteral("100% da dívida"),
                               .value = fmtBrlPrefixed(saldo),
                               .valueColor = &AppColorsOf::danger,
                               .bold = true,
                               .labelColor = &AppColorsOf::danger});
        setBackgroundColor(m_fundoCarrega, c.dangerSoft());
    }
    for (QWidget* w : {static_cast<QWidget*>(m_proximoAno), static_cast<QWidget*>(m_mestre), m_fundoDono})
        setVisibleLaidOutLater(w, positivo);
    setVisibleLaidOutLater(m_fundoCarrega, !positivo);
}

void HomeManutencaoCard::preencherListas(const ManutencaoFechamentoPdfData& d,
                                         const QList<ManutencaoFechamentoPersistido>& fechamentos, int ano) {
    Router* router = contexto().router;
    m_linhasReceptores->begin();
    for (const ManutencaoReceptorPdf& r : d.receptoresSnapshot) {
        // The key joins name and profile, so one name under two profiles keeps two rows. The
        // builder is for a row that does not exist yet; the figures are set after it, outside,
        // because a kept row is not built again.
        auto* row = m_linhasReceptores->row<AppTapSurface>(r.nome + QLatin1Char('/') + r.perfil, [&] {
            auto* w = new AppTapSurface;
            w->setObjectName(QStringLiteral("receptor"));
            auto* rl = new QVBoxLayout(w);
            rl->setContentsMargins(0, 0, 0, 0);
            rl->addWidget(new AppFigureRow(AppFigureRow::Options{}));
            connect(w, &AppTapSurface::clicked, this, [router] {
                if (router)
                    router->go(QStringLiteral("/manut-fechamento"));
            });
            return w;
        });
        // The tappable surface holds a single figure row, which is found again through it to
        // receive the new figures.
        row->findChild<AppFigureRow*>()->setOptions(
            {.label = r.nome + QStringLiteral(" →"),
             .detail = r.perfil + QStringLiteral(" · ") + fmtPctHome(r.pct) + QStringLiteral("%"),
             .value = fmtBrlPrefixed(r.valor),
             .valueColor = &AppColorsOf::success,
             .bold = true,
             .labelColor = &AppColorsOf::primaryStrong});
    }
    m_linhasReceptores->end();
    m_linhasAnteriores->begin();
    // Keyed by year, so each earlier closing keeps its own row between fills. The current year's
    // closing is not in this list: it is the card's main figure.
    for (const ManutencaoFechamentoPersistido& f : fechamentosAnteriores(fechamentos, ano))
        m_linhasAnteriores
            ->row<AppFigureRow>(QString::number(f.ano), [] { return linha(QStringLiteral("anterior")); })
            ->setOptions({.label = QStringLiteral("Fechamento %1").arg(f.ano),
                          .detail = QStringLiteral("Próximo ciclo ") + fmtBrlPrefixed(f.saldoProximoAno),
                          .value = fmtBrlPrefixed(f.saldoAtual),
                          .valueColor = corSaldo(f.saldoAtual.valor()),
                          .bold = true,
                          .divider = true});
    m_linhasAnteriores->end();
}

// Both arguments are taken by value: the coroutine goes on after the click has returned, and a
// fill may replace m_barcoId and m_dados while the question is open. What is sent is what the
// question was asked about.
QCoro::Task<void> HomeManutencaoCard::fecharAno(QString barcoId, ManutencaoFechamentoPdfData d) {
    // The card can be destroyed while the dialog waits; this pointer is then null, and the check
    // after the answer stops the closing.
    QPointer<HomeManutencaoCard> self(this);
    ProviderContainer* container = contexto().container;
    const QPointer<HomeDocumentos> guarda(contexto().documentos);
    const int ano = d.ano;
    // When the percentages do not add up this holds the explanation. It replaces the question's
    // text, disables the action and, after the answer, stops the closing once more.
    const std::optional<QString> inconsistente = manutencaoPercentuaisInconsistentes(d);
    AppConfirmOptions pergunta;
    pergunta.title = QStringLiteral("Fechar manutenção %1?").arg(ano);
    pergunta.text =
        inconsistente
            ? *inconsistente
            : QStringLiteral("Este fechamento vai gravar o snapshot anual e iniciar o próximo ciclo "
                             "com ") +
                  fmtBrlPrefixed(saldoProximoAnoManutencao(d)) +
                  QStringLiteral(". Nenhum lançamento financeiro será criado.");
    pergunta.action = QStringLiteral("Fechar ano");
    // The dialog is given the card as its parent and may be destroyed with it, so it too is tested
    // before being used after the wait.
    QPointer<AppDialog> dialog = AppDialog::confirmation(this, pergunta);
    dialog->setObjectName(QStringLiteral("fecharManutencaoDialog"));
    // An irreversible closing is not made with a distribution that does not add up.
    if (inconsistente)
        dialog->actionButton()->setEnabled(false);
    // open returns at once and the event loop goes on, so the rest of the dashboard keeps changing
    // until awaitDialog brings the answer.
    dialog->open();
    Q_EMIT dialogoAberto(dialog);
    const DialogResult resposta = co_await awaitDialog(dialog);
    if (dialog)
        dialog->deleteLater();
    // These exits come before the flag is taken, so there is nothing to return.
    if (resposta != DialogResult::Confirmed || inconsistente || !self || !guarda)
        co_return;
    // The answer is awaited before the flag is tested: of two confirmations, the second finds it set.
    if (!guarda->comecar())
        co_return;
    // Turned into bytes once: the intent and every send use this same body, whatever the card
    // shows by then.
    const QByteArray corpo = manutencaoFechamentoBody(barcoId, d).toJson();
    auto repo = container->read(acertosRepositoryProvider);
    QPointer<ProviderContainer> pc(container);
    AppWrite<ManutencaoFechamentoPersistido> w;
    // The intent is the whole body, so a closing of another boat or with other figures is a
    // different intent. The key given to `send` goes to the repository as the idempotency key of
    // the request.
    w.intent = QString::fromUtf8(corpo);
    // Holds the repository and the body by value and nothing of the card, so the write can go on
    // after the card is gone.
    w.send = [repo, corpo](QString key) { return repo->fecharManutencao(corpo, IdempotencyKey(key)); };
    // The closings now include this year and the cycle's balance is out of date. Reading the
    // closings again is what turns the card from "Saldo atual" to "Saldo fechado" and hides the
    // button.
    w.settle = [pc, barcoId](const ManutencaoFechamentoPersistido&) {
        if (!pc)
            return;
        pc->invalidate(fechamentosManutencaoPorBarcoProvider(barcoId));
        pc->invalidate(saldoCaixaManutencaoCicloProvider(barcoId));
    };
    w.successText = [](const ManutencaoFechamentoPersistido&) {
        return QStringLiteral("Fechamento de manutenção gravado.");
    };
    // The coroutine ends without waiting for the write, so the flag is returned by the outcome,
    // here or in onFailure. If either left it out, no other document could start on this dashboard
    // afterwards.
    w.onSuccess = [guarda](const ManutencaoFechamentoPersistido&) {
        if (guarda)
            guarda->terminar();
    };
    // A refusal (the box moved since the card read it, the settings changed) is shown with its text and the
    // card reads its figures again, so what it offers next is what the service holds.
    w.onFailure = [guarda, pc, barcoId](const QString&) {
        if (guarda)
            guarda->terminar();
        if (!pc)
            return;
        // More is read again than after a success: besides the closings and the cycle's balance,
        // also the box's movements, the boat's reserve boxes and the settings the projection is
        // computed from.
        pc->invalidate(fechamentosManutencaoPorBarcoProvider(barcoId));
        pc->invalidate(movimentosCaixaReservaProvider(CaixaReservaKey{barcoId, kCaixaManutencao}));
        pc->invalidate(caixaReservasPorBarcoProvider(barcoId));
        pc->invalidate(saldoCaixaManutencaoCicloProvider(barcoId));
        pc->invalidate(acertoConfigProvider);
    };
    // Run on the dashboard's mutation, not on one of the card's, with the flag still set until one
    // of the two outcomes above.
    guarda->mutacaoFechamento()->run(std::move(w));
}

#include "moc_home_manutencao_card.cpp"
