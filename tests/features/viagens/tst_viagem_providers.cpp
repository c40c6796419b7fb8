#include "await_util.h"
#include "fake_viagem_repository.h"
#include "features/viagens/data/viagem_providers.h"
#include "support/wait.h"

#include <QTest>

using viagens_test::await;

class TstViagemProviders : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeViagemRepository> fake_;
    std::unique_ptr<ProviderContainer> c_;

private Q_SLOTS:
    void init() {
        fake_ = std::make_shared<FakeViagemRepository>();
        std::shared_ptr<ViagemRepository> repo = fake_;
        c_ = std::make_unique<ProviderContainer>(
            std::vector<Override>{viagemRepositoryProvider.overrideWithValue(repo)});
    }
    void cleanup() {
        c_.reset();
        fake_.reset();
    }

    void bothListsHoldAnEmptyListAfterOneRequestEach() {
        QCOMPARE(await(c_->future(viagensProvider)).size(), 0);
        QCOMPARE(await(c_->future(viagensAcertoProvider)).size(), 0);
        QCOMPARE(fake_->calls.size(), 2);
        for (const auto& call : fake_->calls) {
            QVERIFY(!call.barcoId && !call.status); // the filters are never set
            QCOMPARE(call.size, 200);
        }
    }

    void reloadKeepsThePreviousListAndFamiliesOfOtherTrips() {
        fake_->fill(3);
        QCOMPARE(await(c_->future(viagensProvider)).size(), 3);
        QCOMPARE(await(c_->future(viagensAcertoProvider)).size(), 3);
        QCOMPARE(await(c_->future(viagemDetalheProvider("v2"))).numero, 2);

        fake_->fill(4); // a trip was created on the trips list
        auto sub = c_->listen(viagensProvider, [](const AsyncValue<QList<Viagem>>&) {});
        auto subAcerto = c_->listen(viagensAcertoProvider, [](const AsyncValue<QList<Viagem>>&) {});
        invalidarViagens(*c_); // what the trips list drops after a creation
        const auto& reloading = c_->read(viagensProvider);
        QVERIFY(reloading.isLoading());
        QVERIFY(reloading.isRefreshing());
        QCOMPARE(reloading.value().size(), 3); // the old list stays on screen meanwhile
        QTRY_VERIFY(!c_->read(viagensProvider).isLoading());
        QCOMPARE(c_->read(viagensProvider).value().size(), 4);
        QTRY_VERIFY(!c_->read(viagensAcertoProvider).isLoading());
        QCOMPARE(c_->read(viagensAcertoProvider).value().size(), 4);
        QCOMPARE(fake_->calls.size(), 4); // one page per list, read twice each
        // The other trip's detail was not dropped and costs no new request.
        QCOMPARE(c_->read(viagemDetalheProvider("v2")).value().numero, 2);
        QCOMPARE(fake_->getCalls, QStringList({"v2"}));
    }

    void aFailedReloadKeepsTheListBesideTheError() {
        fake_->fill(2);
        QCOMPARE(await(c_->future(viagensProvider)).size(), 2);
        fake_->failOnPage = 1;
        auto sub = c_->listen(viagensProvider, [](const AsyncValue<QList<Viagem>>&) {});
        c_->invalidate(viagensProvider);
        QTRY_VERIFY(!c_->read(viagensProvider).isLoading());
        const auto& v = c_->read(viagensProvider);
        QVERIFY(v.hasError());
        QCOMPARE(v.value().size(), 2);
    }

    void watchersOfOneTripShareOneRequestAndKeepIt() {
        fake_->fill(2);
        auto a = c_->listen(viagemDetalheProvider("v1"), [](const AsyncValue<Viagem>&) {});
        auto b = c_->listen(viagemDetalheProvider("v1"), [](const AsyncValue<Viagem>&) {});
        QTRY_VERIFY(c_->read(viagemDetalheProvider("v1")).hasValue());
        a.reset();
        b.reset();
        c_->flush();
        // A screen opened later gets the kept value without asking again.
        QVERIFY(c_->read(viagemDetalheProvider("v1")).hasValue());
        QCOMPARE(fake_->getCalls, QStringList({"v1"}));
    }

    void missingConferenceIsDataNone() {
        const auto conferencia = await(c_->future(viagemConferenciaProvider("v1")));
        QVERIFY(!conferencia);
        QVERIFY(!c_->read(viagemConferenciaProvider("v1")).hasError());
    }
};

QTEST_MAIN(TstViagemProviders)
#include "tst_viagem_providers.moc"
