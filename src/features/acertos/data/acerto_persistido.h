#pragma once

#include "core/numeros/dinheiro.h"
#include "features/acertos/data/acerto_status.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// What a closed settlement looked like when it was closed, as the service stores it: the whole
// settlement, its crew side and its owner side. Read leniently: a missing or malformed value gives an
// empty text, 0, an empty map or an empty list, never a failure, so one odd record cannot hide the others.

// The trip numbers a record covers (first-seen order, no repeats, only numbers above 0), from the first
// of "num", "numero", "viagem_numero" that is not null in each snapshot item.
QList<int> numViagensDeSnapshot(const QList<QJsonObject>& viagensSnapshot);

struct AcertoPersistido {
    QString id;
    QString barcoId;
    int numero = 0;
    QString periodoLabel;
    int qtdViagens = 0;
    int mesesAcerto = 0;
    QString dataInicio;
    QString dataFim;
    Dinheiro totalReceitas;
    Dinheiro totalDespesas;
    Dinheiro lucroBruto;
    double pctDono = 0;
    double pctTripulacao = 0;
    Dinheiro valorDonoBruto;
    Dinheiro totalRetiradasDono;
    Dinheiro valorDonoLiquido;
    Dinheiro valorTripulacao;
    Dinheiro totalVales;
    Dinheiro saldoTripulacao;
    Dinheiro saldoTripulacaoAnterior;
    Dinheiro saldoDonoAnterior;
    Dinheiro bonusMestreValor;
    double bonusMestrePartes = 0;
    QJsonObject bonusMestreSnapshot;
    Dinheiro bonusDecimoValor;
    QJsonObject bonusDecimoSnapshot;
    QList<QJsonObject> viagensSnapshot;
    QList<QJsonObject> pescadoresSnapshot;
    QList<QJsonObject> receptoresSnapshot;
    QList<QJsonObject> valesSnapshot;
    AcertoStatus status; // a text the service sends outside the known ones is closed
    QString fechadoEm;

    static AcertoPersistido fromJson(const QJsonObject& o);
    QList<int> numViagensSet() const { return numViagensDeSnapshot(viagensSnapshot); }
    // Balances this settlement hands on to the next one.
    Dinheiro saldoTripulacaoCarregado() const { return saldoTripulacao + saldoTripulacaoAnterior; }
    Dinheiro saldoDonoCarregado() const { return valorDonoLiquido - totalRetiradasDono + saldoDonoAnterior; }
};

struct AcertoTripulacaoPersistido {
    QString id;
    QString barcoId;
    QString periodoLabel;
    double pctTripulacao = 0;
    Dinheiro valorTripulacao;
    Dinheiro totalVales;
    Dinheiro saldoTripulacao;
    Dinheiro saldoTripulacaoAnterior;
    QList<QJsonObject> viagensSnapshot;
    QList<QJsonObject> valesSnapshot;
    QString fechadoEm;

    static AcertoTripulacaoPersistido fromJson(const QJsonObject& o);
    QList<int> numViagensSet() const { return numViagensDeSnapshot(viagensSnapshot); }
    // Every snapshot item, numbered or not.
    int qtdViagens() const { return int(viagensSnapshot.size()); }
    Dinheiro saldoTripulacaoCarregado() const { return saldoTripulacao + saldoTripulacaoAnterior; }
};

struct AcertoDonoPersistido {
    QString id;
    QString barcoId;
    QString periodoLabel;
    QString dataFim;
    Dinheiro lucroBruto;
    double pctDono = 0;
    Dinheiro valorDonoBruto;
    Dinheiro totalRetiradasDono;
    Dinheiro valorDonoLiquido;
    Dinheiro saldoDonoAnterior;
    QList<QJsonObject> viagensSnapshot;
    // The withdrawals the close settled, kept for the payables they name ("retiradas_snapshot", or
    // "retiradas_dono_snapshot" as the close request calls it).
    QList<QJsonObject> retiradasSnapshot;
    QString fechadoEm;
    Dinheiro bonusDecimoValor;
    QJsonObject bonusDecimoSnapshot;

    static AcertoDonoPersistido fromJson(const QJsonObject& o);
    QList<int> numViagensSet() const { return numViagensDeSnapshot(viagensSnapshot); }
    Dinheiro saldoDonoCarregado() const { return valorDonoLiquido - totalRetiradasDono + saldoDonoAnterior; }
};

// The lenient readers the records use, shared so every record reads a key the same way.
namespace acerto_leitura {
QString str(const QJsonValue& v);
double num(const QJsonValue& v);
Dinheiro dinheiro(const QJsonValue& v);
int inteiro(const QJsonValue& v);
QJsonObject mapStr(const QJsonValue& v);
QList<QJsonObject> lista(const QJsonValue& v);
} // namespace acerto_leitura
