#pragma once

#include "shared/widgets/app_row_list.h"

#include <QPushButton>
#include <QStringList>
#include <QTest>

// Reading the trips card as a user sees it: the rows of its list while the list shows.
namespace viagens_test {

inline AppRowList* linhas(QWidget* screen) {
    auto* l = screen->findChild<AppRowList*>(QStringLiteral("viagens"));
    return l && l->isVisibleTo(screen) ? l : nullptr;
}

inline QStringList rowTitles(QWidget* screen) {
    QStringList out;
    if (auto* l = linhas(screen))
        for (int i = 0; i < l->rowCount(); ++i)
            out.append(l->row(i).title);
    return out;
}

inline QPushButton* button(QWidget* screen, const QString& name) {
    for (auto* b : screen->findChildren<QPushButton*>(name))
        if (b->isVisibleTo(screen))
            return b;
    return nullptr;
}

// A click where the row is drawn.
inline void clickRow(AppRowList* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(row).center());
}

} // namespace viagens_test
