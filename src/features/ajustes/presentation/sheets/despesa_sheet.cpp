#include "features/ajustes/presentation/sheets/despesa_sheet.h"

template <> FormaSheet<DespesaFixaItem> formaSimples<DespesaFixaItem>() {
    // An edited expense keeps its supplier id whatever is typed; the opener resolves a new one.
    AppTextFieldOptions dia;
    dia.keyboardType = TextInputType::number();
    dia.formatters = {std::make_shared<DiaVencInputFormatter>()};
    // An empty amount would be sent as zero, which no fixed cost is.
    auto valor = campos_sheet::dinheiro("valor", "Valor (R$)", &DespesaFixaItem::valor, "O valor",
                                        RegraValorAjuste::Positivo);
    valor.conferir = [](const QString& texto) {
        return problemaDoValorAjuste(texto.isEmpty() ? QStringLiteral("0") : texto, QStringLiteral("O valor"),
                                     RegraValorAjuste::Positivo);
    };
    return {QStringLiteral("DespesaSheet"),
            QStringLiteral("Nova Despesa Fixa"),
            QStringLiteral("Editar Despesa"),
            {campos_sheet::campoTexto("nome", "Descrição", &DespesaFixaItem::nome, 120),
             valor,
             campos_sheet::campoTexto("fornecedor", "Fornecedor", &DespesaFixaItem::fornecedor, 120),
             {QStringLiteral("dia"), QStringLiteral("Dia de vencimento"), &DespesaFixaItem::dia, dia}}};
}

#include "moc_despesa_sheet.cpp"
