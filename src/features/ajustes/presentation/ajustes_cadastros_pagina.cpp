/*
 * Builds the sections of the plain registers, sends their writes and redraws their rows from the
 * lists in m_dados. Registers other than the variable-expense categories share one template path:
 * montar fills an OpsRegistro, ligar connects the section's signals to it, and gravar, alternar or
 * excluir hands an AppWrite to that register's mutation. Categories take the same steps through
 * methods of their own. An answer arrives after the list may have changed, so its row is looked up
 * again before it is replaced or removed. Row indexes are positions in those lists, so a change to
 * a list has to be followed by a render.
 */
#include "features/ajustes/presentation/ajustes_cadastros_pagina.h"

#include "core/state/provider.h"
#include "features/ajustes/data/cadastros_event.h"
#include "features/ajustes/presentation/ajustes_sheets.h"
#include "features/ajustes/presentation/ajustes_widgets.h"
#include "shared/widgets/app_mutation.h"

#include <QJsonDocument>

using namespace ajustes_logica;

namespace {

// The text is the register's key, a colon and the record as compact JSON. Saving the same content
// again therefore gives the same intent, while a change to a serialized field gives another.
template <class R> QString intencao(const QString& chave, const R& item) {
    return chave + QLatin1Char(':') +
           QString::fromUtf8(QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact));
}

// The write of a register's record: an update, or a create with the intent's key when it has no id; every
// screen that reads the registers hears of it.
template <class R>
AppWrite<R> escritaDe(std::shared_ptr<AjustesRegistrosRepository> repo, QPointer<ProviderContainer> container,
                      const OpsRegistro<R>& ops, const R& novo) {
    // Copied out of ops because the send lambda runs later and must not depend on the caller's
    // reference.
    const AjustesRegister registro = *ops.registro;
    AppWrite<R> w;
    w.intent = intencao(ops.chave, novo);
    w.send = [repo, registro, novo](QString key) {
        return repo->updateRegister(registro, novo, IdempotencyKey(key));
    };
    // Captures the guarded container and not the page, so raising the event needs only the
    // container to be alive.
    w.settle = [container](const R&) {
        if (container)
            container->raise(cadastrosAlterados);
    };
    return w;
}

// R is deduced from the list member and registro alone. The decltype parameter takes no part in
// deduction, which is what lets callers pass a plain lambda for abrir.
template <class R>
OpsRegistro<R> opsDe(const QString& chave, QList<R> AjustesDados::*lista, const AjustesRegister& registro,
                     decltype(OpsRegistro<R>::abrir) abrir) {
    OpsRegistro<R> o;
    o.chave = chave;
    o.lista = lista;
    // Only the address is kept, so registro must outlive every copy of these ops. A temporary
    // passed here would leave a dangling pointer.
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
    // The old position may be stale by the time the answer arrives, so the id, the position and
    // the earlier record are all given to the search. A negative result leaves the list as it is.
    const int onde = posicaoDe(lista, original->id, posicao, *original);
    if (onde >= 0)
        lista[onde] = resposta;
}

// Each plain register's card: its key, title and empty text.
struct Cartao {
    // The key is compared as Latin-1 and must stay plain ASCII. The title and empty text contain
    // accents and have to be read with fromUtf8, as montar does.
    const char* chave;
    const char* titulo;
    const char* vazio;
};
// This table also decides which keys ehCadastro accepts. A new row needs its own branch in montar,
// otherwise it falls into the last one and is wired as expense categories, and one in linhasDe,
// otherwise its list stays empty.
constexpr Cartao kCartoes[] = {
    {"funcoes", "Funções cadastradas", "Nenhuma função cadastrada."},
    {"peixes", "Espécies cadastradas", "Nenhuma espécie cadastrada."},
    {"compradores", "Compradores cadastrados", "Nenhum comprador cadastrado."},
    {"fornecedores", "Fornecedores cadastrados", "Nenhum fornecedor cadastrado."},
    {"pagamentos", "Formas de Pagamento", "Nenhuma forma de pagamento cadastrada."},
    {"pescadores", "Pescadores cadastrados", "Nenhum pescador cadastrado."},
    {"despesasVariaveis", "Despesas Variáveis", "Nenhuma categoria cadastrada."},
};

