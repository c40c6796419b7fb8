/*
 * Translates Qt's reachability levels into three connectivity states and keeps the latest one,
 * read once at construction and then updated by the platform's signal.
 */
#include "core/connectivity/connectivity_source.h"

Connectivity connectivityFromReachability(QNetworkInformation::Reachability reachability) {
    switch (reachability) {
    case QNetworkInformation::Reachability::Unknown:
        return Connectivity::Unknown;
    case QNetworkInformation::Reachability::Disconnected:
        return Connectivity::Offline;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return Connectivity::Online;
    }
    // The switch has no default, so a compiler can warn about an unhandled enumerator; a value
    // outside the list ends here.
    return Connectivity::Unknown;
}

QtConnectivitySource::QtConnectivitySource(QObject* parent) : ConnectivitySource(parent) {
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        return;
    m_current = connectivityFromReachability(info->reachability());
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) { update(reachability); });
}

void QtConnectivitySource::update(QNetworkInformation::Reachability reachability) {
    const Connectivity next = connectivityFromReachability(reachability);
    // Several levels share one state: a move from Site to Online gives Online twice, so nothing is
    // emitted.
    if (next == m_current)
        return;
    // Stored before the signal, so a slot that calls current() reads the new state.
    m_current = next;
    Q_EMIT changed(next);
}

#include "moc_connectivity_source.cpp"
