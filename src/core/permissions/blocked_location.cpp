#include "core/permissions/blocked_location.h"

#include <QUrl>

QString blockedLocation(const QString& location) {
    // The location as the URI writes itself, then the component encoding that keeps only letters, digits
    // and - _ . ! ~ * ' ( ).
    const QString asWritten = QUrl(location).toString(QUrl::FullyEncoded);
    return QStringLiteral("/sem-permissao?from=") +
           QString::fromLatin1(QUrl::toPercentEncoding(asWritten, QByteArrayLiteral("!*'()")));
}