const Cartao* cartaoDe(const QString& key) {
    for (const Cartao& c : kCartoes)
        if (key == QLatin1String(c.chave))
            return &c;
    return nullptr;
}

// The sheet of a register whose sheet needs nothing but the record.
template <class S> auto sheetSimples() {
    using R = typename S::Resultado;
    // The record and the save callback are moved into the sheet, so the lambda keeps nothing
    // between two openings.
    return [](QWidget* c, std::optional<R> i, Gravacao<R> g) {
        return abrirSheetGravando<S>(c, std::move(g), std::move(i));
    };
}

} // namespace

bool CadastrosPagina::ehCadastro(const QString& key) {
    return cartaoDe(key) != nullptr;
}

// Returns null for a key outside the table. The section is created without a parent, so the caller
// has to place it in a layout or otherwise take ownership.
RegistroSecao* CadastrosPagina::montar(const QString& key) {
    if (!ehCadastro(key))
        return nullptr;
    const Cartao* cartao = cartaoDe(key);
    auto* s = new RegistroSecao(QString::fromUtf8(cartao->titulo), QString::fromUtf8(cartao->vazio));
    QPointer<CadastrosPagina> self(this);
    if (key == QLatin1String("funcoes")) {
        ligar(s, opsDe(key, &AjustesDados::funcoes, registros::funcoes, sheetSimples<FuncaoSheet>()));
    } else if (key == QLatin1String("peixes")) {
        s->setNota(QStringLiteral("Esta lista é alimentada automaticamente pela tela de Produção."));
        ligar(s, opsDe(key, &AjustesDados::peixes, registros::peixes, sheetSimples<PeixeSheet>()));
    } else if (key == QLatin1String("compradores")) {
        ligar(s,
              opsDe(key, &AjustesDados::compradores, registros::compradores, sheetSimples<CompradorSheet>()));
    } else if (key == QLatin1String("fornecedores")) {
        // The sheet offers the active methods, plus the supplier's own one when it was deactivated.
        ligar(s, opsDe(key, &AjustesDados::fornecedores, registros::fornecedores,
                       [self](QWidget* c, std::optional<FornecedorItem> i, Gravacao<FornecedorItem> g) {
                           // Worked out when the sheet opens, not when the section is built, so
                           // payment methods added or toggled in the meantime are taken into
                           // account.
                           const QStringList formas =
                               self ? formasParaFornecedor(self->m_dados.pagamentos,
                                                           i ? i->formaPagamento : QString())
                                    : QStringList();
                           return abrirSheetGravando<FornecedorSheet>(c, std::move(g), std::move(i), formas);
                       }));
    } else if (key == QLatin1String("pagamentos")) {
        ligar(s,
              opsDe(key, &AjustesDados::pagamentos, registros::pagamentos, sheetSimples<PagamentoSheet>()));
    } else if (key == QLatin1String("pescadores")) {
        auto o =
            opsDe(key, &AjustesDados::pescadores, registros::pescadores,
                  [self](QWidget* c, std::optional<PescadorItem> i, Gravacao<PescadorItem> g) {
                      return abrirSheetGravando<PescadorSheet>(
                          c, std::move(g), std::move(i), self ? self->m_dados.funcoes : QList<FuncaoItem>());
                  });
        // Toggles and deletions of this register show before the service answers. alternar and
        // excluir keep the earlier record so that a failure can put it back.
        o.otimista = true;
        // A fisherman answered with only his role's id shows the role's name.
        o.ajustar = [self](PescadorItem p) {
            if (self)
                p.funcao = funcaoExibicao(p, self->m_dados.funcoes);
            return p;
        };
        ligar(s, o);
    } else {
        // Only despesasVariaveis gets here, since ehCadastro has already turned away unknown keys
        // and the other six have branches above.
        s->setIntro(QStringLiteral("Categorias para lançamento em viagens"));
        ligarCategorias(s);
    }
    return s;
}

