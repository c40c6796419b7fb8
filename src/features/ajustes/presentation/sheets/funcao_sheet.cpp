/*
 * Describes the crew role form for RegistroSheet: name, description and base salary, each tied to
 * a member of FuncaoItem. The salary rule admits zero and refuses negative amounts.
 */
#include "features/ajustes/presentation/sheets/funcao_sheet.h"

template <> FormaSheet<FuncaoItem> formaSimples<FuncaoItem>() {
    return {QStringLiteral("FuncaoSheet"),
            QStringLiteral("Nova Função"),
            QStringLiteral("Editar Função"),
            {campos_sheet::campoTexto("nome", "Nome da função", &FuncaoItem::nome, 80),
             campos_sheet::campoTexto("descricao", "Descrição", &FuncaoItem::descricao, 250),
             campos_sheet::dinheiro("salario", "Salário base", &FuncaoItem::salarioBase, "O salário base",
                                    RegraValorAjuste::NaoNegativo)}};
}

#include "moc_funcao_sheet.cpp"
