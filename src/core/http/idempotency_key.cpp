/*
 * Makes random idempotency keys and ties each to one write's content.
 */
#include "core/http/idempotency_key.h"

#include <QUuid>

QString generateIdempotencyKey() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

IdempotencyKey WriteIntent::keyFor(const QByteArray& content) {
    // Content "a" sent twice keeps its key; "b" then replaces it.
    if (!m_key || content != m_content) {
        m_key = IdempotencyKey::generate();
        m_content = content;
    }
    return *m_key;
}

void WriteIntent::succeeded() {
    m_key.reset();
    m_content.clear();
}
