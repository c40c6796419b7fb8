#pragma once

#include "core/permissions/acesso_atual.h"
#include "features/ajustes/presentation/ajustes_carga.h"
#include "features/ajustes/presentation/sheets/ajuste_sheet.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class AppMutation;
class BarcoRepository;
class ProviderContainer;
class QWidget;
class RegistroSection;
class Router;

// The create / edit / delete targets of a register.
struct AlvosRegistro {
    const AppPermissionTarget* criar;
    const AppPermissionTarget* editar;
    const AppPermissionTarget* excluir;
};
std::optional<AlvosRegistro> alvosDoRegistro(const QString& key);

// What every page of the settings screen shares: the registers read at opening, who is looking, the
// write lanes and the frame's redraws. The frame owns it and outlives its pages.
class AjustesContexto {
public:
    AjustesContexto(ProviderContainer& container, Router& router, QWidget* tela);

    ProviderContainer& container;
    Router& router;
    QWidget* const tela; // the screen: sheets, messages and write lanes hang from it
    std::shared_ptr<CadastrosRepository> repo;
    std::shared_ptr<BarcoRepository> barcoRepo;
    AjustesDados dados;
    AcessoUsuario acesso;
    // Each open register page's card, by menu key.
    QHash<QString, RegistroSection*> registros;

    // The frame's redraws: every page's rows, and the menu's grid (its counts).
    std::function<void()> renderTodas;
    std::function<void()> montarGrade;
    // A page drawn over the frame (the boat form) and its closing.
    std::function<void(QWidget*)> abrirSobre;
    std::function<void(QWidget*)> fecharSobre;

    // One lane per register: its writes go out one after another, in the order the user made them.
    AppMutation* mutacao(const QString& chave);
    // The lane, when one was made for the key.
    const AppMutation* mutacaoExistente(const QString& chave) const;
    void mostrarErro(const QString& texto) const;
    // A write's failure: in its sheet when one waits for it, else as a message.
    void falhou(const QString& texto, const FimGravacao& fim) const;
    void invalidarCadastros(const QString& barcoId = {}) const;
    QString barcoIdPorNome(const QString& nome) const;
    // The failure of a read the page rests on, if any.
    std::optional<QString> falhaDaPagina(const QString& key) const;

private:
    QHash<QString, QPointer<AppMutation>> m_mutacoes;
};

// A page of the settings screen: builds its body for the frame's page and draws it from the shared data.
class AjustesSubScreen : public QObject {
public:
    AjustesSubScreen(AjustesContexto& ctx, QObject* parent) : QObject(parent), m_ctx(ctx) {}

protected:
    QWidget* tela() const { return m_ctx.tela; }

    AjustesContexto& m_ctx;
    AjustesDados& m_dados = m_ctx.dados;
    const AcessoUsuario& m_acesso = m_ctx.acesso;
    std::shared_ptr<CadastrosRepository>& m_repo = m_ctx.repo;
    ProviderContainer& m_container = m_ctx.container;
    Router& m_router = m_ctx.router;
};
