#pragma once

#include "core/numeros/dinheiro.h"
#include "features/acertos/data/acerto_vales.h"
#include "features/cadastros/data/pescador_item.h"
#include "features/viagens/data/models/viagem.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One trip as a settlement sees it, from a live trip and its income statement or from a stored snapshot.
struct AcertoViagem {
    QString id;
    int num = 0;
    ViagemStatus status;
    QString data;
    Dinheiro receitas;
    Dinheiro despesas;
    Dinheiro resultado;
    QList<QJsonObject> tripulacao;
};

// "resultado" of an income statement read as statements write numbers; 0 without a statement.
Dinheiro dreResultadoAcerto(const std::optional<QJsonObject>& dre);

// A live trip with its income statement (none while it loads or failed: zeros) and the crew rows to use
// when the trip has none of its own.
AcertoViagem viagemParaAcerto(const Viagem& v, const std::optional<QJsonObject>& dre,
                              const QList<QJsonObject>& tripulacaoPadrao);

// A stored trips snapshot, completed by number from the live trips in `fallback`; `fallback` itself when the
// snapshot is empty or none of its items has a number.
QList<AcertoViagem> viagensAcertoDeSnapshot(const QList<QJsonObject>& snapshot,
                                            const QList<AcertoViagem>& fallback = {});

// The boat's allocations as crew rows: named, with shares above 0.
QList<QJsonObject> tripulacaoSnapshotDeAlocacoes(const QList<BarcoAlocacao>& alocacoes);

QList<AcertoVale> valesTripulacaoFromSnapshot(const QList<QJsonObject>& snapshot);

// Crew rows with a name and shares above 0; "salario"/"valor" only when the source row carried one.
QList<QJsonObject> normalizarTripulacaoSnapshot(const QJsonValue& rows);
QList<QJsonObject> normalizarTripulacaoSnapshot(const QList<QJsonObject>& rows);

// Each crew row of a trip with its pay: its own when it carries one, else its part of the trip's crew amount
// by shares. Not rounded.
QList<QJsonObject> pescadoresSnapshotParaViagem(const AcertoViagem& v, double pctTripulacao);

// Every fisherman of the worked trips (Fechada or Acertada) with his summed pay, keyed by id, else by
// normalised name and role; in first-seen order.
QList<QJsonObject> pescadoresAcertoSnapshot(const QList<AcertoViagem>& viagens, double pctTripulacao);

// One fisherman's line of a settlement as the screens show it, read once from the summed crew rows above.
struct AcertoTripulante {
    QString nome;
    QString funcao; // trimmed
    double partes = 0;
    Dinheiro valor;     // "salario", else "valor" when the row has no "salario"
    int qtdViagens = 0; // a whole number, else 0
};
QList<AcertoTripulante> tripulantesAcerto(const QList<AcertoViagem>& viagens, double pctTripulacao);
