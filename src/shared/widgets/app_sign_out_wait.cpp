/*
 * Holds a sign-out behind a dialog until the count of pending writes reaches zero or the user
 * gives up, then words what was lost. The two steps share the PendingWrites singleton: the wait
 * leaves the dropped subjects there, and signOutReport() picks them up with the failures. It
 * therefore has to run after the wait, with the number the wait returned.
 */
#include "shared/widgets/app_sign_out_wait.h"

#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

QCoro::Task<int> awaitWritesBeforeSignOut(QWidget* context) {
    PendingWrites& pending = PendingWrites::instance();
    // A null context also answers 0 at once, as there is no window to show the dialog over.
    if (pending.count() == 0 || !context)
        co_return 0;
    pending.beginSignOut();
    // The dialog can be destroyed while the coroutine is suspended in ask(); the QPointer then
    // turns null, and the check before deleteLater() relies on that.
    QPointer<AppDialog> dialog = new AppDialog(context, QStringLiteral("Salvando alterações..."), QString(),
                                               AppDialog::Action::Destructive);
    dialog->setObjectName(QStringLiteral("salvandoAlteracoes"));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new AppSpinner(24), 0, Qt::AlignTop);
    QLabel* texto = dialog->addText(QStringLiteral(
        "Enviando as alterações feitas antes de sair. Cancelar descarta as que ainda não foram enviadas."));
    // addText() has put the label in the body's own layout; it is taken out so that it can stand
    // beside the spinner in the row.
    dialog->bodyLayout()->removeWidget(texto);
    row->addWidget(texto, 1);
    dialog->bodyLayout()->addLayout(row);
    // Only "Cancelar" (or Escape) gives up; a stray click beside the dialog does not drop anyone's work.
    dialog->actionButton()->hide();
    dialog->setBarrierDismisses(false);
    // The dialog is the connection's context object, so the connection ends with it. Accepting is
    // what makes ask() answer Confirmed below.
    QObject::connect(&pending, &PendingWrites::changed, dialog, [dialog] {
        if (dialog && PendingWrites::instance().count() == 0)
            dialog->accept();
    });
    const DialogResult result = co_await dialog->ask();
    // Runs for both outcomes, before any waiting write is dropped.
    pending.endSignOutWait();
    if (dialog)
        dialog->deleteLater();
    // Ended by the writes: everything went out. Cancelled (or the window went away): what still waits is
    // dropped; a write already sent goes on and tells its own end.
    if (result == DialogResult::Confirmed)
        co_return 0;
    QStringList subjects;
    const int dropped = pending.dropWaiting(&subjects);
    pending.keepDroppedSubjects(subjects);
    co_return dropped;
}

QString signOutReport(int dropped) {
    PendingWrites& pending = PendingWrites::instance();
    QStringList parts = pending.takeSignOutFailures();
    const QStringList subjects = pending.takeDroppedSubjects();
    // Failures come first, the dropped changes last. With dropped at 0 the subjects are left out
    // of the text.
    if (dropped > 0)
        parts.append(unsavedChangesText(dropped, subjects));
    return parts.join(QLatin1Char(' '));
}

QString unsavedChangesText(int count, const QStringList& subjects) {
    // Only exactly 1 takes the singular. A count of 2 with subjects A and B gives "2 alterações
    // não foram salvas: A, B."; without subjects the sentence ends after "salvas".
    const QString quantas = count == 1 ? QStringLiteral("1 alteração não foi salva")
                                       : QStringLiteral("%1 alterações não foram salvas").arg(count);
    return subjects.isEmpty()
               ? quantas + QLatin1Char('.')
               : quantas + QStringLiteral(": ") + subjects.join(QStringLiteral(", ")) + QLatin1Char('.');
}