// Categories are wired apart from ligar because their dialog hands back only a name, not a whole
// record, and their writes use separate repository calls.
void CadastrosPagina::ligarCategorias(RegistroSecao* s) {
    QPointer<CadastrosPagina> self(this);
    connect(s, &RegistroSecao::adicionar, this, [self] { fluxoCategoria(self, -1); });
    connect(s->lista(), &RegistroList::acao, this, [this, self](AcaoRegistro a, int index) {
        if (a == AcaoRegistro::Editar)
            fluxoCategoria(self, index);
        else if (a == AcaoRegistro::Alternar && index < m_dados.despesasVariaveis.size()) {
            const DespesaCategoriaItem c = m_dados.despesasVariaveis.at(index);
            // Without an id gravarCategoria would send a create instead of an update, so the
            // toggle is ignored for a category that has none.
            if (c.id && !c.id->isEmpty())
                gravarCategoria(c, index, c.nome, !c.ativo);
        } else if (a == AcaoRegistro::Excluir)
            excluirCategoria(index);
    });
}

// Each lambda holds its own copy of ops, because the argument is gone long before a button is
// pressed. Position -1 stands for a new record.
template <class R> void CadastrosPagina::ligar(RegistroSecao* secao, OpsRegistro<R> ops) {
    QPointer<CadastrosPagina> self(this);
    connect(secao, &RegistroSecao::adicionar, this, [self, ops] { fluxoSheet(self, ops, -1); });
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
        case AcaoRegistro::Pin:
            break;
        }
    });
}

// The parameters are taken by value because the coroutine outlives the signal handler that starts
// it; references to the handler's captures could dangle while the sheet is open.
template <class R>
QCoro::Task<> CadastrosPagina::fluxoSheet(QPointer<CadastrosPagina> self, OpsRegistro<R> ops, int posicao) {
    std::optional<R> original;
    if (posicao >= 0) {
        const QList<R>& lista = self->m_dados.*(ops.lista);
        if (posicao >= lista.size())
            co_return;
        // A copy, so the sheet and the later write keep the record as it was when opened, even if
        // the list is reloaded meanwhile.
        original = lista.at(posicao);
    }
    // The sheet calls this with the typed record and a completion callback. The page is tested on
    // each call because the sheet may still be open after the page has gone.
    Gravacao<R> gravacao = [self, ops, original, posicao](R novo, FimGravacao fim) {
        if (self)
            self->gravar(ops, original, posicao, std::move(novo), std::move(fim));
    };
    co_await ops.abrir(self->tela(), original, std::move(gravacao));
}

// Sends the sheet's record and changes the list only when the answer arrives. On success fim
// receives an empty optional; on failure it goes to m_ctx.falhou together with the error text.
template <class R>
void CadastrosPagina::gravar(const OpsRegistro<R>& ops, std::optional<R> original, int posicao, R novo,
                             FimGravacao fim) {
    AppWrite<R> w = escritaDe(m_repo, QPointer<ProviderContainer>(&m_container), ops, novo);
    // The member pointer and the adjustment are copied because ops is a reference that may no
    // longer exist when the callbacks run.
    const auto membro = ops.lista;
    const auto ajustar = ops.ajustar;
    w.onSuccess = [this, membro, original, posicao, ajustar, fim](const R& recebida) {
        // The adjustment comes before the answer is stored, so the list and the render that
        // follows both see the completed record.
        const R resposta = ajustar ? ajustar(recebida) : recebida;
        porResposta(m_dados.*membro, original, posicao, resposta);
        m_ctx.renderTodas();
        m_ctx.montarGrade();
        if (fim)
            fim(std::nullopt);
    };
    w.onFailure = [this, fim](const QString& texto) { m_ctx.falhou(texto, fim); };
    m_ctx.mutacao(ops.chave)->run(std::move(w));
}

