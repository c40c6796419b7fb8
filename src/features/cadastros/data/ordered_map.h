#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A text-keyed map that keeps insertion order. Registers keyed by boat keep the service's order: the
// settings sections start on the first key, and a later entry that maps to the same key replaces the earlier
// value in the earlier place. QJsonObject sorts its keys, so it cannot hold these.
template <typename V> class OrderedTextMap {
public:
    void insert(const QString& key, V value) {
        auto it = m_index.constFind(key);
        if (it != m_index.constEnd()) {
            m_values[*it] = std::move(value);
            return;
        }
        m_index.insert(key, m_keys.size());
        m_keys.append(key);
        m_values.append(std::move(value));
    }
    bool contains(const QString& key) const { return m_index.contains(key); }
    V value(const QString& key, const V& def = V{}) const {
        auto it = m_index.constFind(key);
        return it == m_index.constEnd() ? def : m_values.at(*it);
    }
    const QStringList& keys() const { return m_keys; }
    const QList<V>& values() const { return m_values; }
    qsizetype size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    bool operator==(const OrderedTextMap& o) const { return m_keys == o.m_keys && m_values == o.m_values; }

private:
    QStringList m_keys;
    QList<V> m_values;
    QHash<QString, qsizetype> m_index;
};

// The keys of a JSON object text's top level, in the order written. Empty when the text is not an object.
QStringList jsonObjectKeysInOrder(const QByteArray& json);
