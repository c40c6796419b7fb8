// The users and profiles pages and the permission editor of the settings screen.
#include "features/ajustes/presentation/screens/ajustes_acessos_screen.h"

#include "core/state/async_value.h"
#include "core/state/domain_events.h"
#include "core/state/provider.h"
#include "features/ajustes/presentation/sections/permissoes_editor.h"
#include "features/ajustes/presentation/sections/permissoes_section.h"
#include "features/ajustes/presentation/sections/registro_section.h"
#include "features/ajustes/presentation/sheets/convite_sheet.h"
#include "features/ajustes/presentation/sheets/perfil_sheet.h"
#include "features/ajustes/presentation/sheets/regenerar_pin_sheet.h"
#include "features/ajustes/presentation/sheets/usuario_sheet.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_snackbar.h"

#include <QCryptographicHash>
#include <QPointer>

namespace {

// What a write sends, for its intent; a typed password counts only by its digest, kept in memory.
QString intencaoUsuario(const QString& tipo, const UsuarioItem& u) {
    // An empty password stays an empty field instead of becoming the digest of an empty text, so a
    // write that leaves the password alone is told apart from one that sets it.
    const QByteArray senha =
        u.senha.isEmpty() ? QByteArray()
                          : QCryptographicHash::hash(u.senha.toUtf8(), QCryptographicHash::Sha256).toHex();
    // The unit separator keeps neighbouring fields apart: a name "ab" with login "c" and a name
    // "a" with login "bc" would otherwise join into the same text. The leading tipo separates a
    // save, a deletion and a PIN request made for the same user.
    return QStringList{tipo,
                       u.id.value_or(QString()),
                       u.nome,
                       u.login,
                       u.perfil,
                       u.perfilCodigo.value_or(QString()),
                       u.ativo ? QStringLiteral("1") : QStringLiteral("0"),
                       QString::fromLatin1(senha)}
        .join(QChar(0x1f));
}

// Built like the user's intent, with both optional fields reduced to empty text. Toggling a
// profile changes the last field from "1" to "0", so it counts as a different write from the one
// before.
QString intencaoPerfil(const QString& tipo, const PerfilItem& p) {
    return QStringList{tipo, p.id.value_or(QString()), p.codigo.value_or(QString()), p.nome,
                       p.ativo ? QStringLiteral("1") : QStringLiteral("0")}
        .join(QChar(0x1f));
}

// Finds a row again after a wait, when positions may have shifted. With rows a, b, c and posicao 2
// for c, removing a meanwhile makes this return 1.
int posicaoPorId(const auto& lista, const std::optional<QString>& id, int posicao) {
    if (id && !id->isEmpty()) {
        for (int i = 0; i < lista.size(); ++i)
            if (lista.at(i).id == id)
                return i;
        // An id that is no longer listed gives -1 rather than falling back to the position, which
        // could by now belong to another row.
        return -1;
    }
    // A row without an id can be found only by its position, and a position past the end becomes
    // -1. Callers must test for -1 before indexing.
    return posicao < lista.size() ? posicao : -1;
}

} // namespace

// The editor is created with the screen and not with its section, because aplicar, gravarPerfil
// and excluirPerfil use m_permissoes without testing it, whether or not montarPermissoes has run.
AjustesAcessosScreen::AjustesAcessosScreen(AjustesContexto& ctx, QObject* parent)
    : AjustesSubScreen(ctx, parent) {
    m_permissoes = new PermissoesEditor(m_repo, tela());
    connect(m_permissoes, &PermissoesEditor::falhou, this,
            [this](const QString& texto) { m_ctx.mostrarErro(texto); });
    connect(m_permissoes, &PermissoesEditor::aviso, this,
            [this](const QString& texto) { AppSnackbar::show(tela(), texto); });
}

// Names the two keys that montar can build a register for. The permission editor is not among
// them, since it is mounted through montarPermissoes.
bool AjustesAcessosScreen::ehAcesso(const QString& key) {
    return key == QLatin1String("usuarios") || key == QLatin1String("perfil");
}

// Passes on what m_dados holds at the moment of the call, so the new read must be stored there
// first.
void AjustesAcessosScreen::aplicar() {
    m_permissoes->iniciar(m_dados.perfis, m_dados.permPerfil, m_dados.perms, m_dados.permsLidas);
}

// The section is a view over the editor the screen already owns. It gets the users here because
// render can pass them on only once m_permSecao is set.
QWidget* AjustesAcessosScreen::montarPermissoes() {
    m_permSecao = new PermissoesSection(m_permissoes);
    m_permSecao->setUsuarios(m_dados.usuarios);
    return m_permSecao;
}

