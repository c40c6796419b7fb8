// Reading the trips of one boat with 5,000 trips (25 pages of 200): the app's listing client (HTTP client,
// paged-list reader, Viagem records) against the bare Qt floor (QNetworkAccessManager, QJsonDocument and
// plain structs, one page after the other), each against a plain server of the same JSON and against the
// stand-in; then the trips list screen's build over that list, in the app's fonts and theme, against a plain
// list view of the same rows. Samples alternate between each figure and its baseline.
//   cmake -B build -DQUILLMAR_BUILD_BENCH=ON && cmake --build build --target bench_viagens
//   QT_QPA_PLATFORM=offscreen build/bench/bench_viagens        (or bench/run_all for every benchmark)
#include "app/app_routes.h"
#include "bench_common.h"
#include "bench_servers.h"
#include "core/auth/session_providers.h"
#include "core/http/token_refresher.h"
#include "core/storage/secure_storage_service.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/barcos/data/selected_barco.h"
#include "features/viagens/data/http_viagem_repository.h"
#include "features/viagens/data/viagem_providers.h"
#include "features/viagens/presentation/viagens_screen.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QStringListModel>

namespace {

struct Barcos : BarcosNotifier {
    QList<Barco> lista;
    QCoro::Task<QList<Barco>> build(Ref) override { co_return lista; }
};
struct Selecionado : SelectedBarcoNotifier {
    std::optional<QString> build(Ref) override { return QStringLiteral("b1"); }
};

// What a hand-written reader would keep of a trip.
struct PlainTrip {
    QString id, barcoId, status, dataSaida, dataRetorno, observacoes, criadoEm, loteImportacao;
    qint64 numero = 0;
    bool importada = false;
    QJsonArray tripulacao;
};

// The floor: one page after the other with a bare QNetworkAccessManager, decoded into plain structs.
QList<PlainTrip> floorRead(QNetworkAccessManager& nam, const QString& baseUrl, const QString& token) {
    QList<PlainTrip> out;
    for (int page = 1;; ++page) {
        QNetworkRequest req(
            QUrl(baseUrl + QStringLiteral("/viagens?barco_id=b1&page=%1&size=200").arg(page)));
        req.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        QNetworkReply* reply = nam.get(req);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        const QJsonArray items = answer.value(QLatin1String("items")).toArray();
        for (const QJsonValue& v : items) {
            const QJsonObject o = v.toObject();
            PlainTrip t;
            t.id = o.value(QLatin1String("id")).toString();
            t.barcoId = o.value(QLatin1String("barco_id")).toString();
            t.status = o.value(QLatin1String("status")).toString();
            t.dataSaida = o.value(QLatin1String("data_saida")).toString();
            t.dataRetorno = o.value(QLatin1String("data_retorno")).toString();
            t.observacoes = o.value(QLatin1String("observacoes")).toString();
            t.criadoEm = o.value(QLatin1String("criado_em")).toString();
            t.loteImportacao = o.value(QLatin1String("lote_importacao")).toString();
            t.numero = o.value(QLatin1String("numero")).toInteger();
            t.importada = o.value(QLatin1String("importada")).toBool();
            t.tripulacao = o.value(QLatin1String("tripulacao_snapshot")).toArray();
            out.append(t);
        }
        if (items.size() < 200 || out.size() >= answer.value(QLatin1String("total")).toInteger())
            break;
    }
    return out;
}

std::shared_ptr<ViagemRepository> clientFor(const QString& baseUrl, const QString& token) {
    auto storage = std::make_shared<SecureStorageService>(std::make_shared<MemorySecureStore>());
    storage->saveTokens(token, std::nullopt, std::nullopt);
    HttpClientOptions options;
    options.baseUrl = QUrl(baseUrl);
    return std::make_shared<HttpViagemRepository>(buildSessionHttpClient(options, storage, {}));
}

QCoro::Task<QList<Viagem>> lerTodas(std::shared_ptr<ViagemRepository> repo) {
    co_return co_await fetchAllViagens(repo, QStringLiteral("b1"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::useAppLook();
    constexpr int kRounds = 9;

    bench::SeededStandin standin;
    std::map<std::string, std::map<int, std::string>> same;
    same["/v1/viagens"] = bench::readPages(standin.server->port(), "/v1/viagens?barco_id=b1", standin.token);
    bench::PlainServer plain(same);
    const QString standinUrl = standin.server->baseUrl();

    QNetworkAccessManager nam;
    auto clientPlain = clientFor(plain.baseUrl(), standin.token);
    auto clientStandin = clientFor(standinUrl, standin.token);
    qsizetype read = 0;
    const auto floor = [&](const QString& url) {
        return bench::timeMs([&] { read = floorRead(nam, url, standin.token).size(); });
    };
    const auto client = [&](std::shared_ptr<ViagemRepository> repo) {
        return bench::timeMs([&] { read = QCoro::waitFor(lerTodas(repo)).size(); });
    };
    // Warm both paths once (connections, first allocations), outside the samples.
    floor(plain.baseUrl());
    client(clientPlain);
    const auto s = bench::interleave(kRounds, {[&] { return client(clientPlain); },
                                               [&] { return floor(plain.baseUrl()); },
                                               [&] {
                                                   standin.touch();
                                                   return client(clientStandin);
                                               },
                                               [&] {
                                                   standin.touch();
                                                   return floor(standinUrl);
                                               }});
    if (read != bench::kViagens) {
        std::printf("trips read: %lld, expected %d\n", static_cast<long long>(read), bench::kViagens);
        return 1;
    }
    bench::row("listing client, plain server", s[0], "Qt floor, plain server", s[1], 1.1);
    bench::row("listing client, stand-in", s[2], "Qt floor, stand-in", s[3], 1.0);
    bench::row("Qt floor, stand-in", s[3], "Qt floor, plain server", s[1], 0);

    // The screen: the holders already hold the list; building the screen and one tab switch, against a
    // plain list view of the same trips' titles.
    const QList<Viagem> lidas = QCoro::waitFor(lerTodas(clientStandin));
    QStringList titulos;
    for (const Viagem& v : lidas)
        titulos << QStringLiteral("Viagem %1 · %2").arg(v.numero).arg(viagemStatusLabel(v.status));
    Barco barco;
    barco.id = "b1";
    barco.contaId = "c1";
    barco.nome = "Estrela do Mar";
    std::shared_ptr<ViagemRepository> repo = clientStandin;
    double tabMs = 0;
    const auto screen = [&] {
        ProviderContainer container({
            viagemRepositoryProvider.overrideWithValue(repo),
            barcosProvider.overrideWith([barco] {
                auto n = std::make_unique<Barcos>();
                n->lista = {barco};
                return n;
            }),
            selectedBarcoProvider.overrideWith([] { return std::make_unique<Selecionado>(); }),
            currentPapelProvider.overrideWith(
                [](Ref) -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("admin"); }),
            currentIsAccountOwnerProvider.overrideWith([](Ref) -> QCoro::Task<bool> { co_return false; }),
        });
        QCoro::waitFor(container.future(viagensProvider));
        QCoro::waitFor(container.future(barcosProvider));
        QCoro::waitFor(container.future(currentPapelProvider));
        Router router(appRoutes());
        double ms = 0;
        {
            QElapsedTimer t;
            t.start();
            ViagensScreen screen(container, router, false, 0);
            screen.resize(1280, 800);
            screen.show();
            QCoreApplication::processEvents();
            ms = double(t.nsecsElapsed()) / 1e6;
            tabMs = bench::timeMs([&] {
                screen.findChild<QPushButton*>("tab1")->click();
                QCoreApplication::processEvents();
            });
        }
        QCoreApplication::processEvents();
        return ms;
    };
    const auto plainList = [&] {
        return bench::timeMs([&] {
            QStringListModel model(titulos);
            QListView view;
            view.setModel(&model);
            view.resize(1280, 800);
            view.show();
            QCoreApplication::processEvents();
        });
    };
    bench::Samples tabs;
    const auto v = bench::interleave(kRounds, {[&] {
                                                   const double ms = screen();
                                                   tabs.ms.push_back(tabMs);
                                                   return ms;
                                               },
                                               plainList});
    // The screen shows a 3-row card, the plain list all 5,000 rows: not the same work, no ratio.
    const std::string lista = "plain list view of 5,000 rows: " + std::to_string(v[1].median()) + " ms";
    bench::rowAlone("trips screen build, 5,000 trips", v[0], lista);
    bench::rowAlone("trips screen tab switch", tabs, lista);
    return 0;
}
