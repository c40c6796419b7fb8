#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>

// A new random version-4 UUID, lower case, without braces; callers send it as "Idempotency-Key" so the
// service recognises a repeated submission of the same write.
QString generateIdempotencyKey();

// The "Idempotency-Key" of one POST or DELETE. The client's post() and del() take one, so none leaves
// without it: the network layer may resend a call by itself when a connection drops after the service
// carried it out, and the key is what lets the service answer the resend with the first result instead of
// writing twice (or, for a deletion, answering "not found").
class IdempotencyKey {
public:
    static IdempotencyKey generate() { return IdempotencyKey(generateIdempotencyKey()); }
    explicit IdempotencyKey(QString text) : m_text(std::move(text)) {}

    const QString& text() const { return m_text; }
    bool operator==(const IdempotencyKey&) const = default;

private:
    QString m_text;
};

// One user intent (create this trip, save this sheet): every attempt of it carries the same key until one
// succeeds, so a retry after a failure or an unknown outcome cannot write twice. An attempt whose content
// differs from the previous one (the user changed the form) is a new intent with a new key, since the
// service refuses one key for two different bodies.
class WriteIntent {
public:
    IdempotencyKey keyFor(const QByteArray& content = {});
    // The intent is done: the next attempt starts a new one.
    void succeeded();
    // The key of the intent in force; none before the first attempt and after a success.
    const std::optional<IdempotencyKey>& currentKey() const { return m_key; }

private:
    std::optional<IdempotencyKey> m_key;
    QByteArray m_content;
};

// One intent per item, for a screen where several can be under way at once (deleting this row and that
// one): each item's retries carry that item's key.
class WriteIntents {
public:
    IdempotencyKey keyFor(const QString& item) { return m_intents[item].keyFor(); }
    void succeeded(const QString& item) { m_intents.erase(item); }

private:
    std::map<QString, WriteIntent> m_intents;
};
