/*
 * Lays a fitted value and its caption side by side and recolours both when the theme tokens
 * change. The labels hold the texts themselves: the setters write to them and the getters read
 * back from them, so there is no second copy to keep in step.
 */
#include "features/home/presentation/widgets/home_desktop_value_line.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_fit_label.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>

HomeDesktopValueLine::HomeDesktopValueLine(const QString& caption, const QString& value, QWidget* parent)
    : QWidget(parent), m_value(new AppFitLabel(value)), m_caption(new QLabel(caption)) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    m_value->setFont(appFont(22, QFont::Bold));
    m_value->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_caption->setFont(appFont(12));
    // The stretch of 1 against 0 gives spare width to the value, and the caption stays beside its
    // right edge.
    h->addWidget(m_value, 1, Qt::AlignBottom);
    h->addWidget(m_caption, 0, Qt::AlignBottom);
    // Looks the colours up at call time, so the same lambda serves the first styling and later
    // token changes.
    const auto restyle = [this] {
        setTextColor(m_value, AppColorsCtx::col(this).textPrimary());
        setTextColor(m_caption, AppColorsCtx::col(this).textSecondary());
    };
    restyle();
    new TokenContextWatcher(this, restyle);
}

void HomeDesktopValueLine::setValue(const QString& value) {
    m_value->setText(value);
}

void HomeDesktopValueLine::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

QString HomeDesktopValueLine::value() const {
    return m_value->text();
}

QString HomeDesktopValueLine::caption() const {
    return m_caption->text();
}

#include "moc_home_desktop_value_line.cpp"