// Flips the active flag and sends the whole record. An optimistic register changes its row first
// and corrects it from the answer; the others keep the old row until the service replies.
template <class R> void CadastrosPagina::alternar(const OpsRegistro<R>& ops, int posicao) {
    QList<R>& lista = m_dados.*(ops.lista);
    if (posicao < 0 || posicao >= lista.size())
        return;
    // Must be a copy: the optimistic assignment below overwrites this element, and the failure
    // path needs the old value.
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
    AppWrite<R> w = escritaDe(m_repo, QPointer<ProviderContainer>(&m_container), ops, novo);
    const auto ajustar = ops.ajustar;
    w.onSuccess = [this, membro, original, novo, posicao, otimista, ajustar](const R& recebida) {
        const R resposta = ajustar ? ajustar(recebida) : recebida;
        QList<R>& l = m_dados.*membro;
        // The search has to be given the record the list holds now. After an optimistic change
        // that is novo; otherwise it is still original.
        const int onde = posicaoDe(l, original.id, posicao, otimista ? novo : original);
        if (onde >= 0)
            l[onde] = resposta;
        m_ctx.renderTodas();
    };
    w.onFailure = [this, membro, original, novo, posicao, otimista](const QString& texto) {
        // Only an optimistic toggle has something to undo. The row now holds novo, so the search
        // uses that and then puts original back; if the row has gone, nothing is restored.
        if (otimista) {
            QList<R>& l = m_dados.*membro;
            const int onde = posicaoDe(l, original.id, posicao, novo);
            if (onde >= 0)
                l[onde] = original;
            m_ctx.renderTodas();
        }
        m_ctx.mostrarErro(texto);
    };
    m->run(std::move(w));
}

// Deletes the record at a position. The optimistic path takes the row out at once and reinserts it
// on failure; the other path waits and removes it on success.
template <class R> void CadastrosPagina::excluir(const OpsRegistro<R>& ops, int posicao) {
    QList<R>& lista = m_dados.*(ops.lista);
    if (posicao < 0 || posicao >= lista.size())
        return;
    const R original = lista.at(posicao);
    AppMutation* m = m_ctx.mutacao(ops.chave);
    // Even in an optimistic register, a record with a missing or empty id stays in the list until
    // the deletion is answered.
    const bool otimista = ops.otimista && original.id && !original.id->isEmpty();
    if (otimista) {
        lista.removeAt(posicao);
        m_ctx.renderTodas();
        m_ctx.montarGrade();
    }
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    const AjustesRegister registro = *ops.registro;
    const auto membro = ops.lista;
    AppWrite<void> w;
    // The prefix keeps a deletion apart from a save of the same record, whose intent is the same
    // text without it.
    w.intent = QStringLiteral("excluir:") + intencao(ops.chave, original);
    w.send = [repo, registro, original](QString) { return repo->deleteRegister(registro, original); };
    w.settle = [container] {
        if (container)
            container->raise(cadastrosAlterados);
    };
    w.onSuccess = [this, membro, original, posicao, otimista] {
        // An optimistic deletion has already removed the row, so searching again could match
        // another record at the old position.
        if (!otimista) {
            QList<R>& l = m_dados.*membro;
            const int onde = posicaoDe(l, original.id, posicao, original);
            if (onde >= 0)
                l.removeAt(onde);
        }
        m_ctx.renderTodas();
        m_ctx.montarGrade();
    };
    w.onFailure = [this, membro, original, posicao, otimista](const QString& texto) {
        if (otimista) {
            QList<R>& l = m_dados.*membro;
            // The list may have shrunk while the request ran, and inserting past its end is not
            // allowed. With an old position of 4 and 3 rows left, min gives 3 and the record goes
            // back at the end.
            l.insert(std::min<qsizetype>(posicao, l.size()), original);
            m_ctx.renderTodas();
            m_ctx.montarGrade();
        }
        m_ctx.mostrarErro(texto);
    };
    m->run(std::move(w));
}

// --- Variable-expense categories
// -------------------------------------------------------------------------------------

QCoro::Task<> CadastrosPagina::fluxoCategoria(QPointer<CadastrosPagina> self, int posicao) {
    std::optional<DespesaCategoriaItem> original;
    if (posicao >= 0) {
        if (posicao >= self->m_dados.despesasVariaveis.size())
            co_return;
        original = self->m_dados.despesasVariaveis.at(posicao);
    }
    // The dialog edits only the name, so an existing category keeps its state and a new one starts
    // active.
    const bool ativo = original ? original->ativo : true;
    Gravacao<QString> gravar = [self, original, posicao, ativo](QString nome, FimGravacao fim) {
        if (self)
            self->gravarCategoria(original, posicao, std::move(nome), ativo, std::move(fim));
    };
    co_await abrirCategoriaDialog(
        self->tela(), original ? std::optional<QString>(original->nome) : std::nullopt, std::move(gravar));
}

