#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

class QWidget;

// Before a sign-out. With writes under way (PendingWrites), shows "Salvando alterações..." over the context's
// window until they have all ended, so they go out under the sign-in they were made under; its "Cancelar"
// (or Escape) drops the writes still waiting and lets the sign-out go on. Answers how many changes were
// dropped unsent: 0 when everything went out (or nothing was under way). The failures of the writes that
// ended meanwhile are kept for signOutReport, not shown on the screen the sign-out leaves.
QCoro::Task<int> awaitWritesBeforeSignOut(QWidget* context);

// Once the sign-out has ended (or failed): what it tells, over the sign-in screen before anyone signs in
// again: each write that failed while it waited and the changes it dropped, naming what was not saved.
// Empty when there is nothing to tell.
QString signOutReport(int dropped);

// What a sign-out that dropped changes tells: "1 alteração não foi salva." / "3 alterações não foram
// salvas.", followed by what they keep when known ("1 alteração não foi salva: Formas de pagamento.").
QString unsavedChangesText(int count, const QStringList& subjects = {});
