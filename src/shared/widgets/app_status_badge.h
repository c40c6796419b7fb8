#pragma once

#include <QWidget>

enum class AppBadgeVariant { Success, Warning, Error, Info, Neutral };

// A pill with a short status label, coloured by its variant; the border only when outlined.
class AppStatusBadge : public QWidget {
    Q_OBJECT
public:
    AppStatusBadge(QString label, AppBadgeVariant variant, bool outlined = false, QWidget* parent = nullptr);

    struct Colors {
        QColor fill;
        QColor border;
        QColor text;
    };
    static Colors colorsFor(AppBadgeVariant variant, const class AppColorsOf& tokens);
    // Paints a badge into a rectangle (the table cells use it too).
    static void paintBadge(class QPainter& painter, const QRectF& rect, const QString& label,
                           AppBadgeVariant variant, bool outlined, const AppColorsOf& tokens);
    static QFont badgeFont();
    static QSize badgeSize(const QString& label);

    QString label() const { return m_label; }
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
    bool m_outlined;
};
