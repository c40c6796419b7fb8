#include "features/acertos/presentation/manut_fechamento_screen.h"

#include "core/clock/clock_providers.h"
#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_fixed_colors.h"
#include "features/acertos/presentation/acerto_pecas.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "shared/pdf/export_guard.h"
#include "shared/pdf/pdf_exporter.h"
#include "shared/pdf/pdf_viewer_io.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"

#include <QCoro/QCoroTimer>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

constexpr int kConteudoMaximo = 1200;

QLabel* rotulo(const QString& texto, const QString& nome = {}) {
    auto* l = new QLabel(texto);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    l->setWordWrap(true);
    return l;
}

QWidget* regua() {
    auto* f = new QFrame;
    f->setFrameShape(QFrame::HLine);
    f->setStyleSheet(QStringLiteral("color: %1;").arg(appCss(AppFixed::kFormRule)));
    return f;
}

// A label at the left and a bold value at the right, in the value's colour (preencherDado() puts them in).
QWidget* linhaDado(bool recuado = false) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(recuado ? 18 : 0, 4, 0, 4);
    auto* esquerda = rotulo(QString(), QStringLiteral("rotulo"));
    auto* direita = new QLabel;
    direita->setObjectName(QStringLiteral("valor"));
    QFont f = direita->font();
    f.setBold(true);
    direita->setFont(f);
    l->addWidget(esquerda, 1);
    l->addWidget(direita);
    return w;
}

void preencherDado(QWidget* linha, const QString& rotuloTexto, const QString& valor, const QColor& cor) {
    linha->findChild<QLabel*>(QStringLiteral("rotulo"))->setText(rotuloTexto);
    auto* direita = linha->findChild<QLabel*>(QStringLiteral("valor"));
    direita->setText(valor);
    const QString estilo = QStringLiteral("color: %1;").arg(cor.name());
    if (direita->styleSheet() != estilo)
        direita->setStyleSheet(estilo);
}

// A titled card whose rows stand in `*linhas`, a rule between each two.
QWidget* cartao(const QString& titulo, const QString& nome, QVBoxLayout** linhas) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    auto* t = rotulo(titulo);
    QFont f = t->font();
    f.setBold(true);
    t->setFont(f);
    l->addWidget(t);
    *linhas = static_cast<QVBoxLayout*>(acerto_pecas::linhasDoCartao(l, QStringLiteral("linhas"))->layout());
    auto* c = AppCard::elevated(box);
    c->setObjectName(nome);
    return c;
}

// The rows of a card made again: one per entry, a rule between each two.
void refazerLinhas(QVBoxLayout* linhas, const QList<QWidget*>& novas) {
    acerto_pecas::esvaziar(linhas);
    for (int i = 0; i < novas.size(); ++i) {
        if (i > 0)
            linhas->addWidget(regua());
        linhas->addWidget(novas.at(i));
    }
    acerto_pecas::mostrarLinhas(linhas->parentWidget());
}

QWidget* linhaFeita(const QString& rotuloTexto, const QString& valor, const QColor& cor) {
    QWidget* w = linhaDado();
    preencherDado(w, rotuloTexto, valor, cor);
    return w;
}

QString pct(double p) {
    return fmtPctManutencao(p) + QStringLiteral("%)");
}

// Ends an export however its coroutine leaves.
struct ExportEnd {
    std::shared_ptr<ExportGuard> guard;
    ~ExportEnd() { guard->finish(); }
};

// The document is laid out on a later turn, so the tap that asked for it returns with the button busy.
QCoro::Task<> proximaVolta() {
    const std::chrono::milliseconds agora(0);
    co_await QCoro::sleepFor(agora);
}

// The closing on screen, laid out and saved.
QCoro::Task<QByteArray> documentoFechamento(ManutFechamentoVista v) {
    // Each argument named before its await: g++ 12 mishandles temporaries inside co_await.
    const ManutencaoFechamentoPdfData dados = pdfDataFechamento(v);
    const pdf::Document doc = co_await buildManutencaoFechamentoPdf(dados);
    co_return doc.save();
}

