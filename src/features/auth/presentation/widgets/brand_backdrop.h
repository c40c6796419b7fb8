#pragma once

#include <QColor>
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
