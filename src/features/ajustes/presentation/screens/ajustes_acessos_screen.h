#pragma once

#include "features/ajustes/presentation/ajustes_contexto.h"

#include <QPointer>

class PermissoesEditor;
class PermissoesSecao;

// Users ("usuarios"), profiles ("perfil") and the permission editor ("permissoes").
class AcessosPagina : public AjustesPagina {
public:
    AcessosPagina(AjustesContexto& ctx, QObject* parent);

    static bool ehAcesso(const QString& key);
    // A new read: the editor starts again from its profiles and first map.
    void aplicar();
    QWidget* montarPermissoes();
    RegistroSecao* montar(const QString& key);
    // The users' and profiles' rows; an empty key redraws only the editor's user list.
    void render(const QString& key);

    PermissoesEditor* editor() const { return m_permissoes; }
    PermissoesSecao* secao() const { return m_permSecao; }

private:
    static QCoro::Task<> fluxoUsuario(QPointer<AcessosPagina> self, int posicao);
    void gravarUsuario(std::optional<UsuarioItem> original, int posicao, UsuarioItem novo,
                       FimGravacao fim = {});
    void alternarUsuario(int posicao);
    void excluirUsuario(int posicao);
    static QCoro::Task<> fluxoPin(QPointer<AcessosPagina> self, int posicao);
    static QCoro::Task<> fluxoPerfil(QPointer<AcessosPagina> self, int posicao);
    void gravarPerfil(std::optional<PerfilItem> original, int posicao, PerfilItem novo, FimGravacao fim = {});
    void alternarPerfil(int posicao);
    void excluirPerfil(int posicao);
    static QCoro::Task<> recarregarPerfis(QPointer<AcessosPagina> self, QString preferido);

    PermissoesEditor* m_permissoes = nullptr;
    PermissoesSecao* m_permSecao = nullptr;
};
