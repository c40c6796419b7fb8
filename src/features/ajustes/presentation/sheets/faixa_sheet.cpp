/*
 * Edits one bonus band: a trigger and the extra shares it gives. The metric decides the trigger's
 * label and typing mask only; the record carries the trigger text without its metric. "Salvar"
 * needs a trigger, builds a fresh AcertoFaixa and ends through concluir().
 */
#include "features/ajustes/presentation/sheets/faixa_sheet.h"

#include "core/text_input/text_input_type.h"
#include "features/ajustes/presentation/sections/acerto_regras.h"
#include "features/cadastros/formatters/register_input_formatters.h"

FaixaSheet::FaixaSheet(QWidget* context, QString metrica, std::optional<AcertoFaixa> faixa)
    : AjusteSheet(context,
                  faixa ? QStringLiteral("Editar Faixa de Bônus") : QStringLiteral("Nova Faixa de Bônus")) {
    setObjectName(QStringLiteral("FaixaSheet"));
    // Any metric other than "meta" is treated as money.
    const bool meta = metrica == QLatin1String("meta");
    AppTextFieldOptions gatilho;
    gatilho.keyboardType = TextInputType::number(false, true);
    if (meta)
        gatilho.formatters = {std::make_shared<PctInputFormatter>()};
    else
        gatilho.formatters = {std::make_shared<RealInputFormatter>()};
    // A trigger stored under the other metric is shown as it was stored until it is edited.
    addCampo("gatilho", meta ? "Gatilho (% da meta)" : "Gatilho (valor R$)",
             faixa ? faixa->gatilho : QString(), gatilho);
    AppTextFieldOptions bonus;
    bonus.keyboardType = TextInputType::number(false, true);
    bonus.formatters = {std::make_shared<DecimalInputFormatter>()};
    // The bonus is normalised both when shown and when saved, so an edit left untouched goes
    // through the same form twice.
    addCampo("bonus", "Partes extras", faixa ? acerto_regras::normalizarDecimalPtBr(faixa->bonus) : QString(),
             bonus);
    addAcoes([this] {
        const QString g = aparado(campo("gatilho"));
        if (g.isEmpty())
            return;
        // Only the trigger is required; an empty bonus goes through the normaliser too. The record
        // must be set before concluir(), since the write reads it from resultado().
        m_resultado = AcertoFaixa{g, acerto_regras::normalizarDecimalPtBr(campo("bonus")->text())};
        concluir();
    });
}

#include "moc_faixa_sheet.cpp"
