#include "features/ajustes/presentation/ajustes_cadastros_pagina.h"

#include "core/state/provider.h"
#include "features/ajustes/data/cadastros_event.h"
#include "features/ajustes/presentation/ajustes_sheets.h"
#include "features/ajustes/presentation/ajustes_widgets.h"
#include "shared/widgets/app_mutation.h"

#include <QJsonDocument>

using namespace ajustes_logica;

namespace {

template <class R> QString intencao(const QString& chave, const R& item) {
    return chave + QLatin1Char(':') +
           QString::fromUtf8(QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact));
}

OpsRegistro<PagamentoItem> opsPagamentos() {
    OpsRegistro<PagamentoItem> o;
    o.chave = QStringLiteral("pagamentos");
    o.lista = &AjustesDados::pagamentos;
    o.abrir = [](QWidget* c, std::optional<PagamentoItem> i, Gravacao<PagamentoItem> g) {
        return abrirSheetGravando<PagamentoSheet>(c, std::move(g), std::move(i));
    };
    o.salvar = [](auto repo, PagamentoItem i, IdempotencyKey k) {
        return repo->updatePagamento(std::move(i), std::move(k));
    };
    o.excluir = [](auto repo, PagamentoItem i) { return repo->deletePagamento(std::move(i)); };
    return o;
}

OpsRegistro<PeixeItem> opsPeixes() {
    OpsRegistro<PeixeItem> o;
    o.chave = QStringLiteral("peixes");
    o.lista = &AjustesDados::peixes;
    o.abrir = [](QWidget* c, std::optional<PeixeItem> i, Gravacao<PeixeItem> g) {
        return abrirSheetGravando<PeixeSheet>(c, std::move(g), std::move(i));
    };
    o.salvar = [](auto repo, PeixeItem i, IdempotencyKey k) {
        return repo->updatePeixe(std::move(i), std::move(k));
    };
    o.excluir = [](auto repo, PeixeItem i) { return repo->deletePeixe(std::move(i)); };
    return o;
}

OpsRegistro<CompradorItem> opsCompradores() {
    OpsRegistro<CompradorItem> o;
    o.chave = QStringLiteral("compradores");
    o.lista = &AjustesDados::compradores;
    o.abrir = [](QWidget* c, std::optional<CompradorItem> i, Gravacao<CompradorItem> g) {
        return abrirSheetGravando<CompradorSheet>(c, std::move(g), std::move(i));
    };
    o.salvar = [](auto repo, CompradorItem i, IdempotencyKey k) {
        return repo->updateComprador(std::move(i), std::move(k));
    };
    o.excluir = [](auto repo, CompradorItem i) { return repo->deleteComprador(std::move(i)); };
    return o;
}

OpsRegistro<FuncaoItem> opsFuncoes() {
    OpsRegistro<FuncaoItem> o;
    o.chave = QStringLiteral("funcoes");
    o.lista = &AjustesDados::funcoes;
    o.abrir = [](QWidget* c, std::optional<FuncaoItem> i, Gravacao<FuncaoItem> g) {
        return abrirSheetGravando<FuncaoSheet>(c, std::move(g), std::move(i));
    };
    o.salvar = [](auto repo, FuncaoItem i, IdempotencyKey k) {
        return repo->updateFuncao(std::move(i), std::move(k));
    };
    o.excluir = [](auto repo, FuncaoItem i) { return repo->deleteFuncao(std::move(i)); };
    return o;
}

} // namespace

bool CadastrosPagina::ehCadastro(const QString& key) {
    static const QStringList chaves{QStringLiteral("funcoes"),          QStringLiteral("peixes"),
                                    QStringLiteral("compradores"),      QStringLiteral("fornecedores"),
                                    QStringLiteral("pagamentos"),       QStringLiteral("pescadores"),
                                    QStringLiteral("despesasVariaveis")};
    return chaves.contains(key);
}

