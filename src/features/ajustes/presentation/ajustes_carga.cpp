/*
 * Loads everything the settings page shows into one AjustesDados, one read after another. Each
 * read goes through lerOuVazio, which turns a failure into an empty value plus a recorded text, so
 * one failed read does not stop the rest. Later steps group the results by boat and choose the
 * initially selected boats, which is why boats and suppliers are read before the fixed expenses.
 */
#include "features/ajustes/presentation/ajustes_carga.h"

#include "core/http/http_messages.h"
#include "core/state/async_value.h"
#include "features/barcos/data/barco_repository.h"

namespace {

// Awaits one read; on any failure records its text under the read's name and gives the empty value.
template <class T> QCoro::Task<T> lerOuVazio(QCoro::Task<T> leitura, QString leituraNome, AjustesDados* d) {
    // Counted before the wait, so failed reads are included and the total can be compared with the
    // number of errors.
    ++d->leituras;
    try {
        co_return co_await std::move(leitura);
    } catch (...) {
        // Some reads pass the HTTP client's own failure: the user sees its mapped text, never the raw one.
        const QString texto = ajustes_logica::semPrefixo(
            userTextOf(std::current_exception(), QStringLiteral("Não foi possível carregar estes dados.")));
        d->erros.append(texto);
        // Stored under the read's name so that carregarAjustes can tell a failed read from one
        // that returned nothing.
        d->falhas.insert(leituraNome, texto);
    }
    co_return T{};
}

} // namespace

QCoro::Task<AjustesDados> carregarAjustes(std::shared_ptr<CadastrosRepository> repo,
                                          std::shared_ptr<BarcoRepository> barcoRepo) {
    // Lives in this coroutine's frame, and each read is awaited before the next starts, so the
    // pointer given to lerOuVazio stays valid.
    AjustesDados d;
    d.conta = co_await lerOuVazio(repo->readContaInfo(), QStringLiteral("conta"), &d);
    d.barcos = co_await lerOuVazio(barcoRepo->list(), QStringLiteral("barcos"), &d);
    d.perfis = co_await lerOuVazio(repo->readPerfis(), QStringLiteral("perfis"), &d);
    d.usuarios = co_await lerOuVazio(repo->readUsuarios(), QStringLiteral("usuarios"), &d);
    d.funcoes = co_await lerOuVazio(repo->listRegister<FuncaoItem>(registros::funcoes),
                                    QStringLiteral("funcoes"), &d);
    d.pescadores = co_await lerOuVazio(repo->listRegister<PescadorItem>(registros::pescadores),
                                       QStringLiteral("pescadores"), &d);
    d.peixes =
        co_await lerOuVazio(repo->listRegister<PeixeItem>(registros::peixes), QStringLiteral("peixes"), &d);
    d.compradores = co_await lerOuVazio(repo->listRegister<CompradorItem>(registros::compradores),
                                        QStringLiteral("compradores"), &d);
    d.fornecedores = co_await lerOuVazio(repo->listRegister<FornecedorItem>(registros::fornecedores),
                                         QStringLiteral("fornecedores"), &d);
    d.pagamentos = co_await lerOuVazio(repo->listRegister<PagamentoItem>(registros::pagamentos),
                                       QStringLiteral("pagamentos"), &d);
    const QList<DespesaFixaItem> fixas =
        co_await lerOuVazio(repo->listDespesasFixasMensais(), QStringLiteral("fixas"), &d);
    d.fixasPorBarco = ajustes_logica::despesasFixasPorBarco(fixas, d.barcos, d.fornecedores);
    const QList<DespesaCategoriaItem> categorias =
        co_await lerOuVazio(repo->readDespesaCategorias(), QStringLiteral("categorias"), &d);
    const QList<CaixaReservaItem> caixas = co_await lerOuVazio(
        repo->listRegister<CaixaReservaItem>(registros::caixas), QStringLiteral("caixas"), &d);
    d.acertoConfigs = co_await lerOuVazio(repo->readAcertoConfig(), QStringLiteral("acertoConfig"), &d);
    // An empty configuration is a valid answer, so only the recorded failure shows that it was not
    // read.
    d.acertoConfigLido = !d.falhas.contains(QStringLiteral("acertoConfig"));
    d.alocacoes = co_await lerOuVazio(repo->readBarcosAdm(), QStringLiteral("alocacoes"), &d);

    const QString primeiroBarco = d.barcos.isEmpty() ? QString() : d.barcos.first().nome;
    for (const PerfilItem& p : d.perfis) {
        // Permissions are read for the first available profile only; the break ends the search. If
        // none qualifies, permPerfil, perms and permsLidas keep their initial values.
        if (!perfilPermissaoDisponivel(p))
            continue;
        d.permPerfil = perfilDisplay(p);
        d.perms = co_await lerOuVazio(repo->readPermissoesPerfil(p.id.value_or(QString())),
                                      QStringLiteral("perms"), &d);
        d.permsLidas = !d.falhas.contains(QStringLiteral("perms"));
        break;
    }
    // Prefers a boat that already has fixed expenses, then the first boat, and is empty when there
    // are no boats. The settlement and allocation selections below follow the same rule.
    d.fixaBarco = d.fixasPorBarco.isEmpty() ? primeiroBarco : d.fixasPorBarco.keys().first();
    d.despesasVariaveis = ajustes_logica::despesasVariaveis(categorias);
    d.caixasPorBarco = ajustes_logica::caixaReservasPorBarco(caixas, d.barcos);
    d.caixaBarco = primeiroBarco;
    d.acertoBarco = d.acertoConfigs.isEmpty() ? primeiroBarco : d.acertoConfigs.keys().first();
    d.alocacaoBarco = d.alocacoes.isEmpty() ? primeiroBarco : d.alocacoes.keys().first();
    co_return d;
}
