#pragma once

#include "features/acertos/data/acerto_bonus.h"
#include "features/acertos/data/acerto_figuras.h"
#include "features/acertos/data/acerto_pdf_data.h"
#include "features/acertos/data/decimo_quarto.h"
#include "features/barcos/data/barco.h"
#include "features/cadastros/data/acerto_config.h"
#include "features/viagens/data/models/viagem.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The dashboard's reading of a boat's crew settlement. Every figure is the settlement engine's: these
// functions only choose which settlement is current, label it, cut the trip list into the window in
// progress and gather what the documents print.

// The date settlements are ordered by: the closing date, else the end, else the start; the epoch when none
// reads.
QDateTime acertoOrderDate(const Acerto& acerto);

// The current settlement among the engine's (newest window first): the first open one once ordered by date,
// newest first (ties keep the engine's order), else the newest; none for no settlements. With
// `exigirViagemFinalizada` only settlements with a worked trip (any status but Aberta) take part.
std::optional<Acerto> selecionarAcertoAtual(const QList<Acerto>& acertos,
                                            bool exigirViagemFinalizada = false);

// A whole decimal number above 0 as typed; 3 for anything else ("", "0", "-1", "2.5", "3.0").
int parseIntMin(const QString& texto);

// An ISO date or date-time as dd/MM/yyyy; "—" when absent or unreadable.
QString fmtData(const std::optional<QString>& texto);

// 60 → "60", 33.5 → "33,5", 33.33 → "33,3".
QString fmtPctHome(double p);

// The summary of the current settlement the owner and crew cards show: the engine's figure set, and the two
// balances with what each side carries in.
struct AcertoPainelData {
    Barco barco;
    Acerto acerto;
    AcertoFiguras figuras;
    Dinheiro saldoDono;            // net owner share − withdrawals + carried owner balance
    Dinheiro saldoTripulacaoFinal; // this settlement's crew balance + carried crew balance
    bool aberto = false;
};

// None when the boat has no settlement.
std::optional<AcertoPainelData> buildAcertoPainelData(const AcertoLeitor& leitor, const Barco& barco);

// Where the current settlement stands on the dashboard: open without a worked trip, under way, with as many
// worked trips as the rule asks for, or closed.
enum class EstadoPainelAcerto {
    Aberta,
    EmAndamento,
    Finalizada,
    Fechado,
};
EstadoPainelAcerto acertoPainelStatus(const AcertoPainelData& d);
// The badge text of a status ("ABERTA", ...).
QString acertoStatusBadgeTexto(EstadoPainelAcerto status);
// The tile's heading of a status.
QString acertoPainelTitulo(EstadoPainelAcerto status);

// The dashboard's own reading of a boat's rule, agreeing with the engine's on trips and percentages.
struct AcertoTripulacaoRegra {
    int nViagens = 3;
    double pctDono = 50;
    double pctTrip = 50;
    bool descontarVales = false;
};
AcertoTripulacaoRegra regraAcertoTripulacao(const QString& barcoNome, const AcertoConfigMap& configs);

struct AcertoDonoItem {
    QString barcoId;
    int viagensFechadas = 0;
    int viagensPorAcerto = 3;
};
struct AcertoTripulacaoItem {
    QString barcoId;
    QString resumo;
};

// The boat's eligible trips (its own, not imported, Aberta, Fechada or Acertada) from the first window
// that is not wholly settled, at most one window of them.
QList<Viagem> janelaEmAndamento(const QList<Viagem>& viagens, const QString& barcoId, int n);

// Empty without a boat or for an inactive one.
QList<AcertoDonoItem> acertosDonoEmAndamento(const std::optional<Barco>& barco, const QList<Viagem>& viagens,
                                             const AcertoConfigMap& configs);
QList<AcertoTripulacaoItem> acertosTripulacaoEmAndamento(
    const std::optional<Barco>& barco, const QList<Viagem>& viagens, const AcertoConfigMap& configs,
    const QList<AcertoTripulacaoPersistido>& tripulacaoPersistidos, const QDateTime& agora);

// The fallback texts of the cards without a summary.
QString mensagemSemResumoTripulacao(bool temBarco, const QList<AcertoTripulacaoItem>& itens);
QString mensagemSemResumoDono(bool temBarco, const QList<AcertoDonoItem>& itens);

// What the master's bonus card shows of its settlement.
struct BonusCardVista {
    bool fechado = false;
    std::optional<QString> persistidoId; // a closed settlement's stored id: its document is the stored one
    Dinheiro bonus;
    Dinheiro lucroMensal;
    QString faixaLabel;
    int k = 0; // worked trips
    int n = 3; // trips per settlement as configured now
};
BonusCardVista bonusCardVista(const Acerto& acerto, const BonusMestreCalculo& calculo,
                              const AcertoRegraCalculada& regra);

// ---- Documents --------------------------------------------------------------------------------------------

// A boat's name as a file-name part: every space becomes "_".
QString barcoParaArquivo(const QString& barcoNome);
// The owner or crew card's document name and share subject; `previa` for an open settlement.
QString nomeArquivoAcertoPainel(AcertoPdfTipo tipo, bool previa, const QString& barcoNome);
QString assuntoAcertoPainel(AcertoPdfTipo tipo, bool previa, const QString& barcoNome);
QString nomeArquivoDecimoAnual(const QString& barcoNome);
QString assuntoDecimoAnual(const QString& barcoNome);

// The owner or crew card's document from the summary (the card's side decides only the kind).
AcertoPdfData acertoPdfDataPainel(const AcertoPainelData& d, AcertoPdfTipo tipo, const QDateTime& agora);

// The master's bonus preview's 13 figures and the 14th's 10 figures as the preview document prints them.
QJsonObject bonusSnapshotPrevia(const BonusMestreCalculo& c);
QJsonObject decimoSnapshotPrevia(const DecimoQuartoCalculo& d);
// 2 → "2.0", 1.5 → "1.5": the shortest text that reads back as the number, with at least one decimal.
QString partesDecimal(double partes);

// The master's bonus preview of the settlement with that id; none when the boat has no such settlement.
std::optional<AcertoPdfData> buildAcertoPdfDataPrevia(const AcertoLeitor& leitor,
                                                      const QList<PescadorItem>& pescadores,
                                                      const QString& barcoId, const QString& barcoNome,
                                                      const QString& acertoId);
// The stored bonus document of the record with that id among those given; none when it is not there.
std::optional<AcertoPdfData> buildAcertoPdfDataPersistido(const QList<AcertoPersistido>& acertos,
                                                          const QString& persistidoId,
                                                          const QString& barcoNome);

// The yearly 14th: from 1 January to today, not a preview.
QJsonObject decimoSnapshotAnual(const DecimoQuartoCalculo& d);
AcertoPdfData buildDecimoPdfDataAnual(const QString& barcoNome, const DecimoQuartoCalculo& d,
                                      const QDate& hoje);

// A settlement percentage typed in the settings ("," or "." as the mark), held between 0 and 100; none when
// it does not read.
std::optional<double> parsePercentHome(const QString& texto);
