#include "shared/widgets/widget_style.h"

#include <QLayout>
#include <QPalette>
#include <QWidget>

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette pal = widget->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        pal.setColor(QPalette::Active, role, color);
        pal.setColor(QPalette::Inactive, role, color);
    }
    widget->setPalette(pal);
}

void setBackgroundColor(QWidget* widget, const QColor& color) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, color);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void setVisibleLaidOutLater(QWidget* part, bool visible) {
    QLayout* layout = part->layout();
    const QWidget* parent = part->parentWidget();
    // A part added to a hidden parent is not hidden either, yet showing it runs its layout all the same:
    // only one already shown on purpose has nothing left to run.
    const bool shown = part->testAttribute(Qt::WA_WState_ExplicitShowHide) && !part->isHidden();
    if (!visible || !parent || parent->isVisible() || !layout || !layout->isEnabled() || shown) {
        part->setVisible(visible);
        return;
    }
    layout->setEnabled(false);
    part->setVisible(true);
    layout->setEnabled(true);
}

void deleteLayoutItems(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            delete w;
        else if (QLayout* l = item->layout())
            deleteLayoutItems(l);
        delete item;
    }
}
