/*
 * Lists the boats and carries their creation, editing, photo upload and deactivation to the
 * service. An action on a row opens the form, whose result goes through one write lane; a photo is
 * queued as a second write once the boat itself is stored. After a write the list is read again
 * and replaces the shared one, instead of the row being patched. m_salvando spans the whole save,
 * from submission to the end of that read, and blocks a second one meanwhile. The callbacks hold
 * guarded pointers to the screen and the form, since either may be gone when an answer arrives.
 */
#include "features/ajustes/presentation/screens/ajustes_barcos_screen.h"

#include "core/http/http_messages.h"
#include "core/reporting/error_reporter.h"
#include "core/state/domain_events.h"
#include "core/state/provider.h"
#include "core/storage/preferences.h"
#include "core/storage/storage_providers.h"
#include "features/ajustes/presentation/sections/registro_section.h"
#include "features/barcos/data/barco_repository.h"
#include "shared/widgets/app_mutation.h"

#include <QJsonDocument>

using namespace ajustes_logica;

namespace {

// Used for the reports of a failed list read; the user gets a fixed sentence instead.
QString textoErro(const std::exception_ptr& e) {
    return semPrefixo(exceptionText(e));
}

} // namespace

// Rows and permissions are left to render. The edit action passes a position that abrirBarco
// checks, while deactivation passes the boat's id, which still names the same boat if the list
// changes.
RegistroSection* AjustesBarcosScreen::montar() {
    auto* s =
        new RegistroSection(QStringLiteral("Barcos Cadastro"), QStringLiteral("Nenhum barco cadastrado."));
    connect(s, &RegistroSection::adicionar, this, [this] { abrirBarco(-1); });
    connect(s->lista(), &RegistroList::acao, this, [this](AcaoRegistro a, int index) {
        if (a == AcaoRegistro::Editar)
            abrirBarco(index);
        else if (a == AcaoRegistro::Excluir && index < m_dados.barcos.size())
            desativarBarco(m_dados.barcos.at(index).id);
    });
    return s;
}

void AjustesBarcosScreen::render() {
    RegistroSection* s = m_ctx.registros.value(QStringLiteral("barcos"));
    if (!s)
        return;
    // Dereferenced without a test, so alvosDoRegistro must keep an entry for "barcos", with both
    // its create and edit permissions set.
    const AlvosRegistro alvos = *alvosDoRegistro(QStringLiteral("barcos"));
    const bool editar = m_acesso.pode(*alvos.editar);
    s->setPodeCriar(m_acesso.pode(*alvos.criar));
    // Shows the save in progress, so render has to be called whenever m_salvando changes.
    s->setOcupado(m_salvando);
    QList<RegistroLinha> linhas;
    for (int i = 0; i < m_dados.barcos.size(); ++i) {
        const Barco& b = m_dados.barcos.at(i);
        RegistroLinha l;
        l.index = i;
        l.titulo = b.nome;
        l.subtitulo = barcoMeta(b);
        l.ativo = b.ativo;
        l.editar = editar;
        l.alternar = false;
        l.excluir = editar; // "Excluir" deactivates
        linhas.append(l);
    }
    s->setLinhas(std::move(linhas));
}

// One form at a time: while m_barcoPage is set, further requests are ignored. Position -1 opens an
// empty form, and a position past the end opens nothing.
void AjustesBarcosScreen::abrirBarco(int posicao) {
    if (m_barcoPage)
        return;
    std::optional<Barco> original;
    if (posicao >= 0) {
        if (posicao >= m_dados.barcos.size())
            return;
        original = m_dados.barcos.at(posicao);
    }
    auto* page = new BarcoCadastroScreen(m_container, m_router, original);
    m_barcoPage = page;
    m_ctx.abrirSobre(page);
    QPointer<AjustesBarcosScreen> self(this);
    // The page stays open while its save runs: it closes on success and keeps what was typed on failure.
    connect(page, &BarcoCadastroScreen::concluido, this, [self, original](std::optional<BarcoResultado> r) {
        if (!self)
            return;
        // A result means the form was submitted, and the page stays open until the answer. No
        // result means it was left without saving, so it closes at once.
        if (r)
            salvarBarco(self, original, *r);
        else
            self->fecharBarcoPage();
    });
}

void AjustesBarcosScreen::fecharBarcoPage() {
    if (!m_barcoPage)
        return;
    // The member is cleared before the page is closed, so a call that comes back here during the
    // closing finds nothing left to close.
    QWidget* page = m_barcoPage;
    m_barcoPage = nullptr;
    m_ctx.fecharSobre(page);
}

