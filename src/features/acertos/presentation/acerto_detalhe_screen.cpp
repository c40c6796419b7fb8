/*
 * Shows one settlement of the chosen boat, from the owner's or the crew's side, and lets the user
 * close it, export it as a document or open a receiver's account. The widgets are built once and
 * hidden; each fill then reads the boat and the settlement, keeps both in m_barco and m_detalhe,
 * and repaints texts, colours and visibility through mostrar() and its helpers. Lists are filled
 * through keyed rows, each inside a begin() and end() pair. The same fill prepares m_doc, its file
 * name and its subject, so the document buttons send what is on screen. The close works from
 * m_detalhe too, which is why it checks that state again once its confirmation dialog has been
 * answered.
 */
#include "features/acertos/presentation/acerto_detalhe_screen.h"

#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/domain_events.h"
#include "design/tokens/app_fixed_colors.h"
#include "features/acertos/data/acerto_fechar.h"
#include "features/acertos/data/acerto_navegacao.h"
#include "features/acertos/data/acerto_numeros.h"
#include "features/acertos/data/acerto_repository.h"
#include "features/acertos/data/acerto_viagens.h"
#include "features/acertos/documents/acerto_documentos.h"
#include "features/acertos/presentation/acerto_linha_clicavel.h"
#include "features/acertos/presentation/acerto_pecas.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_status_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using namespace acerto_pecas;

namespace {

// Builds the grey line under a crew member's name: role, parts and trips, joined by " - ". With an
// empty role the line starts at the parts, so no separator is left hanging at the front.
QString subtituloTripulante(const AcertoTripulante& t) {
    const QString partesTexto =
        fmtPartesAcerto(t.partes) + (t.partes == 1 ? QStringLiteral(" parte") : QStringLiteral(" partes"));
    // The trip count is worth showing from two on: with qtdViagens 1 the suffix is empty, with 3
    // it reads " - 3 viagens".
    const QString viagensTexto =
        t.qtdViagens < 2 ? QString() : QStringLiteral(" - %1 viagens").arg(t.qtdViagens);
    return t.funcao.isEmpty() ? partesTexto + viagensTexto
                              : t.funcao + QStringLiteral(" - ") + partesTexto + viagensTexto;
}

} // namespace

AcertoDetalheScreen::AcertoDetalheScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AcertoScreenBase(
          container, router, QStringLiteral("AcertoDetalheScreen"), QStringLiteral("Acerto"),
          [this] { voltar(); }, parent) {
    // Must exist before the first fill: preencherEstado() calls habilitarFechar(), which asks this
    // mutation whether it is busy without a null check. The screen is its parent and so its owner.
    m_fechamento = new AppMutation(this);
    // A close that starts or ends changes whether the button may be pressed, without waiting for
    // the next fill.
    connect(m_fechamento, &AppMutation::busyChanged, this, [this] { habilitarFechar(); });
    // The bar is optional here, so it is tested before it is given a title.
    if (topbar())
        topbar()->setTitle(QStringLiteral("Acerto"));
    render();
}

// True while a close is being sent. It blocks a second one in two places: the button's enabled
// state and the checks in fecharAcerto().
bool AcertoDetalheScreen::fechando() const {
    return m_fechamento->isBusy();
}

// Goes back by a recorded origin, not by the router's history: "painel" leads to /home, and any
// other value, an unset one included, leads to /acerto.
void AcertoDetalheScreen::voltar() {
    const bool painel = m_container.read(acertoOrigemProvider) == QLatin1String("painel");
    m_router.go(painel ? QStringLiteral("/home") : QStringLiteral("/acerto"));
}

// Long on purpose: the screen's cards in the order they show, each built once with its fixed texts.
void AcertoDetalheScreen::construir(QVBoxLayout* corpo) {
    // The colours read here serve for building only. The fills read them again and repaint, so a
    // change of theme does not need the cards to be rebuilt.
    const AppColorsOf c = AppColorsCtx::col(this);
    m_semBarco = mensagemCentral(c, QStringLiteral("Selecione um barco em Ajustes."));
    corpo->addWidget(m_semBarco);
    m_semAcerto = mensagemCentral(c, QStringLiteral("Nenhum acerto encontrado para este barco."));
    corpo->addWidget(m_semAcerto);

    // The result.
    m_resultado = navyCard(QString(), QString(), verdeClaro(), QString());
    m_resultado->setObjectName(QStringLiteral("resultado"));
    corpo->addWidget(m_resultado);

    // The trips of the settlement with their results; the empty box before the first one closes.
    auto* vazio =
        new AppEmptyState(appIcon(AppGlyph::Sailboat), QStringLiteral("Nenhuma viagem neste acerto ainda"),
                          QStringLiteral("As viagens fechadas aparecerão aqui automaticamente"));
    vazio->setObjectName(QStringLiteral("semViagens"));
    m_semViagens = AppCard::elevated(vazio);
    corpo->addWidget(m_semViagens);
    // Reused for one card after another: cartao() points it at the inner layout of the card just
    // made, so what is added to l must come before the next cartao() call.
    QVBoxLayout* l = nullptr;
    m_viagens = cartao(QString(), &l);
    m_viagens->setObjectName(QStringLiteral("viagens"));
    m_viagensCabecalho = cabecalho(QStringLiteral("Viagem"), QStringLiteral("Lucro"));
    l->addWidget(m_viagensCabecalho);
    // An empty container inside the card for the keyed rows. It keeps them apart from the fixed
    // header above, which is not part of the keyed list.
    m_linhasViagens = linhasDoCartao(l, QStringLiteral("linhasViagens"));
    corpo->addWidget(m_viagens);

    // The real title depends on the side shown and its percentage. preencherDivisao() writes it
    // into the cardTitle label and uses that label without a null check, so the card has to be
    // built with one.
    m_divisao = cartao(QStringLiteral(" "), &l);
    m_divisao->setObjectName(QStringLiteral("divisao"));
    l->addWidget(new AppDivider);
    m_linhasDivisao = linhasDoCartao(l, QStringLiteral("linhasDivisao"));
    corpo->addWidget(m_divisao);

    // The advances the crew was paid before the settlement, when the rule discounts them.
    m_vales = cartao(QString(), &l);
    m_vales->setObjectName(QStringLiteral("vales"));
    m_valesCabecalho = cabecalho(QStringLiteral("Vales pagos antecipadamente"), QStringLiteral("Valor"));
    l->addWidget(m_valesCabecalho);
    m_linhasVales = linhasDoCartao(l, QStringLiteral("linhasVales"));
    // A divider of double height sets the total apart from the thin dividers between the advances.
    auto* grossa = new AppDivider;
    grossa->setFixedHeight(2);
    l->addWidget(grossa);
    m_totalVales =
        dataRow(c, QStringLiteral("Total vales"), QString(), c.danger(), QStringLiteral("totalVales"));
    l->addWidget(m_totalVales);
    corpo->addWidget(m_vales);

    corpo->addWidget(construirSaldoTripulacao());
    construirEstado(corpo);

    // Both document buttons: the figures on screen when pressed, one export at a time.
    QPointer<AcertoDetalheScreen> self(this);
    // The task holds a guarded pointer and tests it on entry, because it could otherwise run
    // against a screen already destroyed. The arguments are copied into documento(), so a fill
    // that replaces m_doc during the export does not change the document being written. A null
    // subject means open the file; a subject means share it.
    m_pdf = botaoContorno(
        c, QStringLiteral("PDF"), QStringLiteral("Gerando..."),
        [self]() -> QCoro::Task<void> {
            if (self)
                co_await self->documento(self->m_doc, self->m_nomeArquivo, std::nullopt);
        },
        true, QStringLiteral("pdf"));
    m_compartilhar = botaoContorno(
        c, QStringLiteral("Compartilhar"), QStringLiteral("Compartilhando..."),
        [self]() -> QCoro::Task<void> {
            if (self)
                co_await self->documento(self->m_doc, self->m_nomeArquivo, self->m_assunto);
        },
        true, QStringLiteral("compartilhar"));
    // One flag for both: the other button stops at once.
    connect(m_pdf, &AppAsyncActionButton::busyChanged, m_compartilhar,
            [b = m_compartilhar](bool busy) { b->setActionEnabled(!busy); });
    // The reverse of the connection above: sharing disables the PDF button, and the end of sharing
    // enables it again.
    connect(m_compartilhar, &AppAsyncActionButton::busyChanged, m_pdf,
            [b = m_pdf](bool busy) { b->setActionEnabled(!busy); });
    m_documentos = lado(m_pdf, m_compartilhar);
    corpo->addWidget(m_documentos);
    // Everything starts hidden, so nothing empty is seen before the first fill decides what
    // applies. The widgets made by construirEstado() are hidden there.
    for (QWidget* w : {m_semBarco, m_semAcerto, m_resultado, m_semViagens, m_viagens, m_divisao, m_vales,
                       m_saldoTripulacao, m_documentos})
        w->hide();
}