void CadastrosPagina::gravarCategoria(std::optional<DespesaCategoriaItem> original, int posicao, QString nome,
                                      bool ativo, FimGravacao fim) {
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    // True only when an existing category keeps its name and changes state. Switching "Gelo" from
    // active to inactive gives true; renaming it, or creating one, gives false and leads to a
    // sort.
    const bool soAtivo = original && original->nome == nome && original->ativo != ativo;
    AppWrite<DespesaCategoriaItem> w;
    // Id "7", name "Gelo" and active give "categoria:7:Gelo:1"; a new one gives
    // "categoria::Gelo:1". The three values go in one arg call, so a name that itself contains
    // "%3" is not expanded again.
    w.intent = QStringLiteral("categoria:%1:%2:%3")
                   .arg(original ? original->id.value_or(QString()) : QString(), nome,
                        ativo ? QStringLiteral("1") : QStringLiteral("0"));
    // A missing id and an empty one both become an empty string here, and send then chooses create
    // over update. Only the create carries the idempotency key.
    const QString id = original ? original->id.value_or(QString()) : QString();
    w.send = [repo, id, nome, ativo](QString key) {
        if (id.isEmpty())
            return repo->createDespesaCategoria(nome, false, ativo, IdempotencyKey(key));
        return repo->updateDespesaCategoria(id, nome, ativo);
    };
    w.settle = [container](const DespesaCategoriaItem&) {
        if (container)
            container->raise(cadastrosAlterados);
    };
    w.onSuccess = [this, original, posicao, soAtivo, fim](const DespesaCategoriaItem& resposta) {
        // The answer is placed and sorted in a copy, then assigned back in one step, so m_dados
        // never holds a half-arranged list.
        QList<DespesaCategoriaItem> lista = m_dados.despesasVariaveis;
        porResposta(lista, original, posicao, resposta);
        // A toggle keeps the row where it is; a new or renamed category moves to its sorted place.
        if (!soAtivo)
            ordenarCategorias(lista);
        m_dados.despesasVariaveis = lista;
        m_ctx.renderTodas();
        if (fim)
            fim(std::nullopt);
    };
    w.onFailure = [this, fim](const QString& texto) { m_ctx.falhou(texto, fim); };
    m_ctx.mutacao(QStringLiteral("despesasVariaveis"))->run(std::move(w));
}

void CadastrosPagina::excluirCategoria(int posicao) {
    if (posicao < 0 || posicao >= m_dados.despesasVariaveis.size())
        return;
    const DespesaCategoriaItem original = m_dados.despesasVariaveis.at(posicao);
    const QString id = original.id.value_or(QString());
    // Shared by the local removal and the answered deletion. It searches for the row again because
    // the position can be out of date when a deletion is answered.
    const auto remover = [this, original, posicao] {
        QList<DespesaCategoriaItem> lista = m_dados.despesasVariaveis;
        const int onde = posicaoDe(lista, original.id, posicao, original);
        if (onde >= 0)
            lista.removeAt(onde);
        m_dados.despesasVariaveis = lista;
        m_ctx.renderTodas();
    };
    if (id.isEmpty()) {
        // Never saved: it leaves the page without a request.
        remover();
        // No write runs on this path, so no settle step raises the change event and the
        // invalidation is requested directly.
        m_ctx.invalidarCadastros();
        return;
    }
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    AppWrite<void> w;
    w.intent = QStringLiteral("excluir-categoria:") + id;
    w.send = [repo, id](QString) { return repo->deleteDespesaCategoria(id); };
    w.settle = [container] {
        if (container)
            container->raise(cadastrosAlterados);
    };
    w.onSuccess = remover;
    w.onFailure = [this](const QString& texto) { m_ctx.mostrarErro(texto); };
    m_ctx.mutacao(QStringLiteral("despesasVariaveis"))->run(std::move(w));
}

