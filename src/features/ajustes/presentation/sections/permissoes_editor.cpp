/*
 * Holds the selected profile's permission map and carries its changes to the service. Selecting a
 * profile starts a numbered read, and only the answer to the latest one fills the map. An edit
 * replaces the map in memory at once and then queues a write. Each edited or read profile has a
 * Fila, shared with its waiting write, holding the newest map, the last one stored and an edit
 * count, so a returning write can tell whether newer edits exist. The edit methods do nothing
 * until a map has been read.
 */
#include "features/ajustes/presentation/sections/permissoes_editor.h"

#include "core/state/async_value.h"
#include "features/ajustes/presentation/ajustes_logica.h"
#include "features/cadastros/data/cadastros_repository.h"
#include "shared/widgets/app_mutation.h"

#include <QWidget>

namespace {

QString textoDe(std::exception_ptr e) {
    return ajustes_logica::semPrefixo(exceptionText(e));
}

// A stored map as a user of the profile gets it, so the editor shows what the service grants.
QJsonObject mapaComoLido(const PerfilItem& p, const QJsonObject& mapa) {
    // A missing code goes in as an empty string, and blanks around it are trimmed just as in
    // restaurarPadroes, so both look the role up by the same text.
    return perm_catalogo::comoLido(mapa, p.codigo.value_or(QString()).trimmed());
}

} // namespace

PermissoesEditor::PermissoesEditor(std::shared_ptr<CadastrosRepository> repo, QObject* parent)
    : QObject(parent), m_repo(std::move(repo)) {}

