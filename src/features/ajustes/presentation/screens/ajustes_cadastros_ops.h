/*
 * Turns one OpsRegistro description into the add, edit, toggle and delete behaviour of a register.
 * ligar connects a section's signals; a sheet then saves through gravar, while toggles and deletes
 * go straight to alternar and excluir. These build an AppWrite and run it on the mutation named by
 * ops.chave, so the writes of one register share a lane. Answers are put back into the m_dados
 * list that ops.lista points at, after the row has been located again, and the sections are then
 * rendered anew.
 */
#pragma once

// The generic register operations of the settings page, shared by the files that wire each register (split
// so that no one file instantiates them for every register at once).

#include "core/state/domain_events.h"
#include "core/state/provider.h"
#include "features/ajustes/presentation/screens/ajustes_cadastros_screen.h"
#include "features/ajustes/presentation/sections/registro_section.h"
#include "features/ajustes/presentation/sheets/ajuste_sheet.h"
#include "shared/widgets/app_mutation.h"

namespace cadastros_ops {

using namespace ajustes_logica;

// The write of a register's record: an update, or a create with the intent's key when it has no id; every
// screen that reads the registers hears of it.
template <class R>
AppWrite<R> escritaDe(std::shared_ptr<CadastrosRepository> repo, QPointer<ProviderContainer> container,
                      const OpsRegistro<R>& ops, const R& novo) {
    // Copied by value because the send callback runs later and should not depend on the ops
    // reference still being alive.
    const CadastroRegister registro = *ops.registro;
    AppWrite<R> w;
    // The intent is built from the register key and the new content, so a different content gives
    // a different intent.
    w.intent = intencao(ops.chave, novo);
    w.send = [repo, registro, novo](QString key) {
        return repo->updateRegister(registro, novo, IdempotencyKey(key));
    };
    // The answer itself is ignored here; what matters is raising the event. The container is held
    // weakly because it may be gone when the write settles.
    w.settle = [container](const R&) {
        if (container)
            container->raise(cadastrosAlterados);
    };
    return w;
}

// Keeps the address of registro, which must therefore outlive the returned operations; a temporary
// must not be passed. otimista stays false and ajustar stays empty unless the caller sets them
// afterwards.
template <class R>
OpsRegistro<R> opsDe(const QString& chave, QList<R> AjustesDados::*lista, const CadastroRegister& registro,
                     decltype(OpsRegistro<R>::abrir) abrir) {
    OpsRegistro<R> o;
    o.chave = chave;
    o.lista = lista;
    o.registro = &registro;
    o.abrir = std::move(abrir);
    return o;
}

// A write's answer into its list: appended when the record is new, else in place of the one it answers.
template <class R>
void porResposta(QList<R>& lista, const std::optional<R>& original, int posicao, const R& resposta) {
    if (!original) {
        lista.append(resposta);
        return;
    }
    // The list may have changed while the write was under way, so the row is looked up again by
    // id, with the old position and record as further hints. A negative result means the row was
    // not found, and the answer is then not stored.
    const int onde = posicaoDe(lista, original->id, posicao, *original);
    if (onde >= 0)
        lista[onde] = resposta;
}

// The sheet of a register whose sheet needs nothing but the record.
template <class S> auto sheetSimples() {
    using R = typename S::Resultado;
    // The record type R comes from the sheet's own Resultado, so the returned opener fits the
    // abrir of the matching OpsRegistro.
    return [](QWidget* c, std::optional<R> i, Gravacao<R> g) {
        return abrirSheetGravando<S>(c, std::move(g), std::move(i));
    };
}

} // namespace cadastros_ops

// The section's add signal is passed on as position -1, which fluxoSheet reads as "no original
// record". Both handlers hold their own copy of ops, so the caller's object may go away after
// wiring.
template <class R> void AjustesCadastrosScreen::ligar(RegistroSection* secao, OpsRegistro<R> ops) {
    QPointer<AjustesCadastrosScreen> self(this);
    connect(secao, &RegistroSection::adicionar, this, [self, ops] { fluxoSheet(self, ops, -1); });
    connect(secao->lista(), &RegistroList::acao, this, [this, self, ops](AcaoRegistro a, int index) {
        switch (a) {
        case AcaoRegistro::Editar:
            fluxoSheet(self, ops, index);
            break;
        case AcaoRegistro::Alternar:
            alternar(ops, index);
            break;
        case AcaoRegistro::Excluir:
            excluir(ops, index);
            break;
        // The registers wired here have no pin action, so it is accepted and does nothing.
        case AcaoRegistro::Pin:
            break;
        }
    });
}

// Static, with self and ops taken by value, because the coroutine can stay suspended while the
// sheet is open and its parameters must live in its own frame. An index past the end of the list
// ends the flow without opening a sheet.
template <class R>
QCoro::Task<> AjustesCadastrosScreen::fluxoSheet(QPointer<AjustesCadastrosScreen> self, OpsRegistro<R> ops,
                                                 int posicao) {
    std::optional<R> original;
    if (posicao >= 0) {
        const QList<R>& lista = self->m_dados.*(ops.lista);
        if (posicao >= lista.size())
            co_return;
        // A copy, not a reference: the list can be replaced while the sheet is open, and the write
        // still needs the record as it was when editing began.
        original = lista.at(posicao);
    }
    // Handed to the sheet, which may call it long after this point, so the screen is checked again
    // before it is used.
    Gravacao<R> gravacao = [self, ops, original, posicao](R novo, FimGravacao fim) {
        if (self)
            self->gravar(ops, original, posicao, std::move(novo), std::move(fim));
    };
    co_await ops.abrir(self->tela(), original, std::move(gravacao));
}

