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

// The "Por Fornecedor" report: what was spent with each supplier in a period, paid, open and overdue.

struct GastosFornecedorContaAberta {
    QString descricao;
    std::optional<QString> vencimento;
    Dinheiro valor;
    static GastosFornecedorContaAberta fromJson(const QJsonObject& json);
};

struct GastosFornecedorItem {
    QString fornecedorNome;
    std::optional<QString> categoria;
    QList<GastosFornecedorContaAberta> contasAbertas;
    qint64 qtdContasPagas = 0;
    qint64 qtdContasAbertas = 0;
    qint64 qtdContasVencidas = 0;
    Dinheiro valorPago;
    Dinheiro valorAberto;
    Dinheiro valorVencido;
    Dinheiro valorTotal;
    // "contas_abertas" that is neither a list nor null refuses the answer.
    static GastosFornecedorItem fromJson(const QJsonObject& json);
};

// The answer: a null body is no supplier, a body that is not a list is refused, elements that are not
// objects are skipped.
QList<GastosFornecedorItem> fornecedoresFromJson(const QJsonValue& body);

// What the filters ask for: settings that give the same five values share one read.
struct GastosFornecedorKey {
    std::optional<QString> barcoId;
    QString dataInicio;
    QString dataFim;
    bool somenteAberto = false;
    bool vencidos = false;
    bool operator==(const GastosFornecedorKey&) const = default;
};
std::size_t qHash(const GastosFornecedorKey& k, std::size_t seed = 0);
GastosFornecedorKey gastosFornecedorKey(const QString& tipo, int ano, const QDate& inicio, const QDate& fim,
                                        const std::optional<QString>& escopo, const QString& situacao);

// barco_id, data_inicio, data_fim, somente_aberto, vencidos (each only when it filters).
QList<std::pair<QString, QString>> gastosFornecedorQuery(const GastosFornecedorKey& key);
// The export's order: the dates, barco_id, somente_aberto, vencidos, "formato" "a4".
QList<std::pair<QString, QString>> fornecedorExportQuery(const GastosFornecedorKey& key);

// Kept per key until sign-out.
extern const FutureProviderFamily<QList<GastosFornecedorItem>, GastosFornecedorKey> gastosFornecedorProvider;

struct FornecedorTotais {
    Dinheiro total; // the sum of the row amounts
    Dinheiro pago;
    Dinheiro aberto;
    Dinheiro vencido;
    qint64 contasVencidas = 0;
};
// The row amount: overdue, open or everything, as the situation asks.
Dinheiro fornecedorValorLinha(const GastosFornecedorItem& item, const QString& situacao);
FornecedorTotais fornecedorTotais(const QList<GastosFornecedorItem>& itens, const QString& situacao);
// "Total vencido", "Total em aberto" or "Total gasto".
QString fornecedorLegenda(const QString& situacao);
// "3 fornecedores", "1 fornecedor".
QString fornecedorContagem(qint64 n);
// "2 contas vencidas · R$ 10,00", "1 conta vencida · R$ 5,00".
QString fornecedorLinhaVencidas(qint64 contas, Dinheiro valor);
