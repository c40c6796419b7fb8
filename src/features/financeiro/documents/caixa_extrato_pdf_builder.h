#pragma once

#include "features/financeiro/data/financeiro_models.h"
#include "shared/pdf/pdf_layout.h"
#include "shared/pdf/pdf_theme.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

// The full statement of one reserve box of one boat, as the document shows it.
struct CaixaExtratoPdfData {
    QString titulo;
    QString subtitulo;
    QString barcoNome; // "" when the boat is not listed
    Dinheiro saldoInicial;
    QList<MovimentoCaixa> movimentos; // any order

    // Only "entrada" and "saida" count in the totals; another tipo still lowers the running balance.
    Dinheiro totalEntradas() const;
    Dinheiro totalSaidas() const;
    Dinheiro saldoFinal() const { return saldoInicial + totalEntradas() - totalSaidas(); }
};

// The document laid out from its data, the header images, the page theme and the time it was made.
pdf::Document caixaExtratoDocumento(const CaixaExtratoPdfData& data, const PdfImages& images,
                                    const pdf::PageTheme& theme, const QDateTime& geradoEm);
// Loads the images and the page theme, then lays the statement out; the caller asks it for its bytes.
QCoro::Task<pdf::Document> buildCaixaExtratoPdf(CaixaExtratoPdfData data);
