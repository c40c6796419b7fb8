#pragma once

#include <QMargins>
#include <QWidget>
#include <optional>

class QVBoxLayout;
class TokenContextWatcher;

// A rounded card (radius 16, 1-wide border) that fills the available width, with its content inset
// (18 on every side unless given). The shadow is painted into a margin the card keeps above and below its
// box; the box's sides are the card's own, in line with the blocks above and below it.
class AppCard : public QWidget {
    Q_OBJECT
public:
    enum class Variant { Elevated, Flat, Alert };

    static constexpr int kRadius = 16;
    static constexpr int kDefaultInset = 18;

    explicit AppCard(QWidget* child = nullptr, std::optional<QMargins> inset = std::nullopt,
                     Variant variant = Variant::Elevated, QWidget* parent = nullptr);

    static AppCard* elevated(QWidget* child, std::optional<QMargins> inset = std::nullopt);
    static AppCard* flat(QWidget* child, std::optional<QMargins> inset = std::nullopt);
    static AppCard* alert(QWidget* child, std::optional<QMargins> inset = std::nullopt);
    // An elevated card headed by a bold title (a label named "cardTitle"), then the content.
    static AppCard* titled(const QString& title, QWidget* content);

    Variant variant() const { return m_variant; }
    QMargins inset() const { return m_inset; }
    // The card's box, inside the room kept for the shadow.
    QRect boxRect() const;
    QColor fillColor() const;
    QColor borderColor() const;
    QVBoxLayout* contentLayout() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyMargins();

    Variant m_variant;
    QMargins m_inset;
    QVBoxLayout* m_layout;
};
