/*
 * Collects one receipt as cash, PIX and a list of cheques, and shows how much is entered,
 * remaining or in credit. The widgets plus m_cheques and m_vencimento are the state; entrada()
 * gathers them into a value, and atualizar() derives the figures, the messages and the enabled
 * buttons from it. A method that changes this state must therefore end in atualizar(). A cheque is
 * typed in the lower fields, moved to m_cheques by adicionarCheque(), and drawn as a tile by
 * montarCheques(). The dialog sends nothing itself: its owner reads entrada() and reports a
 * running write through setBusy().
 */
#include "features/financeiro/presentation/receber/recebimento_dialog.h"

#include "core/clock/clock_providers.h"
#include "design/tokens/app_fixed_colors.h"
#include "features/financeiro/presentation/caixa/caixa_logica.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/text_token.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds an amount field that starts at a formatted zero, so an untouched field shows an amount
// instead of being blank.
AppTextField* campoDinheiro(const QString& rotulo, const QString& nome) {
    AppTextFieldOptions o;
    o.keyboardType = TextInputType::number(false, true);
    o.formatters = {std::make_shared<MoneyInputFormatter>()};
    o.prefixText = QStringLiteral("R$ ");
    auto* f = new AppTextField(rotulo, o);
    f->setObjectName(nome);
    f->setText(fmtBrl(0));
    return f;
}

QLabel* texto(const QString& t, const QString& nome = {}) {
    auto* l = new QLabel(t);
    l->setWordWrap(true);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

QString textoVencimento(const std::optional<QDate>& d) {
    return d ? fmtDateReceber(isoDate(*d)) : QStringLiteral("Selecionar data");
}

} // namespace

// The reference amount is taken once from the receivable, so the figures do not follow later
// changes to that record while the dialog is open.
RecebimentoDialog::RecebimentoDialog(QWidget* context, const ContaReceber& conta)
    : AppDialog(context, QStringLiteral("Recebimentos da venda"), QStringLiteral("Confirmar")),
      m_referencia(referenciaRecebimento(conta)) {
    setObjectName(QStringLiteral("recebimentoDialog"));
    setPreferredWidth(480);
    auto* b = bodyLayout();
    b->addWidget(texto(conta.descricao));
    b->addWidget(texto(QStringLiteral("Valor da venda: ") + fmtBrlPrefixed(conta.valor)));
    // Mentioned just when an earlier receipt exists, since the new parts come on top of it.
    if (conta.valorRecebido > Dinheiro())
        b->addWidget(texto(QStringLiteral("Ja recebido: ") + fmtBrlPrefixed(conta.valorRecebido)));

    auto* resumo = new QWidget;
    resumo->setObjectName(QStringLiteral("resumo"));
    resumo->setAttribute(Qt::WA_StyledBackground);
    // The #resumo selector keeps the background and rounded corners on the panel itself and off
    // the labels inside it.
    resumo->setStyleSheet(QStringLiteral("#resumo { background: %1; border-radius: 10px; }")
                              .arg(appCss(AppFixed::kReceiptSummary)));
    auto* rl = new QVBoxLayout(resumo);
    m_lancado = texto(QString(), QStringLiteral("lancado"));
    m_restante = texto(QString(), QStringLiteral("restante"));
    m_credito = texto(QString(), QStringLiteral("credito"));
    setFaceStyleSheet(m_credito, [](const AppColorsOf& c) {
        return QStringLiteral("color: %1; font-weight: 700;").arg(c.success().name());
    });
    rl->addWidget(m_lancado);
    rl->addWidget(m_restante);
    rl->addWidget(m_credito);
    b->addWidget(resumo);

    m_dinheiro = campoDinheiro(QStringLiteral("Dinheiro (Caixa Principal)"), QStringLiteral("dinheiro"));
    m_pix = campoDinheiro(QStringLiteral("PIX (Caixa Principal)"), QStringLiteral("pix"));
    b->addWidget(m_dinheiro);
    b->addWidget(m_pix);

    auto* titulo = texto(QStringLiteral("Cheques (Caixa Cheque)"));
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    b->addWidget(titulo);
    // The layout starts empty but takes its place now, so tiles added later appear between this
    // heading and the fields for a new cheque.
    m_chequesLayout = new QVBoxLayout;
    b->addLayout(m_chequesLayout);

    // Must run before the loop below, which connects m_numero and m_valorCheque, both created in
    // there.
    montarNovoCheque(b);

    for (AppTextField* c : {m_dinheiro, m_pix, m_numero, m_valorCheque})
        connect(c, &AppTextField::textChanged, this, &RecebimentoDialog::atualizar);
    // Enter in PIX confirms while confirming is allowed.
    if (QLineEdit* pix = m_pix->lineEdit())
        connect(pix, &QLineEdit::returnPressed, this, [this] {
            if (actionButton()->isEnabled())
                actionButton()->click();
        });
    // Sets the first texts and button states; it needs all the widgets above to exist.
    atualizar();
}

