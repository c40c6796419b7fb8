/*
 * Keeps the permission map of the selected profile, applies edits to it at once and saves them in
 * the background. Reads are numbered, so an answer overtaken by a newer selection is dropped. Each
 * profile has its own queue entry with the last map known to be stored, the latest wanted one and
 * an edit counter, which lets a save go on after the user moves to another profile. The edit
 * methods need a finished read and end in editar, which starts enviar unless one is already
 * running for that profile.
 */
#include "features/ajustes/presentation/permissoes_editor.h"

#include "core/state/async_value.h"
#include "features/cadastros/data/ajustes_registros_repository.h"
#include "features/ajustes/presentation/ajustes_logica.h"

namespace {

QString textoDe(std::exception_ptr e) {
    return ajustes_logica::semPrefixo(exceptionText(e));
}

} // namespace

PermissoesEditor::PermissoesEditor(std::shared_ptr<AjustesRegistrosRepository> repo, QObject* parent)
    : QObject(parent), m_repo(std::move(repo)) {}

void PermissoesEditor::iniciar(const QList<PerfilItem>& perfis, const QString& selecionado,
                               const QJsonObject& mapa, bool lido) {
    m_perfis = perfis;
    m_selecionado = selecionado;
    // An unread map is replaced by an empty one and leaves m_lido false, so editavel keeps the
    // user from saving over permissions that were never loaded.
    m_mapa = lido ? mapa : QJsonObject{};
    m_lido = lido && !selecionado.isEmpty();
    m_carregando = false;
    if (const std::optional<PerfilItem> p = perfilPorDisplay(selecionado); p && m_lido) {
        Fila& f = m_filas[p->id.value_or(QString())];
        // Records the given map as already stored, so that a failed first save has something to go
        // back to.
        f.gravado = f.ultimo = mapa;
    }
    Q_EMIT mudou();
}

void PermissoesEditor::setPerfis(const QList<PerfilItem>& perfis) {
    m_perfis = perfis;
    Q_EMIT mudou();
}

QList<PerfilItem> PermissoesEditor::oferecidos() const {
    QList<PerfilItem> out;
    for (const PerfilItem& p : m_perfis)
        if (perfilPermissaoDisponivel(p))
            out.append(p);
    return out;
}

std::optional<PerfilItem> PermissoesEditor::perfilPorDisplay(const QString& display) const {
    // The first match wins, so two profiles with the same display text cannot be told apart here.
    for (const PerfilItem& p : m_perfis)
        if (perfilDisplay(p) == display)
            return p;
    return std::nullopt;
}

bool PermissoesEditor::enviando() const {
    // Looks at the queues of all profiles, so it can be true because of a save for one that is no
    // longer selected.
    for (const Fila& f : m_filas)
        if (f.enviando)
            return true;
    return false;
}

bool PermissoesEditor::editavel() const {
    return !m_selecionado.isEmpty() && !m_carregando && m_lido;
}

void PermissoesEditor::selecionar(const QString& display) {
    // Choosing the same profile again does not start another read.
    if (display.isEmpty() || display == m_selecionado)
        return;
    m_selecionado = display;
    m_expandido.clear();
    ler(display);
}

void PermissoesEditor::ler(const QString& display) {
    // Cleared before the first signal, so the previous profile's switches are not shown under the
    // new name.
    m_mapa = QJsonObject{};
    m_lido = false;
    m_carregando = true;
    // A higher number makes answers to earlier reads stale; lerTarefa compares it once its own
    // answer arrives.
    const quint64 leitura = ++m_leitura;
    const std::optional<PerfilItem> p = perfilPorDisplay(display);
    // A profile that is unknown or has no id has nothing to read. It ends up not loading but also
    // not read, and so not editable.
    if (!p || p->id.value_or(QString()).isEmpty()) {
        m_carregando = false;
        Q_EMIT mudou();
        return;
    }
    Q_EMIT mudou();
    lerTarefa(QPointer<PermissoesEditor>(this), leitura, display, *p->id);
}

