#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace standin {
class Store;
}

// The ledger's shared bookings, used by every finance family of the stand-in (payables, receivables, cash
// operations, the cheque wallet) and by the families that feed it (sales). Each call writes inside the
// caller's transaction; none checks permissions, which is the route's job.
namespace standin::ledger {

// The SQL test of a movement of the main box: every movement that is not of a reserve box. Movements of
// expenses carry their expense's origem ("vale_tripulacao", ...), which is still the main box's money.
inline constexpr const char* kSqlCaixaPrincipal =
    "COALESCE(origem, '') NOT IN ('caixa_13', 'caixa_ferias', 'caixa_manutencao')";

// Differences below half a cent are rounding, not money.
constexpr double kCentavo = 0.005;

struct NovoMovimento {
    QString contaId;
    QString barcoId;
    QString tipo; // "entrada" or "saida"
    double valor = 0;
    QString descricao;
    QString data;                        // yyyy-MM-dd
    std::optional<QString> origem;       // none: the main box; else "caixa_13", "caixa_ferias", ...
    std::optional<QString> fornecedorId; // the supplier the movement concerns, for the statement filter
    std::optional<QString> referenciaTipo;
    std::optional<QString> referenciaId;
};

// Books one movement and answers its id.
QString lancarMovimento(Store& store, const NovoMovimento& m);

struct NovaContaReceber {
    QString contaId;
    QString barcoId;
    QString descricao;
    double valor = 0;
    QString categoria = QStringLiteral("venda");
    std::optional<QString> vencimento; // yyyy-MM-dd; none: no due date
    std::optional<QString> compradorId;
    std::optional<QString> compradorNome;
    std::optional<QString> vendaId;
};

// Inserts an open receivable ("aberta", nothing received) and answers its id. Sales call this when a sale
// leaves an amount to receive.
QString inserirContaReceber(Store& store, const NovaContaReceber& conta);

// "vencida" when the due date has passed, else "aberta": where a payable or receivable goes back to after a
// reversal.
QString statusEmAberto(const QString& vencimento, const QDate& hoje);

// Writes the payable's bundles (with their cheques and credits) into its listed row, so the payables list
// reads them with the row.
void atualizarPacotesDaConta(Store& store, const QString& contaPagarId);

} // namespace standin::ledger
