#pragma once

#include "shared/widgets/app_sheet.h"

#include <QUrl>
#include <functional>
#include <qcoro/qcorotask.h>

// How the invitation opens its link; the desktop's by default (tests put their own).
using ConviteLauncher = std::function<bool(const QUrl&)>;
ConviteLauncher& conviteLauncher();

// Shows an invitation text: copy it, send it through the messaging app's link, close.
class ConviteSheet final : public AppSheet {
    Q_OBJECT
public:
    ConviteSheet(QWidget* context, QString mensagem);
    QString mensagem() const { return m_mensagem; }
    void copiar();
    void abrirWhatsApp();

private:
    QString m_mensagem;
};

// Shows the invitation for a login and its PIN and waits until it is closed.
QCoro::Task<> mostrarConvite(QWidget* context, QString pin, QString login);