// A two-column header: the left text takes the spare width and pushes the right one to the edge.
// Its labels carry no names, so the fills repaint them by going through all QLabel children.
QWidget* AcertoDetalheScreen::cabecalho(const QString& esquerda, const QString& direita) {
    const AppColorsOf c = AppColorsCtx::col(this);
    auto* cab = new QWidget;
    auto* ch = new QHBoxLayout(cab);
    ch->setContentsMargins(0, 0, 0, 4);
    ch->addWidget(texto(esquerda, c.textSecondary(), 9, QFont::DemiBold), 1);
    ch->addWidget(texto(direita, c.textSecondary(), 9, QFont::DemiBold));
    return cab;
}

// The crew's balance: its share, less the advances and the balance carried in.
QWidget* AcertoDetalheScreen::construirSaldoTripulacao() {
    // Only widgets are made here; amounts, the label of the final line and the visibility of the
    // optional rows come from preencherSaldoTripulacao().
    QVBoxLayout* l = nullptr;
    m_saldoTripulacao = navyBox(&l);
    m_saldoTripulacao->setObjectName(QStringLiteral("saldoTripulacao"));
    m_navyTripulacao = navyDataRow(QString(), QString());
    l->addWidget(m_navyTripulacao);
    m_navyVales = navyDataRow(QStringLiteral("Vales antecipados"), QString());
    l->addWidget(m_navyVales);
    m_navySaldoAnterior = navyDataRow(QStringLiteral("Saldo anterior"), QString());
    l->addWidget(m_navySaldoAnterior);
    // The separator is a one-pixel widget with its own translucent white, made for the dark box,
    // and it is not repainted by the fills.
    auto* linha = new QWidget;
    linha->setFixedHeight(1);
    linha->setStyleSheet(QStringLiteral("background: %1;").arg(appCss(AppFixed::kWhite16)));
    l->addWidget(linha);
    auto* fim = new QWidget;
    fim->setObjectName(QStringLiteral("saldoFinal"));
    auto* h = new QHBoxLayout(fim);
    h->setContentsMargins(0, 4, 0, 0);
    m_saldoFinalRotulo = texto(QString(), appFixed(AppFixed::kWhite), 10, QFont::Bold);
    m_saldoFinalRotulo->setObjectName(QStringLiteral("rotulo"));
    m_saldoFinalValor = texto(QString(), verdeClaro(), 14, QFont::Bold);
    m_saldoFinalValor->setObjectName(QStringLiteral("valor"));
    // Keeps the amount in one piece; when the page is narrow it is the label beside it that gives
    // way.
    m_saldoFinalValor->setWordWrap(false);
    h->addWidget(m_saldoFinalRotulo, 1);
    h->addWidget(m_saldoFinalValor);
    l->addWidget(fim);
    return m_saldoTripulacao;
}

// The settlement's state and what can be done from it: the close (with what keeps it from being final),
// what is missing, or the closed notice.
void AcertoDetalheScreen::construirEstado(QVBoxLayout* corpo) {
    const AppColorsOf c = AppColorsCtx::col(this);
    // The kit's buttons paint themselves and ignore a style sheet: the green close is a plain button.
    m_fechar = new QPushButton(QStringLiteral("Fechar Acerto"));
    m_fechar->setObjectName(QStringLiteral("fecharAcerto"));
    m_fechar->setCursor(Qt::PointingHandCursor);
    m_fechar->setMinimumHeight(44);
    QPointer<AcertoDetalheScreen> self(this);
    // The click just starts the coroutine. fecharAcerto() repeats the conditions itself and does
    // not rely on the button having been disabled in time.
    connect(m_fechar, &QPushButton::clicked, this, [self] {
        if (self)
            self->fecharAcerto();
    });
    corpo->addWidget(m_fechar);
    m_faltam = caixa(c, Caixa::Aviso, QString(), QStringLiteral("faltam"));
    corpo->addWidget(m_faltam);

    // Why the figures cannot become final, with a retry of the inputs that failed.
    m_falhaFiguras = new QWidget;
    m_falhaFiguras->setObjectName(QStringLiteral("falhaFiguras"));
    auto* l = new QVBoxLayout(m_falhaFiguras);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(caixa(c, Caixa::Erro, QString(), QStringLiteral("falhaTexto")));
    auto* retry = new AppButton(QStringLiteral("Tentar novamente"), AppButton::Kind::Outlined);
    retry->setObjectName(QStringLiteral("tentarNovamente"));
    // Only what failed is read again; what answered keeps its value.
    connect(retry, &QPushButton::clicked, this, [this] {
        // Iterates over a copy: a reread may lead to a new fill, and preencherEstado() clears and
        // refills m_releituras, which would invalidate a loop running over the member itself.
        const auto releituras = m_releituras;
        for (const auto& reler : releituras)
            reler(m_container);
    });
    l->addWidget(retry, 0, Qt::AlignHCenter);
    corpo->addWidget(m_falhaFiguras);

    m_infoFechar = caixa(c, Caixa::Info,
                         QStringLiteral("Fechar o acerto consolida os cálculos e gera o resultado final "
                                        "para a tripulação."),
                         QStringLiteral("infoFechar"));
    corpo->addWidget(m_infoFechar);
    m_fechado = caixa(c, Caixa::Sucesso, QString(), QStringLiteral("fechado"));
    corpo->addWidget(m_fechado);
    // The cast is needed by the language: the elements of a braced list in a range-for must have
    // one type, and m_fechar is a QPushButton pointer while the others are QWidget pointers.
    for (QWidget* w : {static_cast<QWidget*>(m_fechar), m_faltam, m_falhaFiguras, m_infoFechar, m_fechado})
        w->hide();
}

