#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

struct SnackbarOptions {
    std::chrono::milliseconds duration{4000};
    bool isError = false;
    bool isSuccess = false; // isError wins when both are set
    // A button at the message's right ("Abrir pasta"): runs the action and closes the message.
    QString actionLabel;
    std::function<void()> action;
};

// The host of the one-line floating messages of a window: the app window embeds one (a child of the
// window that places itself at the bottom centre, above everything). Only the latest message is visible:
// a new one replaces the one on screen at once, nothing is queued.
class AppSnackbarHost : public QWidget {
    Q_OBJECT
public:
    explicit AppSnackbarHost(QWidget* window);
    ~AppSnackbarHost() override;

    // The host messages go to when the context has none of its own (the root messenger).
    static void setRoot(AppSnackbarHost* host);
    static AppSnackbarHost* root();
    // The host of the context's window, else the root host.
    static AppSnackbarHost* of(const QWidget* context);

    void showMessage(const QString& message, SnackbarOptions options = {});
    void clear();

    bool isShowing() const { return isVisible(); }
    QString currentMessage() const;
    // The latest message shown, also once it has left the screen: a check made after a slow pass of the
    // event loop still sees a message that was up for only two seconds.
    QString lastMessage() const;
    // The message's action button (hidden while the message has none).
    QPushButton* actionButton() const { return m_action; }
    QColor currentBackground() const { return m_background; }
    std::chrono::milliseconds currentDuration() const { return m_options.duration; }
    // How many messages have been shown (each one replacing the last).
    int shownCount() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QLabel* m_text;
    QPushButton* m_action;
    QTimer* m_timer;
    QColor m_background;
    SnackbarOptions m_options;
    int m_shown = 0;
};

namespace AppSnackbar {
// Clears what the context's message host shows and shows the message for the duration. Background:
// `danger` with isError, else `successText` with isSuccess, else the theme's default message colour.
void show(const QWidget* context, const QString& message, SnackbarOptions options = {});
} // namespace AppSnackbar
