/*
 * Describes the cash box form as data for RegistroSheet: object name, titles for a new and an
 * edited record, and the fields in order. Each field is tied to a member of CaixaReservaItem, and
 * the opening balance may be zero but not negative.
 */
#include "features/ajustes/presentation/sheets/caixa_sheet.h"

template <> FormaSheet<CaixaReservaItem> formaSimples<CaixaReservaItem>() {
    CampoSheet<CaixaReservaItem> tipo{QStringLiteral("tipo"), QStringLiteral("Tipo"),
                                      &CaixaReservaItem::tipo};
    tipo.escolhas = caixaReservaTipos();
    return {QStringLiteral("CaixaSheet"),
            QStringLiteral("Novo Caixa / Reserva"),
            QStringLiteral("Editar Caixa"),
            {campos_sheet::campoTexto("nome", "Nome", &CaixaReservaItem::nome, 80), tipo,
             campos_sheet::dinheiro("saldoInicial", "Saldo inicial (R$)", &CaixaReservaItem::saldoInicial,
                                    "O saldo inicial", RegraValorAjuste::NaoNegativo, true)}};
}

#include "moc_caixa_sheet.cpp"
