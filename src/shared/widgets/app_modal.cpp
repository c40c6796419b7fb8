#include "shared/widgets/app_modal.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_theme.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_dialog.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <coroutine>
#include <memory>
#include <optional>

namespace {

// Resumes its coroutine once, with how the dialog ended. The connections use the application object as
// their context because the dialog may be the very thing that goes away.
class DialogEnd {
public:
    explicit DialogEnd(QDialog* dialog) : m_dialog(dialog), m_state(std::make_shared<State>()) {}

    bool await_ready() const noexcept { return m_dialog.isNull(); }

    void await_suspend(std::coroutine_handle<> handle) {
        std::shared_ptr<State> state = m_state;
        state->handle = handle;
        auto end = [state](DialogResult result) {
            if (state->ended)
                return;
            state->ended = true;
            state->result = result;
            QObject::disconnect(state->finished);
            QObject::disconnect(state->destroyed);
            // Never resume inside the emitting call: the dialog may be in its own done() (the coroutine would
            // delete it under its feet) or in the destructor of a parent whose guards are not cleared yet.
            QTimer::singleShot(0, QCoreApplication::instance(), [state] { state->handle.resume(); });
        };
        QObject* app = QCoreApplication::instance();
        state->finished = QObject::connect(m_dialog, &QDialog::finished, app, [end](int code) {
            end(code == QDialog::Accepted ? DialogResult::Confirmed : DialogResult::Cancelled);
        });
        state->destroyed =
            QObject::connect(m_dialog, &QObject::destroyed, app, [end] { end(DialogResult::Cancelled); });
    }

    DialogResult await_resume() const noexcept { return m_state->result; }

private:
    struct State {
        std::coroutine_handle<> handle;
        DialogResult result = DialogResult::Cancelled;
        bool ended = false;
        QMetaObject::Connection finished;
        QMetaObject::Connection destroyed;
    };

    QPointer<QDialog> m_dialog;
    std::shared_ptr<State> m_state;
};

// Dims the window behind a panel, follows the window's size and takes the clicks meant for what it covers.
class ModalBarrier final : public QWidget {
public:
    explicit ModalBarrier(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("appModalBarrier"));
        hide();
        setGeometry(window->rect());
        window->installEventFilter(this);
        // The panel's pieces watched the window (token watchers) and leave dead entries in its filter list
        // when they go. Qt compacts that list whenever a filter is installed, and an install made while the
        // window's own event is being filtered (a screen rebuilding on a resize) then shifts the list under
        // the running loop, so some watchers never hear of that resize. Compacting once the panel is gone,
        // outside any event, leaves nothing to shift.
        QPointer<QWidget> target(window);
        connect(this, &QObject::destroyed, window, [target] {
            QTimer::singleShot(0, target, [target] {
                QObject probe;
                target->installEventFilter(&probe);
                target->removeEventFilter(&probe);
            });
        });
    }

    AppModalPanel* panel() const { return findChild<AppModalPanel*>(QString(), Qt::FindDirectChildrenOnly); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    void resizeEvent(QResizeEvent*) override {
        if (auto* p = panel())
            p->place();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(kModalBarrierRgba));
    }
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        auto* p = panel();
        if (p && p->barrierDismisses() && !p->geometry().contains(event->position().toPoint()))
            p->dismiss();
    }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
};

QWidget* barrierFor(QWidget* context) {
    return context ? new ModalBarrier(context->window()) : nullptr;
}

// Set on a widget whose fields hold no data of the form (excludeFromUnsavedChanges).
constexpr char kNotFormData[] = "appNotFormData";

// What a field holds, as the user sees it; none for a widget that is no field.
std::optional<QVariant> fieldValue(const QWidget* w) {
    const QVariant own = w->property(kAppFieldValue);
    if (own.isValid())
        return own;
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->isReadOnly() ? std::nullopt : std::optional<QVariant>(line->text());
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->isReadOnly() ? std::nullopt : std::optional<QVariant>(plain->toPlainText());
    if (const auto* rich = qobject_cast<const QTextEdit*>(w))
        return rich->isReadOnly() ? std::nullopt : std::optional<QVariant>(rich->toPlainText());
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return QVariant(QVariantList{combo->currentText(), combo->currentData()});
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->text();
    if (const auto* slider = qobject_cast<const QSlider*>(w))
        return slider->value();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->isCheckable() ? std::optional<QVariant>(button->isChecked()) : std::nullopt;
    return std::nullopt;
}

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

