/*
 * Declares the data of the yearly maintenance closing document and its two entry points: a
 * synchronous layout from loaded assets, and a coroutine that loads them first.
 */
#pragma once

#include "core/numeros/dinheiro.h"
#include "shared/pdf/pdf_layout.h"
#include "shared/pdf/pdf_theme.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The amount is printed as given; it is not derived from pct.
struct ManutencaoReceptorPdf {
    QString nome;
    QString perfil;
    double pct = 0;
    Dinheiro valor;
};

// One boat's yearly maintenance closing as the document prints it; it computes only the receivers' total.
struct ManutencaoFechamentoPdfData {
    QString barcoNome;
    int ano = 0;
    Dinheiro saldoAtual;
    // A share of the balance, in percent points (30 is 30%), while pctMestre and pctDono are
    // shares of the distributed part.
    double pctNovoCaixa = 0;
    double pctDistribuicao = 0;
    double pctMestre = 0;
    double pctDono = 0;
    Dinheiro valorNovoCaixa;
    Dinheiro valorDistribuicao;
    Dinheiro valorMestre;
    Dinheiro valorDono;
    QList<ManutencaoReceptorPdf> receptoresSnapshot;
    bool fechado = false;
    // Read when fechado is true; if empty then, the generation time is printed.
    std::optional<QDateTime> fechadoEm;
};

// 30 → "30"; 12.5 → "12,5"; 12.96 → "13,0": whole numbers without decimals, others with one.
QString fmtPctManutencao(double p);

pdf::Document manutencaoFechamentoDocumento(const ManutencaoFechamentoPdfData& data, const PdfImages& images,
                                            const pdf::PageTheme& theme, const QDateTime& agora);
QCoro::Task<pdf::Document> buildManutencaoFechamentoPdf(ManutencaoFechamentoPdfData data);
