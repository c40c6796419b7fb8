/*
 * Shows one message at a time at the bottom of a window. AppSnackbar::show() finds the host
 * through of(), and showMessage() fills in colours, text and action, places the host and starts
 * the timer. A timeout, a click on the action and a newer message all end a message through
 * clear(), which hides the host but leaves its text and options in place. While a message is up,
 * an event filter on the window keeps it positioned.
 */
#include "shared/widgets/app_snackbar.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_theme.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/box_shadow_painter.h"
#include "shared/widgets/widget_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kMargin = 16;
constexpr int kMaxWidth = 560;
constexpr int kRadius = 8;
// Does not own the host; it turns null by itself when the host is destroyed.
QPointer<AppSnackbarHost> g_root;
// Where a long word may break: a file's path has no blank in it, and the label would cut it at its edge,
// the file's name lost.
constexpr QChar kBreak(0x200B);

// Adds a zero-width space after each slash, backslash and underscore: "a/b_c" grows from 5
// characters to 7 and may wrap after "/" or "_". The extra 16 reserved are headroom, not a limit.
QString withBreaks(const QString& message) {
    QString out;
    out.reserve(message.size() + 16);
    for (const QChar ch : message) {
        out.append(ch);
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char('_'))
            out.append(kBreak);
    }
    return out;
}

// Undoes withBreaks() for callers that read the message back. A zero-width space that was already
// in the message is removed too.
QString withoutBreaks(QString shown) {
    return shown.remove(kBreak);
}
} // namespace

AppSnackbarHost::AppSnackbarHost(QWidget* window)
    : QWidget(window), m_text(new QLabel(this)), m_action(new QPushButton(this)), m_timer(new QTimer(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    m_text->setFont(appFont(14));
    m_text->setWordWrap(true);
    // Without this the label would guess the format, and a message that looks like markup would be
    // rendered instead of shown as written.
    m_text->setTextFormat(Qt::PlainText);
    layout->addWidget(m_text, 1);
    m_action->setObjectName(QStringLiteral("snackbarAcao"));
    m_action->setFlat(true);
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->setFont(appFont(14, QFont::Bold));
    m_action->hide();
    connect(m_action, &QPushButton::clicked, this, [this] {
        // Taken first: the action may show a message of its own, which replaces this one.
        const std::function<void()> action = m_options.action;
        // Has to come before the action: called afterwards, it would hide the message the action
        // has just shown.
        clear();
        if (action)
            action();
    });
    layout->addWidget(m_action, 0, Qt::AlignVCenter);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &AppSnackbarHost::clear);
    // A child gets no event when its parent is resized, so the host listens to the window itself.
    window->installEventFilter(this);
    hide();
}

AppSnackbarHost::~AppSnackbarHost() = default;

void AppSnackbarHost::setRoot(AppSnackbarHost* host) {
    g_root = host;
}

AppSnackbarHost* AppSnackbarHost::root() {
    return g_root;
}

AppSnackbarHost* AppSnackbarHost::of(const QWidget* context) {
    if (context) {
        QWidget* window = context->window();
        // The window's own host, wherever the app placed it in the window.
        if (auto* own = window->findChild<AppSnackbarHost*>())
            return own;
    }
    return g_root;
}

QString AppSnackbarHost::currentMessage() const {
    // isVisible() also needs the window to be shown, so this is empty in a hidden window even
    // before the timer has run out.
    return isVisible() ? withoutBreaks(m_text->text()) : QString();
}

QString AppSnackbarHost::lastMessage() const {
    return m_shown > 0 ? withoutBreaks(m_text->text()) : QString();
}

void AppSnackbarHost::showMessage(const QString& message, SnackbarOptions options) {
    clear();
    m_options = options;
    const AppColorsOf c = AppColorsCtx::col(this);
    const AppThemeColors theme = AppThemeColors::of(c.isDark());
    if (options.isError)
        m_background = c.danger();
    else if (options.isSuccess)
        m_background = c.successText();
    else
        m_background = theme.snackbarBackground;
    setTextColor(m_text, theme.snackbarText);
    m_text->setText(withBreaks(message));
    m_action->setText(options.actionLabel);
    m_action->setVisible(!options.actionLabel.isEmpty());
    m_action->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; "
                                           "padding: 4px 8px; text-decoration: underline; }")
                                .arg(theme.snackbarText.name()));
    ++m_shown;
    // Comes after the text and the button are set, because the height depends on how the text
    // wraps beside a visible or hidden button.
    place();
    show();
    raise();
    m_timer->start(options.duration);
}

void AppSnackbarHost::clear() {
    // Stopping the timer keeps an old timeout from hiding a later message. The text stays, which
    // is what lets lastMessage() answer afterwards.
    m_timer->stop();
    hide();
}

void AppSnackbarHost::place() {
    QWidget* window = parentWidget();
    if (!window)
        return;
    // A window 800 wide gives min(560, 768) = 560 at x = 120; one 400 wide gives 368 at x = 16,
    // keeping the margins.
    const int width = std::min(kMaxWidth, window->width() - 2 * kMargin);
    // heightForWidth() is not positive when nothing in the layout depends on width; the size hint
    // then serves.
    const int height =
        layout()->heightForWidth(width) > 0 ? layout()->heightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2, window->height() - kMargin - height, width, height);
}

bool AppSnackbarHost::eventFilter(QObject* watched, QEvent* event) {
    // A hidden host can skip this, since showMessage() places it again. The event is only observed
    // and goes on to the window.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void AppSnackbarHost::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(path, m_background);
}

void AppSnackbar::show(const QWidget* context, const QString& message, SnackbarOptions options) {
    if (AppSnackbarHost* host = AppSnackbarHost::of(context))
        host->showMessage(message, options);
    else
        qWarning("[Snackbar] no message host for: %s", qPrintable(message));
}

#include "moc_app_snackbar.cpp"
