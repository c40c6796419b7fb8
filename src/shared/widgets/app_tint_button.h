#pragma once

#include "shared/widgets/app_icons.h"

#include <QWidget>
#include <optional>

class AppTapTarget;

// The look of an AppTintButton.
struct AppTintButtonOptions {
    std::optional<AppGlyph> icon;
    QString label;
    int radius = 10;
    int iconSize = 14;
    // A fixed height; 0: 40 high, as the row it sits in lays it out.
    int height = 0;
};

// A rounded button in the surfaceRaised fill with a divider border: the icon (when given) and the label
// centred in textPrimary on one line, cut with "…" when the button is narrower. A control like the kit's
// others: Tab stop with the ring, Enter or Space, a click; `clicked` for each.
class AppTintButton : public QWidget {
    Q_OBJECT
public:
    explicit AppTintButton(AppTintButtonOptions options, QWidget* parent = nullptr);

    QString label() const { return m_options.label; }
    bool hasIcon() const { return m_options.icon.has_value(); }
    bool isHovered() const;
    // Another label and icon in place (a toggle's "Expandir" / "Recolher"): the button, its focus and its
    // place in the Tab chain stay.
    void setLabel(const QString& label, std::optional<AppGlyph> icon);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int entreIconeETexto() const;
    AppTintButtonOptions m_options;
    AppTapTarget* m_tap;
};
