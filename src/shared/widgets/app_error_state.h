#pragma once

#include <QWidget>
#include <functional>

class AppButton;
class QLabel;

// What a part of a screen shows in place of its content when reading it failed: an error mark, a title when
// the screen names what failed, the service's text centred in the secondary colour, and "Tentar novamente"
// under it when the screen gives a retry. Never an empty list or an empty form: those would claim there is
// nothing stored. Every screen and section shows its failed reads with this one piece.
class AppErrorState : public QWidget {
    Q_OBJECT
public:
    explicit AppErrorState(std::function<void()> onRetry = {}, QWidget* parent = nullptr);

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
