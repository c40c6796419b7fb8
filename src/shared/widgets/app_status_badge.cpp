/*
 * Measures and paints small pill-shaped labels, either as a widget or straight onto a painter
 * given by the caller. Both ways end in paintColoredBadge() with colours from colorsFor(), so they
 * look alike for the same tokens. badgeSize() supplies the widget's size hint and uses the same
 * font and padding as the painting, so a change to one has to be made in the other.
 */
#include "shared/widgets/app_status_badge.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThread>

namespace {
constexpr int kPadX = 10;
constexpr int kPadY = 4;
} // namespace

AppStatusBadge::AppStatusBadge(QString label, AppBadgeVariant variant, bool outlined, QWidget* parent)
    : QWidget(parent), m_label(std::move(label)), m_variant(variant), m_outlined(outlined) {
    // Keeps layouts from stretching the badge beyond its size hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    new TokenContextWatcher(this, [this] { update(); });
}

// Neutral only fills the variant's place: once m_tones is set, colors() does not look at the
// variant.
AppStatusBadge::AppStatusBadge(QString label, AppBadgeTones tones, bool outlined, QWidget* parent)
    : AppStatusBadge(std::move(label), AppBadgeVariant::Neutral, outlined, parent) {
    m_tones = tones;
}

void AppStatusBadge::setLabel(const QString& label) {
    if (label == m_label)
        return;
    m_label = label;
    // The size hint depends on the label, so the layout has to ask again; a repaint alone would
    // leave a longer label in the old width. setTones() changes colours only and can do without
    // this.
    updateGeometry();
    update();
}

void AppStatusBadge::setTones(const AppBadgeTones& tones) {
    m_tones = tones;
    update();
}

AppStatusBadge::Colors AppStatusBadge::colorsFor(const AppBadgeTones& tones, const AppColorsOf& c) {
    // The tones hold pointers to member functions of the colour set, called here on c, so the same
    // tones give different colours under another theme. A null border falls back to the text
    // colour.
    const QColor text = (c.*tones.text)();
    return {(c.*tones.fill)(), tones.border ? (c.*tones.border)() : text, text};
}

AppStatusBadge::Colors AppStatusBadge::colorsFor(AppBadgeVariant variant, const AppColorsOf& c) {
    switch (variant) {
    case AppBadgeVariant::Success:
        return {c.successSoft(), c.successBorder(), c.successText()};
    case AppBadgeVariant::Warning:
        return {c.warningSoft(), c.warningBorder(), c.warningText()};
    case AppBadgeVariant::Error:
        return {c.dangerSoft(), c.dangerBorder(), c.danger()};
    case AppBadgeVariant::Info:
        return {c.primarySoft(), c.primaryBorder(), c.primary()};
    case AppBadgeVariant::Neutral:
        break;
    }
    // Stands outside the switch so that Neutral, and any value without a case, still gets colours.
    return {c.surfaceMuted(), c.border(), c.textSecondary()};
}

// Looked up again at each paint, not stored, which is why a repaint is enough after a change of
// theme.
AppStatusBadge::Colors AppStatusBadge::colors() const {
    if (m_tones)
        return colorsFor(*m_tones, AppColorsCtx::col(this));
    return colorsFor(m_variant, AppColorsCtx::col(this));
}

QFont AppStatusBadge::badgeFont() {
    return appFont(12, QFont::DemiBold);
}

QSize AppStatusBadge::badgeSize(const QString& label) {
    // Tables, lists and their columns ask for the same few labels over and over, and each measure shapes
    // the text anew: each label is measured once per font (on the interface thread, a few hundred at most)
    // until the fonts installed change.
    struct Medidas {
        QPointer<QGuiApplication> app; // whose font changes empty it
        QFont fonte;
        QHash<QString, QSize> tamanhos;
    };
    static Medidas& medidas = *new Medidas; // never destroyed: no font outlives the application's end
    constexpr qsizetype kMaximo = 512;
    const QFont fonte = badgeFont();
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // The cache has no lock. A call from another thread, or without a QGuiApplication, measures
    // directly and neither reads nor fills it.
    const bool guardar = app && QThread::currentThread() == app->thread();
    if (guardar) {
        // True on the first call and when the application object has been replaced. The QPointer
        // turns null when the old one is destroyed, so a new one at the same address is noticed
        // too. Connecting only here gives one connection per application object.
        if (medidas.app != app) {
            medidas.app = app;
            medidas.tamanhos.clear();
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app,
                             [] { medidas.tamanhos.clear(); });
        }
        // At 512 entries the whole table is emptied rather than one entry, even if the label asked
        // for is in it; that label is then measured again and starts the new table. This check
        // must precede the lookup, or a size from another font could be returned.
        if (!(medidas.fonte == fonte) || medidas.tamanhos.size() >= kMaximo) {
            medidas.fonte = fonte;
            medidas.tamanhos.clear();
        }
        if (const auto it = medidas.tamanhos.constFind(label); it != medidas.tamanhos.constEnd())
            return *it;
    }
    const QFontMetrics fm(fonte);
    // A label 40 wide in a font 15 high gives 40 + 20 = 60 by 15 + 8 = 23.
    const QSize tamanho(fm.horizontalAdvance(label) + 2 * kPadX, fm.height() + 2 * kPadY);
    if (guardar)
        medidas.tamanhos.insert(label, tamanho);
    return tamanho;
}

namespace {
void paintColoredBadge(QPainter& p, const QRectF& rect, const QString& label,
                       const AppStatusBadge::Colors& colors, bool outlined) {
    // The painter may belong to the caller, so its pen, font and render hints are put back at the
    // end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The 1-pixel outline is centred on the path; half a pixel off each side keeps it whole inside
    // the rectangle. A badge of 60 by 23 gets a box of 59 by 22 and a radius of 11.
    const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = box.height() / 2; // a 999 radius is a full pill
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    p.fillPath(path, colors.fill);
    if (outlined) {
        p.setPen(QPen(colors.border, 1));
        p.drawPath(path);
    }
    p.setFont(AppStatusBadge::badgeFont());
    p.setPen(colors.text);
    // Drawn in the full rectangle without shortening, so a caller that gives less than badgeSize()
    // gets a label running past the pill.
    p.drawText(rect, Qt::AlignCenter, label);
    p.restore();
}
} // namespace

void AppStatusBadge::paintBadge(QPainter& p, const QRectF& rect, const QString& label,
                                AppBadgeVariant variant, bool outlined, const AppColorsOf& tokens) {
    // Takes its colours from the tokens passed in, as there is no widget here to look them up
    // from.
    paintColoredBadge(p, rect, label, colorsFor(variant, tokens), outlined);
}

void AppStatusBadge::paintBadge(QPainter& p, const QRectF& rect, const QString& label,
                                const AppBadgeTones& tones, bool outlined, const AppColorsOf& tokens) {
    paintColoredBadge(p, rect, label, colorsFor(tones, tokens), outlined);
}

QSize AppStatusBadge::sizeHint() const {
    return badgeSize(m_label);
}

void AppStatusBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintColoredBadge(p, rect(), m_label, colors(), m_outlined);
}

#include "moc_app_status_badge.cpp"
