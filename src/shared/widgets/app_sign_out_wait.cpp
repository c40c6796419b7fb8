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
    if (pending.count() == 0 || !context)
        co_return 0;
    QPointer<AppDialog> dialog = new AppDialog(context, QStringLiteral("Salvando alterações..."), QString(),
                                               AppDialog::Action::Destructive);
    dialog->setObjectName(QStringLiteral("salvandoAlteracoes"));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new AppSpinner(24), 0, Qt::AlignTop);
    QLabel* texto = dialog->addText(QStringLiteral(
        "Enviando as alterações feitas antes de sair. Cancelar descarta as que ainda não foram enviadas."));
    dialog->bodyLayout()->removeWidget(texto);
    row->addWidget(texto, 1);
    dialog->bodyLayout()->addLayout(row);
    // Only "Cancelar" (or Escape) gives up; a stray click beside the dialog does not drop anyone's work.
    dialog->actionButton()->hide();
    dialog->setBarrierDismisses(false);
    QObject::connect(&pending, &PendingWrites::changed, dialog, [dialog] {
        if (dialog && PendingWrites::instance().count() == 0)
            dialog->accept();
    });
    const DialogResult result = co_await dialog->ask();
    if (dialog)
        dialog->deleteLater();
    // Ended by the writes: everything went out. Cancelled (or the window went away): what still waits is
    // dropped; a write already sent goes on and tells its own end.
    if (result == DialogResult::Confirmed)
        co_return 0;
    co_return pending.dropWaiting();
}

QString unsavedChangesText(int count) {
    return count == 1 ? QStringLiteral("1 alteração não foi salva.")
                      : QStringLiteral("%1 alterações não foram salvas.").arg(count);
}
