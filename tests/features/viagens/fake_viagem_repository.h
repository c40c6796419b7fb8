#pragma once

#include "core/http/app_exception.h"
#include "features/viagens/data/viagem_repository.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QJsonArray>
#include <QPromise>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

// Serves `list` from a canned set of trips and records each call; the other operations are not used by
// the tests that take it and fail loudly if called.
class FakeViagemRepository : public ViagemRepository {
public:
    // Holds calls of one kind however long, until released: a test that must see what happens before an
    // answer holds it, looks, then lets it go. The held calls go on from the event loop, as answers would.
    class Gate {
    public:
        void hold() {
            if (!m_promise) {
                m_promise = std::make_shared<QPromise<void>>();
                m_promise->start();
            }
        }
        void release() {
            if (auto promise = std::exchange(m_promise, nullptr))
                promise->finish();
        }
        // At the gate while it is held, else `delayMs`.
        QCoro::Task<> pass(int delayMs) {
            if (const auto promise = m_promise) { // this call's own reference: a release drops the member
                const QFuture<void> released = promise->future();
                co_await released;
            } else {
                co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
            }
        }

    private:
        std::shared_ptr<QPromise<void>> m_promise;
    };
    Gate lists;  // list()
    Gate writes; // create, updateAdmin, deleteAdmin

    struct ListCall {
        std::optional<QString> barcoId;
        int page;
        int size;
        std::optional<QString> status;
    };

    QList<QJsonObject> trips;
    // What each page reports as "total": by default the true count.
    std::function<QJsonValue(int page)> totalFor = [this](int) { return QJsonValue(qint64(trips.size())); };
    int failOnPage = 0;  // 0 = never
    int listDelayMs = 1; // how long each page takes
    QList<ListCall> calls;

    static QJsonObject trip(int n, const QString& barco = QStringLiteral("b1"),
                            const QString& status = QStringLiteral("aberta")) {
        return QJsonObject{{"id", QStringLiteral("v%1").arg(n)},
                           {"barco_id", barco},
                           {"numero", n},
                           {"status", status},
                           {"criado_em", "2025-01-01T00:00:00Z"}};
    }
    void fill(int count) {
        trips.clear();
        for (int i = 1; i <= count; ++i)
            trips.append(trip(i));
    }

    QCoro::Task<ViagemPagina> list(std::optional<QString> barcoId, int page, int size,
                                   std::optional<QString> status) override {
        calls.append({barcoId, page, size, status});
        co_await lists.pass(listDelayMs);
        if (page == failOnPage)
            throw std::runtime_error("page failed");
        QJsonArray items;
        for (qsizetype i = qsizetype(page - 1) * size; i < trips.size() && i < qsizetype(page) * size; ++i)
            items.append(trips[i]);
        QJsonObject out{{"items", items}};
        const QJsonValue total = totalFor(page);
        if (!total.isUndefined())
            out.insert("total", total);
        co_return ViagemPagina::fromJson(out);
    }

    QStringList getCalls;
    QCoro::Task<Viagem> get(QString id) override {
        getCalls.append(id);
        co_await QCoro::sleepFor(std::chrono::milliseconds(1)); // answer later, as the service would
        for (const auto& t : trips)
            if (t.value("id").toString() == id)
                co_return Viagem::fromJson(t);
        throw std::runtime_error("Exception: Viagem não encontrada.");
    }
    // No trip of the fake has a conference.
    QCoro::Task<std::optional<Conferencia>> getConferencia(QString) override { co_return std::nullopt; }

    // Writes: recorded, answered after `writeDelayMs` (or once `writes` is released, while it is held), or
    // failed with `failWrites`' text.
    QStringList createCalls;
    QStringList createKeys;
    struct Update {
        QString id;
        std::optional<int> numero;
        std::optional<QString> dataSaida;
        std::optional<QString> observacoes;
    };
    QList<Update> updateCalls;
    QStringList deleteCalls;
    QString failWrites; // non-empty: every write is refused by the service with this text
    int writeDelayMs = 1;
    int writesEnded = 0; // writes past their delay, whether they then fail or not
    // The service's refusal of a write, as the client reads it: known not to have been carried out.
    [[noreturn]] void recusarEscrita() const {
        throw AppException(AppException::withoutPrefix(failWrites),
                           HttpFailure(HttpFailureKind::BadResponse, {}, 422));
    }

