#include "features/financeiro/presentation/pagar/pagar_screen.h"

#include "core/clock/clock_providers.h"
#include "core/permissions/app_permission.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/theme_context.h"
#include "features/financeiro/presentation/caixa/caixa_logica.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_info_row.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/text_token.h"
#include "shared/widgets/widget_style.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kSolicitar = QStringLiteral("Solicitar autorização");
const QString kAutorizar = QStringLiteral("Autorizar");
const QString kPagar = QStringLiteral("Pagar");
const QString kReabrir = QStringLiteral("Voltar a pagar");
const QString kExcluir = QStringLiteral("Excluir");

// The menu's label of a row's main action; none where the status calls for no action.
QString rotuloDaPrincipal(PagarAcaoPrincipal principal) {
    switch (principal) {
    case PagarAcaoPrincipal::Solicitar:
        return kSolicitar;
    case PagarAcaoPrincipal::Autorizar:
        return kAutorizar;
    case PagarAcaoPrincipal::Pagar:
        return kPagar;
    case PagarAcaoPrincipal::Nenhuma:
    case PagarAcaoPrincipal::AguardandoTexto:
        break;
    }
    return QString();
}

FinanceiroContasScreen::Opcoes opcoesDePagar() {
    FinanceiroContasScreen::Opcoes o;
    o.nome = QStringLiteral("PagarScreen");
    o.frame.titulo = QStringLiteral("Contas a Pagar");
    o.frame.subtitulo = QStringLiteral("Despesas pendentes de pagamento");
    o.frame.carregandoBarcos = QStringLiteral("Carregando contas a pagar...");
    o.frame.carregandoDados = QStringLiteral("Carregando despesas pendentes...");
    o.tituloTotais = QStringLiteral("Total a pagar");
    o.celulas = {
        {QStringLiteral("A pagar"), QStringLiteral("aPagar"), appCss(AppFixed::kOnNavyDue)},
        {QStringLiteral("Atrasado"), QStringLiteral("atrasado"), appCss(AppFixed::kOnNavyLate)},
        {QStringLiteral("Aguardando"), QStringLiteral("aguardando"), appCss(AppFixed::kOnNavyPending), true},
        {QStringLiteral("Pago"), QStringLiteral("pago"), appCss(AppFixed::kOnNavyPaid)}};
    o.celulasPorLinha = 4;
    o.rotuloFiltro = QStringLiteral("Fornecedor");
    o.nota =
        QStringLiteral("Solicite autorização para liberar o pagamento. Contas autorizadas podem ser pagas.");
    return o;
}

} // namespace

QString PagarLista::data(const QDate& d) {
    return fmtDatePagar(isoDate(d));
}

QString PagarLista::dataDaLinha(const ContaPagar& c) {
    return fmtDatePagar(*dataIsoDaLinha(c));
}

QString PagarLista::rotuloStatus(const ContaPagar& c) {
    AppCellPieces p;
    rotuloEmPedacos(c, p);
    return p.count == 1 ? pagarStatusLabel(c.status) : p.joined();
}

void PagarLista::rotuloEmPedacos(const ContaPagar& c, AppCellPieces& p) {
    p << pagarStatusRotulo(c.status);
    if (pagarParcial(c))
        p << u" · Parcial";
    if (pagarPacotePendente(c))
        p << u" · Pacote cheque";
}

QStringList PagarLista::rotulosDeStatus() {
    QStringList rotulos;
    for (const EstadoContaPagar estado :
         {EstadoContaPagar::Aberta, EstadoContaPagar::Vencida, EstadoContaPagar::AguardandoAutorizacao,
          EstadoContaPagar::Autorizada, EstadoContaPagar::Paga}) {
        const QString base = pagarStatusLabel(ContaPagarStatus(estado));
        rotulos << base;
        // What is paid in part and a cheque bundle still pending are told of an unpaid payable only.
        if (estado != EstadoContaPagar::Paga)
            rotulos << base + QStringLiteral(" · Parcial") << base + QStringLiteral(" · Pacote cheque")
                    << base + QStringLiteral(" · Parcial · Pacote cheque");
    }
    return rotulos;
}

PagarScreen::PagarScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : FinanceiroContas(container, router, opcoesDePagar(), parent) {
    construir();
}

PagarScreen::~PagarScreen() = default;

QComboBox* PagarScreen::fornecedorCombo() const {
    return m_fornecedor->combo();
}

