#pragma once

#include "features/ajustes/presentation/ajustes_contexto.h"

#include <QHash>

class AppButton;
class AppMutation;
class AppTextField;

// The company data page ("administracao"): the six texts, read-only until "Alterar".
class AjustesEmpresaScreen : public AjustesSubScreen {
public:
    AjustesEmpresaScreen(AjustesContexto& ctx, QObject* parent);

    // A new read: the form's snapshot follows it; a page built anew (the first read, or one that showed
    // a failure) opens ready for typing when the account has no company yet.
    void aplicar(bool paginaNova);
    QWidget* montar();

    AppTextField* campo(const QString& nome) const { return m_campos.value(nome); }
    AppButton* alterar() const { return m_alterar; }
    AppButton* cancelar() const { return m_cancelar; }
    AppButton* salvar() const { return m_salvar; }
    bool editando() const { return m_editando; }

private:
    void setEditando(bool editando);
    void salvarAgora();

    QHash<QString, AppTextField*> m_campos;
    ContaInfo m_snapshot;
    bool m_editando = false;
    AppButton* m_alterar = nullptr;
    AppButton* m_cancelar = nullptr;
    AppButton* m_salvar = nullptr;
    AppMutation* m_mutacao = nullptr;
};
