#pragma once

#include <QProxyStyle>

// The kit's look for the controls Qt draws itself: drop-downs, their lists, menus, check boxes, scroll
// bars and the focus mark. Every colour is read from the tokens of the control's current face when it is
// painted (or when its popup opens), so a control follows the theme and the window's width like the kit's
// own widgets. Installed once, app-wide, when the window is built.
class AppStyle : public QProxyStyle {
public:
    AppStyle();

    // Makes it the application's style unless it already is.
    static void install();

    // A check box carrying this property (true) fills its checked box with the danger colour: it confirms
    // something that cannot be undone.
    static constexpr char kCheckDangerProperty[] = "appCheckDanger";

    // Scroll bars are this thin; the thumb is inset in them.
    static constexpr int kScrollBarExtent = 10;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
