#pragma once

#include "core/numeros/dinheiro.h"
#include "core/state/provider.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The "Por Cliente" report: what each buyer bought in a period, what of it was received and what is open.

// One open receivable of a buyer.
struct ClienteContaAberta {
    QString descricao;
    std::optional<QString> vencimento;
    Dinheiro valor;
    static ClienteContaAberta fromJson(const QJsonObject& json);
};

// One buyer of the answer.
struct ClienteItem {
    QString comprador;
    qint64 viagens = 0;
    Dinheiro valorTotal;
    Dinheiro valorRecebido;
    Dinheiro valorAberto;
    qint64 qtdContasRecebidas = 0;
    qint64 qtdContasAbertas = 0;
    qint64 qtdContasVencidas = 0;
    QString status;
    QList<ClienteContaAberta> contasAbertas;
    // Strict: a "comprador" that is not a text or "contas_abertas" that is not a list refuses the answer.
    static ClienteItem fromJson(const QJsonObject& json);
};

// The answer: a list whose every element is a buyer object, or the whole answer is refused.
QList<ClienteItem> clientesFromJson(const QJsonValue& body);

// The six filters exactly as held.
struct ClienteKey {
    int ano = 0;
    std::optional<QString> escopoId;
    QDate fim;
    QDate inicio;
    QString situacao;
    QString tipo;
    bool operator==(const ClienteKey&) const = default;
};
std::size_t qHash(const ClienteKey& k, std::size_t seed = 0);

// data_inicio, data_fim, barco_id (not for none or "todos"), somente_aberto "true" in open mode.
QList<std::pair<QString, QString>> clienteQuery(const ClienteKey& key);
// The same with "formato" "a4" last.
QList<std::pair<QString, QString>> clienteExportQuery(const ClienteKey& key);

// Kept per key until sign-out.
extern const FutureProviderFamily<QList<ClienteItem>, ClienteKey> relClienteDataProvider;

// The figures of the summary and the ranking; open mode ranks by what is open.
struct ClienteTotais {
    Dinheiro total;    // the sum of the row amounts
    Dinheiro vendido;  // Σ valor_total
    Dinheiro recebido; // Σ valor_recebido
    Dinheiro aberto;   // Σ valor_aberto
    int devedores = 0; // buyers with something open
};
Dinheiro clienteValorLinha(const ClienteItem& item, bool modoAberto);
ClienteTotais clienteTotais(const QList<ClienteItem>& itens, bool modoAberto);

// The buyer's chip: label, and whether it reads as settled ("Recebido"), partial or open.
struct ClienteStatusChip {
    QString rotulo;
    enum class Tom { Sucesso, Primario, Perigo } tom;
};
ClienteStatusChip clienteStatusChip(const QString& status);

// "2 viagens · 1 recebida · 0 em aberto".
QString clienteContagens(const ClienteItem& item);