// Called from both places where the answer can change: the busy signal of the mutation and each
// fill that reaches preencherEstado(). It decides enabled or disabled only; whether the button is
// visible depends on podeFechar. So a settlement with enough trips but figures still pending shows
// the button greyed out.
void AcertoDetalheScreen::habilitarFechar() {
    // Until every input of the figures has answered they are not final, and a close sent from them would
    // not agree with the trips' statements.
    m_fechar->setEnabled(!fechando() && m_detalhe && m_detalhe->figurasFinais);
}

void AcertoDetalheScreen::preencher() {
    const AppColorsOf c = AppColorsCtx::col(this);
    // Forgotten first, so that each early way out leaves no earlier settlement behind: with
    // m_detalhe empty, fecharAcerto() returns at once, also when its dialog was already open
    // during this fill.
    m_detalhe.reset();
    m_barco.reset();
    setTitulos(QStringLiteral("Acerto"), QStringLiteral("Fechamento por viagens"));
    const std::optional<Barco> barco = barcoDaTela();
    // The message waits for the sources to be ready; before that, a missing boat may only mean
    // that it has not been read yet.
    m_semBarco->setVisible(fontes().ready() && !barco);
    pintarMensagem(m_semBarco, c);
    std::optional<AcertoDetalhe> d;
    bool pronto = false;
    // The test of barco comes first because its id is read in the same condition. When either part
    // fails, pronto stays false and no settlement is watched.
    if (barco && fontesProntas(nullptr, barco->id)) {
        const QString id = m_container.read(acertoSelecionadoIdProvider);
        d = consumer().watch(acertoDetalheProvider(chaveAcertoSelecionado(id, barco->id, barco->nome)));
        // The figures and their documents wait for every input; a failed one is named in its own box
        // beside them, with its retry.
        pronto = !d || figurasProntas(d->figurasProntas || !d->falhas.isEmpty(), {});
        // A settlement whose figures are still loading is dropped here and takes the hidden path
        // below. Failed inputs count as ready in the condition above, so a failure leads to its
        // error box instead of an endless wait.
        if (!pronto)
            d.reset();
    }
    // Needs both parts: pronto with no d means the read finished and found nothing, while d empty
    // with pronto false is still loading and must not be reported as nothing found.
    m_semAcerto->setVisible(pronto && !d);
    pintarMensagem(m_semAcerto, c);
    if (!d) {
        // Hides the cards of the previous fill. m_semBarco and m_semAcerto are left out because
        // their visibility was settled just above.
        for (QWidget* w : {m_resultado, m_semViagens, m_viagens, m_divisao, m_vales, m_saldoTripulacao,
                           static_cast<QWidget*>(m_fechar), m_faltam, m_falhaFiguras, m_infoFechar, m_fechado,
                           m_documentos})
            w->hide();
        return;
    }
    // Stored before mostrar(), not after: on its way mostrar() reaches habilitarFechar(), which
    // reads m_detalhe and would leave the close disabled if it were still empty.
    m_detalhe = d;
    m_barco = barco;
    mostrar(*d, *barco);
}

// Spreads one settlement over the cards. The focus picks the side: the crew's view adds the
// advances and the crew balance, the owner's view hides both. The division card, the state and the
// documents take the same flag, so that they all speak of one side.
void AcertoDetalheScreen::mostrar(const AcertoDetalhe& d, const Barco& barco) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const Acerto& a = d.acerto;
    const AcertoFiguras& f = d.figuras;
    const bool tripulacao = acertoFocoTripulacao(m_container.read(acertoFocoProvider));
    // k counts the closed trips in the figures and n is the number the boat's rule asks for; with
    // 2 and 5 the subtitle reads "2 de 5 viagens fechadas".
    const int k = int(f.viagensFechadas.size());
    const int n = f.regra.viagensPorAcerto;
    setTitulos(tripulacao ? QStringLiteral("Acerto Tripulação") : QStringLiteral("Acerto Dono"),
               subtituloDetalheAcerto(barco.nome, a, f, d.agora));

    // Zero counts as profit. The sign is carried by the word and the colour, so the amount is
    // shown as an absolute value: -250 becomes "Prejuízo" in light red over 250, without a minus.
    const bool lucro = f.lucro >= Dinheiro();
    m_resultado->findChild<QLabel*>(QStringLiteral("navyTitulo"))
        ->setText((lucro ? QStringLiteral("Lucro") : QStringLiteral("Prejuízo")) +
                  QStringLiteral(" do Acerto · ") + a.periodo);
    auto* valor = m_resultado->findChild<QLabel*>(QStringLiteral("navyValor"));
    valor->setText(fmtBrlPrefixed(Dinheiro(std::abs(f.lucro.valor()))));
    pintar(valor, lucro ? verdeClaro() : vermelhoClaro());
    auto* subtitulo = m_resultado->findChild<QLabel*>(QStringLiteral("navySubtitulo"));
    subtitulo->setText(QStringLiteral("%1 de %2 viagens fechadas").arg(k).arg(n));
    subtitulo->show();
    m_resultado->show();

    preencherViagens(a, k);
    preencherDivisao(d, barco, tripulacao);
    // All three conditions are needed: the crew's view, a rule that discounts advances, and at
    // least one advance. Otherwise the card is hidden and its rows are not refilled.
    const bool comVales = tripulacao && f.regra.descontarVales && !a.vales.isEmpty();
    if (comVales)
        preencherVales(a, f);
    m_vales->setVisible(comVales);
    if (tripulacao)
        preencherSaldoTripulacao(a, f);
    m_saldoTripulacao->setVisible(tripulacao);

    preencherEstado(d, tripulacao);
    preencherDocumentos(d, barco, tripulacao);
    for (AppAsyncActionButton* b : {m_pdf, m_compartilhar})
        pintarContorno(b, c);
    // With an input failed the figures lack its part: a document of them would pass for the settlement's.
    m_documentos->setVisible(!(a.status == EstadoAcerto::Aberto && !d.figurasFinais && !d.falhas.isEmpty()));
}

