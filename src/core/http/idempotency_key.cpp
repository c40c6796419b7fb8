#include "core/http/idempotency_key.h"

#include <QUuid>

QString generateIdempotencyKey() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}
