#pragma once

#include "shared/widgets/app_modal.h"

#include <functional>

class AppButton;
class QLabel;
class QVBoxLayout;

// What a confirmation asks: its title, its text and its action; a destructive action is painted in the
// danger colour and is never what Enter runs.
struct AppConfirmOptions {
    QString title;
    QString text;
    QString action;
    bool destructive = false;
};

// The app's dialog: a rounded card centred over the dimmed window, with a title, a body and the action row
// ("Cancelar" first, the action second, at the right). "Cancelar", Escape and a click outside reject. A
// primary action is the default button (Enter runs it); a destructive one never is: Enter then cancels,
// and the focus starts on "Cancelar".
class AppDialog : public AppModalPanel {
    Q_OBJECT
public:
    enum class Action { Primary, Destructive };

    static constexpr int kRadius = 16;
    static constexpr int kPadding = 24;
    static constexpr int kMaxWidth = 440;
    // Room kept around the card for its shadow.
    static constexpr int kShadowRoom = 12;
    // The least space between the card and the window's edges.
    static constexpr int kWindowMargin = 16;

    AppDialog(QWidget* context, const QString& title, const QString& actionText,
              Action action = Action::Primary);

    // A dialog that asks one question (title, text, "Cancelar" and the action).
    static AppDialog* confirmation(QWidget* context, const AppConfirmOptions& options);
    // Asks it and answers true only when the action was chosen; any other end (the context going away
    // included) answers false.
    static QCoro::Task<bool> confirm(QWidget* context, AppConfirmOptions options);
    // The question before something typed is thrown away (a panel dismissed, a page left): "Descartar
    // alterações?", whose action "Descartar" is destructive, so Enter keeps what was typed.
    static AppConfirmOptions discardChanges();

    QString title() const;
    QLabel* titleLabel() const { return m_title; }
    // Where the dialog's content goes, between the title and the action row.
    QVBoxLayout* bodyLayout() const { return m_body; }
    // Adds a paragraph of text to the body ("text" when it is the first).
    QLabel* addText(const QString& text);
    AppButton* cancelButton() const { return m_cancel; }
    AppButton* actionButton() const { return m_action; }
    bool isDestructive() const { return m_kind == Action::Destructive; }

    // What the action button does; by default it accepts. Forms set it to validate first.
    void setActionHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    // A band above the title that reaches the card's edges (the date picker's header).
    void setHeader(QWidget* header);
    // The card's width in wide windows (narrow windows give it their width less the margins).
    void setPreferredWidth(int width);

protected:
    QRect panelGeometry(const QRect& area) const override;
    QWidget* initialFocus() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();
    void runAction();

    Action m_kind;
    int m_width = kMaxWidth;
    QVBoxLayout* m_root;
    QVBoxLayout* m_body;
    QLabel* m_title;
    QWidget* m_header = nullptr;
    AppButton* m_cancel;
    AppButton* m_action;
    std::function<void()> m_handler;
};