QWidget* PagarScreen::criarFiltro() {
    m_fornecedor = new FiltroFornecedor(this, [this](const std::optional<QString>& id) {
        PagarFiltros f = m_filtros;
        f.fornecedorId = id;
        setFiltros(f);
    });
    return m_fornecedor->combo();
}

void PagarScreen::mostrarFiltro() {
    m_fornecedor->mostrar(m_filtros.fornecedorId);
}

void PagarScreen::lerCadastro() {
    if (m_fornecedor->ler(*m_consumer))
        syncFiltros();
}

PagarPermissoes PagarLista::permissoes(const AcessoUsuario& acesso) {
    return {.ver = acesso.pode(AppPermissions::financeiroPagarVer),
            .aprovar = acesso.pode(AppPermissions::financeiroPagarAprovar),
            .pagar = acesso.pode(AppPermissions::financeiroPagarPagar),
            .reabrir = acesso.pode(AppPermissions::financeiroPagarReabrir),
            .excluir = acesso.pode(AppPermissions::financeiroPagarExcluir)};
}

AppListRow PagarScreen::linhaDaLista(const ContaPagar& c) const {
    AppListRow row;
    row.title = c.descricao;
    QStringList sub;
    sub << c.categoria;
    sub << ((c.status == EstadoContaPagar::Paga && c.pagoEm)
                ? QStringLiteral("pago em ") + fmtDatePagar(*c.pagoEm)
                : QStringLiteral("vence ") + fmtDatePagar(c.vencimento));
    sub << PagarLista::rotuloStatus(c);
    if (pagarParcial(c))
        sub << QStringLiteral("pago ") + fmtBrlPrefixed(c.valorPago);
    const PagarAcaoPrincipal principal = pagarAcaoPrincipal(c, pagarAcoes(c, m_perm));
    if (principal == PagarAcaoPrincipal::Pagar)
        sub << QStringLiteral("✓ ") + kPagar;
    else if (principal == PagarAcaoPrincipal::AguardandoTexto)
        sub << QStringLiteral("Aguardando autorização");
    else if (const QString acao = rotuloDaPrincipal(principal); !acao.isEmpty())
        sub << acao;
    row.subtitle = sub.join(QStringLiteral(" · "));
    const QStringList resumo = pagarResumoPacote(c);
    if (!resumo.isEmpty())
        row.subtitle += QLatin1Char('\n') + resumo.join(QLatin1Char('\n'));
    row.trailing = fmtBrlPrefixed(valorMostradoPagar(c));
    row.trailingTones = tonsDaVariante(pagarStatusVariant(c.status));
    row.activatable = !acoesDe(c).isEmpty();
    return row;
}

// The row menu offers what the narrow row offers for the payable's status: its main action (request,
// authorise or pay, whichever the status calls for), then reopen and delete.
QStringList PagarScreen::acoesDe(const ContaPagar& c) const {
    const PagarAcoes a = pagarAcoes(c, m_perm);
    QStringList out;
    if (const QString principal = rotuloDaPrincipal(pagarAcaoPrincipal(c, a)); !principal.isEmpty())
        out << principal;
    if (a.reabrir)
        out << kReabrir;
    if (a.excluir)
        out << kExcluir;
    return out;
}

void PagarScreen::executar(const ContaPagar& c, const QString& acao) {
    QPointer<PagarScreen> self(this);
    if (acao == kSolicitar || acao == kAutorizar)
        escreverSimples(c, acao);
    else if (acao == kPagar)
        pagarFluxo(self, c);
    else if (acao == kReabrir)
        confirmarFluxo(this, c, false);
    else if (acao == kExcluir)
        confirmarFluxo(this, c, true);
}

// Request and authorisation: no confirmation; one key per intent, kept across retries of that intent.
void PagarScreen::escreverSimples(const ContaPagar& c, const QString& acao) {
    ProviderContainer* pc = &m_container;
    const std::optional<QString> barco = m_barcoId;
    const QString id = c.id;
    const bool autorizar = acao == kAutorizar;
    // An authorisation names the payable as the row shows it: another version is another intent.
    const std::optional<qint64> versao = c.versao;
    AppWrite<void> w;
    w.intent = acao + QLatin1Char(':') + id;
    if (autorizar)
        w.intent += QLatin1Char(':') + (versao ? QString::number(*versao) : QString());
    w.send = [pc, barco, id, autorizar, versao](QString key) -> QCoro::Task<void> {
        auto& n = pc->notifier(contasPagarProvider(barco));
        return autorizar ? n.autorizarPagamento(id, versao, key) : n.solicitarAutorizacao(id, key);
    };
    // Changed since the row showed it: the list is read again, so the row shows what would be authorised.
    w.onFailure = [reler = releitura()](const WriteFailure& falha) {
        if (falha.info.code == QLatin1String(kCodigoContaAlterada))
            reler();
    };
    w.successText = [autorizar] {
        return autorizar ? QStringLiteral("Pagamento autorizado. Pronto para baixar.")
                         : QStringLiteral("Autorização solicitada.");
    };
    gravar(std::move(w));
}