// Builds the register and wires its actions, but puts no rows in it: those come from render, which
// finds the section through m_ctx.registros. A key other than the two handled gives nullptr, so
// the caller has to test the result.
RegistroSection* AjustesAcessosScreen::montar(const QString& key) {
    QPointer<AjustesAcessosScreen> self(this);
    if (key == QLatin1String("usuarios")) {
        auto* s =
            new RegistroSection(QStringLiteral("Usuários"), QStringLiteral("Nenhum usuário cadastrado."));
        s->setPodeCriar(true);
        // Position -1 stands for a record that does not exist yet. The flow then opens its sheet
        // without an original, and the save appends instead of replacing.
        connect(s, &RegistroSection::adicionar, this, [self] { fluxoUsuario(self, -1); });
        // The index is the one render stored in the row, a position in m_dados.usuarios. The flows
        // that open a sheet get the guarded pointer because they are suspended while it is open
        // and the screen may go away meanwhile.
        connect(s->lista(), &RegistroList::acao, this, [this, self](AcaoRegistro a, int index) {
            switch (a) {
            case AcaoRegistro::Pin:
                fluxoPin(self, index);
                break;
            case AcaoRegistro::Editar:
                fluxoUsuario(self, index);
                break;
            case AcaoRegistro::Alternar:
                alternarUsuario(index);
                break;
            case AcaoRegistro::Excluir:
                excluirUsuario(index);
                break;
            }
        });
        return s;
    }
    if (key == QLatin1String("perfil")) {
        auto* s = new RegistroSection(QStringLiteral("Perfil"), QStringLiteral("Nenhum perfil cadastrado."));
        s->setPodeCriar(true);
        connect(s, &RegistroSection::adicionar, this, [self] { fluxoPerfil(self, -1); });
        // There is no branch for the PIN action, as render never sets pin on a profile's row.
        connect(s->lista(), &RegistroList::acao, this, [this, self](AcaoRegistro a, int index) {
            if (a == AcaoRegistro::Editar)
                fluxoPerfil(self, index);
            else if (a == AcaoRegistro::Alternar)
                alternarPerfil(index);
            else if (a == AcaoRegistro::Excluir)
                excluirPerfil(index);
        });
        return s;
    }
    return nullptr;
}

void AjustesAcessosScreen::render(const QString& key) {
    if (m_permSecao)
        m_permSecao->setUsuarios(m_dados.usuarios);
    // A page that has not been mounted has no section under its key, so there is nothing to draw.
    // The editor's user list above has been refreshed by then.
    RegistroSection* s = m_ctx.registros.value(key);
    if (!s)
        return;
    QList<RegistroLinha> linhas;
    if (key == QLatin1String("usuarios")) {
        for (int i = 0; i < m_dados.usuarios.size(); ++i) {
            const UsuarioItem& u = m_dados.usuarios.at(i);
            RegistroLinha l;
            // This position comes back with the row's action and is used to index
            // m_dados.usuarios, so the rows must be drawn again whenever that list changes.
            l.index = i;
            // A user without a name is listed by login. For login "ana" and profile "Mestre" the
            // line below reads "@ana · Mestre".
            l.titulo = u.nome.isEmpty() ? u.login : u.nome;
            l.subtitulo = QStringLiteral("@") + u.login + QStringLiteral(" · ") + u.perfil;
            l.ativo = u.ativo;
            // The owner's access is never reset by a new PIN.
            l.pin = !u.isAccountOwner;
            // The owner's row offers these actions too; alternarUsuario and excluirUsuario refuse
            // them with a message before anything is sent.
            l.editar = l.alternar = l.excluir = true;
            linhas.append(l);
        }
    } else {
        for (int i = 0; i < m_dados.perfis.size(); ++i) {
            const PerfilItem& p = m_dados.perfis.at(i);
            RegistroLinha l;
            l.index = i;
            l.titulo = perfilDisplay(p);
            // The main administrator's profile shows its full access in place of a code; another
            // profile without a code gets an empty subtitle.
            l.subtitulo =
                perfilEhAdminPrincipal(p) ? QStringLiteral("Acesso total") : p.codigo.value_or(QString());
            l.ativo = p.ativo;
            l.editar = l.alternar = l.excluir = true;
            linhas.append(l);
        }
    }
    s->setLinhas(std::move(linhas));
}

// --- Users
// ---------------------------------------------------------------------------------------------------

