#pragma once

#include <QCoro/QCoroTask>
#include <QIcon>
#include <QWidget>
#include <exception>
#include <functional>

class QVariantAnimation;

// The operation of an AppAsyncActionButton. Started once per accepted tap; a lambda coroutine may capture
// what it needs: the button keeps the callable alive until the operation ends, even after the button is gone.
using AsyncAction = std::function<QCoro::Task<void>()>;

struct AppAsyncActionButtonOptions {
    QString label;
    QIcon icon;
    AsyncAction action; // none: the button is inert
    QString busyLabel;  // empty: "Aguarde..."
    bool enabled = true;
    QColor fill;
    QColor foreground; // icon, spinner and label
    QColor border;
    int verticalInset = 14;
    int iconSize = 18;
    int fontSize = 14;
};

// A full-width button that runs one long operation at a time. While it runs: a spinner and the busy label,
// further taps ignored (the busy flag is set before the operation starts, in the same turn as the tap).
// When it ends, with success or failure, the button is idle again if it still exists; a failure goes on to
// the caller of handleTap (a click hands it to the uncaught-error handler). The button shows no message of
// its own.
class AppAsyncActionButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 10;
    static constexpr int kAnimationMs = 160;
    static constexpr qreal kDisabledOpacity = 0.45;

    explicit AppAsyncActionButton(AppAsyncActionButtonOptions options, QWidget* parent = nullptr);

    // What a tap does; returns when the operation has ended and rethrows its failure.
    QCoro::Task<void> handleTap();

    void setOptions(AppAsyncActionButtonOptions options);
    void setActionEnabled(bool enabled);
    const AppAsyncActionButtonOptions& options() const { return m_options; }

    bool isBusy() const { return m_busy; }
    bool isInteractive() const { return m_options.enabled && bool(m_options.action); }
    qreal contentOpacity() const { return isInteractive() || m_busy ? 1.0 : kDisabledOpacity; }
    QString shownLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where failures of click-started operations go (the app's uncaught-error hook); by default a warning.
    static void setUncaughtErrorHandler(std::function<void(std::exception_ptr)> handler);

Q_SIGNALS:
    void busyChanged(bool busy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setBusy(bool busy);
    void updateCursor();
    void paintContent(class QPainter& p, bool busy, qreal opacity);

    AppAsyncActionButtonOptions m_options;
    bool m_busy = false;
    bool m_hovered = false;
    bool m_pressed = false;
    QColor m_fillFrom, m_borderFrom;
    QVariantAnimation* m_colorAnimation;
    QVariantAnimation* m_fade;    // 0 = idle content, 1 = busy content
    QVariantAnimation* m_spinner; // degrees
};
