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
    QString label() const { return m_choice.label; }
    bool isActive() const { return m_choice.active; }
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
    ProviderContainer& m_container;
    Consumer* m_consumer;
    BarcoChoice m_choice;
    QList<Barco> m_barcos;
    bool m_collapsed = false;
};
