/*
 * Lays out a tappable row: title over subtitle, and a trailing text at the right. The whole title
 * and subtitle live in two strings, while their labels hold whatever cut of them fits. setTexts
 * stores new texts, and paintEvent cuts them to the labels' current widths before the base class
 * paints the row.
 */
#include "shared/widgets/app_panel_row.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QColor fundo(const AppColorsOf& c) {
    return c.surfaceRaised();
}
} // namespace

AppPanelRow::AppPanelRow(const QString& title, const QString& subtitle, const QString& trailing, QWidget* parent)
    : AppTapSurface({.radius = 8, .fill = fundo, .border = &AppColorsOf::divider}, parent), m_title(new QLabel),
      m_subtitle(new QLabel), m_trailing(new QLabel) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(12, 8, 12, 8);
    h->setSpacing(8);
    auto* col = new QVBoxLayout;
    col->setSpacing(1);
    for (QLabel* l : {m_title, m_subtitle}) {
        // Ignored width lets the labels shrink below their text, and keeps the cut text from
        // changing the width it was cut to.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setTextFormat(Qt::PlainText);
    }
    m_title->setFont(appFont(13, QFont::Bold));
    m_subtitle->setFont(appFont(11.5));
    col->addWidget(m_title);
    col->addWidget(m_subtitle);
    h->addLayout(col, 1);
    m_trailing->setObjectName(QStringLiteral("infoTrailing"));
    m_trailing->setFont(appFont(12));
    h->addWidget(m_trailing);
    setTexts(title, subtitle, trailing);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

void AppPanelRow::setTexts(const QString& title, const QString& subtitle, const QString& trailing) {
    m_fullTitle = title;
    m_fullSubtitle = subtitle;
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    m_trailing->setText(trailing);
    m_trailing->setVisible(!trailing.isEmpty());
    update();
}

bool AppPanelRow::hasTrailing() const {
    // Asks the label's own hidden flag, as isVisible would be false while the row itself is not
    // yet shown.
    return !m_trailing->isHidden();
}

void AppPanelRow::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    setTextColor(m_title, c.textPrimary());
    setTextColor(m_subtitle, c.textSecondary());
    setTextColor(m_trailing, c.textSecondary());
    update();
}

void AppPanelRow::paintEvent(QPaintEvent* event) {
    // Long texts are cut to the room they get, so a resize cuts them again.
    const QPair<QLabel*, QString> textos[] = {{m_title, m_fullTitle}, {m_subtitle, m_fullSubtitle}};
    for (const auto& [l, cheio] : textos) {
        // Cut from the full text, not from the label's, so a row that grows gets its words back.
        const QString cortado = QFontMetrics(l->font()).elidedText(cheio, Qt::ElideRight, l->width());
        // Setting the text schedules another paint; the test ends that once the cut comes out the
        // same.
        if (cortado != l->text())
            l->setText(cortado);
    }
    AppTapSurface::paintEvent(event);
}

#include "moc_app_panel_row.cpp"
