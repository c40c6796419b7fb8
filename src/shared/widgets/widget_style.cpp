#include "shared/widgets/widget_style.h"

#include <QLayout>
#include <QPalette>
#include <QWidget>
#include <initializer_list>

namespace {

// Whether the widget's palette already sets these entries to this colour: restyled to the face it already
// has (a theme check on showing that found the same face), setting the palette again would only have Qt
// work the widget's inherited palette out anew to find nothing changed.
bool alreadySet(const QPalette& pal, std::initializer_list<QPalette::ColorGroup> groups,
                std::initializer_list<QPalette::ColorRole> roles, const QColor& color) {
    const QBrush brush(color);
    for (const auto group : groups)
        for (const auto role : roles)
            if (!pal.isBrushSet(group, role) || pal.brush(group, role) != brush)
                return false;
    return true;
}

} // namespace

void setTextColor(QWidget* widget, const QColor& color) {
    const auto groups = {QPalette::Active, QPalette::Inactive};
    const auto roles = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
    if (alreadySet(widget->palette(), groups, roles, color))
        return;
    QPalette pal = widget->palette();
    for (auto role : roles) {
        for (auto group : groups)
            pal.setColor(group, role, color);
    }
    widget->setPalette(pal);
}

void setBackgroundColor(QWidget* widget, const QColor& color) {
    if (!alreadySet(widget->palette(), {QPalette::Active, QPalette::Inactive, QPalette::Disabled},
                    {QPalette::Window}, color)) {
        QPalette pal = widget->palette();
        pal.setColor(QPalette::Window, color);
        widget->setPalette(pal);
    }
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
