#include "shared/widgets/app_token_label.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/widget_style.h"

AppTokenLabel::AppTokenLabel(const QString& text, AppColorToken tone, const QFont& font, AppTextFit fit,
                             QWidget* parent)
    : AppWrappedLabel(text, parent), m_tone(tone), m_fit(fit), m_full(text) {
    setFont(font);
    if (fit == AppTextFit::Elide) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(text);
    }
    setWordWrap(fit == AppTextFit::Wrap);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

void AppTokenLabel::setTone(AppColorToken tone) {
    if (tone == m_tone)
        return;
    m_tone = tone;
    restyle();
}

void AppTokenLabel::setFullText(const QString& text) {
    m_full = text;
    if (m_fit == AppTextFit::Elide)
        setToolTip(text);
    fit();
}

void AppTokenLabel::resizeEvent(QResizeEvent* event) {
    AppWrappedLabel::resizeEvent(event);
    if (m_fit == AppTextFit::Elide)
        fit();
}

void AppTokenLabel::restyle() {
    setTextColor(this, (AppColorsCtx::col(this).*m_tone)());
}

void AppTokenLabel::fit() {
    // Laid out again and again at widths the whole text fits in: measured once, it is only cut when it
    // does not (the same test the cut itself starts with).
    if (m_fit == AppTextFit::Elide && textAdvance(m_full, font()) > width())
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    else
        setText(m_full);
}

#include "moc_app_token_label.cpp"
