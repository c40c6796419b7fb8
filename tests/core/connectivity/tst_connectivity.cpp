/*
 * Tests how the network's state reaches the offline strip. One test checks the mapping from Qt's
 * reachability values. The others put a fake source in the container, whose set() emits the change
 * that the provider and the banner must follow. The window is never shown, so the banner is judged
 * by its own hidden flag.
 */
#include "core/connectivity/connectivity_provider.h"
#include "core/connectivity/offline_banner.h"
#include "support/wait.h"

#include <QLabel>
#include <QTest>

namespace {
class FakeConnectivitySource : public ConnectivitySource {
public:
    explicit FakeConnectivitySource(Connectivity initial) : m_current(initial) {}
    Connectivity current() const override { return m_current; }
    // Like the platform's stream: a state equal to the previous one is not delivered again.
    void set(Connectivity c) {
        if (c == m_current)
            return;
        // Stored before the signal goes out, so a receiver that asks current() while handling it
        // reads the new state.
        m_current = c;
        Q_EMIT changed(c);
    }

private:
    Connectivity m_current;
};
} // namespace

class TstConnectivity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reachabilityMapsToConnectivity_data();
    void reachabilityMapsToConnectivity();
    void bannerFollowsConnectivity();
    void startingOfflineShowsAtOnce();
};

void TstConnectivity::reachabilityMapsToConnectivity_data() {
    QTest::addColumn<QNetworkInformation::Reachability>("reachability");
    QTest::addColumn<Connectivity>("connectivity");
    QTest::newRow("unknown") << QNetworkInformation::Reachability::Unknown << Connectivity::Unknown;
    QTest::newRow("disconnected") << QNetworkInformation::Reachability::Disconnected << Connectivity::Offline;
    // A link without internet is still a connection: the strip speaks of the machine's connection.
    QTest::newRow("local only") << QNetworkInformation::Reachability::Local << Connectivity::Online;
    QTest::newRow("site") << QNetworkInformation::Reachability::Site << Connectivity::Online;
    QTest::newRow("online") << QNetworkInformation::Reachability::Online << Connectivity::Online;
}

void TstConnectivity::reachabilityMapsToConnectivity() {
    QFETCH(QNetworkInformation::Reachability, reachability);
    QFETCH(Connectivity, connectivity);
    QCOMPARE(connectivityFromReachability(reachability), connectivity);
}

void TstConnectivity::bannerFollowsConnectivity() {
    auto source = std::make_shared<FakeConnectivitySource>(Connectivity::Unknown);
    ProviderContainer container({connectivitySourceProvider.overrideWithValue(source)});
    // Declared after the container and so destroyed before it: a banner owned by the window goes
    // while the container still lives.
    QWidget window;
    auto* banner = new OfflineBanner(container, &window);
    int emissions = 0;
    // Counts changes only: the initial Unknown is not among them, as the count is 1 after the
    // first set().
    Subscription counting = container.listen(connectivityProvider, [&](const auto&) { ++emissions; });

    // isHidden() tells whether the banner itself is hidden; isVisible() would be false throughout,
    // as its window is not on screen.
    QVERIFY(banner->isHidden());
    source->set(Connectivity::Offline);
    QTRY_VERIFY(!banner->isHidden());
    QCOMPARE(banner->text(), QStringLiteral("Sem conexão com a internet"));
    QCOMPARE(emissions, 1);

    source->set(Connectivity::Offline); // the same state again: no new value
    // No wait is needed, since the fake's set() returns before it emits anything.
    QCOMPARE(emissions, 1);

    source->set(Connectivity::Online);
    QTRY_VERIFY(banner->isHidden());
    source->set(Connectivity::Offline);
    QTRY_VERIFY(!banner->isHidden());
    // An unknown state is never shown as offline.
    source->set(Connectivity::Unknown);
    QTRY_VERIFY(banner->isHidden());
    // Offline, Online, Offline, Unknown make four; the repeated Offline added none.
    QCOMPARE(emissions, 4);
}

void TstConnectivity::startingOfflineShowsAtOnce() {
    auto source = std::make_shared<FakeConnectivitySource>(Connectivity::Offline);
    ProviderContainer container({connectivitySourceProvider.overrideWithValue(source)});
    QWidget window;
    auto* banner = new OfflineBanner(container, &window);
    // Checked without running the event loop: the constructor must already have read the state, or
    // the strip would appear late.
    QVERIFY(!banner->isHidden());
    const QLabel* label = banner->findChild<QLabel*>();
    QVERIFY(label);
    QCOMPARE(label->font().pointSize(), 13);
    QCOMPARE(label->font().weight(), QFont::DemiBold);
    QCOMPARE(banner->palette().color(QPalette::WindowText), QColor(Qt::black));
}

QTEST_MAIN(TstConnectivity)
#include "tst_connectivity.moc"
