/*
 * Asks for the trip's return date and hands it back as ISO text. The constructor fills the field
 * with the given day; from there the text changes by typing or through the calendar, which reports
 * to escolherData(). Pressing the action button runs confirmar(), which judges the field's text
 * and accepts only when it holds a whole date. perguntar() wraps the exchange in a coroutine that
 * creates the dialog, waits for its answer and disposes of it.
 */
#include "features/financeiro/presentation/viagem/fechar_viagem_dialog.h"

#include "design/tokens/app_colors.h"
#include "features/viagens/data/viagem_datas.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_date_field_picker.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QDate kPrimeiroDia(2020, 1, 1);
const QDate kUltimoDia(2030, 1, 1);

} // namespace

FecharViagemDialog::FecharViagemDialog(QWidget* parent, QDate hoje)
    : AppDialog(parent, QStringLiteral("Fechar viagem?"), QStringLiteral("Fechar")), m_data(hoje) {
    setObjectName(QStringLiteral("fecharViagemDialog"));
    addText(QStringLiteral("Após fechar, a viagem fica disponível para o acerto financeiro."));

    // The button has to exist before the field, because the field's options carry it as the
    // suffix.
    m_calendario = botaoCalendario();
    connect(m_calendario, &QToolButton::clicked, this, &FecharViagemDialog::abrirCalendario);
    AppTextFieldOptions o;
    o.keyboardType = TextInputType::number();
    o.formatters = {std::make_shared<DateMaskInputFormatter>()};
    o.suffixButton = m_calendario;
    m_campo = new AppTextField(QStringLiteral("Data de retorno"), o);
    m_campo->setText(dataBr(m_data));
    bodyLayout()->addWidget(m_campo);

    m_erro = new QLabel;
    m_erro->setObjectName(QStringLiteral("erro"));
    m_erro->setWordWrap(true);
    setTextColor(m_erro, AppColorsCtx::col(this).danger());
    m_erro->hide();
    bodyLayout()->addWidget(m_erro);
    // A new keystroke clears the refusal; the text itself is judged only on "Fechar".
    connect(m_campo, &AppTextField::textChanged, m_erro, &QLabel::hide);

    cancelButton()->setObjectName(QStringLiteral("cancelar"));
    actionButton()->setObjectName(QStringLiteral("fechar"));
    // The action button runs confirmar(), so a refused date leaves the dialog open with its text
    // intact.
    setActionHandler([this] { confirmar(); });
}

QPushButton* FecharViagemDialog::fecharButton() const {
    return actionButton();
}

QPushButton* FecharViagemDialog::cancelarButton() const {
    return cancelButton();
}

QString FecharViagemDialog::erro() const {
    // isHidden() reports only an explicit hide, so the message can be read even when the dialog
    // itself is not on screen.
    return m_erro->isHidden() ? QString() : m_erro->text();
}

// An invalid date is ignored, and both the field and the fallback date stay as they were.
void FecharViagemDialog::escolherData(const QDate& data) {
    if (!data.isValid())
        return;
    m_data = data;
    m_campo->setText(dataBr(data));
}

void FecharViagemDialog::confirmar() {
    // The closing date is the one the field shows: a partial or impossible date (31/02) is refused here
    // instead of closing the trip on an earlier or rolled-over day.
    const auto data = dataBrCompleta(m_campo->text());
    if (!data) {
        m_erro->setText(QStringLiteral("Informe a data de retorno em DD/MM/AAAA"));
        m_erro->show();
        return;
    }
    m_data = *data;
    // The result is stored before accept(), so it is ready for the code that resumes when the
    // dialog finishes.
    m_resultado = dataIso(*data);
    accept();
}

void FecharViagemDialog::abrirCalendario() {
    // Opens on the last whole date typed, which may differ from the last one picked.
    const QDate inicial = dataBrCompleta(m_campo->text()).value_or(m_data);
    QPointer<FecharViagemDialog> self(this);
    // The leading :: picks the free function; without it the name would resolve to this member.
    // The callback holds a QPointer because the calendar's answer comes later, when this dialog
    // may be gone.
    auto* dialog = ::abrirCalendario(this, inicial, kPrimeiroDia, kUltimoDia, [self](QDate d) {
        if (self)
            self->escolherData(d);
    });
    Q_EMIT calendarioAberto(dialog);
}

QCoro::Task<std::optional<QString>> FecharViagemDialog::perguntar(QWidget* parent) {
    // Held by QPointer because a parent destroyed during the wait takes the dialog with it; the
    // pointer is then null and the answer stays empty.
    QPointer<FecharViagemDialog> dialog = new FecharViagemDialog(parent);
    const DialogResult resultado = co_await dialog->ask();
    std::optional<QString> out;
    if (dialog && resultado == DialogResult::Confirmed)
        out = dialog->resultado();
    if (dialog)
        dialog->deleteLater();
    co_return out;
}

#include "moc_fechar_viagem_dialog.cpp"