RegistroSecao* CadastrosPagina::montar(const QString& key) {
    RegistroSecao* s = nullptr;
    if (key == QLatin1String("funcoes")) {
        s = new RegistroSecao(QStringLiteral("Funções cadastradas"),
                              QStringLiteral("Nenhuma função cadastrada."));
        ligar(s, opsFuncoes());
    } else if (key == QLatin1String("peixes")) {
        s = new RegistroSecao(QStringLiteral("Espécies cadastradas"),
                              QStringLiteral("Nenhuma espécie cadastrada."));
        s->setNota(QStringLiteral("Esta lista é alimentada automaticamente pela tela de Produção."));
        ligar(s, opsPeixes());
    } else if (key == QLatin1String("compradores")) {
        s = new RegistroSecao(QStringLiteral("Compradores cadastrados"),
                              QStringLiteral("Nenhum comprador cadastrado."));
        ligar(s, opsCompradores());
    } else if (key == QLatin1String("fornecedores")) {
        s = new RegistroSecao(QStringLiteral("Fornecedores cadastrados"),
                              QStringLiteral("Nenhum fornecedor cadastrado."));
        OpsRegistro<FornecedorItem> o;
        o.chave = key;
        o.lista = &AjustesDados::fornecedores;
        // The sheet offers the active methods, plus the supplier's own one when it was deactivated.
        QPointer<CadastrosPagina> self(this);
        o.abrir = [self](QWidget* c, std::optional<FornecedorItem> i, Gravacao<FornecedorItem> g) {
            const QStringList formas =
                self ? formasParaFornecedor(self->m_dados.pagamentos, i ? i->formaPagamento : QString())
                     : QStringList();
            return abrirSheetGravando<FornecedorSheet>(c, std::move(g), std::move(i), formas);
        };
        o.salvar = [](auto repo, FornecedorItem i, IdempotencyKey k) {
            return repo->updateFornecedor(std::move(i), std::move(k));
        };
        o.excluir = [](auto repo, FornecedorItem i) { return repo->deleteFornecedor(std::move(i)); };
        ligar(s, o);
    } else if (key == QLatin1String("pagamentos")) {
        s = new RegistroSecao(QStringLiteral("Formas de Pagamento"),
                              QStringLiteral("Nenhuma forma de pagamento cadastrada."));
        ligar(s, opsPagamentos());
    } else if (key == QLatin1String("pescadores")) {
        s = new RegistroSecao(QStringLiteral("Pescadores cadastrados"),
                              QStringLiteral("Nenhum pescador cadastrado."));
        OpsRegistro<PescadorItem> o;
        o.chave = key;
        o.lista = &AjustesDados::pescadores;
        o.otimista = true;
        QPointer<CadastrosPagina> self(this);
        o.abrir = [self](QWidget* c, std::optional<PescadorItem> i, Gravacao<PescadorItem> g) {
            return abrirSheetGravando<PescadorSheet>(c, std::move(g), std::move(i),
                                                     self ? self->m_dados.funcoes : QList<FuncaoItem>());
        };
        o.salvar = [](auto repo, PescadorItem i, IdempotencyKey k) {
            return repo->updatePescador(std::move(i), std::move(k));
        };
        o.excluir = [](auto repo, PescadorItem i) { return repo->deletePescador(std::move(i)); };
        // A fisherman answered with only his role's id shows the role's name.
        o.ajustar = [self](PescadorItem p) {
            if (self)
                p.funcao = funcaoExibicao(p, self->m_dados.funcoes);
            return p;
        };
        ligar(s, o);
    } else if (key == QLatin1String("despesasVariaveis")) {
        s = new RegistroSecao(QStringLiteral("Despesas Variáveis"),
                              QStringLiteral("Nenhuma categoria cadastrada."));
        s->setIntro(QStringLiteral("Categorias para lançamento em viagens"));
        ligarCategorias(s);
    }
    return s;
}