// Sees the user's input anywhere in the application while its panel is open (a drop-down's list is a window
// of its own) and hands what lands in the panel to it, before the field acts on it.
class PanelFieldWatch final : public QObject {
public:
    explicit PanelFieldWatch(AppModalPanel* panel) : QObject(panel), m_panel(panel) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (isUserInput(event->type()) && watched->isWidgetType())
            m_panel->noteUserInput(static_cast<QWidget*>(watched));
        return false;
    }

private:
    AppModalPanel* m_panel;
};

void excludeFromUnsavedChanges(QWidget* widget) {
    widget->setProperty(kNotFormData, true);
}

QColor modalSurfaceColor(const QWidget* widget) {
    const AppColorsOf c = AppColorsCtx::col(widget);
    return AppThemeColors::of(c.isDark() && !c.isDesktopLight()).dialog;
}

QCoro::Task<DialogResult> awaitDialog(QDialog* dialog) {
    co_return co_await DialogEnd(dialog);
}

AppModalPanel::AppModalPanel(QWidget* context) : QDialog(barrierFor(context)), m_context(context) {
    m_barrier = parentWidget();
    if (m_barrier) {
        // Where the keys were before the panel was made: a form that focuses its field before it opens
        // takes the window's focus into the panel already.
        m_focusBefore = AppFocusReturn(m_barrier->window()->focusWidget());
        // A child of the barrier, not a window of its own.
        setWindowFlags(Qt::Widget);
        connect(context, &QObject::destroyed, this, &AppModalPanel::contextGone);
        connect(&ThemeContext::instance(), &ThemeContext::darkChanged, this, &AppModalPanel::syncTheme);
        new TokenContextWatcher(this, [this] { syncTheme(); });
        syncTheme();
    }
    setAttribute(Qt::WA_TranslucentBackground);
}

AppModalPanel::~AppModalPanel() {
    if (m_barrier)
        m_barrier->deleteLater();
}

void AppModalPanel::syncTheme() {
    // The panel sits on the window, outside the subtree of its context, which may carry a theme of its own
    // (the desktop shell is always light): the panel takes the context's.
    if (!m_context)
        return;
    const bool dark = AppColorsCtx::isDark(m_context);
    // The stock parts inside (typed text, selections) take the face's palette, not the window's theme: a
    // dark theme's light text on the wide face's light field could hardly be read.
    const bool faceDark = dark && !AppColorsCtx::isWide(m_context);
    const QVariant palette = property("appFaceDark");
    if (!palette.isValid() || palette.toBool() != faceDark) {
        setProperty("appFaceDark", faceDark);
        setPalette(appThemePalette(faceDark));
    }
    const QVariant current = property(AppColorsCtx::kThemeDarkProperty);
    if (current.isValid() && current.toBool() == dark)
        return;
    setProperty(AppColorsCtx::kThemeDarkProperty, dark);
    for (auto* watcher : findChildren<TokenContextWatcher*>())
        watcher->recheck();
}

void AppModalPanel::contextGone() {
    // The screen that asked is gone: nobody is left to answer, and the question must not stay on the window.
    if (isVisible())
        done(QDialog::Rejected);
    else
        Q_EMIT finished(QDialog::Rejected);
    if (m_barrier)
        m_barrier->deleteLater();
}

QCoro::Task<DialogResult> AppModalPanel::ask() {
    if (!isVisible())
        open();
    return awaitDialog(this);
}

