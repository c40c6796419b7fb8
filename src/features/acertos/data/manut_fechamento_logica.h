#pragma once

#include "core/numeros/dinheiro.h"
#include "features/acertos/documents/manutencao_fechamento_pdf_builder.h"
#include "features/barcos/data/barco.h"
#include "features/cadastros/data/acerto_config.h"
#include "features/financeiro/data/financeiro_models.h"

#include <QList>
#include <QString>
#include <optional>

// How the maintenance closing screen turns a boat's closings, its cycle balance and its settlement
// configuration into the year's distribution. Plain functions of their arguments.

// " 40 " → 40, "12,5" → 12.5, above 100 → 100, below 0 → 0, NaN → 100; what is no number → none.
std::optional<double> parsePercentManutencao(const QString& texto);

struct ManutPercentuais {
    double distribuicao = 70;
    double dono = 50;
    double mestre = 50;
    double novoCaixa = 30;
};
// The configuration's four texts, each falling back to its default (30 / 70 / 50 / 50).
ManutPercentuais percentuaisManutencao(const AcertoConfig& config);

struct ManutReceptorLinha {
    double pct = 0;
    QString perfil;
    QString usuario;
};
// The configured owner-side receivers with a name and a percent above 0.
QList<ManutReceptorLinha> receptoresConfigurados(const AcertoConfig& config);
// The receivers a closing recorded, with a name and a percent above 0.
QList<ManutReceptorLinha> receptoresFechados(const ManutencaoFechamentoPersistido& fechamento);

// Whether a pair of the closing's percentages (next year and distribution, master and owner) adds to 100
// within a hundredth of a point, as a closing needs.
bool parManutencaoSomaCem(double a, double b);

// A year's distribution of the maintenance box, in whole cents, every split adding up to what it splits:
// a positive balance goes to the next year and the distribution; the distribution to the master and the
// owner; the owner's part to the receivers, at their percents of it (what they do not cover stays the
// owner's). A pair that adds to 100 (parManutencaoSomaCem) shares its whole in proportion, so its two parts
// are the whole; another pair (a preview of a configuration that cannot close) gives each part its percent
// of the whole. A balance of zero or below is carried whole to the next year and nothing is distributed.
struct DistribuicaoManutencao {
    Dinheiro saldo; // the balance at the cent
    Dinheiro novoCaixa;
    Dinheiro distribuicao;
    Dinheiro mestre;
    Dinheiro dono;
    QList<Dinheiro> receptores; // one per percent given, in that order
};
DistribuicaoManutencao distribuirManutencao(Dinheiro saldo, const ManutPercentuais& pct,
                                            const QList<double>& pctsReceptores);

// The screen's figures for one boat and year: the closed year's record when there is one, else a preview.
struct ManutFechamentoVista {
    QString barcoNome; // "Barco" without a boat
    int ano = 0;
    std::optional<ManutencaoFechamentoPersistido> fechamento;
    Dinheiro saldo;
    ManutPercentuais pct;
    Dinheiro valorDistribuicao;
    Dinheiro valorMestre;
    Dinheiro valorDono;
    Dinheiro proximoAno;
    QList<ManutReceptorLinha> receptores;
    QList<Dinheiro> valoresReceptores;                // one per receiver: its share of the owner's part
    QList<ManutencaoFechamentoPersistido> anteriores; // other years, newest first

    bool fechado() const { return fechamento.has_value(); }
};

// The boat shown: the selected one when listed, else the first; none without boats.
std::optional<Barco> barcoDoFechamento(const QList<Barco>& barcos, const std::optional<QString>& selecionado);

ManutFechamentoVista vistaFechamentoManutencao(const std::optional<Barco>& barco,
                                               const QList<ManutencaoFechamentoPersistido>& fechamentos,
                                               std::optional<Dinheiro> saldoCiclo,
                                               const AcertoConfigMap& configs, int ano);

ManutencaoFechamentoPdfData pdfDataFechamento(const ManutFechamentoVista& v);
// "manutencao_Mar_Azul_2025.pdf": blanks become "_", then the name is made a safe file name.
QString nomeArquivoFechamento(const QString& barcoNome, int ano);
QString assuntoFechamento(const QString& barcoNome, int ano);
// A receiver's percent on screen: rounded to the nearest integer, halves away from zero.
int pctReceptorTela(double pct);
