/*
 * Lays items out in lines with one routine, arrange, that either only measures or also places
 * them, so the height reported for a width matches the lines setGeometry makes.
 */
#include "shared/widgets/app_flow_layout.h"

#include <QWidget>
#include <algorithm>

AppFlowLayout::AppFlowLayout(QWidget* parent, int spacing) : QLayout(parent), m_spacing(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

AppFlowLayout::~AppFlowLayout() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void AppFlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* AppFlowLayout::takeAt(int i) {
    return i >= 0 && i < m_items.size() ? m_items.takeAt(i) : nullptr;
}

int AppFlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

void AppFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize AppFlowLayout::minimumSize() const {
    QSize s;
    for (QLayoutItem* item : m_items)
        s = s.expandedTo(item->minimumSize());
    return s;
}

int AppFlowLayout::arrange(const QRect& rect, bool apply) const {
    int x = rect.x(), y = rect.y(), lineHeight = 0;
    for (QLayoutItem* item : m_items) {
        const QSize s = item->sizeHint().boundedTo(QSize(rect.width(), QWIDGETSIZE_MAX));
        // right() is x + width - 1, hence the + 1. In 100 with spacing 8, a 60 wide item leaves x
        // at 68, so a 40 wide one wraps. A line's first item stays put, as lineHeight is still 0.
        if (x + s.width() > rect.right() + 1 && lineHeight > 0) {
            x = rect.x();
            y += lineHeight + m_spacing;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + m_spacing;
        lineHeight = std::max(lineHeight, s.height());
    }
    return y + lineHeight - rect.y();
}