QCoro::Task<> AjustesAcessosScreen::fluxoUsuario(QPointer<AjustesAcessosScreen> self, int posicao) {
    // Stays empty for a new user. It is a copy, not a reference into the list, because the list
    // may be replaced while the sheet is open.
    std::optional<UsuarioItem> original;
    if (posicao >= 0) {
        if (posicao >= self->m_dados.usuarios.size())
            co_return;
        original = self->m_dados.usuarios.at(posicao);
    }
    const QList<PerfilItem> perfis = perfisParaUsuario(original, self->m_dados.perfis);
    // The sheet calls this with the edited user and a callback for the outcome, so it can stay
    // open while the write runs. If the screen is gone by then, nothing is written.
    Gravacao<UsuarioItem> gravacao = [self, original, posicao](UsuarioItem novo, FimGravacao fim) {
        if (self)
            self->gravarUsuario(original, posicao, std::move(novo), std::move(fim));
    };
    co_await abrirSheetGravando<UsuarioSheet>(self->tela(), std::move(gravacao), original, perfis);
}

// Common path of the sheet and of alternarUsuario. An empty original means creation; fim is empty
// when no sheet is waiting for the outcome, which is why it is tested before being called.
void AjustesAcessosScreen::gravarUsuario(std::optional<UsuarioItem> original, int posicao, UsuarioItem novo,
                                         FimGravacao fim) {
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    // A copy taken now, so the write is sent with the profiles the user was edited against even if
    // the list is replaced before it goes out.
    const QList<PerfilItem> perfis = m_dados.perfis;
    AppWrite<UsuarioItem> w;
    w.intent = intencaoUsuario(QStringLiteral("usuario"), novo);
    w.send = [repo, novo, perfis](QString key) {
        return repo->updateUsuario(novo, perfis, IdempotencyKey(key));
    };
    // Holds the container and not the screen: telling the rest of the app that the records changed
    // does not depend on this page.
    w.settle = [container](const UsuarioItem&) {
        if (container)
            container->raise(cadastrosAlterados);
    };
    // Kept apart from the answer because the invitation shows the login that was submitted.
    const QString login = novo.login;
    w.onSuccess = [this, original, posicao, login, fim](const UsuarioItem& resposta) {
        if (fim)
            fim(std::nullopt);
        // The PIN goes only into the invitation, never into the list.
        if (!original) {
            m_dados.usuarios.append(semPin(resposta));
        } else {
            // The row is looked up again since the list may have changed while the write was out.
            // If it has disappeared the answer is not stored, but the pages are still redrawn.
            const int onde = posicaoPorId(m_dados.usuarios, original->id, posicao);
            if (onde >= 0)
                m_dados.usuarios[onde] = semPin(resposta);
        }
        m_ctx.renderTodas();
        m_ctx.montarGrade();
        // An invitation belongs to a creation whose answer brought a PIN. Editing or toggling an
        // existing user reaches this line with original set and shows none.
        if (!original && resposta.pinAtivacao && !resposta.pinAtivacao->isEmpty())
            mostrarConvite(tela(), *resposta.pinAtivacao, login);
    };
    w.onFailure = [this, fim](const QString& texto) { m_ctx.falhou(texto, fim); };
    // Saves, deletions and PIN requests for users all use the "usuarios" lane.
    m_ctx.mutacao(QStringLiteral("usuarios"))->run(std::move(w));
}

// Toggles by sending the whole user through gravarUsuario with ativo inverted. The list is not
// touched here; the row changes when the answer arrives.
void AjustesAcessosScreen::alternarUsuario(int posicao) {
    if (posicao < 0 || posicao >= m_dados.usuarios.size())
        return;
    const UsuarioItem original = m_dados.usuarios.at(posicao);
    if (original.isAccountOwner) {
        m_ctx.mostrarErro(QStringLiteral("Admin Principal nao pode ser inativado."));
        return;
    }
    UsuarioItem novo = semPin(original);
    novo.ativo = !original.ativo;
    // With the password cleared, the toggle carries none, and its intent has an empty digest
    // field.
    novo.senha.clear();
    gravarUsuario(original, posicao, novo);
}

