#pragma once

#include "design/tokens/app_colors.h"

#include <QWidget>
#include <optional>

enum class AppBadgeVariant { Success, Warning, Error, Info, Neutral };

// A badge's colours as tokens, read when painted: a theme switch needs only a repaint. Without a border
// token the edge, when outlined, takes the text's colour.
struct AppBadgeTones {
    AppColorToken fill = &AppColorsOf::surfaceMuted;
    AppColorToken text = &AppColorsOf::textSecondary;
    AppColorToken border = nullptr;
    bool operator==(const AppBadgeTones&) const = default;
};

// A pill with a short status label, coloured by its variant; the border only when outlined.
class AppStatusBadge : public QWidget {
    Q_OBJECT
public:
    AppStatusBadge(QString label, AppBadgeVariant variant, bool outlined = false, QWidget* parent = nullptr);
    // A badge in colours of the screen's own (a status palette the variants do not carry).
    AppStatusBadge(QString label, AppBadgeTones tones, bool outlined = false, QWidget* parent = nullptr);

    struct Colors {
        QColor fill;
        QColor border;
        QColor text;
    };
    static Colors colorsFor(AppBadgeVariant variant, const class AppColorsOf& tokens);
    // Paints a badge into a rectangle (the table cells use it too).
    static void paintBadge(class QPainter& painter, const QRectF& rect, const QString& label,
                           AppBadgeVariant variant, bool outlined, const AppColorsOf& tokens);
    static void paintBadge(class QPainter& painter, const QRectF& rect, const QString& label,
                           const AppBadgeTones& tones, bool outlined, const AppColorsOf& tokens);
    static Colors colorsFor(const AppBadgeTones& tones, const AppColorsOf& tokens);
    static QFont badgeFont();
    static QSize badgeSize(const QString& label);

    QString label() const { return m_label; }
    void setLabel(const QString& label);
    void setTones(const AppBadgeTones& tones);
    AppBadgeVariant variant() const { return m_variant; }
    bool outlined() const { return m_outlined; }
    Colors colors() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    AppBadgeVariant m_variant;
    std::optional<AppBadgeTones> m_tones;
    bool m_outlined;
};
