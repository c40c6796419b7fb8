#include "features/ajustes/presentation/ajustes_carga.h"

#include "core/state/async_value.h"
#include "features/barcos/data/barco_repository.h"

namespace {

// Awaits one read; on any failure records its text and gives the empty value.
template <class T> QCoro::Task<T> lerOuVazio(QCoro::Task<T> leitura, QStringList* erros) {
    try {
        co_return co_await std::move(leitura);
    } catch (...) {
        erros->append(ajustes_logica::semPrefixo(exceptionText(std::current_exception())));
    }
    co_return T{};
}

} // namespace

QCoro::Task<AjustesDados> carregarAjustes(std::shared_ptr<AjustesRegistrosRepository> repo,
                                          std::shared_ptr<BarcoRepository> barcoRepo) {
    AjustesDados d;
    QStringList* erros = &d.erros;
    d.conta = co_await lerOuVazio(repo->readContaInfo(), erros);
    d.barcos = co_await lerOuVazio(barcoRepo->list(), erros);
    d.perfis = co_await lerOuVazio(repo->readPerfis(), erros);
    d.usuarios = co_await lerOuVazio(repo->readUsuarios(), erros);
    d.funcoes = co_await lerOuVazio(repo->readFuncoes(), erros);
    d.pescadores = co_await lerOuVazio(repo->readPescadores(), erros);
    d.peixes = co_await lerOuVazio(repo->readPeixes(), erros);
    d.compradores = co_await lerOuVazio(repo->readCompradores(), erros);
    d.fornecedores = co_await lerOuVazio(repo->readFornecedores(), erros);
    d.pagamentos = co_await lerOuVazio(repo->readPagamentos(), erros);
    const QList<DespesaFixaItem> fixas = co_await lerOuVazio(repo->listDespesasFixasMensais(), erros);
    d.fixasPorBarco = ajustes_logica::despesasFixasPorBarco(fixas, d.barcos, d.fornecedores);
    const QList<DespesaCategoriaItem> categorias = co_await lerOuVazio(repo->readDespesaCategorias(), erros);
    const QList<CaixaReservaItem> caixas = co_await lerOuVazio(repo->readCaixaReservas(QString()), erros);
    const qsizetype errosAntes = erros->size();
    d.acertoConfigs = co_await lerOuVazio(repo->readAcertoConfig(), erros);
    d.acertoConfigLido = erros->size() == errosAntes;
    d.alocacoes = co_await lerOuVazio(repo->readBarcosAdm(), erros);

    const QString primeiroBarco = d.barcos.isEmpty() ? QString() : d.barcos.first().nome;
    for (const PerfilItem& p : d.perfis) {
        if (!perfilPermissaoDisponivel(p))
            continue;
        d.permPerfil = perfilDisplay(p);
        const qsizetype antes = erros->size();
        d.perms = co_await lerOuVazio(repo->readPermissoesPerfil(p.id.value_or(QString())), erros);
        d.permsLidas = erros->size() == antes;
        break;
    }
    d.fixaBarco = d.fixasPorBarco.isEmpty() ? primeiroBarco : d.fixasPorBarco.keys().first();
    d.despesasVariaveis = ajustes_logica::despesasVariaveis(categorias);
    d.caixasPorBarco = ajustes_logica::caixaReservasPorBarco(caixas, d.barcos);
    d.caixaBarco = primeiroBarco;
    d.acertoBarco = d.acertoConfigs.isEmpty() ? primeiroBarco : d.acertoConfigs.keys().first();
    d.alocacaoBarco = d.alocacoes.isEmpty() ? primeiroBarco : d.alocacoes.keys().first();
    co_return d;
}
