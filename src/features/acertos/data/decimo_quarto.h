#pragma once

#include "core/numeros/dinheiro.h"
#include "features/acertos/data/acerto_janelas.h"
#include "features/cadastros/data/pescador_item.h"

#include <QList>
#include <QString>

// One fisherman's 14th: his monthly salary, paid in full when the boat is within its goal.
struct DecimoQuartoPescadorCalculo {
    QString nome;
    QString funcao;
    Dinheiro salario;
    Dinheiro aPagar;
    bool operator==(const DecimoQuartoPescadorCalculo&) const = default;
};

// The boat's 14th salary of the current calendar year, followed against the owner's yearly goal: by month m,
// m twelfths of the goal must have been reached by the owner's share of the profit.
struct DecimoQuartoCalculo {
    QString nomeBarco;
    int ano = 0;
    bool ativo = false;
    Dinheiro metaAnual;
    double pctDono = 0;
    int mesesPassados = 1;
    Dinheiro metaProporcional;
    Dinheiro acumulado;
    bool dentroDaMeta = false;
    double percentual = 0;
    Dinheiro diferenca;
    Dinheiro totalAPagar;
    int viagensConsideradas = 0;
    QList<DecimoQuartoPescadorCalculo> pescadores;
    bool operator==(const DecimoQuartoCalculo&) const = default;
};

// The year and month come from the reader's clock. The owner profit sums the boat's stored owner
// settlements that end in the year and, for the boat's worked trips of the year that none of them covers,
// each trip's statement result at the owner's present percentage. `pescadores` are the boat's fishermen.
DecimoQuartoCalculo decimoQuartoCalculado(const AcertoLeitor& leitor, const QList<PescadorItem>& pescadores,
                                          const QString& barcoId, const QString& barcoNome);

// The fishermen rows: one per named crew allocation (salary from the active fisherman of that name, else
// 0), or, for a boat without allocations, one per named active fisherman.
QList<DecimoQuartoPescadorCalculo> pescadoresDecimoQuarto(const AcertoLeitor& leitor,
                                                          const QList<PescadorItem>& pescadores,
                                                          const QString& barcoNome, bool dentroDaMeta);
