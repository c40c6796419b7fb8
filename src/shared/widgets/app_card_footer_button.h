#pragma once

#include "shared/widgets/app_icons.h"

#include <QWidget>
#include <optional>

class AppTintButton;

// A card's footer: a divider line across the card, then a full-width tint button (radius 10, icon 14).
class AppCardFooterButton : public QWidget {
    Q_OBJECT
public:
    explicit AppCardFooterButton(const QString& label, std::optional<AppGlyph> icon = std::nullopt,
                                 QWidget* parent = nullptr);
    AppTintButton* button() const { return m_button; }
    // Another label and icon in place (a collapsible card's "Recolher" / "Ver pendências").
    void setLabel(const QString& label, std::optional<AppGlyph> icon);

Q_SIGNALS:
    void clicked();

private:
    QWidget* m_line;
    AppTintButton* m_button;
};
