#pragma once

#include "design/tokens/app_fixed_colors.h"

#include <QColor>
#include <QWidget>

// The full-window dark-blue radial backdrop the splash, login and account-closed screens share.
class BrandBackdrop : public QWidget {
    Q_OBJECT
public:
    // From the centre outwards.
    static inline const QRgb kStops[4] = {AppFixed::kBackdropStop0, AppFixed::kBackdropStop1,
                                          AppFixed::kBackdropStop2, AppFixed::kBackdropStop3};
    // Text and lines on the backdrop; the screens are dark whatever the theme.
    static inline const QColor kText = QColor::fromRgb(AppFixed::kBackdropText);
    static inline const QColor kTextSoft = QColor::fromRgb(AppFixed::kBackdropTextSoft);

    explicit BrandBackdrop(QWidget* parent = nullptr);
    ~BrandBackdrop() override;
    // Whether the next paint takes the copy of the backdrop kept from an earlier one.
    bool paintsFromCopy() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kEsperaDaCopiaMs = 100;
    bool m_copiaAgendada = false;
};
