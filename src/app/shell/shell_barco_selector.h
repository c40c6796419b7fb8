#pragma once

#include "app/shell/shell_logic.h"

#include <QList>
#include <QWidget>

class Consumer;
class ProviderContainer;

// The boat selector of the desktop sidebar. Repairs the selection when the stored boat is not listed.
class ShellBarcoSelector : public QWidget {
    Q_OBJECT
public:
    ShellBarcoSelector(ProviderContainer& container, QWidget* parent);
    void setCollapsed(bool collapsed);
    QString label() const { return choice_.label; }
    bool isActive() const { return choice_.active; }
    // What a tap does: the popup menu in wide windows, the sheet in narrow ones.
    void open();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void render();
    ProviderContainer& container_;
    Consumer* consumer_;
    BarcoChoice choice_;
    QList<Barco> barcos_;
    bool collapsed_ = false;
};
