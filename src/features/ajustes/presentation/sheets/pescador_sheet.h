#pragma once

#include "features/ajustes/presentation/sheets/registro_sheet.h"
#include "features/cadastros/data/cadastro_items.h"
#include "features/cadastros/data/pescador_item.h"

// A fisherman's sheet: name, role (chosen among the roles when there are any), document, phone and salary.
class PescadorSheet final : public RegistroSheet<PescadorItem> {
    Q_OBJECT
public:
    PescadorSheet(QWidget* context, std::optional<PescadorItem> item, QList<FuncaoItem> funcoes);
    QString funcao() const { return escolha(QStringLiteral("funcao")); }
    // The role drop-down's choice: a blank salary takes the role's base salary.
    void selecionarFuncao(const QString& nome);

private:
    void escolheu(const QString& nome) override;

    QList<FuncaoItem> m_funcoes;
};
