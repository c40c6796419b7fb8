#include "features/ajustes/presentation/sheets/peixe_sheet.h"

template <> FormaSheet<PeixeItem> formaSimples<PeixeItem>() {
    // Unit, default price and the active flag are not edited here and pass through.
    return {QStringLiteral("PeixeSheet"),
            QStringLiteral("Nova Espécie"),
            QStringLiteral("Editar Espécie"),
            {campos_sheet::campoTexto("nome", "Nome da espécie", &PeixeItem::nome, 80)},
            false,
            [](PeixeItem& p, const AjusteSheet&) {
                if (p.unidade.isEmpty())
                    p.unidade = QStringLiteral("kg");
            }};
}

#include "moc_peixe_sheet.cpp"
