#pragma once

#include "features/financeiro/data/financeiro_models.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The cheque wallet's figures and the bundle dialog's arithmetic, decided apart from the widgets.
namespace pacote {

// The wallet's total (cheques and supplier credits alike) and its number of items.
struct CarteiraFiguras {
    Dinheiro total;
    int quantidade = 0;
};
CarteiraFiguras carteiraFiguras(const QList<CaixaCheque>& itens);

// What a payable still asks for: its open balance when above 0, else its value.
Dinheiro saldoDaConta(const ContaPagar& conta);

// The boat's payables a bundle may be made for: not paid, without a bundle still waiting (the service takes
// one at a time) and not paid by a reserve box; those with a due date first in date order, then those
// without one in the list's order.
QList<ContaPagar> contasOferecidas(const QList<ContaPagar>& contas, const QString& barcoId);

// A complement typed in the money field ("1.234,56") as a number; anything that does not read as an amount
// (nothing typed, letters, a minus) is 0.
double parseValor(const QString& texto);

// What the user has chosen in an open bundle dialog.
struct Escolha {
    QString contaId;
    QStringList cheques;  // in the order ticked
    QStringList creditos; // in the order ticked
    QString complemento;  // as typed
};

// Everything the dialog shows, recomputed from the choice after every change.
struct Resumo {
    std::optional<ContaPagar> conta; // the chosen payable, else the first offered one
    QList<CaixaCheque> cheques;      // every wallet cheque, whatever its supplier or boat
    QList<CaixaCheque> creditos;     // the supplier credits of the chosen payable's supplier and boat
    QStringList creditosEscolhidos;  // the ticked credits still available, in the order ticked
    Dinheiro saldo;
    Dinheiro totalCheques;
    Dinheiro totalCreditos;
    Dinheiro complemento;
    Dinheiro total;
    Dinheiro falta;
    Dinheiro excesso;
    bool fechada = false;
    // A cheque or a credit is ticked and the total is above 0; the complement alone never is enough.
    bool podeGerar = false;
};
Resumo resumir(const QList<ContaPagar>& oferecidas, const QList<CaixaCheque>& carteira,
               const Escolha& escolha);

// The bundle the dialog hands back.
struct Resultado {
    QStringList chequeIds;
    QString contaId;
    QStringList creditoIds;
    Dinheiro complemento;
};
Resultado resultado(const Resumo& resumo, const Escolha& escolha);

} // namespace pacote