// fechadas decides between the empty box and the list, but the list goes over all trips of the
// settlement. With one closed and one open trip there are two rows, the open one marked as in
// progress; with none closed the empty box is shown even if an open trip exists.
void AcertoDetalheScreen::preencherViagens(const Acerto& a, int fechadas) {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_semViagens->setVisible(fechadas == 0);
    m_viagens->setVisible(fechadas > 0);
    if (fechadas == 0)
        return;
    for (QLabel* l : m_viagensCabecalho->findChildren<QLabel*>())
        pintar(l, c.textSecondary());
    // Made on first use and kept, so rows can be carried from one fill to the next. The cast
    // relies on linhasDoCartao() having given the container a box layout.
    if (!m_viagensRows)
        m_viagensRows = std::make_unique<AppKeyedRows>(static_cast<QBoxLayout*>(m_linhasViagens->layout()));
    m_viagensRows->begin();
    for (const AcertoViagem& v : a.viagens) {
        // The badge and the weight of the value follow the trip's stage: a new stage is a new row.
        const QString chave = v.id + (v.status == EtapaViagem::Aberta    ? QStringLiteral("/aberta")
                                      : v.status == EtapaViagem::Fechada ? QStringLiteral("/fechada")
                                                                         : QStringLiteral("/acertada"));
        // The divider has a key derived from its trip's key, so the two are asked for together and
        // stay next to each other.
        m_viagensRows->row(QStringLiteral("divisor/") + chave, [] { return new AppDivider; });
        auto* row =
            m_viagensRows->row<AcertoLinhaClicavel>(chave, [this, &v, &c] { return linhaViagem(v, c); });
        // Texts and colours are set outside the building function, on new and kept rows alike;
        // otherwise a kept row would go on showing old figures or the colours of the previous
        // theme.
        row->setHover(c.surfaceMuted());
        const bool emAndamento = v.status == EtapaViagem::Aberta;
        auto* numero = row->findChild<QLabel*>(QStringLiteral("numero"));
        numero->setText(QStringLiteral("Viagem ") + QString::number(v.num));
        pintar(numero, c.textPrimary());
        // Shown as it came; a date with its time may break after the date (an invisible break opportunity)
        // rather than be cut or widen a narrow page.
        auto* data = row->findChild<QLabel*>(QStringLiteral("data"));
        // The copy is needed because replace() changes the string in place and v is const. A value
        // without a 'T' comes through unchanged.
        data->setText(QString(v.data).replace(QLatin1Char('T'), QStringLiteral("T\u200B")));
        pintar(data, c.textSecondary());
        auto* valor = row->findChild<QLabel*>(QStringLiteral("valor"));
        // An open trip shows words instead of an amount, in grey, so that a partial result is not
        // taken for a final one.
        valor->setText(emAndamento ? QStringLiteral("em andamento") : fmtBrlPrefixed(v.resultado));
        pintar(valor, emAndamento ? c.textSecondary() : corValor(c, v.resultado));
    }
    m_viagensRows->end();
}

