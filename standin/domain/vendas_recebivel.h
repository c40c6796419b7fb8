#pragma once

#include <QString>
#include <optional>

namespace standin {

class Store;

// The receivable a sale feeds: one row of "contas_receber" per sale, linked through "vendas_recebiveis".
// Kept small so the receivables ledger can write and read the same link. Call inside the caller's
// transaction.
struct RecebivelVenda {
    QString contaId;
    QString vendaId;
    QString viagemId;
    QString barcoId;
    QString descricao;
    QString compradorNome; // empty: none
    double valor = 0;
    QString vencimento; // yyyy-mm-dd
};

// Creates the sale's receivable, or brings the linked one up to date (amount, buyer, description; its
// status follows what was already received).
void gravarRecebivelDaVenda(Store& store, const RecebivelVenda& recebivel);

// Unlinks the sale's receivable and deletes it while nothing was received on it; a receivable with money
// received stays in the ledger. True when one was deleted.
bool removerRecebivelDaVenda(Store& store, const QString& contaId, const QString& vendaId);

// The status of the sale's receivable ("aberta", "parcial", "recebida", "vencida"), none without one.
std::optional<QString> statusRecebivelDaVenda(Store& store, const QString& contaId, const QString& vendaId);

} // namespace standin
