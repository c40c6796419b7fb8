#pragma once

#include "core/http/idempotency_key.h"
#include "features/ajustes/data/acerto_config.h"
#include "features/ajustes/data/cadastro_items.h"
#include "features/ajustes/data/caixa_reserva_item.h"
#include "features/ajustes/data/conta_info.h"
#include "features/ajustes/data/despesa_fixa_item.h"
#include "features/ajustes/data/pescador_item.h"
#include "features/ajustes/data/usuario_item.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

class HttpClient;

// The allocations of every boat, keyed by boat name as the service sends them, in its order.
using BarcosAdmMap = OrderedTextMap<QList<BarcoAlocacao>>;

// The register operations of the settings repository: list, create, update (an item without id is created,
// with the key the caller keeps for that save across its retries)
// and delete (an item never saved is refused before any request). A transport failure becomes an AppException
// with the service's or the operation's text; a malformed answer passes unchanged as JsonReadError.
// The operation coroutines keep their own handle on the client, so the repository may be rebuilt while one
// of them waits.
class AjustesRegistrosRepository {
public:
    explicit AjustesRegistrosRepository(std::shared_ptr<HttpClient> http) : m_http(std::move(http)) {}
    virtual ~AjustesRegistrosRepository() = default;

    const std::shared_ptr<HttpClient>& http() const { return m_http; }

    QCoro::Task<QList<CompradorItem>> readCompradores();
    QCoro::Task<CompradorItem> createComprador(CompradorItem item, IdempotencyKey key);
    QCoro::Task<CompradorItem> updateComprador(CompradorItem item, IdempotencyKey keyIfNew);
    QCoro::Task<> deleteComprador(CompradorItem item);

    QCoro::Task<QList<FornecedorItem>> readFornecedores();
    QCoro::Task<FornecedorItem> createFornecedor(FornecedorItem item, IdempotencyKey key);
    QCoro::Task<FornecedorItem> updateFornecedor(FornecedorItem item, IdempotencyKey keyIfNew);
    QCoro::Task<> deleteFornecedor(FornecedorItem item);

    QCoro::Task<QList<PeixeItem>> readPeixes();
    QCoro::Task<PeixeItem> createPeixe(PeixeItem item, IdempotencyKey key);
    QCoro::Task<PeixeItem> updatePeixe(PeixeItem item, IdempotencyKey keyIfNew);
    QCoro::Task<> deletePeixe(PeixeItem item);

    QCoro::Task<QList<PagamentoItem>> readPagamentos();
    QCoro::Task<PagamentoItem> createPagamento(PagamentoItem item, IdempotencyKey key);
    QCoro::Task<PagamentoItem> updatePagamento(PagamentoItem item, IdempotencyKey keyIfNew);
    QCoro::Task<> deletePagamento(PagamentoItem item);

    QCoro::Task<QList<FuncaoItem>> readFuncoes();
    QCoro::Task<FuncaoItem> createFuncao(FuncaoItem item, IdempotencyKey key);
    QCoro::Task<FuncaoItem> updateFuncao(FuncaoItem item, IdempotencyKey keyIfNew);
    QCoro::Task<> deleteFuncao(FuncaoItem item);

    // Expense categories map no failure and guard nothing: the caller sees the HTTP client's own error.
    QCoro::Task<QList<DespesaCategoriaItem>> readDespesaCategorias();
    QCoro::Task<DespesaCategoriaItem> createDespesaCategoria(QString nome, bool mensal, bool ativo,
                                                             IdempotencyKey key);
    QCoro::Task<DespesaCategoriaItem> updateDespesaCategoria(QString id, QString nome, bool ativo);
    QCoro::Task<> deleteDespesaCategoria(QString id);

    // Every boat's fixed monthly expenses. Maps no failure: the caller sees the HTTP client's own error.
    QCoro::Task<QList<DespesaFixaItem>> listDespesasFixasMensais();
    QCoro::Task<DespesaFixaItem> createDespesaFixaMensal(DespesaFixaItem item, IdempotencyKey key);
    // An entry without id is refused before any request ("Despesa fixa sem id para atualização").
    QCoro::Task<DespesaFixaItem> updateDespesaFixaMensal(DespesaFixaItem item);
    QCoro::Task<> deleteDespesaFixaMensal(QString id);

