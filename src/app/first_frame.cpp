#include "app/first_frame.h"

#include "app/quillmar_app.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsEffect>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

class FirstPaint : public QObject {
public:
    FirstPaint(QuillmarApp& window, std::function<void()> fn)
        : QObject(&window), m_window(window), m_fn(std::move(fn)) {
        // Every widget's paint, not the window's own: a page that fills the window opaquely leaves the
        // window itself nothing to paint, and the services would then never start.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A paint before the first page is in (the first navigation is asynchronous) is not the frame.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &m_window && m_window.currentPage()) {
            qApp->removeEventFilter(this);
            // The paint is still under way here; the frame is flushed before the next turn.
            QTimer::singleShot(0, &m_window, [fn = std::move(m_fn)] { fn(); });
            deleteLater();
        }
        return false;
    }

private:
    QuillmarApp& m_window;
    std::function<void()> m_fn;
};

qint64 steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A painted widget shows only when nothing between it and the window fades it.
bool visiblyPainted(QWidget* w) {
    if (!w->isVisible())
        return false;
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->graphicsEffect() && p->graphicsEffect()->isEnabled())
            return false;
    return true;
}

class Probe : public QObject {
public:
    Probe(QuillmarApp& window, bool untilLogin)
        : QObject(&window), m_window(window), m_untilLogin(untilLogin) {
        qApp->installEventFilter(this);
        connect(&window.router(), &Router::currentChanged, this, [this] {
            if (m_stage == Stage::Splash && m_window.router().current().location == QLatin1String("/login")) {
                std::printf("splash-end %lld\n", static_cast<long long>(steadyNs()));
                m_stage = Stage::Login;
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() != &m_window || !visiblyPainted(w))
            return false;
        const QWidget* page = m_window.currentPage();
        if (m_stage == Stage::First && w->inherits("BrandImage")) {
            m_stage = Stage::Splash;
            // The frame is flushed before the next turn. What waits for it (afterFirstFrame) was queued by an
            // earlier paint of the same frame, so the time is taken ahead of that: the frame's, not its own.
            QCoreApplication::postEvent(this, new QEvent(kFrameOut), Qt::HighEventPriority);
        } else if (m_stage == Stage::Login && page && (w == page || page->isAncestorOf(w))) {
            m_stage = Stage::Done;
            QTimer::singleShot(0, this, [] {
                std::printf("login-frame %lld\n", static_cast<long long>(steadyNs()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

    bool event(QEvent* event) override {
        if (event->type() != kFrameOut)
            return QObject::event(event);
        std::printf("first-frame %lld\n", static_cast<long long>(steadyNs()));
        std::fflush(stdout);
        if (!m_untilLogin) {
            // Quits as the bare window does, right after its frame: what was queued behind the frame would
            // otherwise still run in this turn and count as start-up.
            QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);
            QCoreApplication::exit(0);
        }
        return true;
    }

private:
    static constexpr QEvent::Type kFrameOut = QEvent::Type(QEvent::User + 1);
    enum class Stage { First, Splash, Login, Done };
    QuillmarApp& m_window;
    bool m_untilLogin;
    Stage m_stage = Stage::First;
};

} // namespace

void afterFirstFrame(QuillmarApp& window, std::function<void()> fn) {
    new FirstPaint(window, std::move(fn));
}

void installFirstFrameProbe(QuillmarApp& window) {
    const QByteArray mode = qgetenv("QUILLMAR_FIRST_FRAME_PROBE");
    if (mode.isEmpty())
        return;
    new Probe(window, mode == "login");
}
