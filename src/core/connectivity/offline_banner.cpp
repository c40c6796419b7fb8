/*
 * Shows or hides a warning strip as the connectivity stream changes. The constructor builds the
 * strip hidden, then hands render() to a Consumer, through which it watches the provider and sets
 * the visibility. Colours follow a separate path: a change of the application palette leads to
 * applyColours().
 */
#include "core/connectivity/offline_banner.h"

#include "core/connectivity/connectivity_provider.h"
#include "design/tokens/app_fixed_colors.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace {
// The warning token: amber on the dark theme, a deeper orange on the light one.
constexpr QRgb kWarningLight = AppFixed::kOfflineLight;
constexpr QRgb kWarningDark = AppFixed::kOfflineDark;
} // namespace

OfflineBanner::OfflineBanner(ProviderContainer& container, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("offlineBanner"));
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    m_label = new QLabel(QStringLiteral("Sem conexão com a internet"), this);
    m_label->setAlignment(Qt::AlignCenter);
    QFont font = m_label->font();
    font.setPointSize(kFontPointSize);
    font.setWeight(QFont::DemiBold);
    font.setUnderline(false);
    m_label->setFont(font);
    layout->addWidget(m_label);
    applyColours();
    setVisible(false);

    m_consumer = new Consumer(container, this, [this] { render(); });
    // render() goes through m_consumer, so its first run has to come after the assignment above.
    m_consumer->rebuildNow();
}

QString OfflineBanner::text() const {
    return m_label->text();
}

void OfflineBanner::render() {
    const AsyncValue<Connectivity>& state = m_consumer->watch(connectivityProvider);
    // value() is read only once a value is known to be there; an error or a missing value hides
    // the strip.
    const bool offline = !state.hasError() && state.hasValue() && state.value() == Connectivity::Offline;
    setVisible(offline);
}

void OfflineBanner::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyColours();
}

// A window colour of lightness 32 (#202020) takes the dark theme's warning colour, white (255) the
// light one's.
void OfflineBanner::applyColours() {
    // The window's theme shows in the application palette; the banner's own palette is the strip's.
    const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
    const QColor warning = QColor::fromRgba(dark ? kWarningDark : kWarningLight);
    QPalette p = palette();
    // Skips setPalette() when both colours already match, as when the application palette changes
    // but stays on the same side of 128.
    if (p.color(QPalette::Window) == warning && p.color(QPalette::WindowText) == appFixed(AppFixed::kBlack))
        return;
    p.setColor(QPalette::Window, warning);
    p.setColor(QPalette::WindowText, appFixed(AppFixed::kBlack));
    setPalette(p);
}

#include "moc_offline_banner.cpp"
