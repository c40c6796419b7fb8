/*
 * Fits the shared FinanceiroContas screen to receivables: the texts and totals cells, a buyer
 * filter, the row texts, the permissions and the writes a row can start. ReceberLista holds
 * stateless rules per record, while ReceberScreen adds the widgets and the flows that depend on
 * the current filters, buyers, permissions and running write. A chosen action goes through
 * executar(), which checks it again and starts a coroutine. For a receipt, baixarFluxo() keeps the
 * dialog open and enviarRecebimento() turns its parts into one write for gravar(). The coroutines
 * hold the screen and their dialogs through QPointer, because either can be destroyed during a
 * suspension.
 */
#include "features/financeiro/presentation/receber/receber_screen.h"

#include "core/permissions/app_permission.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_fixed_colors.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/financeiro/presentation/caixa/caixa_logica.h"
#include "features/financeiro/presentation/receber/recebimento_dialog.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_sheet.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// These texts are both the labels offered and the values executar() compares, so acoesDe() and
// executar() must share the same constants.
const QString kBaixar = QStringLiteral("Baixar");
const QString kEstornar = QStringLiteral("Estornar");
const QString kExcluir = QStringLiteral("Excluir");

// What the page shows from the top (the totals, the filter, the notice), then its bars and loading texts.
FinanceiroContasScreen::Opcoes opcoesDeReceber() {
    FinanceiroContasScreen::Opcoes o;
    o.nome = QStringLiteral("ReceberScreen");
    o.tituloTotais = QStringLiteral("Total a receber");
    // The order is tied to ReceberLista::celulas() and to celula(0) through celula(2) in the
    // header: moving an entry here alone would put an amount under the wrong title.
    o.celulas = {{QStringLiteral("A receber"), QStringLiteral("aReceber"), appCss(AppFixed::kOnNavyDue)},
                 {QStringLiteral("Atrasado"), QStringLiteral("atrasado"), appCss(AppFixed::kOnNavyLate)},
                 {QStringLiteral("Recebido"), QStringLiteral("recebido"), appCss(AppFixed::kOnNavyPaid)}};
    o.celulasPorLinha = 3;
    o.rotuloFiltro = QStringLiteral("Comprador");
    o.nota = QStringLiteral("Dinheiro e PIX entram no Caixa Principal. Cheques entram no Caixa Cheque.");
    o.frame.titulo = QStringLiteral("Contas a Receber");
    o.frame.subtitulo = QStringLiteral("Vendas pendentes de pagamento");
    o.frame.carregandoBarcos = QStringLiteral("Carregando contas a receber...");
    o.frame.carregandoDados = QStringLiteral("Carregando vendas pendentes...");
    // Rows take no second action while a write of this screen runs.
    o.umaEscritaPorVez = true;
    return o;
}

} // namespace

QString ReceberLista::data(const QDate& d) {
    return fmtDateReceber(isoDate(d));
}

// The buyer when there is one, else the category where it says more than the description.
const QString* ReceberLista::complemento(const ContaReceber& c) {
    // The result points into c, so it must not outlive the record.
    if (c.compradorNome)
        return &*c.compradorNome;
    return categoriaQueDizMais(c);
}

// The date a row shows: when it was received, for a received one that says so, else its due date.
QString ReceberLista::dataDaLinha(const ContaReceber& c) {
    const QString* data = dataIsoDaLinha(c);
    return fmtDateReceber(data ? *data : QString());
}

QString ReceberLista::parteQuitada(const ContaReceber& c) {
    // Needs both the partial status and an amount above zero, otherwise the text is empty. A
    // partial receivable of 1000 with 400 received gives "recebido " and the formatted 400.
    if (c.status == EstadoContaReceber::Parcial && c.valorRecebido > Dinheiro())
        return QStringLiteral("recebido ") + fmtBrlPrefixed(c.valorRecebido);
    return QString();
}

QString ReceberLista::rotuloStatus(const ContaReceber& c) {
    return receberStatusLabel(c.status);
}

