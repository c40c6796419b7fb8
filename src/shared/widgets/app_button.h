#pragma once

#include <QPushButton>

// The app's button kinds, painted from the theme table: filled (primary fill, no elevation), outlined
// (1-wide border) and danger (the danger colour's fill, for destructive actions), all with 12-pixel corners
// and semi-bold labels.
class AppButton : public QPushButton {
    Q_OBJECT
public:
    enum class Kind { Filled, Outlined, Danger };

    AppButton(const QString& text, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Kind m_kind;
    bool m_hovered = false;
};