QCoro::Task<> PermissoesEditor::lerTarefa(QPointer<PermissoesEditor> self, quint64 leitura, QString display,
                                          QString id) {
    // The shared pointer keeps the repository alive while the read is suspended, even if the
    // editor is destroyed. The QPointer then tells whether the editor still exists.
    auto repo = self->m_repo;
    try {
        const QJsonObject lido = co_await repo->readPermissoesPerfil(id);
        // An answer for a profile no longer selected is dropped: it would be saved under the new one.
        if (!self || self->m_leitura != leitura || self->m_selecionado != display)
            co_return;
        self->m_mapa = self->mapaAtual(id, lido);
        self->m_lido = true;
        self->m_carregando = false;
        Q_EMIT self->mudou();
    } catch (...) {
        const QString texto = textoDe(std::current_exception());
        if (!self || self->m_leitura != leitura || self->m_selecionado != display)
            co_return;
        // m_lido stays false after a failure, so the empty map on display cannot be edited and
        // saved.
        self->m_carregando = false;
        Q_EMIT self->mudou();
        Q_EMIT self->falhou(texto);
    }
}

QJsonObject PermissoesEditor::mapaAtual(const QString& id, const QJsonObject& lido) {
    Fila& f = m_filas[id];
    // A read may have left before a pending save arrived, so the local map wins over it. For
    // example, the user edits one profile, visits another and comes back while the save is still
    // running: the answer may hold the old values, and ultimo holds the edit.
    if (f.enviando || (f.geracao > 0 && f.ultimo != f.gravado))
        return f.ultimo;
    f.gravado = f.ultimo = lido;
    return lido;
}

QCoro::Task<QList<PerfilItem>> PermissoesEditor::recarregar(QString preferido) {
    QPointer<PermissoesEditor> self(this);
    auto repo = m_repo;
    // Remembered so that the end of the reload can tell whether the user chose another profile
    // meanwhile.
    const quint64 leituraAntes = m_leitura;
    const QList<PerfilItem> perfis = co_await repo->readPerfis();
    if (!self)
        co_return perfis;
    // Filtered here from the fresh list, because oferecidos() reads m_perfis, which is replaced
    // only after the second wait.
    QList<PerfilItem> oferecidos;
    for (const PerfilItem& p : perfis)
        if (perfilPermissaoDisponivel(p))
            oferecidos.append(p);
    const QString alvo = preferido.isEmpty() ? self->m_selecionado : preferido;
    std::optional<PerfilItem> escolhido;
    for (const PerfilItem& p : oferecidos)
        if (perfilDisplay(p) == alvo) {
            escolhido = p;
            break;
        }
    // When the wanted profile is gone or not offered, the first offered one takes its place. With
    // none offered the selection ends up empty.
    if (!escolhido && !oferecidos.isEmpty())
        escolhido = oferecidos.first();
    QJsonObject mapa;
    if (escolhido)
        mapa = co_await repo->readPermissoesPerfil(escolhido->id.value_or(QString()));
    if (!self)
        co_return perfis;
    self->m_perfis = perfis;
    // A choice the user made meanwhile stands; its own read fills it.
    if (self->m_leitura == leituraAntes) {
        // Overtakes any read still under way, whose late answer would otherwise replace this map.
        // If the number was 4 at the start and a selection made it 5, this block is skipped and
        // only the profile list changes.
        ++self->m_leitura;
        self->m_selecionado = escolhido ? perfilDisplay(*escolhido) : QString();
        self->m_mapa = escolhido ? self->mapaAtual(*escolhido->id, mapa) : QJsonObject{};
        self->m_lido = escolhido.has_value();
        self->m_carregando = false;
    }
    Q_EMIT self->mudou();
    co_return perfis;
}

void PermissoesEditor::expandir(const QString& modulo) {
    // One module is open at a time, and asking for the open one closes it.
    m_expandido = m_expandido == modulo ? QString() : modulo;
    Q_EMIT mudou();
}

void PermissoesEditor::alternar(const QString& modulo, const QString& tela, const QString& acao) {
    if (editavel())
        editar(perm_catalogo::alternar(m_mapa, modulo, tela, acao));
}

void PermissoesEditor::definirTela(const QString& modulo, const QString& tela, bool valor) {
    const PermModulo* m = perm_catalogo::modulo(modulo);
    // An unknown module or an uneditable state changes nothing; an unknown screen key simply
    // matches nothing in the loop.
    if (!m || !editavel())
        return;
    for (const PermTela& t : m->telas)
        if (t.key == tela)
            editar(perm_catalogo::definirTela(m_mapa, modulo, t, valor));
}

