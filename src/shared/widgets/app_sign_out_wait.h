#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

// Before a sign-out. With writes under way (PendingWrites), shows "Salvando alterações..." over the context's
// window until they have all ended, so they go out under the sign-in they were made under; its "Cancelar"
// (or Escape) drops the writes still waiting and lets the sign-out go on. Answers how many changes were
// dropped unsent: 0 when everything went out (or nothing was under way).
QCoro::Task<int> awaitWritesBeforeSignOut(QWidget* context);

// What a sign-out that dropped changes tells: "1 alteração não foi salva." / "3 alterações não foram salvas."
QString unsavedChangesText(int count);
