#pragma once

// A loopback service whose answers a test writes: every call is recorded (method, path, query, headers,
// body) and answered by the test's function, so the repository's requests and its reading of odd answers
// can be checked over real HTTP.
#include "core/http/http_client.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <httplib.h>
#include <memory>
#include <thread>

struct ScriptedCall {
    QString method;
    QString path; // without "/v1"
    QUrlQuery query;
    QString idempotencyKey; // empty when the header is absent
    bool hasIdempotencyKey = false;
    QByteArray body;
};

struct ScriptedAnswer {
    int status = 200;
    QByteArray body = "{}";
};

class ScriptedService {
public:
    using Script = std::function<ScriptedAnswer(const ScriptedCall&)>;

    explicit ScriptedService(Script script = {}) : m_script(std::move(script)) {
        const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
            ScriptedCall call;
            call.method = QString::fromStdString(req.method);
            call.path = QString::fromStdString(req.path).mid(3);
            QUrlQuery q;
            for (const auto& [k, v] : req.params)
                q.addQueryItem(QString::fromStdString(k), QString::fromStdString(v));
            call.query = q;
            call.hasIdempotencyKey = req.has_header("Idempotency-Key");
            call.idempotencyKey = QString::fromStdString(req.get_header_value("Idempotency-Key"));
            call.body = QByteArray::fromStdString(req.body);
            ScriptedAnswer answer;
            {
                QMutexLocker lock(&m_mutex);
                m_calls.append(call);
                if (m_script)
                    answer = m_script(call);
            }
            res.status = answer.status;
            res.set_content(answer.body.toStdString(), "application/json");
        };
        // One request per connection: a kept-alive connection would hold the server's stop for its time-out.
        m_server.set_keep_alive_max_count(1);
        m_server.Get(".*", handle);
        m_server.Post(".*", handle);
        m_server.Put(".*", handle);
        m_server.Delete(".*", handle);
        // Bound and listening before the thread starts: early calls wait in the backlog.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        HttpClientOptions options;
        options.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(m_port));
        http = HttpClient::create(options);
    }
    ~ScriptedService() {
        http.reset();
        m_server.stop();
        m_thread.join();
    }

    void setScript(Script script) {
        QMutexLocker lock(&m_mutex);
        m_script = std::move(script);
    }
    QList<ScriptedCall> calls() {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    void clear() {
        QMutexLocker lock(&m_mutex);
        m_calls.clear();
    }

    std::shared_ptr<HttpClient> http;

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    QMutex m_mutex;
    Script m_script;
    QList<ScriptedCall> m_calls;
};

inline QByteArray jsonText(const QJsonValue& v) {
    if (v.isArray())
        return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact);
    return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}