// A trip's row, its texts filled by preencherViagens().
AcertoLinhaClicavel* AcertoDetalheScreen::linhaViagem(const AcertoViagem& v, const AppColorsOf& c) {
    // The number is copied into the click handler because the row outlives the reference v, which
    // belongs to the settlement being filled.
    const QString num = QString::number(v.num);
    QPointer<AcertoDetalheScreen> self(this);
    auto* row = new AcertoLinhaClicavel(
        [self, num] {
            if (self)
                AppSnackbar::show(self, QStringLiteral("Viagem ") + num + QStringLiteral(" — DRE em breve."));
        },
        c.surfaceMuted());
    row->setObjectName(QStringLiteral("viagemLinha"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(2, 6, 2, 6);
    auto* esq = new QVBoxLayout;
    auto* numero = texto(QString(), c.textPrimary(), 10, QFont::DemiBold);
    numero->setObjectName(QStringLiteral("numero"));
    esq->addWidget(numero);
    auto* data = texto(QString(), c.textSecondary(), 9);
    data->setObjectName(QStringLiteral("data"));
    // An explicit minimum overrides the label's own size hint, so the layout may make the date
    // narrower than its text and the break put in by preencherViagens() can take effect.
    data->setMinimumWidth(1);
    esq->addWidget(data);
    h->addLayout(esq, 1);
    // Any stage other than Aberta and Fechada falls here, the same split as in the row's key. The
    // badge is not repainted by the fill, so a trip that changes stage must get a new key to get a
    // new badge.
    QString rotulo = QStringLiteral("Acertada");
    AppBadgeVariant variante = AppBadgeVariant::Success;
    if (v.status == EtapaViagem::Aberta)
        rotulo = QStringLiteral("Aberta"), variante = AppBadgeVariant::Info;
    else if (v.status == EtapaViagem::Fechada)
        rotulo = QStringLiteral("Fechada"), variante = AppBadgeVariant::Warning;
    h->addWidget(new AppStatusBadge(rotulo, variante, true), 0, Qt::AlignVCenter);
    const bool emAndamento = v.status == EtapaViagem::Aberta;
    // The weight is fixed when the row is built: bold for a result, the -1 argument for the words
    // of an open trip. This is the other reason for the stage being part of the key.
    auto* valor = texto(QString(), c.textSecondary(), 10, emAndamento ? -1 : int(QFont::Bold));
    valor->setObjectName(QStringLiteral("valor"));
    valor->setWordWrap(false);
    // A common minimum width with right alignment lines the amounts up in a column, while longer
    // ones can still grow.
    valor->setMinimumWidth(90);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(valor);
    return row;
}

// Fills the advances card. It is called only when the card is to be shown; the total comes from
// the figures and is not added up here.
void AcertoDetalheScreen::preencherVales(const Acerto& a, const AcertoFiguras& f) {
    const AppColorsOf c = AppColorsCtx::col(this);
    for (QLabel* l : m_valesCabecalho->findChildren<QLabel*>())
        pintar(l, c.textSecondary());
    if (!m_valesRows)
        m_valesRows = std::make_unique<AppKeyedRows>(static_cast<QBoxLayout*>(m_linhasVales->layout()));
    m_valesRows->begin();
    for (int i = 0; i < a.vales.size(); ++i) {
        const AcertoVale& v = a.vales.at(i);
        // The key is the position, so row 0 may hold another advance in the next fill. That works
        // because every text and colour of the row is written again below.
        const QString chave = QString::number(i);
        m_valesRows->row(QStringLiteral("divisor/") + chave, [] { return new AppDivider; });
        QWidget* row = m_valesRows->row(chave, [&c] {
            auto* w = new QWidget;
            auto* h = new QHBoxLayout(w);
            h->setContentsMargins(0, 4, 0, 4);
            auto* esq = new QVBoxLayout;
            esq->addWidget(texto(QString(), c.textPrimary(), 10, QFont::Medium));
            esq->addWidget(texto(QString(), c.textSecondary(), 9));
            h->addLayout(esq, 1);
            h->addWidget(texto(QString(), c.danger(), 10));
            return w;
        });
        // The labels have no names and are told apart by order: description, date, amount, as the
        // building function adds them. Adding a label or moving one there means changing the two
        // arrays and the count of 3 below.
        const QList<QLabel*> textos = row->findChildren<QLabel*>();
        const QString conteudos[] = {v.descricao, fmtDataValeAcerto(v.data), fmtBrlPrefixed(v.valor)};
        const QColor cores[] = {c.textPrimary(), c.textSecondary(), c.danger()};
        for (int k = 0; k < 3; ++k) {
            textos.at(k)->setText(conteudos[k]);
            pintar(textos.at(k), cores[k]);
        }
    }
    m_valesRows->end();
    preencherDataRow(m_totalVales, c, QStringLiteral("Total vales"), fmtBrlPrefixed(f.totalVales),
                     c.danger());
}

// Writes the crew's account from its share down to the final balance. Rows that do not apply are
// hidden, not removed, and may keep their old text until they are needed again.
void AcertoDetalheScreen::preencherSaldoTripulacao(const Acerto& a, const AcertoFiguras& f) {
    preencherNavyRow(m_navyTripulacao,
                     QStringLiteral("Valor tripulação (") + fmtPctAcerto(f.pctTripulacao) +
                         QStringLiteral("%)"),
                     fmtBrlPrefixed(f.valorTripulacao));
    // The same rule as for the advances card, without the test of the side, since the caller
    // reaches this method only in the crew's view.
    const bool vales = f.regra.descontarVales && !a.vales.isEmpty();
    if (vales)
        preencherNavyRow(m_navyVales, QStringLiteral("Vales antecipados"), fmtDeducaoAcerto(f.totalVales));
    m_navyVales->setVisible(vales);
    // A balance of zero carried in has no row. A negative one is written in the deduction format,
    // a positive one as a plain amount.
    const bool anterior = a.saldoTripulacaoAnterior != Dinheiro();
    if (anterior)
        preencherNavyRow(m_navySaldoAnterior, QStringLiteral("Saldo anterior"),
                         a.saldoTripulacaoAnterior >= Dinheiro()
                             ? fmtBrlPrefixed(a.saldoTripulacaoAnterior)
                             : fmtDeducaoAcerto(a.saldoTripulacaoAnterior));
    m_navySaldoAnterior->setVisible(anterior);
    // The residue is taken off before the sign is tested, so label, amount and colour all follow
    // one number. With 300 from this settlement and -500 carried in, the result is -200: the
    // amount is to be discounted and shown in red. Zero counts as in the crew's favour.
    const Dinheiro final = semResiduoAcerto(f.saldoTripulacao + a.saldoTripulacaoAnterior);
    m_saldoFinalRotulo->setText(final >= Dinheiro() ? QStringLiteral("SALDO A FAVOR DA TRIPULAÇÃO")
                                                    : QStringLiteral("SALDO A DESCONTAR DA TRIPULAÇÃO"));
    m_saldoFinalValor->setText(fmtBrlPrefixed(final));
    pintar(m_saldoFinalValor, final >= Dinheiro() ? verdeClaro() : vermelhoClaro());
}

// Chooses what can be seen from status, podeFechar and faltam. Open and closable shows the button
// and the info box; open and short of trips shows how many are missing; closed shows the notice.
// The failure box is independent of the first two and can appear beside either.
void AcertoDetalheScreen::preencherEstado(const AcertoDetalhe& d, bool tripulacao) {
    const AppColorsOf c = AppColorsCtx::col(this);
    const Acerto& a = d.acerto;
    const AcertoFiguras& f = d.figuras;
    const bool aberto = a.status == EstadoAcerto::Aberto;
    const bool podeFechar = aberto && f.podeFechar;
    const QString estilo = QStringLiteral("QPushButton { background: %1; color: %3; font-weight: bold; "
                                          "border: none; border-radius: 12px; padding: 12px; }"
                                          "QPushButton:disabled { background: %2; }")
                               .arg(c.success().name(), c.textMuted().name(), appCss(AppFixed::kWhite));
    // Setting a style sheet makes Qt polish the widget again, even with the same text, so it is
    // set only when the colours have changed.
    if (m_fechar->styleSheet() != estilo)
        m_fechar->setStyleSheet(estilo);
    habilitarFechar();
    m_fechar->setVisible(podeFechar);
    // The count must be above zero: a settlement can be not closable without lacking trips, and a
    // notice of 0 missing trips would mislead.
    const bool faltam = aberto && !f.podeFechar && f.faltam > 0;
    if (faltam)
        pintarCaixa(m_faltam, c, Caixa::Aviso,
                    QStringLiteral("Faltam %1 %2 para fechar o acerto.")
                        .arg(f.faltam)
                        .arg(f.faltam == 1 ? QStringLiteral("viagem") : QStringLiteral("viagens")));
    m_faltam->setVisible(faltam);

    // A failed input (the boat's rule, say) can also be why the trips do not make a full settlement.
    const bool falha = aberto && !d.figurasFinais && !d.falhas.isEmpty();
    // Several inputs often fail for one reason (the connection): each text once.
    QStringList textos;
    // Rebuilt on each fill, so the retry acts on the failures now shown. Two inputs failing with
    // the same message give one line of text but two rereads.
    m_releituras.clear();
    for (const AcertoEntradaFalha& e : d.falhas) {
        if (!textos.contains(e.texto))
            textos.append(e.texto);
        m_releituras.append(e.reler);
    }
    pintarCaixa(m_falhaFiguras->findChild<QWidget*>(QStringLiteral("falhaTexto")), c, Caixa::Erro,
                textos.join(QLatin1Char('\n')));
    m_falhaFiguras->setVisible(falha);

    pintarCaixa(m_infoFechar, c, Caixa::Info,
                QStringLiteral("Fechar o acerto consolida os cálculos e gera o resultado final para a "
                               "tripulação."));
    m_infoFechar->setVisible(podeFechar);
    pintarCaixa(m_fechado, c, Caixa::Sucesso,
                tripulacao ? QStringLiteral("Acerto fechado. Saldo da tripulação será considerado no próximo "
                                            "acerto.")
                           : QStringLiteral("Acerto fechado. Saldo do dono será considerado no próximo "
                                            "acerto."));
    // Anything but Aberto counts as closed here, so the notice and the close button exclude each
    // other.
    m_fechado->setVisible(!aberto);
}

// Long on purpose: the owner side's rows are asked of one keyed list in one pass, and their order in that
// pass is their order on the card; split, each part would have to begin and end the same fill.
void AcertoDetalheScreen::preencherDivisao(const AcertoDetalhe& d, const Barco& barco, bool tripulacao) {
    // Shows either the crew's pay or the owner's account in the same card, with the title naming
    // the side and its percentage.
    const AppColorsOf c = AppColorsCtx::col(this);
    const Acerto& a = d.acerto;
    const AcertoFiguras& f = d.figuras;
    m_divisao->findChild<QLabel*>(QStringLiteral("cardTitle"))
        ->setText(tripulacao
                      ? QStringLiteral("Acerto da Tripulação (") + fmtPctAcerto(f.pctTripulacao) +
                            QStringLiteral("%)")
                      : QStringLiteral("Acerto do Dono (") + fmtPctAcerto(f.pctDono) + QStringLiteral("%)"));
    m_divisao->show();
    if (!m_divisaoRows)
        m_divisaoRows = std::make_unique<AppKeyedRows>(static_cast<QBoxLayout*>(m_linhasDivisao->layout()));
    // One list serves both sides, so a key used by the crew's rows must not also be used by the
    // owner's: the same key would stand for two differently built rows.
    AppKeyedRows& rows = *m_divisaoRows;
    rows.begin();
    if (tripulacao) {
        listaTripulacao(a, f);
        // This branch leaves early and so has to close the pass it shares with the owner side;
        // listaTripulacao() does not do it.
        rows.end();
        return;
    }

    // The receivers' accounts are worked out before any row is asked for, because their sum stands
    // in a row above their cards. The same list then feeds the cards and the final result.
    QList<AcertoReceptorConta> contas;
    Dinheiro somaReceptores;
    for (const AcertoReceptorCalculado& r : f.receptores) {
        contas.append(contaReceptorAcerto(a, f, barco.id, r));
        somaReceptores += contas.last().parte;
    }
    // Finds or builds a row with a label and an amount, then writes both. nome is the object name
    // and may be shared by several rows; chave has to identify one. Font size and weight are set
    // only on building, so a key should be used with the same destaque each time.
    const auto linha = [&](const QString& rotulo, Dinheiro valor, QColor cor, bool destaque,
                           const QString& nome, const QString& chave) {
        QWidget* w = rows.row(chave, [&] {
            auto* row = new QWidget;
            row->setObjectName(nome);
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 4, 0, 4);
            auto* r = texto(QString(), c.textPrimary(), destaque ? 10 : 9,
                            destaque ? int(QFont::DemiBold) : int(QFont::Medium));
            r->setObjectName(QStringLiteral("rotulo"));
            auto* v = texto(QString(), cor, destaque ? 10 : 9, QFont::Bold);
            v->setObjectName(QStringLiteral("valor"));
            v->setWordWrap(false);
            h->addWidget(r, 1);
            h->addWidget(v);
            return row;
        });
        auto* r = w->findChild<QLabel*>(QStringLiteral("rotulo"));
        r->setText(rotulo);
        pintar(r, destaque ? c.textPrimary() : c.textSecondary());
        auto* v = w->findChild<QLabel*>(QStringLiteral("valor"));
        v->setText(fmtBrlPrefixed(valor));
        pintar(v, cor);
    };
    linha(QStringLiteral("Dono (") + fmtPctAcerto(f.pctDono) + QStringLiteral("%)"), f.valorDonoBruto,
          corValor(c, f.valorDonoBruto), true, QStringLiteral("dono"), QStringLiteral("dono"));
    // Stored as a positive total and negated for display, so it reads as a deduction; with no
    // withdrawals the row is left out.
    if (f.totalRetiradas > Dinheiro())
        linha(QStringLiteral("Retiradas do dono"), -f.totalRetiradas, c.danger(), false,
              QStringLiteral("retiradas"), QStringLiteral("retiradas"));
    if (somaReceptores > Dinheiro())
        linha(QStringLiteral("Receptores"), -somaReceptores, c.danger(), false, QStringLiteral("receptores"),
              QStringLiteral("receptores"));
    if (a.saldoDonoAnterior != Dinheiro())
        linha(QStringLiteral("Saldo anterior"), a.saldoDonoAnterior, corValor(c, a.saldoDonoAnterior), false,
              QStringLiteral("saldoAnterior"), QStringLiteral("saldoAnterior"));
    // With none of the three rows above there is nothing between the owner's share and a balance,
    // so the balance row is left out as well.
    if (f.totalRetiradas > Dinheiro() || somaReceptores > Dinheiro() || a.saldoDonoAnterior != Dinheiro()) {
        // Starts from valorDonoLiquido, not from the gross share in the first row, and so
        // somaReceptores is not subtracted here. For example, 4000 net less 500 withdrawn and -200
        // carried in gives 3300.
        const Dinheiro saldo = semResiduoAcerto(f.valorDonoLiquido - f.totalRetiradas + a.saldoDonoAnterior);
        linha(QStringLiteral("Saldo do dono"), saldo, corValor(c, saldo), true, QStringLiteral("saldoDono"),
              QStringLiteral("saldoDono"));
    }
    for (const AcertoReceptorConta& rc : contas) {
        // A card holds many figures: one that changed, or a new face, is a new card.
        const QString chave = QStringList{QStringLiteral("receptor"),       rc.receptor.usuario,
                                          QString::number(rc.receptor.pct), rc.receptor.perfil,
                                          fmtBrlPrefixed(rc.parte),         fmtBrlPrefixed(rc.totalVales),
                                          fmtBrlPrefixed(rc.saldoAnterior), fmtBrlPrefixed(rc.saldo),
                                          c.textPrimary().name(),           c.primarySoft().name()}
                                  .join(QChar(0x1f));
        // cartaoReceptor() writes its texts once and nothing here refills them, so whatever can
        // change on the card must be in the key, colours included. The separator character keeps
        // neighbouring fields apart: "ab" with "c" does not give the same key as "a" with "bc".
        rows.row(chave, [&] { return cartaoReceptor(rc); });
    }
    // The closing summary sets the owner beside the receivers, so without receivers it is not
    // shown.
    if (!contas.isEmpty()) {
        rows.row(QStringLiteral("divisorResultado"), [] { return new AppDivider; });
        auto* titulo = rows.row<QLabel>(QStringLiteral("resultadoFinal"), [&c] {
            return texto(QStringLiteral("Resultado final"), c.textPrimary(), 10, QFont::Bold);
        });
        pintar(titulo, c.textPrimary());
        // Unlike the balance row further up, this one leaves out the balance carried in: 4000 net
        // less 500 withdrawn gives 3500, whatever saldoDonoAnterior is.
        const Dinheiro saldoDono = semResiduoAcerto(f.valorDonoLiquido - f.totalRetiradas);
        linha(QStringLiteral("Saldo dono"), saldoDono, corValor(c, saldoDono), true,
              QStringLiteral("resultadoDono"), QStringLiteral("resultadoDono"));
        for (const AcertoReceptorConta& rc : contas)
            linha(rc.receptor.usuario, rc.saldo, corValor(c, rc.saldo), false,
                  QStringLiteral("resultadoReceptor"),
                  QStringLiteral("resultadoReceptor/") + rc.receptor.usuario);
    }
    rows.end();
}

// The crew side: each fisherman's pay over the settlement's trips and their total.
void AcertoDetalheScreen::listaTripulacao(const Acerto& a, const AcertoFiguras& f) {
    // Must run inside a pass already begun on m_divisaoRows, and leaves its end to the caller;
    // that also lets the empty case below return early.
    const AppColorsOf c = AppColorsCtx::col(this);
    AppKeyedRows& rows = *m_divisaoRows;
    QWidget* totalRow = rows.row(QStringLiteral("tripulacaoTotal"), [&c] {
        return dataRow(c, QString(), QString(), c.textPrimary(), QStringLiteral("tripulacaoTotal"));
    });
    preencherDataRow(totalRow, c, QStringLiteral("Tripulação (consolidada) ▾"),
                     fmtBrlPrefixed(f.valorTripulacao), corValor(c, f.valorTripulacao));
    // The pay of each member is derived from the trips and the crew's percentage, not read from
    // the figures.
    const QList<AcertoTripulante> tripulantes = tripulantesAcerto(a.viagens, f.pctTripulacao);
    if (tripulantes.isEmpty()) {
        auto* vazio = rows.row<QLabel>(QStringLiteral("semTripulacao"), [&c] {
            auto* w = texto(QStringLiteral("Nenhuma tripulacao registrada nas viagens deste acerto."),
                            c.textSecondary(), 9);
            w->setAlignment(Qt::AlignCenter);
            w->setObjectName(QStringLiteral("semTripulacao"));
            return w;
        });
        pintar(vazio, c.textSecondary());
        // Leaves before the total, so the empty message is not followed by a sum of zero.
        return;
    }
    Dinheiro soma;
    for (int i = 0; i < tripulantes.size(); ++i) {
        const AcertoTripulante& m = tripulantes.at(i);
        const Dinheiro valor = m.valor;
        // Adds the amounts exactly as listed, so the line at the bottom is the sum of the rows
        // above it. The first row comes from f.valorTripulacao instead.
        soma += valor;
        // Keyed by position like the advances: the row is only a frame, and name, subtitle and
        // amount are written on each fill.
        QWidget* row = rows.row(QStringLiteral("tripulante/") + QString::number(i), [&c] {
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("tripulante"));
            auto* h = new QHBoxLayout(w);
            h->setContentsMargins(8, 4, 0, 4);
            auto* esq = new QVBoxLayout;
            auto* nome = texto(QString(), c.textPrimary(), 10, QFont::DemiBold);
            nome->setObjectName(QStringLiteral("nome"));
            esq->addWidget(nome);
            auto* sub = texto(QString(), c.textSecondary(), 9);
            // The font is copied, changed and set again, since QWidget gives read access only to
            // its own; this keeps the size chosen by texto().
            QFont fi = sub->font();
            fi.setItalic(true);
            sub->setFont(fi);
            sub->setObjectName(QStringLiteral("subtitulo"));
            esq->addWidget(sub);
            h->addLayout(esq, 1);
            auto* v = texto(QString(), c.textPrimary(), 10, QFont::Bold);
            v->setObjectName(QStringLiteral("valor"));
            h->addWidget(v);
            return w;
        });
        auto* nome = row->findChild<QLabel*>(QStringLiteral("nome"));
        nome->setText(m.nome);
        pintar(nome, c.textPrimary());
        auto* sub = row->findChild<QLabel*>(QStringLiteral("subtitulo"));
        sub->setText(subtituloTripulante(m));
        pintar(sub, c.textSecondary());
        auto* v = row->findChild<QLabel*>(QStringLiteral("valor"));
        v->setText(fmtBrlPrefixed(valor));
        pintar(v, corValor(c, valor));
    }
    auto* total = rows.row<QLabel>(QStringLiteral("totalTripulacao"), [&c] {
        auto* w = texto(QString(), c.primary(), 10, QFont::Bold);
        w->setObjectName(QStringLiteral("totalTripulacao"));
        w->setAlignment(Qt::AlignRight);
        return w;
    });
    total->setText(QStringLiteral("Total: ") + fmtBrlPrefixed(soma));
    pintar(total, c.primary());
}

