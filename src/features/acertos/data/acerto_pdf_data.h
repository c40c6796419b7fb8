#pragma once

#include "core/numeros/dinheiro.h"
#include "features/acertos/data/acerto_bonus.h"
#include "features/acertos/data/acerto_figuras.h"
#include "features/acertos/data/acerto_persistido.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The kinds of settlement document, in this order.
enum class AcertoPdfTipo { tripulacao, dono, bonusMestre, bonusDecimo };

// "AcertoPdfTipo.tripulacao" and so on.
QString acertoPdfTipoTexto(AcertoPdfTipo tipo);

// Each kind's title (heading the document and the share subjects) and the start of its file names.
struct AcertoPdfTipoLabel {
    static QString label(AcertoPdfTipo tipo);
    static QString filenamePrefix(AcertoPdfTipo tipo);
};

// What the caller of AcertoPdfData::fromAcertoAberto shows: the figures, the receivers, the payables the
// receivers' advances come from and the rule whose percentages the document prints. The optional values
// replace the settlement's own (the stored bonus figures, its displayed start date).
struct AcertoPdfAberto {
    QString barcoId;
    QString barcoNome;
    QList<ContaPagar> contas;
    QList<AcertoReceptorCalculado> receptores;
    Dinheiro lucro;
    Dinheiro saldoTripulacao;
    Dinheiro totalDespesas;
    Dinheiro totalReceitas;
    Dinheiro totalRetiradas;
    Dinheiro totalVales;
    Dinheiro valorDonoBruto;
    Dinheiro valorDonoLiquido;
    Dinheiro valorTripulacao;
    AcertoRegraCalculada regra;
    AcertoPdfTipo tipo = AcertoPdfTipo::tripulacao;

    std::optional<QJsonObject> bonusDecimoSnapshot;
    std::optional<Dinheiro> bonusDecimoValor;
    std::optional<double> bonusMestrePartes;
    std::optional<QJsonObject> bonusMestreSnapshot;
    std::optional<Dinheiro> bonusMestreValor;
    std::optional<QString> dataInicio;
    std::optional<QString> fechadoEm;
    bool isPrevia = true;
};

// The one input of the settlement documents: texts, numbers and plain maps, so every kind of document and
// every source of data share one layout. Maps keep the keys the sections read (trip: "num", "data", "lucro";
// crew: "nome", "funcao", "partes", "salario"; receiver: "usuario", "perfil", "pct", "parte", "total_vales",
// "saldo_anterior", "valor", "vales"; advance: "descricao", "data", "valor").
struct AcertoPdfData {
    AcertoPdfTipo tipo = AcertoPdfTipo::tripulacao;
    QString barcoNome;
    QString periodo;
    int numero = 0; // of the stored settlement; 0 for none
    QString dataInicio;
    QString dataFim;
    std::optional<QString> fechadoEm;
    Dinheiro lucro;
    int qtdViagens = 0;
    int mesesAcerto = 1;
    Dinheiro totalReceitas;
    Dinheiro totalDespesas;
    double pctDono = 0;
    double pctTripulacao = 0;
    Dinheiro valorDonoBruto;
    Dinheiro totalRetiradas;
    Dinheiro valorDonoLiquido;
    Dinheiro valorTripulacao;
    Dinheiro totalVales;
    Dinheiro saldoTripulacao; // this settlement alone
    QList<QJsonObject> viagens;
    QList<QJsonObject> pescadores;
    QList<QJsonObject> receptores;
    QList<QJsonObject> vales;
    Dinheiro bonusMestreValor;
    double bonusMestrePartes = 0;
    QJsonObject bonusMestreSnapshot;
    Dinheiro bonusDecimoValor;
    QJsonObject bonusDecimoSnapshot;
    bool isPrevia = false;

    // A computed settlement with the figures the caller shows. `agora` only dates trips written without a
    // zone when no start date is given.
    static AcertoPdfData fromAcertoAberto(const Acerto& acerto, const AcertoPdfAberto& p,
                                          const QDateTime& agora);
    // A stored settlement's master's bonus document: always that kind, never a preview.
    static AcertoPdfData fromPersistido(const AcertoPersistido& r, const QString& barcoNome);
};

// The start date a document shows: the settlement's own when it is a real date (year above 1900), else its
// earliest readable trip date (yyyy-MM-dd), else its end date.
QString _dataInicioExibicaoPdf(const Acerto& acerto, const QDateTime& agora);

// The master's bonus document of a computed settlement: a closed one prints its stored bonus figures; an open
// one (a preview) prints the bonus calculated now from the boat's configuration and crew shares.
AcertoPdfData acertoPdfBonusMestre(const Acerto& acerto, const QString& barcoId, const QString& barcoNome,
                                   const AcertoFiguras& figuras, const BonusMestreCalculo& calculo,
                                   const QDateTime& agora);

// The caller's part filled from the figure set of a settlement: its figures, receivers, payables and the rule
// it displays.
AcertoPdfAberto acertoPdfAbertoDeFiguras(const QString& barcoId, const QString& barcoNome,
                                         const AcertoFiguras& f, AcertoPdfTipo tipo);