void PermissoesEditor::iniciar(const QList<PerfilItem>& perfis, const QString& selecionado,
                               const QJsonObject& mapa, bool lido) {
    m_perfis = perfis;
    m_selecionado = selecionado;
    m_mapa = QJsonObject{};
    // A first read that failed arrives with lido false: the map stays empty and editavel refuses
    // changes until a later read succeeds.
    m_lido = lido && !selecionado.isEmpty();
    m_carregando = false;
    if (const std::optional<PerfilItem> p = perfilPorDisplay(selecionado); p && m_lido) {
        m_mapa = mapaComoLido(*p, mapa);
        Fila& f = fila(p->id.value_or(QString()));
        // The map just read is both the newest and the stored one, so nothing counts as unsent and
        // a failed first edit has a map to go back to.
        f.gravado = f.ultimo = m_mapa;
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
    for (const PerfilItem& p : m_perfis)
        if (perfilDisplay(p) == display)
            return p;
    return std::nullopt;
}

bool PermissoesEditor::enviando() const {
    for (const QPointer<AppMutation>& m : m_faixas)
        if (m && (m->isBusy() || m->pending() > 0))
            return true;
    return false;
}

PermissoesEditor::Fila& PermissoesEditor::fila(const QString& id) {
    std::shared_ptr<Fila>& f = m_filas[id];
    if (!f)
        f = std::make_shared<Fila>();
    return *f;
}

bool PermissoesEditor::editavel() const {
    return !m_selecionado.isEmpty() && !m_carregando && m_lido;
}

void PermissoesEditor::selecionar(const QString& display) {
    if (display.isEmpty() || display == m_selecionado)
        return;
    m_selecionado = display;
    m_expandido.clear();
    ler(display);
}

void PermissoesEditor::ler(const QString& display) {
    m_mapa = QJsonObject{};
    m_lido = false;
    m_carregando = true;
    // Counted before the profile is looked up, so an answer still under way for the previous
    // selection is dropped even when this profile has no id to read.
    const quint64 leitura = ++m_leitura;
    const std::optional<PerfilItem> p = perfilPorDisplay(display);
    if (!p || p->id.value_or(QString()).isEmpty()) {
        m_carregando = false;
        Q_EMIT mudou();
        return;
    }
    Q_EMIT mudou();
    lerTarefa(QPointer<PermissoesEditor>(this), leitura, display, *p->id);
}

// A static coroutine on a QPointer, since the editor may be destroyed during the read. Choosing A,
// B and A again starts reads 1, 2 and 3: answers 1 and 3 both carry the display A, and only the
// count tells that 1 is old. On failure m_lido stays false, as ler left it, so the empty map can't
// be edited and sent.
QCoro::Task<> PermissoesEditor::lerTarefa(QPointer<PermissoesEditor> self, quint64 leitura, QString display,
                                          QString id) {
    auto repo = self->m_repo;
    try {
        const QJsonObject lido = co_await repo->readPermissoesPerfil(id);
        // An answer for a profile no longer selected is dropped: it would be saved under the new one.
        if (!self || self->m_leitura != leitura || self->m_selecionado != display)
            co_return;
        const std::optional<PerfilItem> p = self->perfilPorDisplay(display);
        self->m_mapa = self->mapaAtual(id, p ? mapaComoLido(*p, lido) : lido);
        self->m_lido = true;
        self->m_carregando = false;
        Q_EMIT self->mudou();
    } catch (...) {
        const QString texto = textoDe(std::current_exception());
        if (!self || self->m_leitura != leitura || self->m_selecionado != display)
            co_return;
        self->m_carregando = false;
        Q_EMIT self->mudou();
        Q_EMIT self->falhou(texto);
    }
}

// While the lane is busy or holds a write, or the newest map differs from the stored one, the
// answer may be older than the user's edits and is ignored. Otherwise it becomes the new base for
// both fields of the queue.
QJsonObject PermissoesEditor::mapaAtual(const QString& id, const QJsonObject& lido) {
    Fila& f = fila(id);
    const QPointer<AppMutation> faixa = m_faixas.value(id);
    if ((faixa && (faixa->isBusy() || faixa->pending() > 0)) || (f.geracao > 0 && f.ultimo != f.gravado))
        return f.ultimo;
    f.gravado = f.ultimo = lido;
    return lido;
}

// Both reads finish before any member is assigned, so a read that throws leaves the editor as it
// was. self is taken before the first wait, because the editor may be gone after it, and is tested
// after each one.
QCoro::Task<QList<PerfilItem>> PermissoesEditor::recarregar(QString preferido) {
    QPointer<PermissoesEditor> self(this);
    auto repo = m_repo;
    const quint64 leituraAntes = m_leitura;
    const QList<PerfilItem> perfis = co_await repo->readPerfis();
    if (!self)
        co_return perfis;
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
        // Counting this as a read makes an earlier one still under way, started by ler, drop its
        // answer.
        ++self->m_leitura;
        self->m_selecionado = escolhido ? perfilDisplay(*escolhido) : QString();
        self->m_mapa =
            escolhido ? self->mapaAtual(*escolhido->id, mapaComoLido(*escolhido, mapa)) : QJsonObject{};
        self->m_lido = escolhido.has_value();
        self->m_carregando = false;
    }
    Q_EMIT self->mudou();
    co_return perfis;
}

void PermissoesEditor::expandir(const QString& modulo) {
    m_expandido = m_expandido == modulo ? QString() : modulo;
    Q_EMIT mudou();
}

void PermissoesEditor::alternar(const QString& modulo, const QString& tela, const QString& acao) {
    if (editavel())
        editar(perm_catalogo::alternar(m_mapa, modulo, tela, acao));
}

void PermissoesEditor::definirTela(const QString& modulo, const QString& tela, bool valor) {
    if (!editavel())
        return;
    // The screen as it is shown, the actions the catalogue does not list included.
    for (const PermModulo& m : perm_catalogo::vista(m_mapa))
        for (const PermTela& t : m.telas)
            if (m.key == modulo && t.key == tela)
                editar(perm_catalogo::definirTela(m_mapa, modulo, t, valor));
}

void PermissoesEditor::definirModulo(const QString& modulo, bool valor) {
    if (!editavel())
        return;
    // vista returns a list of its own, so editar can replace m_mapa inside the loop.
    for (const PermModulo& m : perm_catalogo::vista(m_mapa))
        if (m.key == modulo)
            editar(perm_catalogo::definirModulo(m_mapa, m, valor));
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
    editar(perm_catalogo::padrao(codigo), true);
}

