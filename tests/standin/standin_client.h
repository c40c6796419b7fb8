#pragma once

// A plain blocking client for the stand-in's own tests (the app's client is tested elsewhere).
#include "support/wait.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <httplib.h>

struct Answer {
    int status = 0; // 0: no answer (connection failed or timed out)
    QByteArray body;
    QJsonValue json{QJsonValue::Undefined}; // undefined when the body is not JSON
    httplib::Headers headers;
    QJsonObject object() const { return json.toObject(); }
    QString header(const char* name) const {
        const auto it = headers.find(name); // httplib compares header names without case
        return it == headers.end() ? QString() : QString::fromStdString(it->second);
    }
};

// Both ways of a request, sending and waiting for its answer, wait `timeoutMs` stretched like every wait of
// the tests: httplib's fixed 5 s gave up sending a large body while a busy service read it.
inline void setScaledTimeouts(httplib::Client& cli, int timeoutMs) {
    timeoutMs = testsupport::scaledTimeout(timeoutMs);
    cli.set_connection_timeout(0, timeoutMs * 1000);
    cli.set_read_timeout(timeoutMs / 1000, (timeoutMs % 1000) * 1000);
    cli.set_write_timeout(timeoutMs / 1000, (timeoutMs % 1000) * 1000);
}

// `timeoutMs` is a quiet machine's figure: a sign-in hashes its password, which on a busy machine takes
// longer than 5 s.
inline Answer call(int port, const std::string& method, const std::string& path, const QByteArray& body = {},
                   const QString& token = {}, int timeoutMs = 5000, const httplib::Headers& extra = {}) {
    httplib::Client cli("127.0.0.1", port);
    setScaledTimeouts(cli, timeoutMs);
    httplib::Headers headers = extra;
    if (!token.isEmpty())
        headers.emplace("Authorization", "Bearer " + token.toStdString());
    httplib::Result res = [&] {
        const std::string b = body.toStdString();
        if (method == "GET")
            return cli.Get(path, headers);
        if (method == "POST")
            return cli.Post(path, headers, b, "application/json");
        if (method == "PUT")
            return cli.Put(path, headers, b, "application/json");
        if (method == "PATCH")
            return cli.Patch(path, headers, b, "application/json");
        return cli.Delete(path, headers, b, "application/json");
    }();
    Answer a;
    if (!res)
        return a;
    a.status = res->status;
    a.body = QByteArray::fromStdString(res->body);
    a.headers = res->headers;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + a.body + "]", &err);
    if (err.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1)
        a.json = doc.array().first();
    return a;
}

inline QByteArray json(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Signs in and returns the session answer (empty object when the login failed).
inline QJsonObject loginAs(int port, const QString& usuario,
                           const QString& senha = QStringLiteral("quillmar")) {
    const Answer a =
        call(port, "POST", "/v1/auth/login",
             json(QJsonObject{{"usuario", usuario}, {"senha", senha}, {"pin", QJsonValue::Null}}));
    return a.status == 200 ? a.object() : QJsonObject{};
}

inline QString tokenOf(int port, const QString& usuario) {
    return loginAs(port, usuario).value("access_token").toString();
}