ConfirmacaoDeConta PagarLista::confirmacao(const ContaPagar& conta, bool excluir) {
    ConfirmacaoDeConta c;
    c.pergunta.title =
        excluir ? QStringLiteral("Excluir conta a pagar?") : QStringLiteral("Voltar para a pagar?");
    c.pergunta.text = conta.descricao + QStringLiteral("\n\n") + fmtBrlPrefixed(conta.valor) +
                      QStringLiteral("\n\n") +
                      (excluir ? QStringLiteral("Esta ação não pode ser desfeita.")
                               : QStringLiteral("A conta volta para Contas a Pagar e a baixa sai do caixa."));
    c.pergunta.action = excluir ? QStringLiteral("Excluir") : QStringLiteral("Voltar");
    c.pergunta.destructive = excluir;
    c.intent = excluir ? QStringLiteral("excluir:") : QStringLiteral("reabrir:");
    c.sucesso = excluir ? QStringLiteral("Conta excluída.") : QStringLiteral("Conta voltou para a pagar.");
    return c;
}

namespace {

// The pending bundles of the payable, as the dialog shows them before the date alone pays them.
void mostrarPacotes(AppDialog* dialog, const ContaPagar& conta, const QList<ContaPagarPacote>& pendentes,
                    Dinheiro saldo) {
    Dinheiro cheques, creditos, complemento, total;
    for (const auto& p : pendentes) {
        cheques += p.totalCheques;
        creditos += p.totalCreditos;
        complemento += p.complementoDinheiro;
        total += p.totalPacote;
    }
    dialog->addText(QStringLiteral("Conta sendo paga"));
    dialog->addText(conta.descricao);
    QVBoxLayout* corpo = dialog->bodyLayout();
    const auto linha = [corpo](const QString& rotulo, const QString& valor, AppColorToken cor = nullptr) {
        auto* row = new AppInfoRow(rotulo, valor, cor);
        row->setObjectName(QStringLiteral("resumoLinha"));
        corpo->addWidget(row);
    };
    // A text in the success colour of the dialog's face, followed when the face changes.
    const auto emVerde = [](QLabel* texto) {
        const auto pintar = [texto] { setTextColor(texto, AppColorsCtx::col(texto).successText()); };
        pintar();
        new TokenContextWatcher(texto, pintar);
    };
    linha(QStringLiteral("Categoria"), conta.categoria);
    linha(QStringLiteral("Vencimento"), fmtDatePagar(conta.vencimento));
    linha(QStringLiteral("Valor original"), fmtBrlPrefixed(conta.valor));
    corpo->addSpacing(8);
    linha(QStringLiteral("Saldo da conta"), fmtBrlPrefixed(saldo));
    linha(QStringLiteral("Cheques"), fmtBrlPrefixed(cheques));
    if (creditos > Dinheiro())
        linha(QStringLiteral("Creditos"), fmtBrlPrefixed(creditos), &AppColorsOf::successText);
    if (complemento > Dinheiro())
        linha(QStringLiteral("Complemento em dinheiro"), fmtBrlPrefixed(complemento));
    linha(QStringLiteral("Total do pacote"), fmtBrlPrefixed(total));
    if (total > saldo) {
        linha(QStringLiteral("Saldo positivo"), fmtBrlPrefixed(total - saldo), &AppColorsOf::successText);
        emVerde(dialog->addText(QStringLiteral("Vai abater proximas contas do fornecedor neste barco.")));
    }
    for (const auto& p : pendentes)
        for (const auto& ch : p.cheques)
            dialog->addText(
                QStringLiteral("CH %1 · %2\n%3")
                    .arg(ch.numeroCheque, ch.compradorNome.value_or(ch.descricao), fmtBrlPrefixed(ch.valor)));
    for (const auto& p : pendentes)
        for (const auto& cr : p.creditos)
            emVerde(dialog->addText(
                QStringLiteral("Credito · %1\n%2")
                    .arg(cr.fornecedorNome.value_or(cr.descricao), fmtBrlPrefixed(cr.valor))));
}

// The amount field of a payment, offered as the whole balance, with its message and what the balance would
// be after it; `valido` tells whether the amount is above zero and within the balance.
QLineEdit* campoValorPago(AppDialog* dialog, Dinheiro saldo, std::function<void(bool valido)> valido) {
    AppTextFieldOptions opcoes;
    opcoes.keyboardType = TextInputType::number(false, true);
    opcoes.prefixText = QStringLiteral("R$ ");
    auto* valorPago = new AppTextField(QStringLiteral("Valor pago"), opcoes);
    QLineEdit* campo = valorPago->lineEdit();
    campo->setObjectName(QStringLiteral("valorPago"));
    // What is typed stays as typed: a minus or an exponent is refused with the field's message rather
    // than dropped into another amount ("-5" read as 5).
    campo->setText(fmtBrl(saldo));
    dialog->bodyLayout()->addWidget(valorPago);
    auto* validacao = new QLabel;
    validacao->setObjectName(QStringLiteral("validacaoValor"));
    setTextToken(validacao, &AppColorsOf::danger);
    validacao->hide();
    dialog->bodyLayout()->addWidget(validacao);
    auto* status = new QLabel;
    status->setObjectName(QStringLiteral("statusPagamento"));
    QFont bold = status->font();
    bold.setBold(true);
    status->setFont(bold);
    dialog->bodyLayout()->addWidget(status);
    auto atualizar = [campo, status, validacao, saldo, valido] {
        const double v = parseValor(campo->text());
        const bool ok = v > 0 && Dinheiro(v) <= saldo;
        // The field's own message, once the user has changed what was offered.
        validacao->setText(v <= 0 ? QStringLiteral("Informe um valor válido")
                                  : QStringLiteral("Valor não pode exceder ") + fmtBrlPrefixed(saldo));
        validacao->setVisible(!ok && campo->isModified());
        if (!ok) {
            status->setText(QStringLiteral("Informe um valor até ") + fmtBrlPrefixed(saldo));
            setTextToken(status, &AppColorsOf::danger);
        } else if (saldo - Dinheiro(v) > Dinheiro()) {
            status->setText(QStringLiteral("Saldo após pagamento: ") + fmtBrlPrefixed(saldo - Dinheiro(v)));
            setTextToken(status, &AppColorsOf::textPrimary);
        } else {
            status->setText(QStringLiteral("Pagamento quita a conta."));
            setTextToken(status, &AppColorsOf::textPrimary);
        }
        valido(ok);
    };
    QObject::connect(campo, &QLineEdit::textChanged, dialog, atualizar);
    atualizar();
    campo->setFocus();
    return campo;
}

// "Registrar pagamento" (a value, or the date alone for a pending cheque bundle). It stays open while its
// write runs (busy: nothing can be changed, nothing closes it) and closes only on a success, so a failed
// payment keeps what was typed and "Pagar" again sends the same intent.
class PagamentoDialog : public AppDialog {
public:
    PagamentoDialog(QWidget* context, const ContaPagar& conta, const QList<ContaPagarPacote>& pendentes,
                    Dinheiro saldo)
        : AppDialog(context,
                    pendentes.isEmpty() ? QStringLiteral("Registrar pagamento")
                                        : QStringLiteral("Finalizar pacote de cheques"),
                    kPagar),
          m_data(companyToday()) {
        setObjectName(QStringLiteral("pagarDialog"));
        if (!pendentes.isEmpty()) {
            mostrarPacotes(this, conta, pendentes, saldo);
        } else {
            addText(conta.descricao);
            addText(QStringLiteral("Saldo pendente: ") + fmtBrlPrefixed(saldo));
            m_campo = campoValorPago(this, saldo, [this](bool ok) {
                m_valido = ok;
                actionButton()->setEnabled(ok && !m_busy);
            });
        }
        m_dataBotao = new AppButton(textoData(), AppButton::Kind::Outlined);
        m_dataBotao->setObjectName(QStringLiteral("dataPagamento"));
        m_dataBotao->setIcon(appIcon(AppGlyph::Calendar));
        QObject::connect(m_dataBotao, &QPushButton::clicked, this,
                         [this] { escolherData(QPointer<PagamentoDialog>(this)); });
        bodyLayout()->addWidget(m_dataBotao);
    }

