#pragma once

#include "core/numeros/dinheiro.h"

#include <QString>

// The production screen's figures as text; a dash stands for a figure not above 0.

// "10 un · 12 kg · R$ 240,00"; the amount part only with the financial view.
QString linhaFiguras(double un, double kg, Dinheiro rs, bool verFinanceiro);
// The collapsed haul's line: as above, but the amount is left out (no dash) unless it is above 0.
QString resumoLargada(double un, double kg, Dinheiro rs, bool verFinanceiro);
// "12 kg" or "— kg".
QString textoPeso(double kg);
// "R$ 20,00/kg" or "— R$/kg".
QString textoPrecoKg(Dinheiro preco);
// "R$ 240,00" or "— R$".
QString textoValor(Dinheiro valor);
