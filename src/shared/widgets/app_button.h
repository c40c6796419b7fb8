#pragma once

#include "shared/widgets/app_status_badge.h"

#include <QPushButton>
#include <optional>

// The app's button kinds, painted from the theme table: filled (primary fill, no elevation), outlined
// (1-wide border) and danger (the danger colour's fill, for destructive actions), all with 12-pixel corners
// and semi-bold labels.
class AppButton : public QPushButton {
    Q_OBJECT
public:
    // Navy: the brand's navy fill with white text, the same in every theme (approvals on tinted cards).
    enum class Kind { Filled, Outlined, Danger, Navy };

    AppButton(const QString& text, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    // An outlined box in a screen's own tones (a blue action, a danger action) instead of the theme's:
    // fill, edge and text, the icon (if any) tinted like the text before it; a long text is cut with "…".
    void setTones(const AppBadgeTones& tones);
    std::optional<AppBadgeTones> tones() const { return m_tones; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Kind m_kind;
    std::optional<AppBadgeTones> m_tones;
    bool m_hovered = false;
};
