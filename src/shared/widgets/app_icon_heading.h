#pragma once

#include "shared/widgets/app_icons.h"

#include <QMargins>
#include <QWidget>

class QLabel;

// The look of an AppIconHeading.
struct AppIconHeadingOptions {
    AppGlyph icon = AppGlyph::Info;
    QString title; // as written; shown in capitals
    int iconSize = 13;
    qreal fontSize = 11;
    QMargins margins;
    // The title's object name, for what finds it.
    QString titleName;
    // The title takes what room is left and is cut at its edge, never widening its row.
    bool clipTitle = false;
};

// A small heading: the icon and the title in bold capitals, both in textSecondary, on one line (a card's
// first line, a heading between cards, a panel's title).
class AppIconHeading : public QWidget {
    Q_OBJECT
public:
    explicit AppIconHeading(AppIconHeadingOptions options, QWidget* parent = nullptr);
    QString title() const;
    // Another title in place (a heading that names the current year).
    void setTitle(const QString& title);

    // A title in capitals as the pt-BR locale writes them.
    static QString capitals(const QString& text);

private:
    QLabel* m_title;
};
