#pragma once

#include "core/numeros/dinheiro.h"
#include "core/state/provider.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The "Vales e Retiradas" report: the crew's advances, the receivers' advances and the owner's withdrawals of
// a period, a scope, a movement type and optionally one settlement, totalled by type and by person.

// The movement types in the "Tipo" order: value, label, headline of the total.
struct RelValesOrigem {
    QString valor;
    QString rotulo;
    QString manchete;
};
const QList<RelValesOrigem>& relValesOrigens();
// The headline of the total for a held type ("Todos" when the type is none of the four).
QString relValesManchete(const QString& origem);

// One settlement the "Acerto" filter offers.
struct RelValesAcertoFiltro {
    QString id;
    QString barcoId;
    QString barco;
    QString periodoLabel;
    static RelValesAcertoFiltro fromJson(const QJsonObject& json);
};

// One advance or withdrawal.
struct ValeRetiradaItem {
    std::optional<QString> acertoPeriodo;
    QString origemLabel;
    QString descricao;
    QString pessoa;
    std::optional<QString> data;
    QString status;
    Dinheiro valor;
    static ValeRetiradaItem fromJson(const QJsonObject& json);
};

struct RelValesAcertosKey {
    std::optional<QString> barcoId;
    bool operator==(const RelValesAcertosKey&) const = default;
};
std::size_t qHash(const RelValesAcertosKey& k, std::size_t seed = 0);

struct ValesRetiradasKey {
    std::optional<QString> acertoId;
    std::optional<QString> barcoId;
    std::optional<QString> dataFim;
    std::optional<QString> dataInicio;
    QString origem;
    bool operator==(const ValesRetiradasKey&) const = default;
};
std::size_t qHash(const ValesRetiradasKey& k, std::size_t seed = 0);

// The query of the movements, in order: barco_id (not for none or "todos"), the dates, origem (not for
// "todos"), acerto_id (not for none or "todos").
QList<std::pair<QString, QString>> valesRetiradasQuery(const ValesRetiradasKey& key);

// Each key is read once and kept until sign-out. A body that is neither a list nor empty is an error.
extern const FutureProviderFamily<QList<RelValesAcertoFiltro>, RelValesAcertosKey> relValesAcertosProvider;
extern const FutureProviderFamily<QList<ValeRetiradaItem>, ValesRetiradasKey> valesRetiradasProvider;

// "ano": the year's 1 January and 31 December; otherwise the first day of the start month and the last day of
// the end month, left reversed when chosen so.
std::pair<QString, QString> valesDatasFiltro(const QString& tipo, int ano, const QDate& inicio,
                                             const QDate& fim);

// The movements' total.
Dinheiro valesTotal(const QList<ValeRetiradaItem>& itens);
// The one settlement period the movements name, when every non-empty one is the same.
std::optional<QString> valesPeriodoUnicoAcerto(const QList<ValeRetiradaItem>& itens);
// Totals per type label, largest first; equal totals keep the order they first appeared in.
QList<std::pair<QString, Dinheiro>> valesPorTipo(const QList<ValeRetiradaItem>& itens);

// One person's movements (grouped by "pessoa", or by the description when it is empty).
struct ValesGrupo {
    QString pessoa;
    QList<ValeRetiradaItem> itens;
    Dinheiro total;
};
// The groups, largest total first; equal totals keep the order they first appeared in.
QList<ValesGrupo> valesAgruparPorPessoa(const QList<ValeRetiradaItem>& itens);

// Every amount of the report reads as money going out: "R$ 0,00" below half a cent, else "- " and the
// magnitude, whatever its sign.
QString valesFmtSaida(Dinheiro valor);
// "<tipo> · <data> · <situação>[ · Acerto <período>]".
QString valesMovimentoSubtitle(const ValeRetiradaItem& item);
// "3 movimentos", "1 movimento".
QString valesMovimentos(qint64 n);

// The export's query: the dates, barco_id, origem and acerto_id when they filter, "formato" "a4".
QList<std::pair<QString, QString>> valesExportQuery(const QString& tipo, int ano, const QDate& inicio,
                                                    const QDate& fim, const std::optional<QString>& escopo,
                                                    const QString& origem,
                                                    const std::optional<QString>& acerto);