    // The amount to pay; none for a bundle, which is paid by its date alone.
    std::optional<double> valor() const {
        return m_campo ? std::optional(parseValor(m_campo->text())) : std::nullopt;
    }
    const QDate& data() const { return m_data; }
    bool confirmavel() const { return !m_busy && m_valido; }

    void setBusy(bool busy) {
        m_busy = busy;
        setBarrierDismisses(!busy);
        if (m_campo)
            m_campo->setEnabled(!busy);
        m_dataBotao->setEnabled(!busy);
        cancelButton()->setEnabled(!busy);
        actionButton()->setText(busy ? QStringLiteral("Enviando...") : kPagar);
        actionButton()->setEnabled(!busy && m_valido);
    }

    void reject() override {
        // Until the payment has a definite answer the dialog cannot be closed.
        if (!m_busy)
            AppDialog::reject();
    }

private:
    QString textoData() const { return QStringLiteral("Data de pagamento: ") + fmtDateFull(m_data); }

    static QCoro::Task<> escolherData(QPointer<PagamentoDialog> self) {
        const auto escolhida =
            co_await AppDatePickerDialog::pick(self, self->m_data, QDate(2020, 1, 1), QDate(2100, 1, 1));
        if (!self || !escolhida || self->m_busy)
            co_return;
        self->m_data = *escolhida;
        self->m_dataBotao->setText(self->textoData());
    }