// One owner-side receiver's account; a tap opens the receiver's own screen.
QWidget* AcertoDetalheScreen::cartaoReceptor(const AcertoReceptorConta& rc) {
    // Builds a finished card: nothing updates it later, and a changed figure or colour brings a
    // new one through the key in preencherDivisao().
    const AppColorsOf c = AppColorsCtx::col(this);
    const QString usuario = rc.receptor.usuario;
    // The tap handler captures these two and the user name by value, not the screen, so the
    // container and the router have to outlive the card.
    ProviderContainer* container = &m_container;
    Router* router = &m_router;
    auto* sub = new AcertoLinhaClicavel(
        [container, router, usuario] {
            // The choice is stored before the route changes, so that it is already in place when
            // the receiver's screen opens.
            container->set(receptorSelecionadoProvider, usuario);
            router->go(QStringLiteral("/acerto-receptor"));
        },
        c.primarySoft());
    sub->setObjectName(QStringLiteral("receptor"));
    // Without this attribute Qt does not paint a style sheet background on a plain QWidget
    // subclass.
    sub->setAttribute(Qt::WA_StyledBackground);
    auto* v = new QVBoxLayout(sub);
    v->setContentsMargins(14, 8, 8, 8);
    v->setSpacing(2);
    auto* cab = new QHBoxLayout;
    auto* nomes = new QVBoxLayout;
    auto* nome = texto(usuario, c.textPrimary(), 10, QFont::DemiBold);
    nome->setObjectName(QStringLiteral("usuario"));
    nomes->addWidget(nome);
    nomes->addWidget(
        texto(QStringLiteral("%1% · ").arg(rc.receptor.pct) + rc.receptor.perfil, c.textSecondary(), 9));
    cab->addLayout(nomes, 1);
    auto* seta = new QLabel;
    // The icon is drawn for the screen's pixel ratio, so it stays sharp on high-density displays.
    seta->setPixmap(
        tintedPixmap(appIcon(AppGlyph::ChevronRight), 14, c.textSecondary(), devicePixelRatioF()));
    cab->addWidget(seta);
    v->addLayout(cab);
    // Adds one line of the account. deducao is for amounts held as positive but taken away: 300 in
    // advances is written in the deduction format and in red. Other amounts turn red only below
    // zero, so a balance of zero is green.
    const auto calc = [&](const QString& rotulo, Dinheiro valor, bool negrito, bool deducao) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(texto(rotulo, negrito ? c.textPrimary() : c.textSecondary(), 9,
                           negrito ? int(QFont::Bold) : int(QFont::Medium)),
                     1);
        auto* t = texto(deducao ? fmtDeducaoAcerto(valor) : fmtBrlPrefixed(valor),
                        deducao || valor < Dinheiro() ? c.danger() : c.success(), 9, QFont::Bold);
        t->setObjectName(QStringLiteral("valor"));
        t->setWordWrap(false);
        h->addWidget(t);
        v->addWidget(w);
    };
    calc(QStringLiteral("Parte do lucro (%1%)").arg(rc.receptor.pct), rc.parte, false, false);
    if (rc.totalVales > Dinheiro())
        calc(QStringLiteral("Vales / retiradas"), rc.totalVales, false, true);
    if (rc.saldoAnterior != Dinheiro())
        calc(QStringLiteral("Saldo anterior"), rc.saldoAnterior, false, false);
    v->addWidget(new AppDivider);
    // Shown whatever its value, unlike the two optional lines above, so that each card ends in a
    // balance.
    calc(QStringLiteral("Saldo do receptor"), rc.saldo, true, false);
    return sub;
}

