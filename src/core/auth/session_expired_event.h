#pragma once

#include <QString>

// One session-end notice. The timestamp (microseconds since the epoch) tells one notice from the next.
struct SessionExpiredEvent {
    qint64 timestamp = 0;
    QString message;

    // A notice stamped now; never the same stamp as the previous notice of this run.
    static SessionExpiredEvent now(QString message);

    bool operator==(const SessionExpiredEvent&) const = default;
};

inline const QString kAccountClosedMessage =
    QStringLiteral("Esta conta foi encerrada. Entre em contato com a sua empresa para criar uma nova conta.");
inline const QString kSessionExpiredMessage = QStringLiteral("Sua sessão expirou. Faça login novamente.");
