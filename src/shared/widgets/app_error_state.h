#pragma once

#include <QWidget>
#include <functional>

class AppButton;
class QLabel;

// What a part of a screen shows in place of its content when reading it failed: the failure's text, centred
// in the secondary colour, and "Tentar novamente" under it when the screen gives a retry. Never an empty
// list or an empty form: those would claim there is nothing stored.
class AppErrorState : public QWidget {
    Q_OBJECT
public:
    explicit AppErrorState(std::function<void()> onRetry = {}, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLabel* label() const { return m_text; }
    // Null without a retry.
    AppButton* retryButton() const { return m_retry; }

private:
    void restyle();

    QLabel* m_text;
    AppButton* m_retry = nullptr;
};
