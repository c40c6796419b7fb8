#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

// The full-window dark-blue radial backdrop the splash, login and account-closed screens share.
class BrandBackdrop : public QWidget {
    Q_OBJECT
public:
    // From the centre outwards.
    static inline const QRgb kStops[4] = {0xFF1E3A8A, 0xFF172D6E, 0xFF0E1F4A, 0xFF08152F};
    // Text and lines on the backdrop; the screens are dark whatever the theme.
    static inline const QColor kText = QColor::fromRgb(0xFFF8FAFC);
    static inline const QColor kTextSoft = QColor::fromRgb(0xFFBFD3F5);

    explicit BrandBackdrop(QWidget* parent = nullptr);
    ~BrandBackdrop() override;
    // Whether the next paint takes the copy of the backdrop kept from an earlier one.
    bool paintsFromCopy() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kEsperaDaCopiaMs = 100;
    bool copiaAgendada_ = false;
};

// An image from the assets scaled to a width (keeping its ratio), crisp on high-density screens. A
// missing image leaves an empty box of the same height rather than breaking the layout.
class BrandImage : public QWidget {
    Q_OBJECT
public:
    BrandImage(const QString& resource, int maxWidth, QWidget* parent = nullptr);
    // The image of `resource`, decoded once and then taken from QPixmapCache; null when it cannot be read.
    static QPixmap load(const QString& resource);
    bool isLoaded() const { return !pixmap_.isNull(); }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap pixmap_;
    int maxWidth_;
};

// One line that never wraps: the font shrinks until the text fits the width.
class FittedLineLabel : public QWidget {
    Q_OBJECT
public:
    FittedLineLabel(QString text, QColor color, QWidget* parent = nullptr);
    QString text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor color_;
};