void PermissoesEditor::editar(QJsonObject novo, bool restaurando) {
    const std::optional<PerfilItem> p = perfilPorDisplay(m_selecionado);
    if (!p || p->id.value_or(QString()).isEmpty())
        return;
    // A write replaces the profile's whole map, so an empty one would take the place of everything
    // stored.
    if (novo.isEmpty())
        return;
    const QString id = *p->id;
    m_mapa = novo;
    Fila& f = fila(id);
    f.ultimo = novo;
    ++f.geracao;
    // Ties the notice of restored defaults to this very edit. If the restore is edit 4 and the
    // user makes edit 5 before it is stored, this goes back to 0 and onSuccess gives no notice.
    f.restaurar = restaurando ? f.geracao : 0;
    Q_EMIT mudou();
    enviar(id);
}

namespace {

// Fills enviado and geracao when the lane calls it. The handlers in enviar share both, so they
// judge the map that went out, not the one current when the write was queued.
QCoro::Task<> gravarPermissoes(std::shared_ptr<CadastrosRepository> repo, QString id,
                               std::shared_ptr<PermissoesEditor::Fila> f,
                               std::shared_ptr<QJsonObject> enviado, std::shared_ptr<quint64> geracao) {
    // Taken when the write's turn comes: the edits made while it waited go with it.
    f->agendado = false;
    *enviado = f->ultimo;
    *geracao = f->geracao;
    co_await repo->writePermissoesPerfil(id, *enviado);
}

} // namespace

// One write at a time per profile; edits made meanwhile go together in the next one, which waits in the
// profile's lane and goes out even when the screen has closed meanwhile.
void PermissoesEditor::enviar(const QString& id) {
    // With edit 1 being written, edit 2 queues a write and sets agendado; edit 3 finds it set and
    // returns here, and the queued write later takes map 3 for both.
    std::shared_ptr<Fila> f = m_filas.value(id);
    if (!f || f->agendado)
        return;
    QPointer<AppMutation>& faixa = m_faixas[id];
    if (!faixa) {
        AppMutation::Messages m;
        m.showFailure = false; // the editor tells its own failures
        m.whileBusy = AppMutation::WhileBusy::Queue;
        m.fallback = QStringLiteral("Não foi possível salvar. Tente novamente.");
        m.subject = QStringLiteral("Permissões");
        faixa = new AppMutation(qobject_cast<QWidget*>(parent()), m);
    }
    // Set before run, because gravarPermissoes clears it once the lane calls send.
    f->agendado = true;
    auto repo = m_repo;
    auto enviado = std::make_shared<QJsonObject>();
    auto geracao = std::make_shared<quint64>(0);
    QPointer<PermissoesEditor> self(this);
    AppWrite<void> w;
    w.intent = QStringLiteral("permissoes:") + id;
    w.send = [repo, id, f, enviado, geracao](const QString&) {
        return gravarPermissoes(repo, id, f, enviado, geracao);
    };
    // What was sent may be older than ultimo by now, so the copy in enviado is recorded and not
    // the newest map.
    w.settle = [f, enviado] { f->gravado = *enviado; };
    w.onSuccess = [self, f, geracao] {
        if (self && f->restaurar == *geracao && f->geracao == *geracao)
            Q_EMIT self->aviso(QStringLiteral("Permissões restauradas para o padrão"));
        if (self)
            Q_EMIT self->mudou();
    };
    // If write 1 fails when edit 3 is already made, the counts 3 and 1 differ and the map on
    // screen stays. With no newer edit the queue goes back to gravado, and the screen follows only
    // if this profile is still selected and read.
    w.onFailure = [self, id, f, geracao](const WriteFailure& falha) {
        if (!self)
            return;
        // Undone only when nothing newer waits: a newer edit replaces this one on the service anyway.
        if (f->geracao == *geracao) {
            f->ultimo = f->gravado;
            const std::optional<PerfilItem> atual = self->perfilPorDisplay(self->m_selecionado);
            if (atual && atual->id == id && self->m_lido)
                self->m_mapa = f->gravado;
        }
        Q_EMIT self->mudou();
        Q_EMIT self->falhou(ajustes_logica::semPrefixo(falha.text));
    };
    faixa->run(std::move(w));
}

#include "moc_permissoes_editor.cpp"
