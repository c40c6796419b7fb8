#pragma once

#include <QNetworkInformation>
#include <QObject>

// What the platform says about the machine's network. Unknown covers "no backend" and "not yet known":
// it is never shown as offline.
enum class Connectivity { Unknown, Offline, Online };

// Any link (even local-only) counts as online: the banner tells about a missing connection, not about
// the service being unreachable, which the requests report themselves.
Connectivity connectivityFromReachability(QNetworkInformation::Reachability reachability);

// The platform's connectivity check and change stream. `changed` fires only when the state differs from
// the previous one.
class ConnectivitySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual Connectivity current() const = 0;

Q_SIGNALS:
    void changed(Connectivity connectivity);
};

// Reads QNetworkInformation; without a usable backend it stays Unknown.
class QtConnectivitySource final : public ConnectivitySource {
    Q_OBJECT
public:
    explicit QtConnectivitySource(QObject* parent = nullptr);
    Connectivity current() const override { return m_current; }

private:
    void update(QNetworkInformation::Reachability reachability);
    Connectivity m_current = Connectivity::Unknown;
};