namespace {

// A refusal of what was typed (a name already in use) says what to change; anything else the fixed text.
QString textoDaFalhaDoBarco(const WriteFailure& falha, const QString& fixo) {
    // The service's own words are shown only when all three conditions hold: a 409 or 422, a
    // failure that came from the service, and a text that is not a fallback. A 500, for instance,
    // goes to textOr with the fixed sentence.
    const bool recusa = falha.info.status == 409 || falha.info.status == 422;
    return recusa && falha.info.source == FailureInfo::Source::Service && !falha.info.fallbackText
               ? ajustes_logica::semPrefixo(falha.text)
               : falha.textOr(fixo);
}

} // namespace

// The boat's write, then its photo, go through the register's lane: both are sent even when the screen
// closes meanwhile (a failure then is told app-wide), and a sign-out waits for them. The open form stays busy
// until the boat's answer: it closes on success and keeps what was typed on failure.
void AjustesBarcosScreen::salvarBarco(QPointer<AjustesBarcosScreen> self, std::optional<Barco> original,
                                      BarcoResultado r) {
    // A second submission is ignored while one is running. The flag is cleared by onFailure or at
    // the end of recarregar, and a new path out of the save must clear it too.
    if (!self || self->m_salvando)
        return;
    self->m_salvando = true;
    QPointer<BarcoCadastroScreen> page = self->m_barcoPage;
    if (page)
        page->setOcupado(true);
    self->render();
    // These are taken from the screen now because settle may run after it has closed, and must
    // still be able to move the draft and queue the photo.
    const std::shared_ptr<BarcoRepository> repo = self->m_ctx.barcoRepo;
    std::shared_ptr<Preferences> prefs = self->m_container.read(preferencesProvider);
    QPointer<ProviderContainer> container(&self->m_container);
    QPointer<AppMutation> faixa = self->m_ctx.mutacao(QStringLiteral("barcos"));
    const QString draftKey = BarcoCadastroScreen::draftKey(original);
    const std::optional<QString> foto = r.fotoPath;

    AppWrite<Barco> w;
    if (original) {
        BarcoAlteracao a;
        a.ativo = r.ativo;
        a.nome = r.nome;
        a.tieRegistro = r.tieRegistro;
        a.ano = r.ano;
        a.comprimentoM = r.comprimentoM;
        const QString id = original->id;
        // An edit is identified by the boat alone and update is given no idempotency key, unlike
        // the create below.
        w.intent = QStringLiteral("barco:") + id;
        w.send = [repo, id, a](const QString&) { return repo->update(id, a); };
    } else {
        BarcoNovo n{r.nome, r.tieRegistro, r.ano, r.comprimentoM, r.ativo};
        // Retrying the same boat keeps its key, so a create whose answer was lost is not made twice.
        w.intent = QString::fromUtf8(QJsonDocument(barcoCreateBody(n)).toJson(QJsonDocument::Compact));
        w.send = [repo, n](const QString& key) { return repo->create(n, IdempotencyKey(key)); };
    }
    const bool novo = !original;
    // The draft has three cases: without a photo it is removed; for a new boat with a photo it
    // moves to the saved boat's key; for an existing boat with a photo it stays where it is until
    // enviarFoto settles.
    w.settle = [self, repo, prefs, container, faixa, draftKey, foto, novo](const Barco& salvo) {
        // The draft goes only once the boat and its photo are on the service; a new boat's draft moves to
        // the boat's own key until its photo is sent.
        if (prefs && !foto)
            prefs->remove(draftKey);
        else if (prefs && novo) {
            prefs->remove(draftKey);
            prefs->setString(BarcoCadastroScreen::draftKey(salvo), *foto);
        }
        if (container)
            container->raise(cadastrosAlterados);
        // Queued from settle and not from onSuccess, because the photo has to be sent even when
        // the screen is no longer there.
        if (foto && faixa)
            enviarFoto(self, faixa, repo, prefs, salvo, *foto);
    };
    w.onSuccess = [self, page, foto](const Barco&) {
        if (!self)
            return;
        // Closes the form only if it is still the one that made this save, so a form opened later
        // is left alone.
        if (page && self->m_barcoPage == page)
            self->fecharBarcoPage();
        // With a photo the save ends when the photo's turn ends.
        if (!foto)
            recarregar(self);
    };
    w.onFailure = [self, page](const WriteFailure& falha) {
        reportUnexpectedError(QStringLiteral("AjustesBarco"), falha.text);
        const QString texto =
            textoDaFalhaDoBarco(falha, QStringLiteral("Não foi possível salvar o barco. Tente novamente."));
        // The form takes the message if it is still open, and is unlocked so the typed values can
        // be corrected. Otherwise the message goes app-wide through the screen.
        if (page) {
            page->setOcupado(false);
            page->mostrarFalha(texto);
        } else if (self) {
            self->m_ctx.mostrarErro(texto);
        }
        if (self) {
            self->m_salvando = false;
            self->render();
        }
    };
    if (faixa)
        faixa->run(std::move(w));
}

