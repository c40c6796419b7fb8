#pragma once

#include "app/shell/shell_logic.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

class ChromeButton;

// The boat selector's menu in wide windows: one 48-high row per boat on the frame's surface colour,
// the marked boat in the primary colour with a check mark. Choosing a row closes the menu and runs
// onChoose with the boat's id; dismissing it changes nothing. Deletes itself when closed.
inline constexpr int kBarcoMenuRowHeight = 48;
inline constexpr int kBarcoMenuPadding = 8;

class BarcoMenu : public QWidget {
    Q_OBJECT
public:
    BarcoMenu(QWidget* tokensFrom, const QList<Barco>& barcos, const QString& markedId,
              std::function<void(QString)> onChoose);
    void popupBelow(QWidget* anchor);
    QStringList rowLabels() const;
    void choose(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<ChromeButton*> m_rows;
    QColor m_fill;
    int m_naturalWidth = 0;
};