// The row leaves the list only after the service has confirmed, so a failure needs no undoing: it
// just shows its message.
void AjustesAcessosScreen::excluirUsuario(int posicao) {
    if (posicao < 0 || posicao >= m_dados.usuarios.size())
        return;
    const UsuarioItem original = m_dados.usuarios.at(posicao);
    if (original.isAccountOwner) {
        m_ctx.mostrarErro(QStringLiteral("Admin Principal nao pode ser excluido."));
        return;
    }
    AppMutation* m = m_ctx.mutacao(QStringLiteral("usuarios"));
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    AppWrite<void> w;
    w.intent = intencaoUsuario(QStringLiteral("excluir"), original);
    w.send = [repo, original](QString key) { return repo->deleteUsuario(original, IdempotencyKey(key)); };
    w.settle = [container] {
        if (container)
            container->raise(cadastrosAlterados);
    };
    w.onSuccess = [this, original, posicao] {
        // Searching by id keeps a shifted list from losing the wrong row; -1 means the user is
        // already gone from it.
        const int onde = posicaoPorId(m_dados.usuarios, original.id, posicao);
        if (onde >= 0)
            m_dados.usuarios.removeAt(onde);
        m_ctx.renderTodas();
        m_ctx.montarGrade();
    };
    w.onFailure = [this](const QString& texto) { m_ctx.mostrarErro(texto); };
    m->run(std::move(w));
}

// Asks for a new password in a sheet, sends it, and shows the invitation if the answer brings a
// PIN. The write addresses the user by id, so a user without one is turned away before the sheet
// opens.
QCoro::Task<> AjustesAcessosScreen::fluxoPin(QPointer<AjustesAcessosScreen> self, int posicao) {
    if (posicao < 0 || posicao >= self->m_dados.usuarios.size())
        co_return;
    const UsuarioItem usuario = self->m_dados.usuarios.at(posicao);
    const QString id = usuario.id.value_or(QString());
    if (id.isEmpty()) {
        self->m_ctx.mostrarErro(QStringLiteral("Usuario ainda nao foi salvo no banco."));
        co_return;
    }
    const std::optional<QString> senha = co_await abrirSheet<RegenerarPinSheet>(self->tela());
    // An empty result means that the sheet gave no password. The screen is tested as well because
    // it may have been destroyed while the sheet was open.
    if (!senha || !self)
        co_return;
    auto repo = self->m_ctx.repo;
    // This copy exists to build the intent: with the typed password in it, asking again with
    // another password counts as a different write.
    UsuarioItem pedido = usuario;
    pedido.senha = *senha;
    AppWrite<UsuarioItem> w;
    w.intent = intencaoUsuario(QStringLiteral("pin"), pedido);
    const QString novaSenha = *senha;
    w.send = [repo, id, novaSenha](QString key) {
        return repo->regenerarPin(id, novaSenha, IdempotencyKey(key));
    };
    AjustesAcessosScreen* pagina = self;
    w.onSuccess = [pagina, id, posicao](const UsuarioItem& resposta) {
        // The id is known to be non-empty here, so the lookup goes by id alone and posicao is
        // never used as a fallback.
        const int onde = posicaoPorId(pagina->m_dados.usuarios, id, posicao);
        if (onde >= 0)
            pagina->m_dados.usuarios[onde] = semPin(resposta);
        pagina->m_ctx.renderTodas();
        if (resposta.pinAtivacao && !resposta.pinAtivacao->isEmpty())
            mostrarConvite(pagina->tela(), *resposta.pinAtivacao, resposta.login);
    };
    w.onFailure = [pagina](const QString& texto) { pagina->m_ctx.mostrarErro(texto); };
    self->m_ctx.mutacao(QStringLiteral("usuarios"))->run(std::move(w));
}

// --- Profiles
// ------------------------------------------------------------------------------------------------

QCoro::Task<> AjustesAcessosScreen::fluxoPerfil(QPointer<AjustesAcessosScreen> self, int posicao) {
    // Same course as fluxoUsuario: empty for a new profile, otherwise a copy taken before the
    // sheet opens. A position past the end of the list stops the flow without a sheet.
    std::optional<PerfilItem> original;
    if (posicao >= 0) {
        if (posicao >= self->m_dados.perfis.size())
            co_return;
        original = self->m_dados.perfis.at(posicao);
    }
    Gravacao<PerfilItem> gravacao = [self, original, posicao](PerfilItem novo, FimGravacao fim) {
        if (self)
            self->gravarPerfil(original, posicao, std::move(novo), std::move(fim));
    };
    co_await abrirSheetGravando<PerfilSheet>(self->tela(), std::move(gravacao), original);
}