void AjustesBarcosScreen::enviarFoto(QPointer<AjustesBarcosScreen> self, QPointer<AppMutation> faixa,
                                     std::shared_ptr<BarcoRepository> repo,
                                     std::shared_ptr<Preferences> prefs, const Barco& barco,
                                     const QString& fotoPath) {
    // The boat already exists on the service here, so a failed upload costs only the photo. The
    // draft key comes from the saved boat, the same one the first write moved a new boat's draft
    // to.
    const QString id = barco.id;
    const QString draftKey = BarcoCadastroScreen::draftKey(barco);
    AppWrite<Barco> w;
    // The path is part of the intent, so choosing another photo for the same boat counts as a
    // different write.
    w.intent = QStringLiteral("foto:") + id + QLatin1Char(':') + fotoPath;
    w.send = [repo, id, fotoPath](const QString& key) {
        return repo->uploadFoto(id, fotoPath, IdempotencyKey(key));
    };
    // A failed upload keeps the draft for the next save.
    w.settle = [prefs, draftKey](const Barco&) {
        if (prefs)
            prefs->remove(draftKey);
    };
    w.onSuccess = [self](const Barco&) { recarregar(self); };
    w.onFailure = [self](const WriteFailure& falha) {
        reportUnexpectedError(QStringLiteral("AjustesBarcoFoto"), falha.text);
        if (!self)
            return;
        self->m_ctx.mostrarErro(
            falha.textOr(QStringLiteral("Não foi possível enviar a foto. Tente novamente.")));
        // The list is read again after a failure too: the boat was saved, and this call is what
        // ends the save.
        recarregar(self);
    };
    if (faixa)
        faixa->run(std::move(w));
}

// After a save: the list read again, and the save ends.
QCoro::Task<> AjustesBarcosScreen::recarregar(QPointer<AjustesBarcosScreen> self) {
    if (!self)
        co_return;
    const std::shared_ptr<BarcoRepository> repo = self->m_ctx.barcoRepo;
    try {
        const QList<Barco> barcos = co_await repo->list();
        // The screen may have been closed during the read, so it is tested again before its data
        // is touched.
        if (self) {
            self->m_dados.barcos = barcos;
            self->m_ctx.renderTodas();
            self->m_ctx.montarGrade();
        }
    } catch (...) {
        reportUnexpectedError(QStringLiteral("AjustesBarco"), textoErro(std::current_exception()));
        if (self)
            self->m_ctx.mostrarErro(QStringLiteral("Não foi possível salvar o barco. Tente novamente."));
    }
    // Reached after both success and failure of the read. If it were skipped, m_salvando would
    // stay set and salvarBarco would refuse every later save.
    if (self) {
        self->m_salvando = false;
        self->render();
    }
}

// Deactivation is an update and not a deletion. It leaves m_salvando alone, so it neither waits
// for a running save nor marks the register busy.
void AjustesBarcosScreen::desativarBarco(const QString& id) {
    QPointer<AjustesBarcosScreen> self(this);
    const std::shared_ptr<BarcoRepository> repo = m_ctx.barcoRepo;
    QPointer<ProviderContainer> container(&m_container);
    BarcoAlteracao a; // only "ativo": false is sent
    a.ativo = false;
    AppWrite<Barco> w;
    w.intent = QStringLiteral("desativar:") + id;
    w.send = [repo, id, a](const QString&) { return repo->update(id, a); };
    w.settle = [container, id](const Barco&) {
        // Names the boat concerned, whereas a save raises the same event without an id.
        if (container)
            container->raise(cadastrosAlterados, id);
    };
    w.onSuccess = [self](const Barco&) { listarDepoisDeDesativar(self); };
    w.onFailure = [self](const WriteFailure& falha) {
        reportUnexpectedError(QStringLiteral("AjustesBarco"), falha.text);
        if (self)
            self->m_ctx.mostrarErro(
                falha.textOr(QStringLiteral("Não foi possível desativar o barco. Tente novamente.")));
    };
    m_ctx.mutacao(QStringLiteral("barcos"))->run(std::move(w));
}

// Separate from recarregar because it must not end a save: clearing m_salvando here could release
// the register while a boat's write is still out.
QCoro::Task<> AjustesBarcosScreen::listarDepoisDeDesativar(QPointer<AjustesBarcosScreen> self) {
    if (!self)
        co_return;
    const std::shared_ptr<BarcoRepository> repo = self->m_ctx.barcoRepo;
    try {
        const QList<Barco> barcos = co_await repo->list();
        if (self) {
            self->m_dados.barcos = barcos;
            self->m_ctx.renderTodas();
        }
    } catch (...) {
        reportUnexpectedError(QStringLiteral("AjustesBarco"), textoErro(std::current_exception()));
        if (self)
            self->m_ctx.mostrarErro(QStringLiteral("Não foi possível desativar o barco. Tente novamente."));
    }
}
