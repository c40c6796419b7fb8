/*
 * Shows a dialog with one button per end of a period and returns the chosen pair, or none. Both
 * click handlers and the outer coroutine share one Estado: escolherPonta() writes a picked day
 * into it and judges the OK button again, and the outer coroutine reads it once ask() has
 * answered.
 */
#include "features/financeiro/presentation/dialogs/periodo_dialog.h"

#include "features/financeiro/presentation/caixa_logica.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <memory>

namespace {

struct Estado {
    PeriodoFinanceiro periodo;
    QDate primeiro;
    QDate ultimo;
};

// The arguments are taken by value, so the coroutine's frame keeps Estado alive while the picker
// is open, even if the dialog has gone.
QCoro::Task<> escolherPonta(QPointer<AppDialog> dialog, QPointer<AppButton> botao, std::shared_ptr<Estado> e,
                            bool inicio) {
    QDate& alvo = inicio ? e->periodo.inicio : e->periodo.fim;
    const std::optional<QDate> d = co_await AppDatePickerDialog::pick(dialog, alvo, e->primeiro, e->ultimo);
    // Both widgets may be destroyed during the wait; a picker closed without a day also leaves the
    // period unchanged.
    if (!dialog || !botao || !d)
        co_return;
    (inicio ? e->periodo.inicio : e->periodo.fim) = *d;
    botao->setText(fmtDateFull(*d));
    // The ends may be out of order between two picks, for instance a start on the 20th with an end
    // on the 10th; OK is then off until one of them is moved.
    dialog->actionButton()->setEnabled(e->periodo.inicio <= e->periodo.fim);
}

} // namespace

QCoro::Task<std::optional<PeriodoFinanceiro>>
escolherPeriodoFinanceiro(QWidget* context, PeriodoFinanceiro atual, QDate primeiro, QDate ultimo) {
    auto estado = std::make_shared<Estado>(Estado{atual, primeiro, ultimo});
    QPointer<AppDialog> dialog = new AppDialog(context, QStringLiteral("Período"), QStringLiteral("OK"));
    dialog->setObjectName(QStringLiteral("periodoDialog"));
    for (const bool inicio : {true, false}) {
        dialog->bodyLayout()->addWidget(new QLabel(inicio ? QStringLiteral("De") : QStringLiteral("Até")));
        auto* b = new AppButton(fmtDateFull(inicio ? atual.inicio : atual.fim), AppButton::Kind::Outlined);
        b->setObjectName(inicio ? QStringLiteral("periodoInicio") : QStringLiteral("periodoFim"));
        b->setIcon(appIcon(AppGlyph::Calendar));
        QObject::connect(b, &QPushButton::clicked, dialog, [dialog, b, estado, inicio] {
            escolherPonta(dialog, QPointer<AppButton>(b), estado, inicio);
        });
        dialog->bodyLayout()->addWidget(b);
    }
    dialog->actionButton()->setEnabled(atual.inicio <= atual.fim);
    const DialogResult r = co_await dialog->ask();
    if (dialog)
        dialog->deleteLater();
    // Checks the order again, so a reversed period is not returned even if the dialog was
    // confirmed.
    if (r != DialogResult::Confirmed || estado->periodo.inicio > estado->periodo.fim)
        co_return std::nullopt;
    co_return estado->periodo;
}
