#pragma once

#include "features/ajustes/presentation/ajustes_contexto.h"

#include <QPointer>

class PermissoesEditor;
class PermissoesSection;

// Users ("usuarios"), profiles ("perfil") and the permission editor ("permissoes").
class AjustesAcessosScreen : public AjustesSubScreen {
public:
    AjustesAcessosScreen(AjustesContexto& ctx, QObject* parent);

    static bool ehAcesso(const QString& key);
    // A new read: the editor starts again from its profiles and first map.
    void aplicar();
    QWidget* montarPermissoes();
    RegistroSection* montar(const QString& key);
    // The users' and profiles' rows; an empty key redraws only the editor's user list.
    void render(const QString& key);

    PermissoesEditor* editor() const { return m_permissoes; }
    PermissoesSection* secao() const { return m_permSecao; }

private:
    static QCoro::Task<> fluxoUsuario(QPointer<AjustesAcessosScreen> self, int posicao);
    void gravarUsuario(std::optional<UsuarioItem> original, int posicao, UsuarioItem novo,
                       FimGravacao fim = {});
    void alternarUsuario(int posicao);
    void excluirUsuario(int posicao);
    static QCoro::Task<> fluxoPin(QPointer<AjustesAcessosScreen> self, int posicao);
    static QCoro::Task<> fluxoPerfil(QPointer<AjustesAcessosScreen> self, int posicao);
    void gravarPerfil(std::optional<PerfilItem> original, int posicao, PerfilItem novo, FimGravacao fim = {});
    void alternarPerfil(int posicao);
    void excluirPerfil(int posicao);
    static QCoro::Task<> recarregarPerfis(QPointer<AjustesAcessosScreen> self, QString preferido);

    PermissoesEditor* m_permissoes = nullptr;
    PermissoesSection* m_permSecao = nullptr;
};