void PermissoesEditor::definirModulo(const QString& modulo, bool valor) {
    if (const PermModulo* m = perm_catalogo::modulo(modulo); m && editavel())
        editar(perm_catalogo::definirModulo(m_mapa, *m, valor));
}

void PermissoesEditor::restaurarPadroes() {
    if (!editavel())
        return;
    const std::optional<PerfilItem> p = perfilPorDisplay(m_selecionado);
    if (!p || p->id.value_or(QString()).isEmpty())
        return;
    // Without a role code there are no defaults to restore: guessing one from the name (or reading a blank
    // code as the administrator's) would switch every action on.
    const QString codigo = p->codigo.value_or(QString()).trimmed();
    if (codigo.isEmpty()) {
        Q_EMIT falhou(QStringLiteral("Perfil sem código de papel: não há padrões para restaurar."));
        return;
    }
    // The flag marks this edit as a restore, so the notice appears only after its save has
    // succeeded.
    editar(perm_catalogo::padrao(codigo), true);
}

void PermissoesEditor::editar(QJsonObject novo, bool restaurando) {
    const std::optional<PerfilItem> p = perfilPorDisplay(m_selecionado);
    if (!p || p->id.value_or(QString()).isEmpty())
        return;
    if (novo.isEmpty())
        return;
    const QString id = *p->id;
    // The new map is shown before it is saved; enviar puts the stored one back if the save fails.
    m_mapa = novo;
    Fila& f = m_filas[id];
    f.ultimo = novo;
    ++f.geracao;
    // Holds the number of the restoring edit, or 0, which matches no edit since the counter is at
    // least 1 by now. If a restore is edit 5 and a toggle follows as edit 6, this returns to 0 and
    // no notice claims the defaults are in place.
    f.restaurar = restaurando ? f.geracao : 0;
    Q_EMIT mudou();
    // A running enviar notices the raised counter when its write returns and sends the newest map
    // itself.
    if (!f.enviando)
        enviar(QPointer<PermissoesEditor>(this), id);
}

// One write at a time per profile; edits made meanwhile go together in the next one.
QCoro::Task<> PermissoesEditor::enviar(QPointer<PermissoesEditor> self, QString id) {
    auto repo = self->m_repo;
    // Set before the first wait, so an edit arriving during the write does not start a second
    // sender for the same profile.
    self->m_filas[id].enviando = true;
    while (self) {
        // Copied rather than referenced, since entries for other profiles can be added while the
        // write is suspended. If edit 1 is being written when edits 2 and 3 arrive, the next round
        // sends the map of edit 3 and edit 2 is never sent alone.
        const Fila antes = self->m_filas.value(id);
        const quint64 geracao = antes.geracao;
        const QJsonObject mapa = antes.ultimo;
        try {
            co_await repo->writePermissoesPerfil(id, mapa);
            if (!self)
                co_return;
            Fila& f = self->m_filas[id];
            f.gravado = mapa;
            if (f.restaurar == geracao && f.geracao == geracao)
                Q_EMIT self->aviso(QStringLiteral("Permissões restauradas para o padrão"));
        } catch (...) {
            const QString texto = textoDe(std::current_exception());
            if (!self)
                co_return;
            Fila& f = self->m_filas[id];
            // Undone only when nothing newer waits: a newer edit replaces this one on the service anyway.
            if (f.geracao == geracao) {
                f.ultimo = f.gravado;
                const std::optional<PerfilItem> atual = self->perfilPorDisplay(self->m_selecionado);
                // The displayed map is put back only if the failed profile is still the selected
                // one and has been read; otherwise it belongs to another profile.
                if (atual && atual->id == id && self->m_lido) {
                    self->m_mapa = f.gravado;
                    Q_EMIT self->mudou();
                }
            }
            Q_EMIT self->falhou(texto);
        }
        // An unchanged counter means the latest map has been dealt with. The editor is checked
        // again because a slot run by the signals above could have deleted it.
        if (!self || self->m_filas.value(id).geracao == geracao)
            break;
    }
    if (self) {
        // Nothing is awaited or emitted between the last counter check and this line, so no edit
        // can slip in and be left unsent.
        self->m_filas[id].enviando = false;
        Q_EMIT self->mudou();
    }
}

#include "moc_permissoes_editor.cpp"
