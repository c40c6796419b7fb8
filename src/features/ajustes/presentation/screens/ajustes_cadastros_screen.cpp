/*
 * Builds, wires and lists the plain registers of the settings page. montar creates a section from
 * the card table and connects it to the generic operations, to ligarPessoa or to the category
 * functions; render later fills that section from m_dados according to the user's permissions.
 * Categories have their own path because their dialog yields just a name and their list is kept
 * sorted. User actions come back as an index into the m_dados list, lead to a write, and end in a
 * new render.
 */
#include "features/ajustes/presentation/screens/ajustes_cadastros_ops.h"
#include "features/ajustes/presentation/sheets/categoria_dialog.h"
#include "features/ajustes/presentation/sheets/funcao_sheet.h"
#include "features/ajustes/presentation/sheets/pagamento_sheet.h"
#include "features/ajustes/presentation/sheets/peixe_sheet.h"

using namespace ajustes_logica;
using namespace cadastros_ops;

namespace {

// Each plain register's card: its key, title and empty text.
struct Cartao {
    const char* chave;
    const char* titulo;
    const char* vazio;
};
// This table also decides which keys count as plain registers, since ehCadastro and montar both
// look here. The texts are UTF-8 and are decoded with fromUtf8 when a section is built.
constexpr Cartao kCartoes[] = {
    {"funcoes", "Funções cadastradas", "Nenhuma função cadastrada."},
    {"peixes", "Espécies cadastradas", "Nenhuma espécie cadastrada."},
    {"compradores", "Compradores cadastrados", "Nenhum comprador cadastrado."},
    {"fornecedores", "Fornecedores cadastrados", "Nenhum fornecedor cadastrado."},
    {"pagamentos", "Formas de Pagamento", "Nenhuma forma de pagamento cadastrada."},
    {"pescadores", "Pescadores cadastrados", "Nenhum pescador cadastrado."},
    {"despesasVariaveis", "Despesas Variáveis", "Nenhuma categoria cadastrada."},
};

// The result points into the static table, so it stays valid and must not be freed; null means the
// key has no card.
const Cartao* cartaoDe(const QString& key) {
    for (const Cartao& c : kCartoes)
        if (key == QLatin1String(c.chave))
            return &c;
    return nullptr;
}

} // namespace

bool AjustesCadastrosScreen::ehCadastro(const QString& key) {
    return cartaoDe(key) != nullptr;
}

// Returns null for a key without a card. The new section has no parent yet, so the caller has to
// place it in a widget tree or own it.
RegistroSection* AjustesCadastrosScreen::montar(const QString& key) {
    if (!ehCadastro(key))
        return nullptr;
    const Cartao* cartao = cartaoDe(key);
    auto* s = new RegistroSection(QString::fromUtf8(cartao->titulo), QString::fromUtf8(cartao->vazio));
    if (key == QLatin1String("funcoes")) {
        ligar(s, opsDe(key, &AjustesDados::funcoes, registros::funcoes, sheetSimples<FuncaoSheet>()));
    } else if (key == QLatin1String("peixes")) {
        s->setNota(QStringLiteral("Esta lista é alimentada automaticamente pela tela de Produção."));
        ligar(s, opsDe(key, &AjustesDados::peixes, registros::peixes, sheetSimples<PeixeSheet>()));
    } else if (key == QLatin1String("pagamentos")) {
        // Keys not matched so far go to ligarPessoa. With the present table, the one key it
        // refuses is despesasVariaveis; a key added to the table without a branch of its own would
        // be wired as categories too.
        ligar(s,
              opsDe(key, &AjustesDados::pagamentos, registros::pagamentos, sheetSimples<PagamentoSheet>()));
    } else if (!ligarPessoa(key, s)) {
        s->setIntro(QStringLiteral("Categorias para lançamento em viagens"));
        ligarCategorias(s);
    }
    return s;
}

// Categories do not use ligar, because their dialog edits a name and not a whole record.
void AjustesCadastrosScreen::ligarCategorias(RegistroSection* s) {
    QPointer<AjustesCadastrosScreen> self(this);
    connect(s, &RegistroSection::adicionar, this, [self] { fluxoCategoria(self, -1); });
    connect(s->lista(), &RegistroList::acao, this, [this, self](AcaoRegistro a, int index) {
        if (a == AcaoRegistro::Editar)
            fluxoCategoria(self, index);
        else if (a == AcaoRegistro::Alternar && index < m_dados.despesasVariaveis.size()) {
            // Copied before the write, whose callbacks may replace the list.
            const DespesaCategoriaItem c = m_dados.despesasVariaveis.at(index);
            // Without an id gravarCategoria would take the create path, so a toggle on an unsaved
            // category would add a record instead of changing one.
            if (c.id && !c.id->isEmpty())
                gravarCategoria(c, index, c.nome, !c.ativo);
        } else if (a == AcaoRegistro::Excluir)
            excluirCategoria(index);
    });
}

// --- Variable-expense categories
// -------------------------------------------------------------------------------------

