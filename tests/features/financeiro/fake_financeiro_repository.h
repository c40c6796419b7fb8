/*
 * Stands in for the finance repository with no network or storage behind it. List reads add an
 * entry to the call log and then pass through a shared helper that can fail them; most writes go
 * through a second helper that logs the name, keeps a non-empty key and can fail too. A test sets
 * the failure texts and the canned movements, runs the code that uses the repository, then
 * compares the logs. Nothing here empties the logs, so a test that reuses the object has to clear
 * them between steps.
 */
#pragma once

// A finance repository in memory: it records every call by name and answers empty lists, so the holders'
// actions and fan-outs can be checked call by call.
#include "core/http/app_exception.h"
#include "features/financeiro/data/financeiro_repository.h"

#include <QStringList>

class FakeFinanceiroRepository : public FinanceiroRepository {
public:
    // Lists log their filters in brackets, with "-" for an absent one, so a boat's list and the
    // unfiltered one differ: pagar(b1) against pagar(-).
    QStringList calls;
    // Not aligned by index with calls, since reads and writes without a key add nothing here.
    QStringList keys;       // the Idempotency-Key of each keyed call, in order
    QString failListsWith;  // non-empty: every list read fails with this text
    QString failWritesWith; // non-empty: every write fails with this text
    QList<MovimentoCaixa> movimentosDoBarco;

    QCoro::Task<QVariantMap> getConsolidadoFinanceiro() override {
        calls << "consolidado";
        co_return QVariantMap{};
    }
    QCoro::Task<QList<MovimentoCaixa>> listMovimentos(std::optional<QString> barcoId,
                                                      std::optional<QString> origem, std::optional<QString>,
                                                      std::optional<QString>,
                                                      std::optional<QString>) override {
        // Only the boat and the origin enter the log entry; the other three filters are dropped.
        // Logging comes before list() can throw, so a failed read still counts as a call.
        calls << QStringLiteral("movimentos(%1,%2)").arg(barcoId.value_or("-"), origem.value_or("-"));
        co_await list();
        // The canned movements answer only a query by boat without an origin, logged as
        // movimentos(b1,-). A caller that also asks by origin gets an empty list there, not the
        // same movements twice.
        co_return barcoId && !origem ? movimentosDoBarco : QList<MovimentoCaixa>{};
    }
    QCoro::Task<> registrarAcertoCaixa(QString, QString, double, QString, QString k) override {
        return write("acerto", k);
    }
    QCoro::Task<> transferirEntreCaixas(QString, QString, double, QString, QString k) override {
        return write("transferencia", k);
    }
    QCoro::Task<> registrarEmprestimoCaixa(QString, std::optional<QString>, double, QString, QString,
                                           QString k) override {
        return write("emprestimo", k);
    }
    QCoro::Task<QList<CaixaCheque>> listCaixaCheques(std::optional<QString> b) override {
        calls << QStringLiteral("cheques(%1)").arg(b.value_or("-"));
        co_await list();
        co_return QList<CaixaCheque>{};
    }
    QCoro::Task<> compensarCheque(QString, QString k) override { return write("compensar", k); }
    QCoro::Task<QList<ContaPagar>> listContasPagar(std::optional<QString> b) override {
        calls << QStringLiteral("pagar(%1)").arg(b.value_or("-"));
        co_await list();
        co_return QList<ContaPagar>{};
    }
    // Uses neither list() nor write(), so no failure text affects it.
    QCoro::Task<> atualizarContasVencidas() override {
        calls << "vencidas";
        co_return;
    }
    QCoro::Task<> pagarConta(QString, QString, QString k, std::optional<double>) override {
        return write("pagarConta", k);
    }
    QCoro::Task<> solicitarAutorizacao(QString, QString k) override { return write("solicitar", k); }
    QCoro::Task<> autorizarPagamento(QString, std::optional<qint64>, QString k) override {
        return write("autorizar", k);
    }
    // The empty key keeps this write out of keys, while its name still enters calls.
    QCoro::Task<> recusarAutorizacao(QString) override { return write("recusar", {}); }
    QCoro::Task<> reabrirContaPagar(QString, QString) override { return write("reabrirPagar", {}); }
    QCoro::Task<> deleteContaPagar(QString, QString) override { return write("excluirPagar", {}); }
    QCoro::Task<> montarPacoteCheque(QString, QStringList, QStringList, Dinheiro, QString k) override {
        return write("pacote", k);
    }
    QCoro::Task<QList<ContaReceber>> listContasReceber(std::optional<QString> b) override {
        calls << QStringLiteral("receber(%1)").arg(b.value_or("-"));
        co_await list();
        co_return QList<ContaReceber>{};
    }
    QCoro::Task<> receberConta(QString, QString, QString k, QList<RecebimentoPagamento>) override {
        return write("receberConta", k);
    }
    QCoro::Task<> reabrirContaReceber(QString, QString) override { return write("reabrirReceber", {}); }
    QCoro::Task<> deleteContaReceber(QString, QString) override { return write("excluirReceber", {}); }
    QCoro::Task<QList<Despesa>> listDespesas(std::optional<QString> s, std::optional<QString> b,
                                             std::optional<QString> v) override {
        calls << QStringLiteral("despesas(%1,%2,%3)").arg(s.value_or("-"), b.value_or("-"), v.value_or("-"));
        co_await list();
        co_return QList<Despesa>{};
    }
    // The three methods that return an expense answer a default record directly: they add nothing
    // to the logs and don't consult failWritesWith.
    QCoro::Task<Despesa> createDespesa(NovaDespesa, QString) override { co_return Despesa{}; }
    QCoro::Task<Despesa> updateDespesa(QString, NovaDespesa) override { co_return Despesa{}; }
    QCoro::Task<Despesa> updateDespesaAvulsa(QString, QString, QString, QString, double, QString,
                                             QString) override {
        co_return Despesa{};
    }
    QCoro::Task<> deleteDespesa(QString, QString) override { return write("excluirDespesa", {}); }
    QCoro::Task<> deleteDespesaAvulsa(QString, QString) override { return write("excluirAvulsa", {}); }
    QCoro::Task<> aprovarDespesa(QString, std::optional<qint64>, std::optional<QString>) override {
        return write("aprovar", {});
    }
    QCoro::Task<> recusarDespesa(QString, std::optional<QString>) override {
        return write("recusarDespesa", {});
    }

private:
    // The exception is held in the task and surfaces at the co_await in the list method, which
    // then ends before its answer.
    QCoro::Task<> list() {
        if (!failListsWith.isEmpty())
            throw AppException(failListsWith);
        co_return;
    }
    QCoro::Task<> write(QString name, QString key) {
        calls << name;
        if (!key.isEmpty())
            keys << key;
        // Thrown after the logging, so a test can compare the key of a failed attempt with the key
        // of its retry.
        if (!failWritesWith.isEmpty())
            throw AppException(failWritesWith);
        co_return;
    }
};
