#pragma once

#include <QJsonArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QString>
#include <optional>

namespace standin {
class Request;
class Store;
struct CurrentUser;
namespace relatorios {

// The filters of a report query, each checked: dates are real yyyy-MM-dd days, the boat is one of the
// caller's organisation (none: every boat; "todos" means the same).
struct Filtro {
    std::optional<QString> barcoId;
    std::optional<QString> dataInicio;
    std::optional<QString> dataFim;
};
// Reads and checks "barco_id", "data_inicio" and "data_fim"; a bad value is refused with 422. With
// `exportacao`, "formato" must be absent or "a4".
Filtro lerFiltro(Request& req, const CurrentUser& user, bool exportacao = false);

// The income-statement summary of every closed or settled trip of the filter, dated by its return, else its
// departure, else its creation, newest first: each one's totals are those of the trip's own statement.
QJsonArray dreResumos(Store& store, const QString& contaId, const Filtro& filtro);

// The boat's name, or "Consolidado (todos os barcos)" without a boat.
QString nomeDoEscopo(Store& store, const QString& contaId, const std::optional<QString>& barcoId);

// A report laid out as one table on the document layer: its title, the scope, the filters and the issue
// time on top, then the rows with a closing line.
struct TabelaPdf {
    QString titulo;
    QString subtitulo;
    QStringList meta;         // one line each: the period, the filters
    QStringList colunas;
    QList<int> larguras;      // points; 0: shares the rest
    QList<bool> aDireita;     // figures are aligned right
    QList<QStringList> linhas;
    QString resumo;           // the closing line ("Total: R$ ...")
    QString tituloTabela;
};
QByteArray renderTabelaPdf(const TabelaPdf& tabela, const QDateTime& agora);

// "Período: 01/01/2024 a 31/12/2024", or the open side of the range.
QString periodoTexto(const Filtro& filtro);

// A report export is laid out for A4: "formato", when sent, must say so.
void exigirFormatoA4(Request& req);

} // namespace relatorios
} // namespace standin