// Prepares the document during the fill, not at the click, so that a button press needs no
// calculation and cannot pick up newer figures than those displayed.
void AcertoDetalheScreen::preencherDocumentos(const AcertoDetalhe& d, const Barco& barco, bool tripulacao) {
    const Acerto& a = d.acerto;
    const AcertoFiguras& f = d.figuras;
    // The figures of this fill, as the screen shows them.
    AcertoPdfAberto aberto = acertoPdfAbertoDeFiguras(
        barco.id, barco.nome, f, tripulacao ? AcertoPdfTipo::tripulacao : AcertoPdfTipo::dono);
    // An open settlement gives a preview. The flag has to be set before m_doc is built from this
    // structure, because the file name and the subject below read it back from m_doc.
    aberto.isPrevia = a.status == EstadoAcerto::Aberto;
    aberto.fechadoEm = a.dataFechamento;
    aberto.dataInicio = dataInicioExibicaoAcerto(a, d.agora);
    m_doc = AcertoPdfData::fromAcertoAberto(a, aberto, d.agora);
    const AcertoDocumentoTipo tipo = tripulacao ? AcertoDocumentoTipo::Tripulacao : AcertoDocumentoTipo::Dono;
    m_nomeArquivo = nomeArquivoDocumentoAcerto(tipo, m_doc.isPrevia, barco.nome);
    m_assunto = assuntoDocumentoAcerto(tipo, m_doc.isPrevia, a.periodo, barco.nome);
}

