#pragma once

#include <QWidget>
#include <exception>
#include <functional>

class AppButton;
class QLabel;

// What a part of a screen shows in place of its content when reading it failed: an error mark, a title when
// the screen names what failed, the service's text centred in the secondary colour, and "Tentar novamente"
// under it when the screen gives a retry. Never an empty list or an empty form: those would claim there is
// nothing stored. Every screen and section shows its failed reads with this one piece. The texts wrap
// inside a word too when one is wider than the room (a query the service echoes), so no failure widens its
// page.
class AppErrorState : public QWidget {
    Q_OBJECT
public:
    explicit AppErrorState(std::function<void()> onRetry = {}, QWidget* parent = nullptr);

    // What a failed read shows: the failure's user text (a service failure's message, a transport failure's
    // shared text, by the rule every failure shown follows); a failure of another kind (an answer that could
    // not be read) by the holder's text for it, without the "Exception: " of a text form, or a fixed text
    // when it has none.
    static QString failureText(const std::exception_ptr& failure, const QString& holderText);

    QString text() const;
    void setText(const QString& text);
    // Above the text, semi-bold; empty hides it.
    QString title() const;
    void setTitle(const QString& title);
    // Title and text at once, with the retry to run (none keeps the one given before).
    void set(const QString& title, const QString& text, std::function<void()> onRetry = {});
    // Gives (or replaces) the retry; the button appears with the first one given.
    void setRetry(std::function<void()> onRetry);
    QLabel* label() const { return m_text; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* icon() const { return m_icon; }
    // Null without a retry.
    AppButton* retryButton() const { return m_retry; }

private:
    void restyle();

    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_text;
    AppButton* m_retry = nullptr;
    std::function<void()> m_onRetry;
};
