#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// A multipart form. Serialized once, when it becomes an HttpBody, so a repeat of the request after a token
// renewal sends the very same parts (and boundary) again.
class MultipartForm {
public:
    MultipartForm& addField(const QString& name, const QString& value);
    MultipartForm& addFile(const QString& name, const QByteArray& data, const QString& fileName,
                           const QByteArray& contentType = QByteArrayLiteral("application/octet-stream"));

    struct Part {
        QString name;
        QByteArray data;
        QString fileName; // empty for a plain field
        QByteArray contentType;
    };
    const QList<Part>& parts() const { return m_parts; }

private:
    QList<Part> m_parts;
};

// The bytes of a request body and their media type, fixed when the body is made.
class HttpBody {
public:
    HttpBody() = default;
    HttpBody(const QJsonObject& json);   // NOLINT(google-explicit-constructor)
    HttpBody(const QJsonArray& json);    // NOLINT(google-explicit-constructor)
    HttpBody(const QJsonValue& json);    // NOLINT(google-explicit-constructor)
    HttpBody(const MultipartForm& form); // NOLINT(google-explicit-constructor)
    static HttpBody bytes(QByteArray data, QByteArray contentType);

    bool isEmpty() const { return !m_present; }
    const QByteArray& data() const { return m_data; }
    const QByteArray& contentType() const { return m_contentType; }

private:
    bool m_present = false;
    QByteArray m_data;
    QByteArray m_contentType;
};
