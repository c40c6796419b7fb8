#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>

class QVBoxLayout;

// Small pieces the trip screens share.

// A rounded pill: text on a fill, with an optional edge.
class ViagemPill : public QLabel {
    Q_OBJECT
public:
    ViagemPill(const QString& text, QColor fill, QColor textColor, QColor border = {},
               QWidget* parent = nullptr);
};

// A row that runs its action on a click; without an action it is drawn faded and ignores clicks.
class ViagemClickableRow : public QWidget {
    Q_OBJECT
public:
    explicit ViagemClickableRow(std::function<void()> onClick, QWidget* parent = nullptr);
    bool isClickable() const { return bool(m_onClick); }
    void click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_onClick;
    bool m_hover = false;
};

// A titled card: the bold title, then the content.
QWidget* viagemCard(const QString& titulo, QWidget* conteudo, QWidget* parent = nullptr);

// Toasts of the trip screens: 2 s unless said otherwise.
void viagemToast(const QWidget* context, const QString& message, bool isError = false,
                 bool isSuccess = false);

// The text form of a caught failure: "Exception: " + message for the repositories' failures.
QString textoDaFalha(const std::exception_ptr& error);
