/*
 * Shows a centred icon over a title and a line of wrapped text. set() replaces all three, and
 * restyle() then draws the icon and colours the labels. The same restyle() runs on token changes,
 * which is why the glyph is kept in a member.
 */
#include "features/relatorios/presentation/rel_empty_hint.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QVBoxLayout>

RelEmptyHint::RelEmptyHint(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dica"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 32, 0, 32);
    v->setSpacing(0);
    m_icon = new QLabel;
    m_icon->setAlignment(Qt::AlignCenter);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("dicaTitulo"));
    m_title->setFont(appFont(14, QFont::DemiBold));
    m_title->setAlignment(Qt::AlignCenter);
    m_subtitle = new QLabel;
    m_subtitle->setObjectName(QStringLiteral("dicaTexto"));
    m_subtitle->setFont(appFont(11.5));
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setWordWrap(true);
    // Lets the user select the line with the mouse and copy it.
    m_subtitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(m_icon);
    v->addSpacing(10);
    v->addWidget(m_title);
    v->addSpacing(4);
    v->addWidget(m_subtitle);
    new TokenContextWatcher(this, [this] { restyle(); });
    restyle();
}

void RelEmptyHint::set(AppGlyph glyph, const QString& title, const QString& subtitle) {
    m_glyph = glyph;
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    restyle();
}

QString RelEmptyHint::title() const {
    return m_title->text();
}
QString RelEmptyHint::subtitle() const {
    return m_subtitle->text();
}

void RelEmptyHint::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    // The colour and the pixel ratio are baked into the pixmap, so it is made again at each change
    // of glyph or theme rather than recoloured.
    m_icon->setPixmap(tintedPixmap(appIcon(m_glyph), 36, c.textMuted(), devicePixelRatioF()));
    setTextColor(m_title, c.textPrimary());
    setTextColor(m_subtitle, c.textSecondary());
}

#include "moc_rel_empty_hint.cpp"
