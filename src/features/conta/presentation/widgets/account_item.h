#pragma once

#include <QAbstractButton>

// A tappable row of the account screens: the label filling the row and an icon at its right; a 1-pixel
// divider above it when it follows another row.
class AccountItem final : public QAbstractButton {
    Q_OBJECT
public:
    enum class Trailing { Chevron, OpenExternal };
    AccountItem(const QString& label, Trailing trailing, bool dividerAbove, QWidget* parent = nullptr);
    Trailing trailing() const { return m_trailing; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Trailing m_trailing;
    bool m_divider;
    bool m_hover = false;
};
