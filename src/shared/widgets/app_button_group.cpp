/*
 * Puts a cancel and a save button side by side and hands each click to the callback given for it.
 */
#include "shared/widgets/app_button_group.h"

#include "shared/widgets/app_button.h"

#include <QHBoxLayout>

AppButtonGroup::AppButtonGroup(std::function<void()> onCancel, std::function<void()> onSave, QWidget* parent)
    : QWidget(parent), m_cancel(new AppButton(QStringLiteral("Cancelar"), AppButton::Kind::Outlined, this)),
      m_save(new AppButton(QStringLiteral("Salvar"), AppButton::Kind::Filled, this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    for (AppButton* button : {m_cancel, m_save}) {
        // Ignored leaves the label lengths out of the sharing, so the equal stretch decides: a row
        // 310 wide gives each button (310 - 10) / 2 = 150.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        layout->addWidget(button, 1);
    }
    // In a sheet or dialog, Enter in one of the form's fields saves, as the save button would.
    m_cancel->setAutoDefault(false);
    m_save->setDefault(true);
    // Either callback may be empty; calling an empty std::function would throw, so such a click
    // does nothing.
    connect(m_cancel, &QPushButton::clicked, this, [onCancel = std::move(onCancel)] {
        if (onCancel)
            onCancel();
    });
    connect(m_save, &QPushButton::clicked, this, [onSave = std::move(onSave)] {
        if (onSave)
            onSave();
    });
}

#include "moc_app_button_group.cpp"