QStringList ReceberLista::rotulosDeStatus() {
    // The states are listed by hand, so one added to EstadoContaReceber needs an entry here before
    // its label is included.
    QStringList rotulos;
    for (const EstadoContaReceber estado :
         {EstadoContaReceber::Aberta, EstadoContaReceber::Parcial, EstadoContaReceber::Vencida,
          EstadoContaReceber::Recebida, EstadoContaReceber::Credito})
        rotulos << receberStatusLabel(ContaReceberStatus(estado));
    return rotulos;
}

ReceberScreen::ReceberScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : FinanceiroContas(container, router, opcoesDeReceber(), parent) {
    // Called here because virtual calls made while the base is still being constructed would not
    // reach this class's overrides, such as criarFiltro().
    construir();
}

ReceberScreen::~ReceberScreen() = default;

QWidget* ReceberScreen::criarFiltro() {
    m_comprador = new AppButton(QStringLiteral("Todos os compradores"), AppButton::Kind::Outlined);
    m_comprador->setObjectName(QStringLiteral("comprador"));
    m_comprador->setIcon(appIcon(AppGlyph::ChevronDown));
    // Right-to-left layout puts the chevron after the text.
    m_comprador->setLayoutDirection(Qt::RightToLeft);
    QPointer<ReceberScreen> self(this);
    connect(m_comprador, &QPushButton::clicked, this, [self] { escolherComprador(self); });
    return m_comprador;
}

QString ReceberScreen::compradorFiltroLabel() const {
    // The filter stores an id, so the name is looked up at each call. An id that is not in
    // m_compradores gets the same text as no filter.
    if (m_filtros.compradorId)
        for (const auto& [id, nome] : m_compradores)
            if (id == *m_filtros.compradorId)
                return nome;
    return QStringLiteral("Todos os compradores");
}

void ReceberScreen::mostrarFiltro() {
    m_comprador->setText(compradorFiltroLabel());
}

void ReceberScreen::lerCadastro() {
    const QList<std::pair<QString, QString>> lista = lerIdsENomes(*m_consumer, compradoresApiProvider);
    // Comparing first avoids touching the filter widgets on passes where the buyers are the same.
    // When they differ, the selected id may now have another name, so the button text has to be
    // refreshed.
    if (lista != m_compradores) {
        m_compradores = lista;
        syncFiltros();
    }
}

AppListRow ReceberScreen::linhaDaLista(const ContaReceber& c) const {
    AppListRow row;
    row.title = c.descricao;
    // One entry per line of the subtitle: the buyer if known, then category or received amount
    // with the date, the status, and the available actions if there are any.
    QStringList sub;
    if (c.compradorNome)
        sub << *c.compradorNome;
    const QString data = (c.status == EstadoContaReceber::Recebida && c.recebidoEm)
                             ? QStringLiteral("recebido em ") + fmtDateReceber(*c.recebidoEm)
                             : fmtDateReceber(c.vencimento.value_or(QString()));
    // A partial receivable shows the amount already received in the place of its category.
    if (c.status == EstadoContaReceber::Parcial)
        sub << QStringLiteral("recebido ") + fmtBrlPrefixed(c.valorRecebido) + QStringLiteral(" · ") + data;
    else
        sub << c.categoria + QStringLiteral(" · ") + data;
    sub << receberStatusLabel(c.status);
    const QStringList acoes = acoesDe(c);
    if (!acoes.isEmpty())
        sub << acoes.join(QStringLiteral(" · "));
    row.subtitle = sub.join(QLatin1Char('\n'));
    // The sign is dropped here because the prefix below carries it: a credit of -150 is shown as
    // "-R$" followed by the formatted 150.
    const Dinheiro v = valorMostradoReceber(c).absoluto();
    row.trailing =
        (c.status == EstadoContaReceber::Credito ? QStringLiteral("-R$\u00A0") : QStringLiteral("R$\u00A0")) +
        fmtBrl(v);
    row.trailingTones = tonsDaVariante(receberStatusVariant(c.status));
    // A row without actions cannot be activated, since there would be nothing to offer.
    row.activatable = !acoes.isEmpty();
    return row;
}