// Runs one export, to open the file or to share it. The parameters are taken by value because a
// coroutine keeps them across its suspensions, when references to the screen's members could
// change or dangle.
QCoro::Task<void> AcertoDetalheScreen::documento(AcertoPdfData doc, QString nome,
                                                 std::optional<QString> assunto) {
    // Claims the single export slot, with 1 for sharing and 0 for opening. If the claim is
    // refused, the call ends without touching the export in progress.
    if (!m_exportacao.tryStart(assunto ? 1 : 0))
        co_return;
    QPointer<AcertoDetalheScreen> self(this);
    // Both services are read before the first suspension, while the screen and its container
    // reference are certain to be there.
    const AcertoDocumentoBuilder builder = m_container.read(acertoDocumentoBuilderProvider);
    const DocumentServices io = m_container.read(documentServicesProvider);
    if (assunto)
        co_await compartilharDocumentoAcerto(QPointer<QWidget>(this), builder, io, doc, nome, *assunto,
                                             QStringLiteral("Erro ao compartilhar PDF: "));
    else
        co_await abrirDocumentoAcerto(QPointer<QWidget>(this), builder, io, doc, nome,
                                      QStringLiteral("Erro ao gerar PDF: "));
    // The screen may have been destroyed during the wait. The slot is one of its members and went
    // with it, so there is nothing left to release.
    if (!self)
        co_return;
    m_exportacao.finish();
}

QCoro::Task<void> AcertoDetalheScreen::fecharAcerto() {
    // The order matters: m_detalhe is tested before its figures are read. The checks repeat those
    // of the button because the method does not depend on how it was reached.
    if (fechando() || !m_detalhe || !m_barco || !m_detalhe->figuras.podeFechar || !m_detalhe->figurasFinais)
        co_return;
    // A copy, since fills during the dialog reset or replace m_detalhe. Its settlement id,
    // together with barcoId, later tells whether the screen still shows what was asked about.
    AcertoDetalhe d = *m_detalhe;
    const QString barcoId = m_barco->id;
    QPointer<AcertoDetalheScreen> self(this);
    AppConfirmOptions pergunta;
    pergunta.title = QStringLiteral("Fechar acerto?");
    pergunta.text =
        QStringLiteral("O acerto com %1 viagen(s) será consolidado e os valores ficam registrados. "
                       "Esta ação não pode ser desfeita.")
            .arg(d.acerto.viagens.size());
    pergunta.action = QStringLiteral("Confirmar");
    // Held by a guarded pointer because the dialog can be destroyed while the coroutine waits, for
    // instance together with the screen.
    QPointer<AppDialog> dialog = AppDialog::confirmation(this, pergunta);
    dialog->setObjectName(QStringLiteral("fecharAcertoDialog"));
    dialog->open();
    Q_EMIT dialogOpened(dialog);
    const DialogResult resposta = co_await awaitDialog(dialog);
    // Disposed of before the answer is examined, so that a refusal or a lost screen does not leave
    // the dialog behind.
    if (dialog)
        dialog->deleteLater();
    // self is tested before it is used, and no member may be touched before this line. A close
    // started meanwhile also ends this one.
    if (resposta != DialogResult::Confirmed || !self || self->fechando())
        co_return;
    // The figures may have been read again while the question was open: send those now shown, and nothing
    // while they are not final or the screen shows another settlement.
    if (!self->m_detalhe || !self->m_barco || self->m_barco->id != barcoId ||
        self->m_detalhe->acerto.id != d.acerto.id || !self->m_detalhe->figuras.podeFechar ||
        !self->m_detalhe->figurasFinais)
        co_return;
    // From here on the figures are the ones now on screen, which may differ from those shown when
    // the question opened.
    d = *self->m_detalhe;
    // d.agora is the moment carried by the figures themselves, not a clock read at this point, so
    // the body agrees with what was displayed.
    const JsonOrdenado corpo = corpoFecharAcerto(d.acerto, barcoId, d.figuras, d.agora);
    auto repo = m_container.read(acertosRepositoryProvider);
    // Guarded separately from the screen: settle can run after the screen is gone, and then needs
    // to know whether the container still exists.
    QPointer<ProviderContainer> container(&m_container);
    AppWrite<AcertoPersistido> w;
    // The intent is the body's own text, so two attempts with the same figures have the same
    // intent and changed figures give another.
    w.intent = QString::fromUtf8(corpo.toJson());
    // The service refuses a second close of the same trips, so the request carries no key of its own.
    w.send = [repo, corpo](QString key) { return repo->fecharAcerto(corpo, IdempotencyKey(key)); };
    // Runs even when the screen has gone: the windows must read the trips and the records again.
    w.settle = [container, barcoId](const AcertoPersistido&) {
        if (!container)
            return;
        // The trips are invalidated before the event is raised, so that a listener that reads them
        // in response does not get the values from before the close.
        invalidarViagens(*container);
        container->raise(acertosAlterados, barcoId);
    };
    w.successText = [](const AcertoPersistido&) { return QStringLiteral("Acerto fechado com sucesso."); };
    // Hands the write to the mutation, whose busy signal updates the button through
    // habilitarFechar(). The coroutine does not wait for the result; settle and successText deal
    // with it.
    m_fechamento->run(std::move(w));
}

#include "moc_acerto_detalhe_screen.cpp"
