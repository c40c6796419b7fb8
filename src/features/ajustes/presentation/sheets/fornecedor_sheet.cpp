/*
 * Builds the supplier form at run time, because its payment methods come from the caller and
 * depend on the supplier being edited. The shared contact fields come first, then the method and
 * the notes.
 */
#include "features/ajustes/presentation/sheets/fornecedor_sheet.h"

namespace {

FormaSheet<FornecedorItem> formaFornecedor(const std::optional<FornecedorItem>& item, QStringList formas) {
    const QString forma = item ? item->formaPagamento : QString();
    // A method no longer offered stays choosable, last, while it is the supplier's own.
    if (!forma.isEmpty() && !formas.contains(forma))
        formas.append(forma);
    QList<CampoSheet<FornecedorItem>> campos = campos_sheet::camposDeContato<FornecedorItem>();
    CampoSheet<FornecedorItem> escolha{QStringLiteral("forma"), QStringLiteral("Forma de Pagamento"),
                                       &FornecedorItem::formaPagamento};
    escolha.escolhas = formas;
    AppTextFieldOptions obs = opcoesTexto(500);
    obs.keyboardType = std::nullopt;
    obs.maxLines = 3;
    campos << escolha
           << CampoSheet<FornecedorItem>{QStringLiteral("obs"), QStringLiteral("Observações"),
                                         &FornecedorItem::observacoes, obs};
    return {QStringLiteral("FornecedorSheet"), QStringLiteral("Novo Fornecedor"),
            QStringLiteral("Editar Fornecedor"), campos};
}

} // namespace

FornecedorSheet::FornecedorSheet(QWidget* context, std::optional<FornecedorItem> item, QStringList formas)
    : RegistroSheet(context, formaFornecedor(item, std::move(formas)), item) {}

#include "moc_fornecedor_sheet.cpp"
