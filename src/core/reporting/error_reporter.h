#pragma once

#include "core/state/provider.h"

#include <QStringList>

#include <memory>

class QNetworkAccessManager;

// Hands unexpected errors to the error-reporting endpoint. Off (every capture does nothing)
// while the endpoint setting is empty, which is the default.
class ErrorReporter {
public:
    explicit ErrorReporter(QString endpoint);
    ~ErrorReporter();
    bool isEnabled() const { return m_enabled; }
    void capture(const QString& errorText, const QStringList& stack = {});
    int capturedCount() const { return m_captured; }

    // The one reporter the global hooks use; set by main.
    static ErrorReporter* global();
    static void setGlobal(ErrorReporter* reporter);

    // The start-up debug lines about the endpoint setting.
    static void logSetup(const QString& endpoint);

private:
    QString m_endpoint;
    bool m_enabled = false;
    int m_captured = 0;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

// Writes the framed debug lines of a hook and captures the error.
void reportUnexpectedError(const QString& hookName, const QString& errorText, const QStringList& stack = {});
