#pragma once

#include "shared/pdf/pdf_layout.h"
#include "shared/pdf/pdf_theme.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct ManutencaoReceptorPdf {
    QString nome;
    QString perfil;
    double pct = 0;
    double valor = 0;
};

// One boat's yearly maintenance closing as the document prints it; it computes only the receivers' total.
struct ManutencaoFechamentoPdfData {
    QString barcoNome;
    int ano = 0;
    double saldoAtual = 0;
    double pctNovoCaixa = 0;
    double pctDistribuicao = 0;
    double pctMestre = 0;
    double pctDono = 0;
    double valorNovoCaixa = 0;
    double valorDistribuicao = 0;
    double valorMestre = 0;
    double valorDono = 0;
    QList<ManutencaoReceptorPdf> receptoresSnapshot;
    bool fechado = false;
    std::optional<QDateTime> fechadoEm;
};

// 30 → "30"; 12.5 → "12,5"; 12.96 → "13,0": whole numbers without decimals, others with one.
QString fmtPctManutencao(double p);

pdf::Document manutencaoFechamentoDocumento(const ManutencaoFechamentoPdfData& data, const PdfImages& images,
                                            const pdf::PageTheme& theme, const QDateTime& agora);
QCoro::Task<pdf::Document> buildManutencaoFechamentoPdf(ManutencaoFechamentoPdfData data);
