#pragma once

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cmath>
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

// What a payable still owes, in cents: nothing once paid, else its amount less what was paid. The payables
// list answers it as "saldo_pendente", and every figure of what is open to pay reads it from here (over a
// row of "contas_pagar" whose columns are not qualified).
inline constexpr const char* kSqlSaldoPendentePagar =
    "(CASE WHEN status = 'paga' THEN 0.0 ELSE ROUND(CAST(valor AS REAL) - valor_pago, 2) END)";

// What a receivable still waits for, in cents: nothing once received (or turned into the buyer's credit),
// else its amount less what was received. As above, for "contas_receber".
inline constexpr const char* kSqlSaldoPendenteReceber =
    "(CASE WHEN status IN ('recebida', 'credito') THEN 0.0 ELSE ROUND(CAST(valor AS REAL) - valor_recebido, "
    "2) "
    "END)";

// The boat's reserve boxes: "caixa_13", "caixa_ferias", "caixa_manutencao".
bool origemDeCaixaReserva(const QString& origem);

// A payable whose origem is a reserve box records a reserve-box expense: its one payment is the expense's
// outflow from that box, booked with the approval. Paying it from the main box (by value, by a bundle's cash
// complement, after reopening it) would take the same expense out of the boat's boxes twice, so those writes
// are refused with 409 and the reason.
void exigirPagavelPeloCaixa(const QString& origemDaConta);

// Differences below half a cent are rounding, not money.
constexpr double kCentavo = 0.005;

// The largest amount the ledger books: 12 integer digits and the cents.
constexpr double kValorMaximo = 999999999999.99;

// The amount at the nearest whole cent. Every sum the ledger stores goes through it, so a long run of
// bookings never drifts into fractions of a cent.
inline double centavos(double v) {
    return std::round(v * 100.0) / 100.0;
}

enum class Sinal {
    Positivo,    // above zero
    NaoNegativo, // zero or above
};

// An amount as a write sends it: a JSON number, finite, within the ledger's 12 digits, of the sign the
// operation asks and a whole number of cents; anything else answers 422 with `rotulo` ("O valor", "O
// complemento em dinheiro") leading its message, so nothing is booked that the ledger could not add up.
double valorDoCorpo(const QJsonValue& v, const QString& rotulo, Sinal sinal = Sinal::Positivo);

// What is wrong with an amount by the rule above, `rotulo` leading the message; none when it may be kept.
// The registers' amounts (salaries, prices, fixed costs, opening balances) feed the ledger's figures and
// are held to it too.
std::optional<QString> problemaDoValor(double valor, const QString& rotulo, Sinal sinal = Sinal::Positivo);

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

// Takes back everything paid on the payable: its main-box payments and bundle complements, its bundles (their
// cheques and credits go back to the wallet, the credits their excess left are removed). Refused with 409
// when such a credit already paid another payable. The payable's own figures and status are the caller's.
void desfazerPagamentosDaConta(Store& store, const QString& contaPagarId);

// Writes the payable's bundles (with their cheques and credits) into its listed row, so the payables list
// reads them with the row.
void atualizarPacotesDaConta(Store& store, const QString& contaPagarId);

// An approval names what it approves: the "versao" of the record as the approver's screen listed it (every
// change of what the record shows gives it a new one). `corpo` is the request's body; a call without a whole
// positive "versao" is refused (422) with `semVersao`.
qint64 versaoDoCorpo(const QByteArray& corpo, const QString& semVersao);

// The record changed since the approver's screen listed it: 409 with `mensagem` and the code `codigo`, so the
// screen reads it again instead of approving what it never showed.
void exigirVersaoExibida(qint64 atual, qint64 exibida, const QString& mensagem, const QString& codigo);

} // namespace standin::ledger
