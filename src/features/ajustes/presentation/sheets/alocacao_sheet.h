/*
 * Declares the allocation sheet, which works on its own copies of the fishermen and roles and
 * offers its record through resultado() once "Salvar" has accepted the values.
 */
#pragma once

#include "features/ajustes/presentation/sheets/ajuste_sheet.h"
#include "features/cadastros/data/acerto_config.h"
#include "features/cadastros/data/cadastro_items.h"
#include "features/cadastros/data/pescador_item.h"

// A fisherman placed on a boat: who, in which role, with how many shares.
class AlocacaoSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = BarcoAlocacao;
    AlocacaoSheet(QWidget* context, QString barcoId, QList<PescadorItem> pescadores,
                  QList<FuncaoItem> funcoes);
    std::optional<BarcoAlocacao> resultado() const { return m_resultado; }
    void selecionarPescador(const QString& nome);
    void selecionarFuncao(const QString& nome);

private:
    QString m_barcoId;
    QList<PescadorItem> m_pescadores;
    QList<FuncaoItem> m_funcoes;
    // Each name is paired with its id; an empty id means that nothing is chosen or that the name
    // has none.
    QString m_pescador, m_pescadorId, m_funcao, m_funcaoId;
    std::optional<BarcoAlocacao> m_resultado;
};