void RecebimentoDialog::montarNovoCheque(QVBoxLayout* b) {
    AppTextFieldOptions numero;
    m_numero = new AppTextField(QStringLiteral("Numero do cheque"), numero);
    m_numero->setObjectName(QStringLiteral("numeroCheque"));
    b->addWidget(m_numero);
    m_valorCheque = campoDinheiro(QStringLiteral("Valor do cheque"), QStringLiteral("valorCheque"));
    b->addWidget(m_valorCheque);
    b->addWidget(texto(QStringLiteral("Vencimento do cheque")));
    m_vencimentoBotao = new AppButton(textoVencimento(m_vencimento), AppButton::Kind::Outlined);
    m_vencimentoBotao->setObjectName(QStringLiteral("vencimentoCheque"));
    m_vencimentoBotao->setIcon(appIcon(AppGlyph::Calendar));
    QPointer<RecebimentoDialog> self(this);
    // The inner lambda is a coroutine and takes the pointer as a parameter, because parameters are
    // kept in the coroutine's frame. A capture would belong to the temporary lambda object, which
    // is gone after the first suspension.
    connect(m_vencimentoBotao, &QPushButton::clicked, this, [self] {
        // The picker hands the keys back to this button, inside the dialog.
        [](QPointer<RecebimentoDialog> d) -> QCoro::Task<> {
            d->m_vencimentoBotao->setFocus(Qt::OtherFocusReason);
            // Opens on the date already chosen, or on the company's today, and limits the choice
            // to 2020-01-01 through 2100-01-01.
            const auto escolhida = co_await AppDatePickerDialog::pick(
                d, d->m_vencimento.value_or(companyToday()), QDate(2020, 1, 1), QDate(2100, 1, 1));
            // Cancelling the picker keeps the earlier date.
            if (d && escolhida)
                d->setVencimentoCheque(escolhida);
        }(self);
    });
    b->addWidget(m_vencimentoBotao);

    b->addWidget(texto(QStringLiteral(
        "Dinheiro e PIX entram no Caixa Principal. Cada cheque entra separado no Caixa Cheque.")));
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    m_adicionar = new AppButton(QStringLiteral("Adicionar cheque"), AppButton::Kind::Outlined);
    m_adicionar->setObjectName(QStringLiteral("adicionarCheque"));
    m_adicionar->setIcon(appIcon(AppGlyph::Plus));
    connect(m_adicionar, &QPushButton::clicked, this, &RecebimentoDialog::adicionarCheque);
    linha->addWidget(m_adicionar);
    b->addLayout(linha);
    // Created once and then shown or hidden by atualizar(), depending on whether the cheque fields
    // are incomplete.
    m_erroCheque =
        texto(QStringLiteral("Preencha numero, valor e vencimento do cheque."), QStringLiteral("erroCheque"));
    setTextToken(m_erroCheque, &AppColorsOf::danger);
    b->addWidget(m_erroCheque);
}

// Returns the cheques already added together with the one still in the fields, so the rules for an
// unfinished cheque can be applied by the receiver. Trimming turns a number made of spaces into an
// empty one.
RecebimentoEntrada RecebimentoDialog::entrada() const {
    RecebimentoEntrada e;
    e.dinheiro = Dinheiro(parseValor(m_dinheiro->text()));
    e.pix = Dinheiro(parseValor(m_pix->text()));
    e.cheques = m_cheques;
    e.numero = m_numero->text().trimmed();
    e.valorCheque = Dinheiro(parseValor(m_valorCheque->text()));
    e.vencimento = m_vencimento;
    return e;
}

ResumoRecebimento RecebimentoDialog::resumo() const {
    return resumoRecebimento(m_referencia, entrada().lancado());
}

