#pragma once

#include "shared/widgets/app_place_keeper.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QVariant>
#include <vector>

// The property through which a widget that is no stock input (a button that shows the date it picks) tells
// the panel around it the value it holds.
inline constexpr char kAppFieldValue[] = "appFieldValue";

// Marks a widget of a panel whose fields hold nothing the form would keep (a chooser's search text): what
// is typed there never makes Escape or a click outside ask before closing.
void excludeFromUnsavedChanges(QWidget* widget);

// How an awaited dialog or sheet ended: its action, or anything else (its "Cancelar", Escape, a click on the
// dimmed window around it, or the dialog or the widget it was opened for going away).
enum class DialogResult { Confirmed, Cancelled };

// The fill of dialogs, sheets and the date picker in the widget's context: the theme's dialog colour, light
// wherever the neutral tokens are light (the desktop always is).
QColor modalSurfaceColor(const QWidget* widget);

// Waits for a dialog that is open: Confirmed when it finishes accepted, Cancelled when it finishes any other
// way or is destroyed before finishing. The coroutine resumes on a later turn of the event loop, never inside
// the dialog's own signals, so it may delete the dialog and reads no half-destroyed parent. Works for any
// QDialog (file pickers included).
QCoro::Task<DialogResult> awaitDialog(QDialog* dialog);

// The base of the kit's modal panels (dialogs and sheets). The panel is laid inside the window of the widget
// it is opened for (its context), over a barrier that dims the window and takes its clicks, so it shows in
// that window's own look, at its size, and in its screenshots. It is a QDialog: accept, reject, done, result
// and finished behave as usual; Escape and a click on the barrier dismiss it (see dismiss()); Tab stays
// inside the panel; the focus goes back where it was when the panel closes. When the context is destroyed
// the panel finishes rejected and goes away with its barrier, so whoever awaits it resumes with Cancelled.
//
// A field of the panel is a line or text edit, a drop-down, a spin box, a checkable button or switch, a
// slider, or any widget that carries its value in the kAppFieldValue property. Its opening value is the one
// it had when the user first typed, clicked or scrolled in it. A date picked in the kit's date picker over
// the panel, other than the one it opened on, is a change too (markChanged).
class AppModalPanel : public QDialog {
    Q_OBJECT
public:
    explicit AppModalPanel(QWidget* context);
    ~AppModalPanel() override;

    QWidget* context() const { return m_context; }
    // The dimming widget the panel sits on (a child of the context's window).
    QWidget* barrier() const { return m_barrier; }

    // Opens the panel (if it is not open yet) and waits for its end.
    QCoro::Task<DialogResult> ask();

    // Whether a click on the barrier rejects (on by default).
    void setBarrierDismisses(bool dismisses) { m_barrierDismisses = dismisses; }
    bool barrierDismisses() const { return m_barrierDismisses; }

    // Places the panel in its barrier again (the window was resized or the content changed).
    void place();

    // What Escape and a click outside do: rejects at once while every field holds its opening value;
    // otherwise asks "Descartar alterações?" and rejects only on "Descartar" ("Cancelar" keeps the panel
    // and what was typed).
    void dismiss();
    // Whether a field the user changed holds something else than its opening value, or a change was marked.
    bool hasUnsavedChanges() const;
    // The user changed what the panel holds outside its fields (a date picked for a button that shows it).
    void markChanged() { m_marked = true; }
    // The panel `widget` is in (itself included); none outside panels.
    static AppModalPanel* of(QWidget* widget);
    // The discard question while it is open.
    QDialog* discardQuestion() const { return m_discardQuestion; }

    void setVisible(bool visible) override;

protected:
    // Where the panel sits within the barrier's rectangle.
    virtual QRect panelGeometry(const QRect& area) const = 0;
    // The widget that takes the focus when the panel opens (the panel itself when null).
    virtual QWidget* initialFocus() const { return nullptr; }

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class PanelFieldWatch;
    void contextGone();
    void syncTheme();
    // The user is about to change what `widget` (a descendant, popups included) holds: each field on its
    // way up to the panel keeps its value of that moment, the first time.
    void noteUserInput(QWidget* widget);
    static QCoro::Task<> askDiscard(QPointer<AppModalPanel> self);

    struct FieldOpening {
        QPointer<QWidget> field;
        QVariant value;
    };
    std::vector<FieldOpening> m_openings;
    QObject* m_fieldWatch = nullptr;
    bool m_marked = false;
    QPointer<QDialog> m_discardQuestion;

    QPointer<QWidget> m_context;
    QPointer<QWidget> m_barrier;
    AppFocusReturn m_focusBefore;
    bool m_barrierDismisses = true;
};
