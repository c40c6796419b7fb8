#include "shared/widgets/app_date_field_picker.h"

#include "shared/widgets/app_date_picker.h"

#include <QPointer>
#include <QToolButton>

QToolButton* botaoCalendario() {
    return appDateFieldButton();
}

QDialog* abrirCalendario(QWidget* parent, QDate inicial, QDate primeiro, QDate ultimo,
                         std::function<void(QDate)> escolhida) {
    auto* picker = new AppDatePickerDialog(parent, inicial, primeiro, ultimo);
    // The owner of the field may be gone by the time a date is picked: the callback is guarded by it.
    QPointer<QWidget> dono(parent);
    QObject::connect(picker, &QDialog::finished, picker, [dono, picker, escolhida](int resultado) {
        if (dono && resultado == QDialog::Accepted && picker->selectedDate().isValid())
            escolhida(picker->selectedDate());
        picker->deleteLater();
    });
    picker->open();
    return picker;
}