    QDate m_data;
    QLineEdit* m_campo = nullptr;
    AppButton* m_dataBotao = nullptr;
    bool m_valido = true;
    bool m_busy = false;
};

} // namespace

// Pays a value (partial or in full) or, when the payable has a pending bundle, the bundle with the date
// alone. The dialog stays open until the payment has a definite answer; the same confirmed payment retried
// after a failure keeps its Idempotency-Key, so a payment whose answer was lost is booked once.
QCoro::Task<> PagarScreen::pagarFluxo(QPointer<PagarScreen> self, ContaPagar conta) {
    if (!self)
        co_return;
    QList<ContaPagarPacote> pendentes;
    for (const ContaPagarPacote& p : conta.pacotes)
        if (!p.pagoEm)
            pendentes.append(p);
    // What the field offers and what it may pay are whole cents: a balance kept with fractions of a cent
    // must still be payable as offered.
    const Dinheiro saldo = saldoPagar(conta).aoCentavo();
    QPointer<PagamentoDialog> dialog = new PagamentoDialog(self, conta, pendentes, saldo);
    QObject::connect(self->m_mutation, &AppMutation::busyChanged, dialog, [dialog](bool busy) {
        if (dialog)
            dialog->setBusy(busy);
    });
    dialog->setActionHandler([self, dialog, id = conta.id, saldo] {
        if (self && dialog && dialog->confirmavel())
            self->enviarPagamento(id, saldo, dialog->data(), dialog->valor(),
                                  QPointer<AppDialog>(dialog.data()));
    });
    dialog->open();
    Q_EMIT self->dialogOpened(dialog);
    co_await awaitDialog(dialog);
    if (dialog)
        dialog->deleteLater();
}

void PagarScreen::enviarPagamento(const QString& id, Dinheiro saldo, const QDate& data,
                                  std::optional<double> valor, QPointer<AppDialog> dialog) {
    ProviderContainer* pc = &m_container;
    const std::optional<QString> barco = m_barcoId;
    const QString dataIso = isoDate(data);
    AppWrite<void> w;
    w.intent = QStringLiteral("pagar:%1:%2:%3")
                   .arg(id, dataIso, valor ? QString::number(*valor, 'f', 6) : QString());
    w.send = [pc, barco, id, dataIso, valor](QString key) -> QCoro::Task<void> {
        return pc->notifier(contasPagarProvider(barco)).pagar(id, dataIso, key, valor);
    };
    w.successText = [valor, saldo] {
        if (!valor)
            return QStringLiteral("Pacote enviado como pagamento.");
        return Dinheiro(*valor) >= saldo ? QStringLiteral("Conta paga com sucesso.")
                                         : QStringLiteral("Pagamento parcial registrado.");
    };
    w.onSuccess = [dialog] {
        if (dialog)
            dialog->accept();
    };
    gravar(std::move(w));
}

#include "moc_pagar_screen.cpp"