ReceberPermissoes ReceberLista::permissoes(const AcessoUsuario& acesso) {
    return {.baixar = acesso.pode(AppPermissions::financeiroReceberBaixar),
            .reabrir = acesso.pode(AppPermissions::financeiroReceberReabrir),
            .excluir = acesso.pode(AppPermissions::financeiroReceberExcluir)};
}

QStringList ReceberScreen::acoesDe(const ContaReceber& c) const {
    // Works from the permissions held now, so the same record can give a different list after they
    // change. The order of the tests below is the order of the result.
    const ReceberAcoes a = receberAcoes(c, m_perm);
    QStringList out;
    if (a.baixar)
        out << kBaixar;
    if (a.estornar)
        out << kEstornar;
    if (a.excluir)
        out << kExcluir;
    return out;
}

void ReceberScreen::executar(const ContaReceber& c, const QString& acao) {
    // Checked again at the moment of choosing: a write may have started, or a permission may have
    // gone, since the actions were offered.
    if (m_mutation->isBusy() || !acoesDe(c).contains(acao))
        return;
    // The flows outlive this call, so they get a guarded pointer and their own copy of the
    // receivable instead of the reference c.
    QPointer<ReceberScreen> self(this);
    if (acao == kBaixar)
        baixarFluxo(self, c);
    else if (acao == kEstornar)
        confirmarFluxo(this, c, false);
    else if (acao == kExcluir)
        confirmarFluxo(this, c, true);
}

QCoro::Task<> ReceberScreen::escolherComprador(QPointer<ReceberScreen> self) {
    if (!self)
        co_return;
    QPointer<AppSheet> sheet = new AppSheet(self, QStringLiteral("Selecionar comprador"));
    sheet->setObjectName(QStringLiteral("compradorSheet"));
    // The outer optional tells whether an entry was clicked, the inner one which buyer it was,
    // with nullopt meaning all buyers. Shared ownership lets the click handlers and this coroutine
    // use the same value.
    auto escolha = std::make_shared<std::optional<std::optional<QString>>>();
    auto item = [&](const QString& nome, const std::optional<QString>& id, bool marcado) {
        auto* b = new QPushButton((marcado ? QStringLiteral("✓  ") : QStringLiteral("    ")) + nome);
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("text-align: left; padding: 8px;"));
        // With the sheet as context object the connection ends with it. The id is captured by
        // value because the loop variables are gone by the time of the click.
        QObject::connect(b, &QPushButton::clicked, sheet, [sheet, escolha, id] {
            *escolha = id;
            if (sheet)
                sheet->accept();
        });
        sheet->bodyLayout()->addWidget(b);
    };
    const std::optional<QString> atual = self->m_filtros.compradorId;
    item(QStringLiteral("Todos os compradores"), std::nullopt, !atual);
    for (const auto& [id, nome] : self->m_compradores)
        item(nome, id, atual == id);
    sheet->bodyLayout()->addStretch();
    sheet->open();
    Q_EMIT self->dialogOpened(sheet);
    const DialogResult r = co_await awaitDialog(sheet);
    // The sheet may have been destroyed already, together with its parent screen.
    if (sheet)
        sheet->deleteLater();
    // Cancelling, or closing without having clicked an entry, leaves the filter as it was.
    if (!self || r != DialogResult::Confirmed || !*escolha)
        co_return;
    // The filters are read after the wait, so a date changed meanwhile is kept and only the buyer
    // is replaced.
    ReceberFiltros f = self->m_filtros;
    f.compradorId = **escolha;
    self->setFiltros(f);
}