// Works from a single entrada() snapshot, so the figures, the cheque message and the two buttons
// describe the same input. It changes labels and buttons, not the input fields, and so does not
// trigger itself through their textChanged.
void RecebimentoDialog::atualizar() {
    const RecebimentoEntrada e = entrada();
    const ResumoRecebimento r = resumoRecebimento(m_referencia, e.lancado());
    m_lancado->setText(textoLancado(r));
    m_restante->setText(textoRestante(r));
    m_credito->setText(textoCredito(r));
    // Hidden when there is no credit text, so no blank line remains in the summary.
    m_credito->setVisible(!m_credito->text().isEmpty());
    m_erroCheque->setVisible(e.chequeIncompleto());
    m_adicionar->setEnabled(!m_busy && e.chequeCompleto());
    // Both conditions are needed: valid parts are not enough while a write is running.
    actionButton()->setEnabled(!m_busy && e.confirmavel());
    m_vencimentoBotao->setText(textoVencimento(m_vencimento));
}

void RecebimentoDialog::setVencimentoCheque(const std::optional<QDate>& data) {
    m_vencimento = data;
    atualizar();
}

void RecebimentoDialog::adicionarCheque() {
    // Without a complete cheque in the fields there is nothing to move, whatever the state of the
    // button that led here.
    const auto p = entrada().chequePendente();
    if (!p || m_busy)
        return;
    m_cheques.append(*p);
    m_valorCheque->setText(fmtBrl(Dinheiro()));
    m_numero->setText(QString());
    // The next cheque needs its own due date. Resetting the member sends no signal, so the
    // atualizar() below is what refreshes the button text.
    m_vencimento.reset();
    montarCheques();
    atualizar();
}

void RecebimentoDialog::removerCheque(int indice) {
    if (m_busy || indice < 0 || indice >= m_cheques.size())
        return;
    // Later cheques move down one index: after removing 0 of three, the former 1 and 2 become 0
    // and 1. The tiles are rebuilt because their buttons captured the old positions.
    m_cheques.removeAt(indice);
    montarCheques();
    atualizar();
}

void RecebimentoDialog::montarCheques() {
    while (QLayoutItem* item = m_chequesLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_remover.clear();
    for (int i = 0; i < m_cheques.size(); ++i) {
        const RecebimentoDraft& c = m_cheques.at(i);
        auto* tile = new QWidget;
        tile->setObjectName(QStringLiteral("chequeTile"));
        auto* h = new QHBoxLayout(tile);
        h->setContentsMargins(0, 0, 0, 0);
        auto* v = new QVBoxLayout;
        // Each cheque in m_cheques must have a due date, because it is dereferenced here without a
        // test.
        v->addWidget(texto(QStringLiteral("CH ") + c.numeroCheque + QStringLiteral(" · vence ") +
                           fmtDateReceber(isoDate(*c.vencimentoCheque))));
        v->addWidget(texto(fmtBrlPrefixed(c.valor)));
        h->addLayout(v, 1);
        auto* remover = new QPushButton;
        remover->setObjectName(QStringLiteral("removerCheque"));
        remover->setIcon(appIcon(AppGlyph::Close));
        remover->setToolTip(QStringLiteral("Remover"));
        remover->setFlat(true);
        // The captured index stays right only until the list changes, so a change to m_cheques has
        // to be followed by montarCheques().
        connect(remover, &QPushButton::clicked, this, [this, i] { removerCheque(i); });
        h->addWidget(remover);
        m_remover.append(remover);
        m_chequesLayout->addWidget(tile);
    }
    place();
}

// Locks the input while a write runs and opens it again afterwards. The values are left alone, so
// after a failure the same parts can be confirmed again.
void RecebimentoDialog::setBusy(bool busy) {
    m_busy = busy;
    setBarrierDismisses(!busy);
    for (AppTextField* c : {m_dinheiro, m_pix, m_numero, m_valorCheque})
        c->setEnabled(!busy);
    m_vencimentoBotao->setEnabled(!busy);
    for (QPushButton* r : m_remover)
        r->setEnabled(!busy);
    cancelButton()->setEnabled(!busy);
    actionButton()->setText(busy ? QStringLiteral("Enviando...") : QStringLiteral("Confirmar"));
    // The add and confirm buttons are left to atualizar(), since they depend on the input as well
    // as on m_busy and must not simply be enabled again.
    atualizar();
}

// Blocks closing by rejection only; accept() is not overridden here, so a successful write can
// still close the dialog.
void RecebimentoDialog::reject() {
    // Until the write has a definite answer the dialog cannot be closed.
    if (!m_busy)
        AppDialog::reject();
}

#include "moc_recebimento_dialog.cpp"
