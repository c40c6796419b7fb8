/*
 * Stacks the given widget inside a tap surface with vertical padding.
 */
#include "shared/widgets/app_link_row.h"

#include <QVBoxLayout>

AppLinkRow::AppLinkRow(QWidget* content, QWidget* parent)
    : AppTapSurface({.bottomRule = &AppColorsOf::border, .ringOnTop = true}, parent), m_content(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 16);
    // The attribute covers the content's children too, so presses reach the row.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(content);
}

#include "moc_app_link_row.cpp"
