#pragma once

#include "design/tokens/app_colors.h"
#include "shared/widgets/app_wrapped_label.h"

#include <QLabel>

// How an AppTokenLabel lays its text out.
enum class AppTextFit {
    Wrap,    // over as many lines as it needs
    OneLine, // one line at its natural width
    Elide,   // one line cut with "…" to the width it is given (the whole text as its tooltip)
};

// A text in a colour token of the context it is shown in, painted again whenever the theme or the width
// changes: a card's hint, caption or figure that is built once and follows the face it sits in.
class AppTokenLabel : public AppWrappedLabel {
    Q_OBJECT
public:
    AppTokenLabel(const QString& text, AppColorToken tone, const QFont& font,
                  AppTextFit fit = AppTextFit::Wrap, QWidget* parent = nullptr);

    void setTone(AppColorToken tone);
    AppColorToken tone() const { return m_tone; }
    // The text as given (an elided label shows part of it).
    void setFullText(const QString& text);
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    void fit();

    AppColorToken m_tone;
    AppTextFit m_fit;
    QString m_full;
};
