/*
 * Runs an HTTP server inside the test process for as long as the object lives. The constructor
 * returns once the server is listening, answer() sets the reply for later requests, and targets()
 * lists the request targets received so far. One mutex covers both the reply and the list.
 */
#pragma once

// A loopback service answering the report export path the way a test sets it. Handlers run on the server's
// threads, so what they read and record is guarded.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <httplib.h>
#include <mutex>
#include <thread>

class ExportServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/pdf";
        int delayMs = 0;
    };

    ExportServer() {
        m_server.set_tcp_nodelay(true);
        m_server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            Answer a;
            {
                // The answer is copied out and the lock dropped before any delay, so a slow reply
                // doesn't block answer() or targets(). The target is on record before the reply
                // goes out.
                std::lock_guard lock(m_mutex);
                a = m_answer;
                m_targets.push_back(QString::fromStdString(req.target));
            }
            if (a.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(a.delayMs));
            res.status = a.status;
            res.set_content(a.body.toStdString(), a.contentType.toStdString());
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // The port is bound before this thread starts, so m_port is fixed by then.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ExportServer() {
        m_server.stop();
        m_thread.join();
    }

    void answer(Answer a) {
        std::lock_guard lock(m_mutex);
        m_answer = std::move(a);
    }
    QStringList targets() const {
        std::lock_guard lock(m_mutex);
        return m_targets;
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/v1").arg(m_port); }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    Answer m_answer;
    QStringList m_targets;
};