    // Every fisherman when the boat id is empty, else those the service lists for the boat.
    QCoro::Task<QList<PescadorItem>> listPescadores(QString barcoId);
    QCoro::Task<QList<PescadorItem>> readPescadores();
    QCoro::Task<PescadorItem> createPescador(PescadorItem item, IdempotencyKey key);
    QCoro::Task<PescadorItem> updatePescador(PescadorItem item, IdempotencyKey keyIfNew);
    QCoro::Task<> deletePescador(PescadorItem item);

    QCoro::Task<BarcosAdmMap> readBarcosAdm();
    QCoro::Task<BarcoAlocacao> createBarcoAdmAlocacao(BarcoAlocacao item, IdempotencyKey key);
    QCoro::Task<BarcoAlocacao> updateBarcoAdmAlocacao(BarcoAlocacao item, IdempotencyKey keyIfNew);
    QCoro::Task<> deleteBarcoAdmAlocacao(BarcoAlocacao item);

    // Every boat's boxes when the boat id is empty.
    QCoro::Task<QList<CaixaReservaItem>> readCaixaReservas(QString barcoId = {});
    QCoro::Task<CaixaReservaItem> createCaixaReserva(CaixaReservaItem item, IdempotencyKey key);
    QCoro::Task<CaixaReservaItem> updateCaixaReserva(CaixaReservaItem item, IdempotencyKey keyIfNew);
    QCoro::Task<> deleteCaixaReserva(CaixaReservaItem item);

    // The company data of "/conta"; a body that is not an object fails unmapped (JsonReadError).
    QCoro::Task<ContaInfo> readContaInfo();
    // PUT "/conta" with the six texts as typed; the answer is not read.
    QCoro::Task<> writeEmpresa(EmpresaForm form);
    QCoro::Task<QList<UsuarioItem>> readUsuarios();
    QCoro::Task<QList<PerfilItem>> readPerfis();
    // A profile's permission map; an id that is not in the service's id form is refused before any request.
    QCoro::Task<QJsonObject> readPermissoesPerfil(QString perfilId);
    // Users, profiles, activation PINs and profile maps (ajustes_acessos_repository.cpp).
    QCoro::Task<PerfilItem> createPerfil(PerfilItem perfil, IdempotencyKey key);
    // A profile without id is created instead.
    QCoro::Task<PerfilItem> updatePerfil(PerfilItem perfil, IdempotencyKey keyIfNew);
    // A profile without id is left alone: nothing is sent and nothing fails.
    QCoro::Task<> deletePerfil(PerfilItem perfil);
    // "senha" goes as typed. The answer carries the activation PIN.
    QCoro::Task<UsuarioItem> createUsuario(UsuarioItem usuario, QList<PerfilItem> perfis, IdempotencyKey key);
    // A user without id is created instead. "senha" goes only when one was typed, as typed.
    QCoro::Task<UsuarioItem> updateUsuario(UsuarioItem usuario, QList<PerfilItem> perfis,
                                           IdempotencyKey keyIfNew);
    QCoro::Task<> deleteUsuario(UsuarioItem usuario);
    // The answer carries the new "pin_ativacao".
    QCoro::Task<UsuarioItem> regenerarPin(QString usuarioId, QString senha, IdempotencyKey key);
    // The whole map replaces the profile's; same id check as the read.
    QCoro::Task<> writePermissoesPerfil(QString perfilId, QJsonObject permissoes);

    // Read keyed by boat name; written whole, keyed as given (the caller re-keys by boat id first).
    QCoro::Task<AcertoConfigMap> readAcertoConfig();
    QCoro::Task<> writeAcertoConfig(AcertoConfigMap porBarcoId);

private:
    std::shared_ptr<HttpClient> m_http;
};

// The light lists read straight on the shared client; their transport failures are not mapped.
QCoro::Task<QList<CompradorApiItem>> readCompradoresApi(std::shared_ptr<HttpClient> http);
QCoro::Task<QList<FornecedorApiItem>> readFornecedoresApi(std::shared_ptr<HttpClient> http);

// The allocation map of an answer body: an object of lists of allocation objects, keys in written order.
BarcosAdmMap barcosAdmFromBody(const QByteArray& body);
