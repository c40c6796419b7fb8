#pragma once

#include "core/state/provider.h"
#include "features/barcos/data/barco.h"
#include "features/cadastros/data/acerto_config.h"
#include "features/cadastros/data/cadastros_repository.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "features/viagens/data/models/viagem.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class ViagemRepository;

// The state and the rules of the reports built on the trips' income statements: Por Viagem, Por Barco,
// Anual Acumulado, Por Pescador and Fiscal/Contábil. Every figure is computed here, from the summaries, the
// trips and the settlement settings; the screens only show what these functions return.

// A yyyy-MM-dd date or an ISO date-time: the day as written, or the UTC day when the text names a zone.
// None for anything else.
std::optional<QDate> relDataIso(const QString& text);

// The boats a scope names: every listed boat for none or "todos", else the boat of that id (none when it
// left the list).
QList<Barco> relBarcosDoEscopo(const QList<Barco>& barcos, const std::optional<QString>& escopo);

// The boat id of a scope's summaries request: none for none or "todos".
std::optional<QString> relBarcoIdDoEscopo(const std::optional<QString>& escopo);

// ---------------------------------------------------------------- Por Viagem

// A boat's closed and settled trips, highest number first; kept per boat until sign-out.
extern const FutureProviderFamily<QList<Viagem>, QString> relViagemListProvider;

// Every trip of a boat, page after page, until a short page or the reported total.
QCoro::Task<QList<Viagem>> fetchAllViagensRelatorio(std::shared_ptr<ViagemRepository> repo, QString barcoId);
// The trips whose finances are closed (settled ones included), highest number first.
QList<Viagem> relViagensFechadas(QList<Viagem> viagens);
// "Viagem 7  ·  05/03/24 – 20/03/24": the return shows only after a departure.
QString relViagemLabel(const Viagem& viagem);
// "Mar/24" of "2024-03"; anything else comes back as it came.
QString relFmtMes(const QString& text);

// ---------------------------------------------------------------- Por Barco

// The listed boats whose id was chosen, in the list's order.
QList<Barco> relBarcoEscolhidos(const QList<Barco>& barcos, const QStringList& selecionados);
// One request for the whole fleet when as many ids are chosen as boats are listed (a count, as the filter
// card's link counts).
bool relBarcoTodos(const QList<Barco>& barcos, const QStringList& selecionados);
// A chip's tap: the id removed when chosen, else appended.
QStringList relBarcoAlternar(QStringList selecionados, const QString& id);
// The link's tap: every listed boat, or none when as many are chosen already.
QStringList relBarcoSelecionarTodos(const QStringList& selecionados, const QList<Barco>& barcos);
// The chosen boats by result, highest first; equal results keep the list's order.
QList<Barco> relBarcoRanking(QList<Barco> escolhidos,
                             const QHash<QString, QMap<QString, Dinheiro>>& agregados);
// Whether any chosen boat has a result or a revenue other than zero.
bool relBarcoTemFiguras(const QList<Barco>& escolhidos,
                        const QHash<QString, QMap<QString, Dinheiro>>& agregados);

// ---------------------------------------------------------------- Anual Acumulado

struct RelLinhaAnual {
    QString label;
    Dinheiro receitas;
    Dinheiro despesas;
    Dinheiro tt;
    Dinheiro tripulacao;
    Dinheiro ll;
    QList<Dinheiro> receptores;
    bool operator==(const RelLinhaAnual&) const = default;
};

// The distinct years of the scope boats' dated summaries, newest first.
QList<int> relAnualAnos(const QList<RelatorioDreViagemResumo>& resumos, const QList<Barco>& barcosEscopo);
// A single boat's receivers with a name and a percentage above 0, in configured order; none for the fleet.
QList<AcertoReceptor> relAnualReceptores(const QList<Barco>& barcosEscopo, const AcertoConfigMap& configs,
                                         bool consolidado);
// One line per year: each summary split by its own boat's settlement rule, then each receiver's share of
// the owner's part.
QList<RelLinhaAnual> relAnualLinhas(const QList<int>& anos, const QList<Barco>& barcosEscopo,
                                    const QList<AcertoReceptor>& receptores, const AcertoConfigMap& configs,
                                    const QList<RelatorioDreViagemResumo>& resumos);
RelLinhaAnual relAnualSomar(const QList<RelLinhaAnual>& linhas);
// Every amount divided by `divisor` (below 1 counts as 1).
RelLinhaAnual relAnualDividir(const RelLinhaAnual& linha, int divisor, const QString& label);

// ---------------------------------------------------------------- Por Pescador

struct RelPescadorDado {
    QString nome; // as allocated, not trimmed: the key of a fisherman's shares across boats
    QString funcao;
    Dinheiro valor;
    int viagens = 0;
    bool operator==(const RelPescadorDado&) const = default;
};

// The crew's percentage of a boat: its crew field, else 100 minus the owner's, else 50.
double relPescadorPctTripulacao(const AcertoConfig& config);
// Whether a closed or settled trip, dated by its return, else departure, else creation, falls in the period.
bool relViagemNoPeriodo(const Viagem& viagem, const QString& tipo, int ano, const QDate& inicio,
                        const QDate& fim);
// Each fisherman's crew shares of the period's trips with a positive result, highest first by whole cents,
// ties by the lower-cased name.
QList<RelPescadorDado> relCalcularRanking(const QList<Viagem>& viagens, int ano,
                                          const BarcosAdmMap& alocacoes, const QList<Barco>& barcosEscopo,
                                          const AcertoConfigMap& configs, const QDate& fim,
                                          const QDate& inicio,
                                          const QHash<QString, RelatorioDreViagemResumo>& resumosPorViagem,
                                          const QString& tipo);
// Whole cents, halves away from zero.
qint64 relCentavos(Dinheiro valor);
// The distinct years of every trip, newest first; the current year alone when there is none.
QList<int> relPescadorAnos(const QList<Viagem>& viagens, int anoAtual);
// "12.5%": one decimal with a point; 0 when the total is not above 0.
QString relPescadorParticipacao(Dinheiro valor, Dinheiro total);
// "Marinheiro · 3 viagens".
QString relPescadorSubtitulo(const RelPescadorDado& dado);

// ---------------------------------------------------------------- Fiscal/Contábil

// Revenue per year and boat of the scope boats' dated summaries.
QMap<int, QHash<QString, Dinheiro>> relFiscalDadosPorAno(const QList<RelatorioDreViagemResumo>& resumos,
                                                         const QList<Barco>& barcosEscopo);
// "2 anos · 1 barco".
QString relFiscalResumoLabel(int anos, int barcos);