ConfirmacaoDeConta ReceberLista::confirmacao(const ContaReceber& conta, bool excluir) {
    ConfirmacaoDeConta c;
    AppConfirmOptions& o = c.pergunta;
    if (excluir) {
        o.title = QStringLiteral("Excluir conta a receber?");
        o.text = conta.descricao + QStringLiteral("\n\n") + fmtBrlPrefixed(conta.valor) +
                 QStringLiteral("\n\nEsta ação não pode ser desfeita.");
        o.action = QStringLiteral("Excluir");
        o.destructive = true;
    } else {
        o.title = QStringLiteral("Estornar recebimento?");
        // The question names the amount being reversed: with 400 received of 1000 it shows 400,
        // and with nothing recorded as received it falls back to the full 1000.
        o.text = conta.descricao + QStringLiteral("\n\n") +
                 fmtBrlPrefixed(conta.valorRecebido > Dinheiro() ? conta.valorRecebido : conta.valor) +
                 QStringLiteral("\n\nRemove as entradas do Caixa Principal e do Caixa Cheque e volta a venda "
                                "para A receber.");
        o.action = QStringLiteral("Estornar");
        o.destructive = true;
    }
    // The prefix keeps a deletion and a reversal of the same receivable apart as write intents.
    c.intent = excluir ? QStringLiteral("excluir:") : QStringLiteral("estornar:");
    c.sucesso = excluir ? QStringLiteral("Conta excluida.")
                        : QStringLiteral("Recebimento estornado. Venda voltou para A receber.");
    return c;
}

// The dialog stays open until the receipt has a definite answer: a failure keeps every part typed, and
// confirming the same parts again repeats the same Idempotency-Key, so the receipt is booked once.
QCoro::Task<> ReceberScreen::baixarFluxo(QPointer<ReceberScreen> self, ContaReceber conta) {
    if (!self)
        co_return;
    QPointer<RecebimentoDialog> dialog = new RecebimentoDialog(self, conta);
    QPointer<AppMutation> mutation = self->m_mutation;
    // Using the dialog as context ends this connection with it, so a later write cannot reach a
    // closed and deleted dialog.
    QObject::connect(mutation, &AppMutation::busyChanged, dialog, [dialog](bool busy) {
        if (dialog)
            dialog->setBusy(busy);
    });
    // The input is read again at each press, so a retry after a failure sends what the fields hold
    // then. Starting the write does not close the dialog; the success callback does.
    dialog->setActionHandler([self, conta, dialog] {
        if (self && dialog && dialog->entrada().confirmavel())
            self->enviarRecebimento(conta, dialog);
    });
    dialog->open();
    Q_EMIT self->dialogOpened(dialog);
    // Failed attempts do not resume this coroutine. It continues once the dialog is closed, by
    // success or by cancelling.
    co_await awaitDialog(dialog);
    if (dialog)
        dialog->deleteLater();
}

void ReceberScreen::enviarRecebimento(const ContaReceber& conta, QPointer<RecebimentoDialog> dialog) {
    // One snapshot of the parts feeds the intent, the request and the success text, so the three
    // agree.
    const QList<RecebimentoDraft> partes = dialog->entrada().partes();
    if (partes.isEmpty())
        return;
    const QString forma = formaPagamentoDe(partes);
    const QList<RecebimentoPagamento> pagamentos = pagamentosDe(partes);
    QStringList intent{QStringLiteral("receber"), conta.id};
    // The intent spells out each part: a payment of 250 without cheque data ends in "=250.00//".
    // Changing an amount, cheque number or due date therefore gives another intent. The four
    // values go to a single arg() call, which does not expand a "%1" typed into a cheque number.
    for (const RecebimentoPagamento& p : pagamentos)
        intent << QStringLiteral("%1=%2/%3/%4")
                      .arg(p.formaPagamento, QString::number(p.valor.valor(), 'f', 2),
                           p.numeroCheque.value_or(QString()), p.vencimentoCheque.value_or(QString()));
    // The boat is fixed now, so changing the boat in view while the write runs does not redirect
    // it. The plain container pointer requires the container to outlive the write.
    ProviderContainer* pc = &m_container;
    const std::optional<QString> barco = m_barcoId;
    const QString id = conta.id;
    AppWrite<void> w;
    w.intent = intent.join(QLatin1Char('|'));
    w.send = [pc, barco, id, forma, pagamentos](QString key) -> QCoro::Task<void> {
        return pc->notifier(contasReceberProvider(barco)).receber(id, forma, pagamentos, key);
    };
    w.successText = [partes] { return textoSucessoRecebimento(partes); };
    // Accepting the dialog is what lets baixarFluxo() resume and delete it.
    w.onSuccess = [dialog] {
        if (dialog)
            dialog->accept();
    };
    gravar(std::move(w));
}

#include "moc_receber_screen.cpp"
