#include "features/viagens/presentation/dialogs/calendario_data.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

QToolButton* botaoCalendario() {
    auto* b = new QToolButton;
    b->setObjectName(QStringLiteral("calendario"));
    b->setText(QStringLiteral("📅"));
    b->setToolTip(QStringLiteral("Escolher data"));
    return b;
}

QDialog* abrirCalendario(QWidget* parent, QDate inicial, QDate primeiro, QDate ultimo,
                         std::function<void(QDate)> escolhida) {
    auto* dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("calendarioDialog"));
    auto* layout = new QVBoxLayout(dialog);
    auto* cal = new QCalendarWidget;
    cal->setDateRange(primeiro, ultimo);
    // A date outside the range (today after the last day, an old typed date) opens the calendar on the
    // nearest end instead of failing.
    if (!inicial.isValid())
        inicial = QDate::currentDate();
    cal->setSelectedDate(std::clamp(inicial, primeiro, ultimo));
    layout->addWidget(cal);
    // The owner of the field may be gone by the time a date is picked: the callback is guarded by it.
    QPointer<QWidget> dono(parent);
    QObject::connect(cal, &QCalendarWidget::activated, dialog, [dono, dialog, escolhida](QDate d) {
        if (dono && d.isValid())
            escolhida(d);
        dialog->accept();
    });
    dialog->open();
    return dialog;
}