// Stores the answer in the local list first, then reads the whole list again through
// recarregarPerfis. The page therefore shows the change at once, even if that second read fails.
void AjustesAcessosScreen::gravarPerfil(std::optional<PerfilItem> original, int posicao, PerfilItem novo,
                                        FimGravacao fim) {
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    AppWrite<PerfilItem> w;
    w.intent = intencaoPerfil(QStringLiteral("perfil"), novo);
    w.send = [repo, novo](QString key) { return repo->updatePerfil(novo, IdempotencyKey(key)); };
    w.settle = [container](const PerfilItem&) {
        if (container)
            container->raise(cadastrosAlterados);
    };
    w.onSuccess = [this, original, posicao, fim](const PerfilItem& resposta) {
        if (fim)
            fim(std::nullopt);
        if (!original) {
            m_dados.perfis.append(resposta);
        } else {
            const int onde = posicaoPorId(m_dados.perfis, original->id, posicao);
            if (onde >= 0)
                m_dados.perfis[onde] = resposta;
        }
        // The editor has its own use of the profiles, so it must get the changed list along with
        // the page. Without this it would keep the old one until the read below ends.
        m_permissoes->setPerfis(m_dados.perfis);
        m_ctx.renderTodas();
        m_ctx.montarGrade();
        recarregarPerfis(QPointer<AjustesAcessosScreen>(this), perfilDisplay(resposta));
    };
    w.onFailure = [this, fim](const QString& texto) { m_ctx.falhou(texto, fim); };
    m_ctx.mutacao(QStringLiteral("perfil"))->run(std::move(w));
}

// Works like alternarUsuario, with the main administrator's profile refused before anything is
// sent. No callback is passed, since no sheet is open.
void AjustesAcessosScreen::alternarPerfil(int posicao) {
    if (posicao < 0 || posicao >= m_dados.perfis.size())
        return;
    const PerfilItem original = m_dados.perfis.at(posicao);
    if (perfilEhAdminPrincipal(original)) {
        m_ctx.mostrarErro(QStringLiteral("Admin Principal nao pode ser inativado."));
        return;
    }
    PerfilItem novo = original;
    novo.ativo = !original.ativo;
    gravarPerfil(original, posicao, novo);
}

void AjustesAcessosScreen::excluirPerfil(int posicao) {
    if (posicao < 0 || posicao >= m_dados.perfis.size())
        return;
    const PerfilItem original = m_dados.perfis.at(posicao);
    if (perfilEhAdminPrincipal(original)) {
        m_ctx.mostrarErro(QStringLiteral("Admin Principal nao pode ser excluido."));
        return;
    }
    AppMutation* m = m_ctx.mutacao(QStringLiteral("perfil"));
    auto repo = m_repo;
    AppWrite<void> w;
    w.intent = intencaoPerfil(QStringLiteral("excluir"), original);
    w.send = [repo, original](QString key) { return repo->deletePerfil(original, IdempotencyKey(key)); };
    // After the confirmed removal the editor gets the shortened list before the redraw, and the
    // list is then read again. The register data is invalidated at the end of that read.
    w.onSuccess = [this, original, posicao] {
        const int onde = posicaoPorId(m_dados.perfis, original.id, posicao);
        if (onde >= 0)
            m_dados.perfis.removeAt(onde);
        m_permissoes->setPerfis(m_dados.perfis);
        m_ctx.renderTodas();
        m_ctx.montarGrade();
        recarregarPerfis(QPointer<AjustesAcessosScreen>(this), QString());
    };
    w.onFailure = [this](const QString& texto) { m_ctx.mostrarErro(texto); };
    m->run(std::move(w));
}

// The list read again and the editor re-pointed; a failure leaves the change made on the row in place.
QCoro::Task<> AjustesAcessosScreen::recarregarPerfis(QPointer<AjustesAcessosScreen> self, QString preferido) {
    if (!self)
        co_return;
    // The editor runs the read and returns the profiles, so both it and the page end up working
    // from the same list.
    QPointer<PermissoesEditor> editor(self->m_permissoes);
    try {
        const QList<PerfilItem> perfis = co_await editor->recarregar(preferido);
        if (!self)
            co_return;
        // The list just read replaces the local one whole, including the row that the save or
        // deletion had adjusted by hand.
        self->m_dados.perfis = perfis;
        self->m_ctx.renderTodas();
        self->m_ctx.montarGrade();
        self->m_ctx.invalidarCadastros();
    } catch (...) {
        // The text is taken while the exception is still being handled. If the screen has gone,
        // the failure is not shown.
        const QString texto = exceptionText(std::current_exception());
        if (self)
            self->m_ctx.mostrarErro(texto);
    }
}
