#pragma once

#include <QPixmap>
#include <QWidget>

// An image from the assets scaled to a width (keeping its ratio), crisp on high-density screens. A
// missing image leaves an empty box of the same height rather than breaking the layout.
class BrandImage : public QWidget {
    Q_OBJECT
public:
    BrandImage(const QString& resource, int maxWidth, QWidget* parent = nullptr);
    // The image of `resource`, decoded once and then taken from QPixmapCache; null when it cannot be read.
    static QPixmap load(const QString& resource);
    bool isLoaded() const { return !m_pixmap.isNull(); }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
    int m_maxWidth;
};