// The list changes only when the answer arrives, whatever ops.otimista says, because the sheet is
// still open and shows the outcome. Success stores the answer, redraws and then calls fim with
// nullopt; failure hands the text and fim to the context.
template <class R>
void AjustesCadastrosScreen::gravar(const OpsRegistro<R>& ops, std::optional<R> original, int posicao, R novo,
                                    FimGravacao fim) {
    AppWrite<R> w = cadastros_ops::escritaDe(m_repo, QPointer<ProviderContainer>(&m_container), ops, novo);
    // ops is a reference, so the two parts the success callback needs are copied out of it.
    const auto membro = ops.lista;
    const auto ajustar = ops.ajustar;
    w.onSuccess = [this, membro, original, posicao, ajustar, fim](const R& recebida) {
        const R resposta = ajustar ? ajustar(recebida) : recebida;
        cadastros_ops::porResposta(m_dados.*membro, original, posicao, resposta);
        m_ctx.renderTodas();
        m_ctx.montarGrade();
        if (fim)
            fim(std::nullopt);
    };
    w.onFailure = [this, fim](const QString& texto) { m_ctx.falhou(texto, fim); };
    m_ctx.mutacao(ops.chave)->run(std::move(w));
}

// Flips ativo on a copy and saves the whole record. An optimistic register shows the new state
// before the request and puts the original back on failure; the others wait for the answer.
template <class R> void AjustesCadastrosScreen::alternar(const OpsRegistro<R>& ops, int posicao) {
    QList<R>& lista = m_dados.*(ops.lista);
    if (posicao < 0 || posicao >= lista.size())
        return;
    const R original = lista.at(posicao);
    R novo = original;
    novo.ativo = !original.ativo;
    AppMutation* m = m_ctx.mutacao(ops.chave);
    if (ops.otimista) {
        lista[posicao] = novo;
        m_ctx.renderTodas();
    }
    const auto membro = ops.lista;
    const bool otimista = ops.otimista;
    AppWrite<R> w = cadastros_ops::escritaDe(m_repo, QPointer<ProviderContainer>(&m_container), ops, novo);
    const auto ajustar = ops.ajustar;
    w.onSuccess = [this, membro, original, novo, posicao, otimista, ajustar](const R& recebida) {
        const R resposta = ajustar ? ajustar(recebida) : recebida;
        QList<R>& l = m_dados.*membro;
        // The record given as a hint must be the one now in the list. Toggling an active row
        // optimistically has already stored novo with ativo false, so novo is searched for;
        // without optimism the row still holds original.
        const int onde = ajustes_logica::posicaoDe(l, original.id, posicao, otimista ? novo : original);
        if (onde >= 0)
            l[onde] = resposta;
        m_ctx.renderTodas();
    };
    w.onFailure = [this, membro, original, novo, posicao, otimista](const QString& texto) {
        if (otimista) {
            QList<R>& l = m_dados.*membro;
            const int onde = ajustes_logica::posicaoDe(l, original.id, posicao, novo);
            if (onde >= 0)
                l[onde] = original;
            m_ctx.renderTodas();
        }
        // Reached in both modes: a toggle has no sheet to show the failure in, so the context
        // shows it.
        m_ctx.mostrarErro(texto);
    };
    m->run(std::move(w));
}

template <class R> void AjustesCadastrosScreen::excluir(const OpsRegistro<R>& ops, int posicao) {
    QList<R>& lista = m_dados.*(ops.lista);
    if (posicao < 0 || posicao >= lista.size())
        return;
    const R original = lista.at(posicao);
    AppMutation* m = m_ctx.mutacao(ops.chave);
    // A record without an id is not removed early even in an optimistic register; its row stays
    // until the delete succeeds.
    const bool otimista = ops.otimista && original.id && !original.id->isEmpty();
    if (otimista) {
        lista.removeAt(posicao);
        m_ctx.renderTodas();
        m_ctx.montarGrade();
    }
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    const CadastroRegister registro = *ops.registro;
    const auto membro = ops.lista;
    AppWrite<void> w;
    // The prefix keeps a delete's intent apart from that of saving the same record, which would
    // otherwise be the same string.
    w.intent = QStringLiteral("excluir:") + cadastros_ops::intencao(ops.chave, original);
    w.send = [repo, registro, original](QString key) {
        return repo->deleteRegister(registro, original, IdempotencyKey(key));
    };
    w.settle = [container] {
        if (container)
            container->raise(cadastrosAlterados);
    };
    w.onSuccess = [this, membro, original, posicao, otimista] {
        // An optimistic delete already took the row out, so removing again here could only hit a
        // different row.
        if (!otimista) {
            QList<R>& l = m_dados.*membro;
            const int onde = ajustes_logica::posicaoDe(l, original.id, posicao, original);
            if (onde >= 0)
                l.removeAt(onde);
        }
        m_ctx.renderTodas();
        m_ctx.montarGrade();
    };
    w.onFailure = [this, membro, original, posicao, otimista](const QString& texto) {
        if (otimista) {
            QList<R>& l = m_dados.*membro;
            // The position is capped at the current size, since inserting past the end is not
            // allowed. If row 4 was removed and the list has meanwhile shrunk to 2 records, min(4,
            // 2) gives 2 and the record goes back at the end.
            l.insert(std::min<qsizetype>(posicao, l.size()), original);
            m_ctx.renderTodas();
            m_ctx.montarGrade();
        }
        m_ctx.mostrarErro(texto);
    };
    m->run(std::move(w));
}
