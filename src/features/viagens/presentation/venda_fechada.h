#pragma once

#include "features/viagens/data/models/viagem_vendas.h"

#include <QList>
#include <QString>
#include <optional>

// A finished sale as the consolidation shows it.
struct VendaFechada {
    QString id;
    std::optional<QString> compradorId;
    QString compradorNome; // "Comprador não informado" when none
    QString data;          // dd/mm/yyyy
    double qtd = 0;        // a line without a count counts its weight
    double kg = 0;
    Dinheiro total; // the service's own
    QString status;
    bool temDivergencia = false;
    QString justificativa;
    QList<VendaItem> itens;

    static VendaFechada from(const Venda& venda);
};

// Texts of the consolidation: "12,50 un"; "950 kg" / "1,5 t"; editors start as "12.50" / "3".
QString fmtKgConsolidacao(double kg);
QString fmtInputConsolidacao(double v);
// The sale's detail line: count · weight, and what is known of its divergence.
QString detalheVendaFechada(const VendaFechada& v);
