/*
 * Builds a heading row from an icon label and a title label and colours both through one closure,
 * run once during construction and handed to a watcher for later token changes. Titles are stored
 * already in capitals, so title() returns the capitals, not the text passed in.
 */
#include "shared/widgets/app_icon_heading.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_wrapped_label.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

AppIconHeading::AppIconHeading(AppIconHeadingOptions o, QWidget* parent)
    : QWidget(parent), m_title(new AppWrappedLabel(capitals(o.title))) {
    if (!o.titleName.isEmpty())
        m_title->setObjectName(o.titleName);
    if (o.clipTitle) {
        m_title->setMinimumWidth(0);
        // Ignored drops the text's width from the layout's reckoning, so a long title gets the
        // room left over instead of asking for its own.
        m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(o.margins);
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(6);
    auto* icone = new QLabel;
    icone->setFixedSize(o.iconSize, o.iconSize);
    linha->addWidget(icone, 0, Qt::AlignVCenter);
    m_title->setFont(appFont(o.fontSize, QFont::Bold, 0.6));
    linha->addWidget(m_title, 1, Qt::AlignVCenter);
    layout->addLayout(linha);
    // Glyph and size are copied in, since o is gone when a later restyle runs.
    const auto restyle = [this, icone, glyph = o.icon, size = o.iconSize] {
        icone->setPixmap(tintedPixmap(appIcon(glyph), size, AppColorsCtx::col(icone).textSecondary(),
                                      icone->devicePixelRatioF()));
        setTextColor(m_title, AppColorsCtx::col(m_title).textSecondary());
    };
    restyle();
    new TokenContextWatcher(this, restyle);
}

QString AppIconHeading::title() const {
    return m_title->text();
}

void AppIconHeading::setTitle(const QString& title) {
    m_title->setText(capitals(title));
}

QString AppIconHeading::capitals(const QString& text) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toUpper(text);
}

#include "moc_app_icon_heading.cpp"
