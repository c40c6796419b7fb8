/*
 * Turns JSON, multipart forms and raw bytes into finished request bytes with their media type.
 * MultipartForm only collects parts; the HttpBody constructor serializes them, so a later change
 * to the form does not reach a body already made. m_present, not the byte count, tells a body from
 * none.
 */
#include "core/http/http_body.h"

#include <QJsonDocument>
#include <QUuid>

namespace {

// Quotes a form name or file name: CR, LF and '"' would end the header line or the quoted text.
QByteArray quoted(const QString& text) {
    QByteArray out = text.toUtf8();
    // A file name a"b goes out as "a%22b".
    out.replace('\\', "\\\\").replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + out + '"';
}

} // namespace

MultipartForm& MultipartForm::addField(const QString& name, const QString& value) {
    m_parts.append({name, value.toUtf8(), QString(), QByteArray()});
    return *this;
}

MultipartForm& MultipartForm::addFile(const QString& name, const QByteArray& data, const QString& fileName,
                                      const QByteArray& contentType) {
    m_parts.append({name, data, fileName, contentType});
    return *this;
}

HttpBody::HttpBody(const QJsonObject& json)
    : m_present(true), m_data(QJsonDocument(json).toJson(QJsonDocument::Compact)),
      m_contentType(QByteArrayLiteral("application/json")) {}

HttpBody::HttpBody(const QJsonArray& json)
    : m_present(true), m_data(QJsonDocument(json).toJson(QJsonDocument::Compact)),
      m_contentType(QByteArrayLiteral("application/json")) {}

HttpBody::HttpBody(const QJsonValue& json)
    : m_present(true), m_contentType(QByteArrayLiteral("application/json")) {
    if (json.isObject())
        m_data = QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
    else if (json.isArray())
        m_data = QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact);
    else {
        // QJsonDocument holds only objects and lists; a scalar is written through a one-element list.
        QByteArray list = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
        // 42 is written as [42]; dropping the first and last byte leaves 42.
        m_data = list.mid(1, list.size() - 2);
    }
}

HttpBody::HttpBody(const MultipartForm& form) : m_present(true) {
    // A fresh random boundary for each body, as the same bytes inside a part would end that part
    // early.
    const QByteArray boundary = "----quillmar-" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    for (const auto& part : form.parts()) {
        m_data += "--" + boundary + "\r\n";
        m_data += "Content-Disposition: form-data; name=" + quoted(part.name);
        if (!part.fileName.isEmpty())
            m_data += "; filename=" + quoted(part.fileName);
        m_data += "\r\n";
        if (!part.fileName.isEmpty())
            m_data += "Content-Type: " + part.contentType + "\r\n";
        // The blank line ends the part's headers. The line break after the data belongs to the
        // next delimiter, not to the content.
        m_data += "\r\n" + part.data + "\r\n";
    }
    // The trailing "--" closes the form; a form without parts consists of this line alone.
    m_data += "--" + boundary + "--\r\n";
    m_contentType = "multipart/form-data; boundary=" + boundary;
}

HttpBody HttpBody::bytes(QByteArray data, QByteArray contentType) {
    HttpBody body;
    // The default constructor leaves this false, and without it isEmpty() would report no body
    // even with data set.
    body.m_present = true;
    body.m_data = std::move(data);
    body.m_contentType = std::move(contentType);
    return body;
}