    QCoro::Task<Viagem> create(QString barcoId, IdempotencyKey key) override {
        createCalls.append(barcoId);
        createKeys.append(key.text());
        co_await writes.pass(writeDelayMs);
        ++writesEnded;
        if (!failWrites.isEmpty())
            recusarEscrita();
        int max = 0;
        for (const auto& t : trips)
            if (t.value("barco_id").toString() == barcoId)
                max = std::max(max, t.value("numero").toInt());
        QJsonObject nova = trip(max + 1, barcoId);
        nova.insert("id", QStringLiteral("novo-%1").arg(createCalls.size()));
        trips.append(nova);
        co_return Viagem::fromJson(nova);
    }
    QCoro::Task<Viagem> updateAdmin(QString id, std::optional<int> numero, std::optional<QString> dataSaida,
                                    std::optional<QString> observacoes) override {
        updateCalls.append({id, numero, dataSaida, observacoes});
        co_await writes.pass(writeDelayMs);
        ++writesEnded;
        if (!failWrites.isEmpty())
            recusarEscrita();
        for (auto& t : trips)
            if (t.value("id").toString() == id) {
                if (numero)
                    t.insert("numero", *numero);
                if (dataSaida)
                    t.insert("data_saida", *dataSaida);
                if (observacoes)
                    t.insert("observacoes", *observacoes);
                co_return Viagem::fromJson(t);
            }
        throw std::runtime_error("Exception: Viagem não encontrada.");
    }
    QCoro::Task<> deleteAdmin(QString id, IdempotencyKey) override {
        deleteCalls.append(id);
        co_await writes.pass(writeDelayMs);
        ++writesEnded;
        if (!failWrites.isEmpty())
            recusarEscrita();
        trips.erase(std::remove_if(trips.begin(), trips.end(),
                                   [&](const QJsonObject& t) { return t.value("id").toString() == id; }),
                    trips.end());
    }

#define QM_UNUSED_OP(ret, name, ...)                                                                         \
    ret name(__VA_ARGS__) override {                                                                         \
        throw std::logic_error("unexpected call: " #name);                                                   \
    }
    QM_UNUSED_OP(QCoro::Task<Viagem>, transicionar, QString, QString, IdempotencyKey)
    QM_UNUSED_OP(QCoro::Task<Viagem>, fechar, QString, QString, IdempotencyKey)
    QM_UNUSED_OP(QCoro::Task<ViagemDre>, getDre, QString)
    QM_UNUSED_OP(QCoro::Task<>, registrarConferencia, QString, Conferencia, IdempotencyKey)
    QM_UNUSED_OP(QCoro::Task<Conferencia>, updateConferencia, QString, QString, Conferencia)
    QM_UNUSED_OP(QCoro::Task<>, deleteConferencia, QString, QString, IdempotencyKey)
    QM_UNUSED_OP(QCoro::Task<QList<Largada>>, listLargadas, QString)
    QM_UNUSED_OP(QCoro::Task<Largada>, registrarLargada, QString, Largada, IdempotencyKey)
    QM_UNUSED_OP(QCoro::Task<Largada>, updateLargada, QString, QString, Largada)
    QM_UNUSED_OP(QCoro::Task<>, deleteLargada, QString, QString, IdempotencyKey)
    QM_UNUSED_OP(QCoro::Task<ProducaoPrevisao>, getProducaoPrevisao, QString)
    QM_UNUSED_OP(QCoro::Task<VendasViagem>, listVendas, QString)
    QM_UNUSED_OP(QCoro::Task<Venda>, createVenda, QString, VendaEnvio, IdempotencyKey)
    QM_UNUSED_OP(QCoro::Task<>, updateVenda, QString, QString, VendaEnvio)
    QM_UNUSED_OP(QCoro::Task<>, deleteVenda, QString, QString, IdempotencyKey)
    QM_UNUSED_OP(QCoro::Task<Viagem>, fecharVendas, QString, FechamentoVendas, IdempotencyKey)
#undef QM_UNUSED_OP
};
