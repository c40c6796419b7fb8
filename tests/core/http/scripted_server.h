#pragma once

// A loopback HTTP server whose answers a test scripts, for the transport behaviours the stand-in has no
// reason to offer (exact bytes received, hangs, time-outs). Handlers run on the server's threads.

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <thread>
#include <vector>

struct ReceivedRequest {
    std::string method;
    std::string path;   // decoded
    std::string target; // as sent, percent-encoding included
    std::string body;   // empty for a multipart form, which the server splits into parts
    std::string parts;  // a multipart form's parts, one "name|filename|type|content" line each
    httplib::Headers headers;

    std::string header(const std::string& name) const {
        for (const auto& [key, value] : headers) {
            if (strcasecmp(key.c_str(), name.c_str()) == 0)
                return value;
        }
        return {};
    }
};

class ScriptedServer {
public:
    using Handler = std::function<void(const ReceivedRequest&, httplib::Response&)>;

    explicit ScriptedServer(Handler handler) : m_handler(std::move(handler)) {
        m_server.set_tcp_nodelay(true);
        const auto dispatch = [this](const httplib::Request& req, httplib::Response& res) {
            std::string parts;
            for (const auto& [name, file] : req.files)
                parts += name + "|" + file.filename + "|" + file.content_type + "|" + file.content + "\n";
            ReceivedRequest received{req.method, req.path, req.target, req.body, parts, req.headers};
            {
                std::lock_guard lock(m_mutex);
                m_requests.push_back(received);
            }
            m_handler(received, res);
        };
        m_server.Get(".*", dispatch);
        m_server.Post(".*", dispatch);
        m_server.Put(".*", dispatch);
        m_server.Patch(".*", dispatch);
        m_server.Delete(".*", dispatch);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() before the loop runs would be lost and join() would wait forever.
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptedServer() {
        release();
        m_server.stop();
        m_thread.join();
    }

    int port() const { return m_port; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/v1").arg(m_port); }

    std::vector<ReceivedRequest> requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    // For handlers: blocks until release() or the server ends, so the client sees no answer.
    void hang() {
        std::unique_lock lock(m_mutex);
        m_released.wait(lock, [this] { return m_release; });
    }
    void release() {
        {
            std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
    }

private:
    Handler m_handler;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_release = false;
    std::vector<ReceivedRequest> m_requests;
};