void AppModalPanel::setVisible(bool visible) {
    if (!m_barrier) {
        QDialog::setVisible(visible);
        return;
    }
    if (visible) {
        if (!isVisible()) {
            QWidget* focus = m_barrier->window()->focusWidget();
            if (focus && !isAncestorOf(focus))
                m_focusBefore = AppFocusReturn(focus);
            // Each opening starts from what the fields hold then.
            m_openings.clear();
            m_marked = false;
            if (!m_fieldWatch) {
                m_fieldWatch = new PanelFieldWatch(this);
                QCoreApplication::instance()->installEventFilter(m_fieldWatch);
            }
        }
        m_barrier->setGeometry(m_barrier->parentWidget()->rect());
        m_barrier->show();
        m_barrier->raise();
        QDialog::setVisible(true);
        place();
        QWidget* focus = initialFocus();
        (focus ? focus : this)->setFocus(Qt::PopupFocusReason);
    } else {
        const bool wasVisible = isVisible();
        if (m_fieldWatch)
            m_fieldWatch->deleteLater();
        m_fieldWatch = nullptr;
        // The keys go back before the panel hides: hidden with the focus inside, it would first pass the
        // focus on to the window's next stop (the page's first control, which scrolls the page up to it).
        if (wasVisible)
            m_focusBefore.giveBack();
        QDialog::setVisible(false);
        m_barrier->hide();
        const QWidget* focus = m_barrier->window()->focusWidget();
        if (wasVisible && (!focus || isAncestorOf(focus)))
            m_focusBefore.giveBack();
    }
}

void AppModalPanel::place() {
    if (!m_barrier)
        return;
    syncTheme();
    // The context's own theme may follow the same resize a moment later (the shell turns light on wide).
    QTimer::singleShot(0, this, &AppModalPanel::syncTheme);
    if (layout())
        layout()->activate();
    setGeometry(panelGeometry(m_barrier->rect()));
}

bool AppModalPanel::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // The content grew or shrank (a message shown, a page switched): the panel takes its new size.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        place();
    return handled;
}

void AppModalPanel::showEvent(QShowEvent* event) {
    if (m_barrier) {
        // QDialog would centre itself on its parent in screen coordinates, which a child must not do.
        QWidget::showEvent(event);
        return;
    }
    QDialog::showEvent(event);
}

void AppModalPanel::noteUserInput(QWidget* widget) {
    // Up the parents, not only within this window: a drop-down's list belongs to its drop-down.
    std::vector<QWidget*> fields;
    QWidget* w = widget;
    for (; w && w != this; w = w->parentWidget()) {
        if (w->property(kNotFormData).toBool())
            fields.clear();
        else if (fieldValue(w))
            fields.push_back(w);
    }
    if (w != this)
        return;
    for (QWidget* field : fields) {
        const bool known = std::any_of(m_openings.begin(), m_openings.end(),
                                       [field](const FieldOpening& o) { return o.field == field; });
        if (!known)
            m_openings.push_back({field, *fieldValue(field)});
    }
}

AppModalPanel* AppModalPanel::of(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* panel = qobject_cast<AppModalPanel*>(w))
            return panel;
    return nullptr;
}

bool AppModalPanel::hasUnsavedChanges() const {
    return m_marked || std::any_of(m_openings.begin(), m_openings.end(), [](const FieldOpening& o) {
               return o.field && fieldValue(o.field) != std::optional<QVariant>(o.value);
           });
}

void AppModalPanel::dismiss() {
    if (m_discardQuestion)
        return;
    if (!hasUnsavedChanges()) {
        reject();
        return;
    }
    askDiscard(QPointer<AppModalPanel>(this));
}

QCoro::Task<> AppModalPanel::askDiscard(QPointer<AppModalPanel> self) {
    QPointer<AppDialog> dialog = AppDialog::confirmation(self, AppDialog::discardChanges());
    self->m_discardQuestion = dialog;
    const DialogResult result = co_await dialog->ask();
    if (dialog)
        dialog->deleteLater();
    if (!self)
        co_return;
    self->m_discardQuestion = nullptr;
    if (result == DialogResult::Confirmed)
        self->reject();
}

void AppModalPanel::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject at once; Escape goes the way a click outside goes.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        dismiss();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool AppModalPanel::focusNextPrevChild(bool next) {
    if (!m_barrier)
        return QDialog::focusNextPrevChild(next);
    // Tab cycles through the panel's own controls instead of walking into the window under the barrier.
    QWidget* start = QApplication::focusWidget();
    if (!start || !isAncestorOf(start))
        start = this;
    QWidget* w = start;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w != this && isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
            w->isEnabled()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w && w != start);
    return true;
}

#include "moc_app_modal.cpp"
