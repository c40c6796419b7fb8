#pragma once

#include <QAbstractButton>

// A chip a user picks. Filled: one of a row of exclusive choices that share the row's width ("Por Ano",
// "Personalizado"); the chosen one is filled with the primary colour and a pointed chip is tinted. Checked:
// one of many that can be chosen together, as wide as its text; a chosen one shows a check mark on a light
// primary tint. An unchosen chip of either look is the muted surface in a border.
class AppChip : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { Filled, Checked };

    AppChip(const QString& label, Look look, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    Look look() const { return m_look; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Look m_look;
    bool m_selected = false;
    bool m_hover = false;
};