// Does nothing until the section for this key is registered. A key with no permission targets
// keeps all three actions allowed.
void CadastrosPagina::render(const QString& key) {
    RegistroSecao* s = m_ctx.registros.value(key);
    if (!s)
        return;
    bool criar = true, editar = true, apagar = true;
    if (const std::optional<AlvosRegistro> alvos = alvosDoRegistro(key)) {
        criar = m_acesso.pode(*alvos->criar);
        editar = m_acesso.pode(*alvos->editar);
        apagar = m_acesso.pode(*alvos->excluir);
    }
    s->setPodeCriar(criar);
    s->setLinhas(linhasDe(key, editar, apagar));
}

// Plain lists: the alphabetical ones grouped under their initial.
QList<RegistroLinha> CadastrosPagina::linhasDe(const QString& key, bool editar, bool apagar) const {
    QList<RegistroLinha> linhas;
    const auto linha = [&](int i, const QString& titulo, const QString& sub, std::optional<bool> ativo,
                           bool toggle) {
        RegistroLinha l;
        // This is the position in the data list, not on screen. With "Ana" and "Bia" under
        // separate initials, Bia is the fourth visible row but has index 1, and the action
        // handlers rely on that number.
        l.index = i;
        l.titulo = titulo;
        l.subtitulo = sub;
        l.ativo = ativo;
        l.editar = editar;
        // Toggling needs the edit permission as well as a register that supports it; deletion
        // follows its own permission.
        l.alternar = editar && toggle;
        l.excluir = apagar;
        return l;
    };
    const auto agrupado = [&](const QStringList& nomes, const std::function<RegistroLinha(int)>& build) {
        for (const LinhaAgrupada& g : agruparPorInicial(nomes)) {
            if (g.isHeader()) {
                RegistroLinha h;
                h.letra = g.letra;
                linhas.append(h);
            } else {
                linhas.append(build(g.index));
            }
        }
    };
    // The alphabetical registers: each record's name under its initial.
    const auto agrupadoPor = [&](const auto& lista, const auto& meta) {
        // The names must stay in the list's own order, because the grouped entries carry indexes
        // into nomes that are then used on lista.
        QStringList nomes;
        for (const auto& r : lista)
            nomes.append(r.nome);
        agrupado(nomes, [&](int i) {
            const auto& r = lista.at(i);
            return linha(i, r.nome, meta(r), r.ativo, true);
        });
    };
    if (key == QLatin1String("funcoes")) {
        for (int i = 0; i < m_dados.funcoes.size(); ++i) {
            const FuncaoItem& f = m_dados.funcoes.at(i);
            linhas.append(linha(i, f.nome, f.descricao, f.ativo, true));
        }
    } else if (key == QLatin1String("peixes")) {
        // Species have neither a state nor a toggle, so the state is left unset instead of being
        // shown as inactive.
        for (int i = 0; i < m_dados.peixes.size(); ++i)
            linhas.append(linha(i, m_dados.peixes.at(i).nome, QString(), std::nullopt, false));
    } else if (key == QLatin1String("pagamentos")) {
        for (int i = 0; i < m_dados.pagamentos.size(); ++i)
            linhas.append(
                linha(i, m_dados.pagamentos.at(i).nome, QString(), m_dados.pagamentos.at(i).ativo, true));
    } else if (key == QLatin1String("compradores")) {
        agrupadoPor(m_dados.compradores, [](const CompradorItem& c) {
            return juntarMeta({c.doc, c.cidade});
        });
    } else if (key == QLatin1String("fornecedores")) {
        agrupadoPor(m_dados.fornecedores, [](const FornecedorItem& f) {
            return juntarMeta({f.doc, f.cidade});
        });
    } else if (key == QLatin1String("pescadores")) {
        agrupadoPor(m_dados.pescadores,
                    [this](const PescadorItem& p) { return pescadorMeta(p, m_dados.funcoes); });
    } else if (key == QLatin1String("despesasVariaveis")) {
        for (int i = 0; i < m_dados.despesasVariaveis.size(); ++i) {
            const DespesaCategoriaItem& c = m_dados.despesasVariaveis.at(i);
            linhas.append(linha(i, c.nome, c.ativo ? QStringLiteral("Ativa") : QStringLiteral("Inativa"),
                                c.ativo, true));
        }
    }
    return linhas;
}