QCoro::Task<void> abrirDocumento(QPointer<ManutFechamentoScreen> self, ManutFechamentoVista v,
                                 DocumentServices io) {
    try {
        const QByteArray bytes = co_await documentoFechamento(v);
        if (!self)
            co_return;
        const QString nome = nomeArquivoFechamento(v.barcoNome, v.ano);
        co_await openPdfBytes(bytes, nome, io, self.data());
    } catch (...) {
        if (self)
            AppSnackbar::show(self,
                              QStringLiteral("Erro ao gerar PDF: ") + exceptionText(std::current_exception()),
                              SnackbarOptions{.isError = true});
    }
}

// Only a document that could not be written is reported here: the share sheet reports its own failures.
QCoro::Task<void> compartilharDocumento(QPointer<ManutFechamentoScreen> self, ManutFechamentoVista v,
                                        DocumentServices io) {
    QByteArray bytes;
    try {
        bytes = co_await documentoFechamento(v);
    } catch (...) {
        if (self)
            AppSnackbar::show(
                self, QStringLiteral("Erro ao compartilhar: ") + exceptionText(std::current_exception()),
                SnackbarOptions{.isError = true});
        co_return;
    }
    if (!self)
        co_return;
    QWidget* tela = self;
    const QString nome = nomeArquivoFechamento(v.barcoNome, v.ano);
    const QString assunto = assuntoFechamento(v.barcoNome, v.ano);
    co_await compartilharPdf(bytes, tela, nome, assunto, io);
}

using EntregaDocumento = QCoro::Task<void> (*)(QPointer<ManutFechamentoScreen>, ManutFechamentoVista,
                                               DocumentServices);

// What a document button does: one export per tap (each button its own guard), with the figures on screen
// when the tap was taken up.
AsyncAction acaoDocumento(QPointer<ManutFechamentoScreen> self, ProviderContainer* pc,
                          EntregaDocumento entregar) {
    auto guarda = std::make_shared<ExportGuard>();
    return [self, pc, guarda, entregar]() -> QCoro::Task<void> {
        if (!self || !guarda->tryStart())
            co_return;
        const ExportEnd fim{guarda};
        co_await proximaVolta();
        if (!self)
            co_return;
        const ManutFechamentoVista v = self->vista();
        const DocumentServices io = pc->read(documentServicesProvider);
        co_await entregar(self, v, io);
    };
}

} // namespace

