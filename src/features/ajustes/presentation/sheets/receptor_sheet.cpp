/*
 * Asks for a user and a percentage and closes with both as an AcertoReceptor.
 */
#include "features/ajustes/presentation/sheets/receptor_sheet.h"

#include "core/text_input/text_input_type.h"
#include "features/cadastros/formatters/register_input_formatters.h"

ReceptorSheet::ReceptorSheet(QWidget* context, QStringList usuarios)
    : AjusteSheet(context, QStringLiteral("Adicionar Receptor")) {
    setObjectName(QStringLiteral("ReceptorSheet"));
    addDropdown("usuario", "Usuário", usuarios, QString(), [this](const QString& u) { m_usuario = u; });
    AppTextFieldOptions pct;
    pct.keyboardType = TextInputType::number();
    pct.formatters = {std::make_shared<PctInputFormatter>()};
    addCampo("pct", "Percentual (%)", QString(), pct);
    addAcoes([this] {
        // Without a user the sheet stays open; the percentage is not checked and may be blank.
        if (m_usuario.isEmpty())
            return;
        m_resultado = AcertoReceptor{m_usuario, aparado(campo("pct"))};
        concluir();
    });
}

void ReceptorSheet::selecionarUsuario(const QString& nome) {
    // Saving reads m_usuario, not the drop-down, so the two are set together.
    m_usuario = nome;
    escolher(QStringLiteral("usuario"), nome);
}

#include "moc_receptor_sheet.cpp"