void CadastrosPagina::ligarCategorias(RegistroSecao* s) {
    QPointer<CadastrosPagina> self(this);
    connect(s, &RegistroSecao::adicionar, this, [self] { fluxoCategoria(self, -1); });
    connect(s->lista(), &RegistroList::acao, this, [this, self](AcaoRegistro a, int index) {
        if (a == AcaoRegistro::Editar)
            fluxoCategoria(self, index);
        else if (a == AcaoRegistro::Alternar && index < m_dados.despesasVariaveis.size()) {
            const DespesaCategoriaItem c = m_dados.despesasVariaveis.at(index);
            if (c.id && !c.id->isEmpty())
                gravarCategoria(c, index, c.nome, !c.ativo);
        } else if (a == AcaoRegistro::Excluir)
            excluirCategoria(index);
    });
}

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

template <class R>
QCoro::Task<> CadastrosPagina::fluxoSheet(QPointer<CadastrosPagina> self, OpsRegistro<R> ops, int posicao) {
    std::optional<R> original;
    if (posicao >= 0) {
        const QList<R>& lista = self->m_dados.*(ops.lista);
        if (posicao >= lista.size())
            co_return;
        original = lista.at(posicao);
    }
    Gravacao<R> gravacao = [self, ops, original, posicao](R novo, FimGravacao fim) {
        if (self)
            self->gravar(ops, original, posicao, std::move(novo), std::move(fim));
    };
    co_await ops.abrir(self->tela(), original, std::move(gravacao));
}

template <class R>
void CadastrosPagina::gravar(const OpsRegistro<R>& ops, std::optional<R> original, int posicao, R novo,
                             FimGravacao fim) {
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    auto salvar = ops.salvar;
    AppWrite<R> w;
    w.intent = intencao(ops.chave, novo);
    w.send = [repo, salvar, novo](QString key) { return salvar(repo, novo, IdempotencyKey(key)); };
    w.settle = [container](const R&) {
        if (container)
            container->raise(cadastrosAlterados);
    };
    const auto membro = ops.lista;
    const auto ajustar = ops.ajustar;
    w.onSuccess = [this, membro, original, posicao, ajustar, fim](const R& recebida) {
        const R resposta = ajustar ? ajustar(recebida) : recebida;
        QList<R>& lista = m_dados.*membro;
        if (!original) {
            lista.append(resposta);
        } else {
            const int onde = posicaoDe(lista, original->id, posicao, *original);
            if (onde >= 0)
                lista[onde] = resposta;
        }
        m_ctx.renderTodas();
        m_ctx.montarGrade();
        if (fim)
            fim(std::nullopt);
    };
    w.onFailure = [this, fim](const QString& texto) { m_ctx.falhou(texto, fim); };
    m_ctx.mutacao(ops.chave)->run(std::move(w));
}