ManutFechamentoScreen::ManutFechamentoScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router), m_ano(companyToday(container).year()) {
    setObjectName(QStringLiteral("ManutFechamentoScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(kConteudoMaximo);
    outer->addWidget(m_scaffold);
    Router* r = &m_router;
    AppPageTopBarOptions topbar;
    topbar.title = QStringLiteral("Fechamento Manutenção");
    topbar.subtitle = QStringLiteral("Prévia anual · Barco");
    topbar.onBack = [r] { r->go(QStringLiteral("/home")); };
    m_topbar = m_scaffold->useAppTopBar(container, router, topbar);
    m_scaffold->useAppBottomNav(container, router, QStringLiteral("home"));
    m_scaffold->setTitle(QStringLiteral("Fech. Manutenção"));

    auto* corpo = new QWidget;
    m_corpo = new QVBoxLayout(corpo);
    m_corpo->setContentsMargins(0, 0, 0, 0);
    m_corpo->setSpacing(14);
    m_corpo->addWidget(construirConteudo());
    // The figures need the boats, the boat's closings and cycle balance, and the settlement rules: while any
    // loads or after any failed, the kit's section shows that instead of figures computed from nothing.
    AppAsyncSectionBase::Options opcoes;
    opcoes.loadingView = AppAsyncSectionBase::captionedSpinner(QStringLiteral("Carregando..."));
    m_secao = new AppAsyncMultiSection(
        container, corpo, [this](AppAsyncSources& s) { onInputs(s); }, opcoes);
    m_secao->setObjectName(QStringLiteral("secaoFechamento"));
    m_scaffold->addSection(m_secao);

    QPointer<ManutFechamentoScreen> self(this);
    ProviderContainer* pc = &m_container;
    AppAsyncActionButtonOptions pdf;
    pdf.label = QStringLiteral("PDF");
    pdf.icon = appIcon(AppGlyph::Document);
    pdf.action = acaoDocumento(self, pc, &abrirDocumento);
    m_pdf = new AppAsyncActionButton(pdf);
    m_pdf->setObjectName(QStringLiteral("pdf"));
    AppAsyncActionButtonOptions share;
    share.label = QStringLiteral("Compartilhar");
    share.icon = appIcon(AppGlyph::Download);
    share.action = acaoDocumento(self, pc, &compartilharDocumento);
    m_compartilhar = new AppAsyncActionButton(share);
    m_compartilhar->setObjectName(QStringLiteral("compartilhar"));
    auto* botoes = new QWidget;
    auto* bl = new QHBoxLayout(botoes);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(m_pdf, 1);
    bl->addWidget(m_compartilhar, 1);
    m_scaffold->addSection(botoes);
    // The document is the projection on paper: without every input it is not offered either.
    connect(m_secao, &AppAsyncSectionBase::rendered, botoes, [botoes](AppAsyncSectionBase::State estado) {
        botoes->setVisible(estado == AppAsyncSectionBase::State::Data);
    });
    auto* voltar = new AppButton(QStringLiteral("Voltar ao Início"), AppButton::Kind::Outlined);
    voltar->setObjectName(QStringLiteral("voltarInicio"));
    connect(voltar, &QPushButton::clicked, this, [r] { r->go(QStringLiteral("/home")); });
    m_voltar = voltar;
    m_scaffold->addSection(voltar);
    m_scaffold->showOnlyWhenNarrow(voltar);
    // The amounts are drawn in the face's colours: a new face paints the same widgets again.
    connect(m_scaffold, &AppPageScaffold::faceChanged, this, &ManutFechamentoScreen::preencher);
    m_scaffold->addSpacing(80);

    m_montada = true;
    m_secao->refresh();
}

void ManutFechamentoScreen::setAno(int ano) {
    m_ano = ano;
    m_secao->refresh();
}

void ManutFechamentoScreen::onInputs(AppAsyncSources& s) {
    // The rest of the page is built after the section: the first fill waits for it.
    if (!m_montada)
        return;
    const auto& barcos = s.watch(barcosProvider);
    const auto& c = s.watch(acertoConfigProvider, QStringLiteral("Erro ao carregar configuração de acerto"));
    if (!s.ready())
        return;
    const std::optional<Barco> barco =
        barcoDoFechamento(barcos.value(), s.consumer().watch(selectedBarcoProvider));
    QList<ManutencaoFechamentoPersistido> fechamentos;
    std::optional<Dinheiro> saldo;
    if (barco) {
        const auto& f = s.watch(fechamentosManutencaoPorBarcoProvider(barco->id));
        const auto& sc = s.watch(saldoCaixaManutencaoCicloProvider(barco->id));
        if (!s.ready())
            return;
        fechamentos = f.value();
        saldo = Dinheiro(sc.value());
    }
    m_vista = vistaFechamentoManutencao(barco, fechamentos, saldo, c.value(), m_ano);
    preencher();
}

// Long on purpose: the screen's cards in the order they show, each built once with its fixed texts.
QWidget* ManutFechamentoScreen::construirConteudo() {
    m_conteudo = new QWidget;
    m_conteudo->setObjectName(QStringLiteral("conteudo"));
    auto* l = new QVBoxLayout(m_conteudo);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(14);

    // The balance card is dark in every theme, like the settlement screens' summaries: light texts, and the
    // balance in the dark theme's success or danger tone, which is the one that reads on navy.
    QVBoxLayout* sl = nullptr;
    QWidget* saldoCard = acerto_pecas::navyBox(&sl);
    saldoCard->setObjectName(QStringLiteral("saldoCard"));
    m_saldoTitulo = acerto_pecas::texto(QString(), acerto_pecas::branco(70), 9);
    m_saldoTitulo->setObjectName(QStringLiteral("saldoTitulo"));
    sl->addWidget(m_saldoTitulo);
    m_saldo = acerto_pecas::texto(QString(), acerto_pecas::branco(70), 20, QFont::ExtraBold);
    m_saldo->setObjectName(QStringLiteral("saldo"));
    sl->addWidget(m_saldo);
    m_saldoLegenda = acerto_pecas::texto(QString(), acerto_pecas::branco(70), 9);
    m_saldoLegenda->setObjectName(QStringLiteral("saldoLegenda"));
    sl->addWidget(m_saldoLegenda);
    l->addWidget(saldoCard);

    // A positive balance: how it is shared out, to whom on the owner's side, and that it is a projection.
    QVBoxLayout* dl = nullptr;
    m_distribuicao = cartao(QStringLiteral("Cálculo da distribuição"), QStringLiteral("distribuicao"), &dl);
    m_proximoAno = linhaDado();
    m_totalDistribuido = linhaDado();
    m_mestre = linhaDado(true);
    m_dono = linhaDado(true);
    refazerLinhas(dl, {m_proximoAno, m_totalDistribuido, m_mestre, m_dono});
    l->addWidget(m_distribuicao);
    m_receptores = cartao(QStringLiteral("Distribuição do lado Dono"), QStringLiteral("receptores"),
                          &m_linhasReceptores);
    l->addWidget(m_receptores);
    m_nota = rotulo(QStringLiteral("Esta é uma projeção. Os valores reais dependem do saldo final "
                                   "confirmado no fechamento."),
                    QStringLiteral("nota"));
    l->addWidget(m_nota);

    // A negative balance: the debt carried into the next closing, and that nothing is shared out.
    auto* divida = new QWidget;
    auto* dv = new QVBoxLayout(divida);
    m_dividaTitulo = rotulo(QStringLiteral("Dívida arrastada"));
    QFont f = m_dividaTitulo->font();
    f.setBold(true);
    m_dividaTitulo->setFont(f);
    dv->addWidget(m_dividaTitulo);
    m_dividaTexto = rotulo(QString(), QStringLiteral("dividaTexto"));
    dv->addWidget(m_dividaTexto);
    m_divida = AppCard::alert(divida);
    m_divida->setObjectName(QStringLiteral("divida"));
    l->addWidget(m_divida);
    m_avisoDivida =
        rotulo(QStringLiteral("Nenhuma distribuição será feita enquanto o caixa estiver negativo."),
               QStringLiteral("avisoDivida"));
    l->addWidget(m_avisoDivida);

    m_anteriores =
        cartao(QStringLiteral("Fechamentos anteriores"), QStringLiteral("anteriores"), &m_linhasAnteriores);
    l->addWidget(m_anteriores);
    return m_conteudo;
}

// Long on purpose: the screen's cards in the order they show, a few lines each.
void ManutFechamentoScreen::preencher() {
    const ManutFechamentoVista& v = m_vista;
    const QString subtitulo = v.fechado() ? QStringLiteral("Fechado %1 · %2").arg(v.ano).arg(v.barcoNome)
                                          : QStringLiteral("Prévia anual · ") + v.barcoNome;
    m_scaffold->setSubtitle(subtitulo);
    if (m_topbar)
        m_topbar->setSubtitle(subtitulo);
    const AppColorsOf c = AppColorsCtx::col(this);
    // The document buttons stay across fills; their colours follow the face like the rest.
    for (AppAsyncActionButton* b : {m_pdf, m_compartilhar}) {
        AppAsyncActionButtonOptions o = b->options();
        o.fill = c.surfaceRaised();
        o.foreground = c.textPrimary();
        o.border = c.border();
        b->setOptions(o);
    }

    const bool positivo = v.saldo >= Dinheiro();
    const AppColorsOf sobreNavy(true, false);
    m_saldoTitulo->setText(QStringLiteral("Fechamento Manutenção · %1").arg(v.ano));
    m_saldo->setText(fmtBrlSigned(v.saldo));
    acerto_pecas::pintar(m_saldo, positivo ? sobreNavy.success() : sobreNavy.danger());
    m_saldoLegenda->setText(positivo ? QStringLiteral("Saldo disponível para distribuição")
                                     : QStringLiteral("Dívida no caixa de manutenção"));

    preencherDado(m_proximoAno, QStringLiteral("Próximo ano (") + pct(v.pct.novoCaixa),
                  fmtBrlPrefixed(v.proximoAno), c.textPrimary());
    preencherDado(m_totalDistribuido, QStringLiteral("Total distribuído (") + pct(v.pct.distribuicao),
                  fmtBrlPrefixed(v.valorDistribuicao), c.success());
    preencherDado(m_mestre, QStringLiteral("Mestre (") + pct(v.pct.mestre), fmtBrlPrefixed(v.valorMestre),
                  c.textPrimary());
    preencherDado(m_dono, QStringLiteral("Dono (") + pct(v.pct.dono), fmtBrlPrefixed(v.valorDono),
                  c.textPrimary());
    QList<QWidget*> receptores;
    if (positivo)
        for (qsizetype i = 0; i < v.receptores.size(); ++i) {
            const ManutReceptorLinha& r = v.receptores[i];
            receptores.append(
                linhaFeita(r.usuario + QStringLiteral("\n") +
                               QStringLiteral("%1% · %2").arg(pctReceptorTela(r.pct)).arg(r.perfil),
                           fmtBrlPrefixed(v.valoresReceptores[i]), c.success()));
        }
    refazerLinhas(m_linhasReceptores, receptores);
    const QString nota =
        QStringLiteral("QLabel { background: %1; border: 1px solid %2; color: %3; border-radius: "
                       "12px; padding: 10px; }")
            .arg(c.primarySoft().name(), c.primaryBorder().name(), c.primary().name());
    if (m_nota->styleSheet() != nota)
        m_nota->setStyleSheet(nota);

    const QString titulo = QStringLiteral("color: %1;").arg(c.danger().name());
    if (m_dividaTitulo->styleSheet() != titulo)
        m_dividaTitulo->setStyleSheet(titulo);
    m_dividaTexto->setText(QStringLiteral("O caixa de manutenção está negativo em ") +
                           fmtBrlPrefixed(-v.saldo) +
                           QStringLiteral(". Este valor será descontado do próximo fechamento antes de "
                                          "qualquer distribuição."));

    QList<QWidget*> anteriores;
    for (const ManutencaoFechamentoPersistido& f : v.anteriores)
        anteriores.append(linhaFeita(QStringLiteral("Fechamento %1").arg(f.ano), fmtBrlPrefixed(f.saldoAtual),
                                     f.saldoAtual >= Dinheiro() ? c.success() : c.danger()));
    refazerLinhas(m_linhasAnteriores, anteriores);

    for (QWidget* w : {m_distribuicao, static_cast<QWidget*>(m_nota)})
        w->setVisible(positivo);
    m_receptores->setVisible(!receptores.isEmpty());
    for (QWidget* w : {m_divida, static_cast<QWidget*>(m_avisoDivida)})
        w->setVisible(!positivo);
    m_anteriores->setVisible(!anteriores.isEmpty());
}

#include "moc_manut_fechamento_screen.cpp"
