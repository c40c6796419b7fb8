#pragma once

#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>

class QPushButton;
class QVBoxLayout;

// Small pieces the trip screens share.

// A status pill in the shape and type of the app's status badge, in the colours a trip screen gives it
// (the badge's own variants do not carry the trip palettes); the edge only when a border colour is given.
class ViagemPill : public QLabel {
    Q_OBJECT
public:
    ViagemPill(const QString& text, QColor fill, QColor textColor, QColor border = {},
               QWidget* parent = nullptr);
    QColor fill() const { return m_fill; }
    QColor textColor() const { return m_text; }
    QColor borderColor() const { return m_border; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QColor m_text;
    QColor m_border;
};

// The outlined buttons of a trip screen's action rows, coloured from the tokens (text, fill, edge), with an
// optional icon before the text.
QPushButton* viagemBotaoContorno(const QString& text, QColor textColor, QColor fill, QColor border,
                                 const QIcon& icon = {});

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

// A wrapping line of secondary text. Coloured through the palette, not a style sheet: an expanded list
// holds one per trip, and a style sheet per widget costs a style of its own each.
QLabel* viagemTextoSecundario(const QString& text, QColor cor);

// The thin rule between rows of a card, in the divider colour of the theme.
QWidget* viagemDivisor(QColor cor);

// A titled card: the bold title, then the content.
QWidget* viagemCard(const QString& titulo, QWidget* conteudo, QWidget* parent = nullptr);

// Toasts of the trip screens: 2 s unless said otherwise.
void viagemToast(const QWidget* context, const QString& message, bool isError = false,
                 bool isSuccess = false);

// The text form of a caught failure: "Exception: " + message for the repositories' failures.
QString textoDaFalha(const std::exception_ptr& error);