QCoro::Task<> AjustesCadastrosScreen::fluxoCategoria(QPointer<AjustesCadastrosScreen> self, int posicao) {
    // Stays empty for position -1, which is how a new category is told from an edit.
    std::optional<DespesaCategoriaItem> original;
    if (posicao >= 0) {
        if (posicao >= self->m_dados.despesasVariaveis.size())
            co_return;
        original = self->m_dados.despesasVariaveis.at(posicao);
    }
    // The dialog returns no state, so it is fixed here: a new category starts active and an edited
    // one keeps the state it had.
    const bool ativo = original ? original->ativo : true;
    Gravacao<QString> gravar = [self, original, posicao, ativo](QString nome, FimGravacao fim) {
        if (self)
            self->gravarCategoria(original, posicao, std::move(nome), ativo, std::move(fim));
    };
    co_await abrirCategoriaDialog(
        self->tela(), original ? std::optional<QString>(original->nome) : std::nullopt, std::move(gravar));
}

// Serves creation, renaming and toggling. The original's id picks the request: empty or absent
// creates, otherwise the category is updated. The list is changed after the answer, so a failure
// has nothing to undo.
void AjustesCadastrosScreen::gravarCategoria(std::optional<DespesaCategoriaItem> original, int posicao,
                                             QString nome, bool ativo, FimGravacao fim) {
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    // True when the state differs and the name does not. "Gelo" going from active to inactive
    // gives true; renaming "Gelo" to "Gás" gives false, and so does a new category.
    const bool soAtivo = original && original->nome == nome && original->ativo != ativo;
    AppWrite<DespesaCategoriaItem> w;
    // Creating "Gelo" as active gives "categoria::Gelo:1"; deactivating it under id 7 gives
    // "categoria:7:Gelo:0". The three values go in with a single arg call, so a name that contains
    // "%3" is not itself expanded.
    w.intent = QStringLiteral("categoria:%1:%2:%3")
                   .arg(original ? original->id.value_or(QString()) : QString(), nome,
                        ativo ? QStringLiteral("1") : QStringLiteral("0"));
    const QString id = original ? original->id.value_or(QString()) : QString();
    // Just the create passes the key on; the update names its record by id.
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
        // Placing and sorting happen on a copy, which replaces the member once it is complete.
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

// The row leaves after the server's answer, or at once when the category has no id.
void AjustesCadastrosScreen::excluirCategoria(int posicao) {
    if (posicao < 0 || posicao >= m_dados.despesasVariaveis.size())
        return;
    const DespesaCategoriaItem original = m_dados.despesasVariaveis.at(posicao);
    const QString id = original.id.value_or(QString());
    // Shared by the local path and the write's success. It searches again by id and position
    // because the list may have changed since the click, and it leaves the list as it is when
    // nothing matches.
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
        // No write runs on this path, so no settle callback raises the change event; the context
        // is told directly.
        m_ctx.invalidarCadastros();
        return;
    }
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    AppWrite<void> w;
    w.intent = QStringLiteral("excluir-categoria:") + id;
    w.send = [repo, id](QString key) { return repo->deleteDespesaCategoria(id, IdempotencyKey(key)); };
    w.settle = [container] {
        if (container)
            container->raise(cadastrosAlterados);
    };
    w.onSuccess = remover;
    // The row was not touched before the answer, so showing the message is enough.
    w.onFailure = [this](const QString& texto) { m_ctx.mostrarErro(texto); };
    m_ctx.mutacao(QStringLiteral("despesasVariaveis"))->run(std::move(w));
}

// Does nothing while the register's section has not been entered in the context's map.
void AjustesCadastrosScreen::render(const QString& key) {
    RegistroSection* s = m_ctx.registros.value(key);
    if (!s)
        return;
    // A register without permission targets keeps these defaults and allows everything.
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
QList<RegistroLinha> AjustesCadastrosScreen::linhasDe(const QString& key, bool editar, bool apagar) const {
    QList<RegistroLinha> linhas;
    // index is the record's position in its m_dados list, not the line's place on screen. The
    // action handlers use it to find the record, and letter headers would shift a screen position.
    const auto linha = [&](int i, const QString& titulo, const QString& sub, std::optional<bool> ativo,
                           bool toggle) {
        RegistroLinha l;
        l.index = i;
        l.titulo = titulo;
        l.subtitulo = sub;
        l.ativo = ativo;
        l.editar = editar;
        // Toggling changes the record, so it needs the edit permission as well as a register that
        // has an active state.
        l.alternar = editar && toggle;
        l.excluir = apagar;
        return l;
    };
    // Works from names alone and calls build with the original index. If the grouping yields
    // header, index 1, header, index 0, four lines are added and the two records keep indexes 1
    // and 0.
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
        // Species carry no active state here: nullopt leaves it unset and the toggle is off even
        // with edit permission.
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
        // The subtitle is worked out from the roles list, so a change to a role shows here after
        // the next render.
        agrupadoPor(m_dados.pescadores,
                    [this](const PescadorItem& p) { return pescadorMeta(p, m_dados.funcoes); });
    } else if (key == QLatin1String("despesasVariaveis")) {
        for (int i = 0; i < m_dados.despesasVariaveis.size(); ++i) {
            const DespesaCategoriaItem& c = m_dados.despesasVariaveis.at(i);
            linhas.append(linha(i, c.nome, c.ativo ? QStringLiteral("Ativa") : QStringLiteral("Inativa"),
                                c.ativo, true));
        }
    }
    // An unknown key matches no branch and gives an empty list.
    return linhas;
}