template <class R> void CadastrosPagina::alternar(const OpsRegistro<R>& ops, int posicao) {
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
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    auto salvar = ops.salvar;
    const auto membro = ops.lista;
    const bool otimista = ops.otimista;
    AppWrite<R> w;
    w.intent = intencao(ops.chave, novo);
    w.send = [repo, salvar, novo](QString key) { return salvar(repo, novo, IdempotencyKey(key)); };
    w.settle = [container](const R&) {
        if (container)
            container->raise(cadastrosAlterados);
    };
    const auto ajustar = ops.ajustar;
    w.onSuccess = [this, membro, original, novo, posicao, otimista, ajustar](const R& recebida) {
        const R resposta = ajustar ? ajustar(recebida) : recebida;
        QList<R>& l = m_dados.*membro;
        const int onde = posicaoDe(l, original.id, posicao, otimista ? novo : original);
        if (onde >= 0)
            l[onde] = resposta;
        m_ctx.renderTodas();
    };
    w.onFailure = [this, membro, original, novo, posicao, otimista](const QString& texto) {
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

template <class R> void CadastrosPagina::excluir(const OpsRegistro<R>& ops, int posicao) {
    QList<R>& lista = m_dados.*(ops.lista);
    if (posicao < 0 || posicao >= lista.size())
        return;
    const R original = lista.at(posicao);
    AppMutation* m = m_ctx.mutacao(ops.chave);
    const bool otimista = ops.otimista && original.id && !original.id->isEmpty();
    if (otimista) {
        lista.removeAt(posicao);
        m_ctx.renderTodas();
        m_ctx.montarGrade();
    }
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    auto apagar = ops.excluir;
    const auto membro = ops.lista;
    AppWrite<void> w;
    w.intent = QStringLiteral("excluir:") + intencao(ops.chave, original);
    w.send = [repo, apagar, original](QString) { return apagar(repo, original); };
    w.settle = [container] {
        if (container)
            container->raise(cadastrosAlterados);
    };
    w.onSuccess = [this, membro, original, posicao, otimista] {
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
    const bool soAtivo = original && original->nome == nome && original->ativo != ativo;
    AppWrite<DespesaCategoriaItem> w;
    w.intent = QStringLiteral("categoria:%1:%2:%3")
                   .arg(original ? original->id.value_or(QString()) : QString(), nome,
                        ativo ? QStringLiteral("1") : QStringLiteral("0"));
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
        QList<DespesaCategoriaItem> lista = m_dados.despesasVariaveis;
        if (!original) {
            lista.append(resposta);
        } else {
            const int onde = posicaoDe(lista, original->id, posicao, *original);
            if (onde >= 0)
                lista[onde] = resposta;
        }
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

// Plain lists: the alphabetical ones grouped under their initial. Long for the seven registers' rows.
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
    QList<RegistroLinha> linhas;
    const auto linha = [&](int i, const QString& titulo, const QString& sub, std::optional<bool> ativo,
                           bool toggle) {
        RegistroLinha l;
        l.index = i;
        l.titulo = titulo;
        l.subtitulo = sub;
        l.ativo = ativo;
        l.editar = editar;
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
    if (key == QLatin1String("funcoes")) {
        for (int i = 0; i < m_dados.funcoes.size(); ++i) {
            const FuncaoItem& f = m_dados.funcoes.at(i);
            linhas.append(linha(i, f.nome, f.descricao, f.ativo, true));
        }
    } else if (key == QLatin1String("peixes")) {
        for (int i = 0; i < m_dados.peixes.size(); ++i)
            linhas.append(linha(i, m_dados.peixes.at(i).nome, QString(), std::nullopt, false));
    } else if (key == QLatin1String("pagamentos")) {
        for (int i = 0; i < m_dados.pagamentos.size(); ++i)
            linhas.append(
                linha(i, m_dados.pagamentos.at(i).nome, QString(), m_dados.pagamentos.at(i).ativo, true));
    } else if (key == QLatin1String("compradores")) {
        QStringList nomes;
        for (const CompradorItem& c : m_dados.compradores)
            nomes.append(c.nome);
        agrupado(nomes, [&](int i) {
            const CompradorItem& c = m_dados.compradores.at(i);
            return linha(i, c.nome, juntarMeta({c.doc, c.cidade}), c.ativo, true);
        });
    } else if (key == QLatin1String("fornecedores")) {
        QStringList nomes;
        for (const FornecedorItem& f : m_dados.fornecedores)
            nomes.append(f.nome);
        agrupado(nomes, [&](int i) {
            const FornecedorItem& f = m_dados.fornecedores.at(i);
            return linha(i, f.nome, juntarMeta({f.doc, f.cidade}), f.ativo, true);
        });
    } else if (key == QLatin1String("pescadores")) {
        QStringList nomes;
        for (const PescadorItem& p : m_dados.pescadores)
            nomes.append(p.nome);
        agrupado(nomes, [&](int i) {
            const PescadorItem& p = m_dados.pescadores.at(i);
            return linha(i, p.nome, pescadorMeta(p, m_dados.funcoes), p.ativo, true);
        });
    } else if (key == QLatin1String("despesasVariaveis")) {
        for (int i = 0; i < m_dados.despesasVariaveis.size(); ++i) {
            const DespesaCategoriaItem& c = m_dados.despesasVariaveis.at(i);
            linhas.append(linha(i, c.nome, c.ativo ? QStringLiteral("Ativa") : QStringLiteral("Inativa"),
                                c.ativo, true));
        }
    }
    s->setLinhas(std::move(linhas));
}
