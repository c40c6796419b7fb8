#pragma once

#include "core/http/app_exception.h"
#include "core/http/http_client.h"
#include "core/http/idempotency_key.h"
#include "core/json/json_fields.h"
#include "features/cadastros/data/acerto_config.h"
#include "features/cadastros/data/cadastro_items.h"
#include "features/cadastros/data/caixa_reserva_item.h"
#include "features/cadastros/data/conta_info.h"
#include "features/cadastros/data/despesa_fixa_item.h"
#include "features/cadastros/data/pescador_item.h"
#include "features/cadastros/data/usuario_item.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>

// The allocations of every boat, keyed by boat name as the service sends them, in its order.
using BarcosAdmMap = OrderedTextMap<QList<BarcoAlocacao>>;

// One register of the settings screen: where it lives and the texts of its failures.
struct CadastroRegister {
    QString path;        // "/peixes"
    QString plural;      // "espécies": "Erro ao carregar espécies"
    QString singular;    // "espécie": "Erro ao salvar espécie", "Erro ao excluir espécie"
    QString naoSalvoMsg; // "Espécie ainda não foi salva no banco."
    // What a malformed answer names ("Espécie"): the reader's text reaches the screen unchanged.
    QString registro = {};
    // A create's failure text where it is not "Erro ao salvar <singular>".
    QString falhaCriar = {};
    // Checks each listed record before it is read (a buyer without id fails the whole list).
    void (*conferirLinha)(const QJsonObject&) = nullptr;
};

// The registers the settings screen writes, with their paths and texts.
namespace registros {
extern const CadastroRegister compradores;
extern const CadastroRegister fornecedores;
extern const CadastroRegister peixes;
extern const CadastroRegister pagamentos;
extern const CadastroRegister funcoes;
extern const CadastroRegister pescadores;
extern const CadastroRegister alocacoes;
extern const CadastroRegister caixas;
} // namespace registros

// A record's request bodies: its toJson unless the register names the payload function the service's keys
// ask for; a create sends the update's body unless the register names its own.
template <class R> using CorpoDe = QJsonObject (*)(const R&);
template <class R> inline constexpr CorpoDe<R> corpoSalvar = nullptr;
template <class R> inline constexpr CorpoDe<R> corpoCriar = corpoSalvar<R>;
template <> inline constexpr CorpoDe<CompradorItem> corpoSalvar<CompradorItem> = compradorPayload;
template <> inline constexpr CorpoDe<FornecedorItem> corpoSalvar<FornecedorItem> = fornecedorPayload;
template <> inline constexpr CorpoDe<PagamentoItem> corpoSalvar<PagamentoItem> = pagamentoPayload;
template <> inline constexpr CorpoDe<FuncaoItem> corpoSalvar<FuncaoItem> = funcaoPayload;
template <> inline constexpr CorpoDe<PescadorItem> corpoSalvar<PescadorItem> = pescadorPayload;
template <> inline constexpr CorpoDe<CaixaReservaItem> corpoSalvar<CaixaReservaItem> = caixaReservaPayload;
template <> inline constexpr CorpoDe<BarcoAlocacao> corpoSalvar<BarcoAlocacao> = alocacaoUpdatePayload;
template <> inline constexpr CorpoDe<BarcoAlocacao> corpoCriar<BarcoAlocacao> = alocacaoCreatePayload;

template <class R> QJsonObject corpoPor(CorpoDe<R> corpo, const R& r) {
    return corpo ? corpo(r) : r.toJson();
}

namespace ajustes_detail {
template <class R> QString idOf(const R& item) {
    if constexpr (std::is_same_v<std::decay_t<decltype(item.id)>, std::optional<QString>>)
        return item.id.value_or(QString());
    else
        return item.id;
}
QCoro::Task<HttpResponse> lerLista(std::shared_ptr<HttpClient> http, CadastroRegister reg,
                                   HttpOptions options);
QCoro::Task<HttpResponse> criar(std::shared_ptr<HttpClient> http, CadastroRegister reg, QJsonObject corpo,
                                IdempotencyKey key);
QCoro::Task<HttpResponse> salvar(std::shared_ptr<HttpClient> http, CadastroRegister reg, QString id,
                                 QJsonObject corpo);
QCoro::Task<> excluir(std::shared_ptr<HttpClient> http, CadastroRegister reg, QString id, IdempotencyKey key);
QJsonObject objetoDe(const HttpResponse& r, const CadastroRegister& reg);
QJsonArray listaDe(const HttpResponse& r, const CadastroRegister& reg);
} // namespace ajustes_detail

// The service refused a settings write for one value of one boat: the boat's key as sent, and the value
// (field, row, the service's text for it) to show beside that field. The message names the boat too.
class RecusaConfigAcerto : public AppException {
public:
    RecusaConfigAcerto(const AppException& falha, QString barco, ProblemaConfigAcerto problema)
        : AppException(falha), m_barco(std::move(barco)), m_problema(std::move(problema)) {}
    const QString& barco() const { return m_barco; }
    const ProblemaConfigAcerto& problema() const { return m_problema; }

private:
    QString m_barco;
    ProblemaConfigAcerto m_problema;
};

// The settings repository. Its registers go through one set of operations: list, create, update (an item
// without id is created, with the key the caller keeps for that save across its retries) and delete (an
// item never saved is refused before any request). A transport failure becomes an AppException with the
// service's or the operation's text; a malformed answer passes unchanged as JsonReadError. Register records
// R provide `static R fromJson(const QJsonObject&)`, `QJsonObject toJson() const` and an `id` (QString or
// std::optional<QString>; empty means never saved). The operation coroutines keep their own handle on the
// client, so the repository may be rebuilt while one of them waits.
class CadastrosRepository {
public:
    explicit CadastrosRepository(std::shared_ptr<HttpClient> http) : m_http(std::move(http)) {}
    virtual ~CadastrosRepository() = default;

    const std::shared_ptr<HttpClient>& http() const { return m_http; }

    // The register's list; for the per-boat registers a non-empty boat id narrows it to that boat.
    template <class R> QCoro::Task<QList<R>> listRegister(CadastroRegister reg, QString barcoId = QString()) {
        HttpOptions options;
        if (!barcoId.isEmpty())
            options.query.append({QStringLiteral("barco_id"), barcoId});
        QCoro::Task<HttpResponse> pedido = ajustes_detail::lerLista(m_http, reg, std::move(options));
        const HttpResponse r = co_await std::move(pedido);
        const QJsonArray lista = ajustes_detail::listaDe(r, reg);
        QList<R> out;
        out.reserve(lista.size());
        for (const QJsonValue& el : lista) {
            const QJsonObject o = jsonfields::requireObject(el, reg.registro);
            if (reg.conferirLinha)
                reg.conferirLinha(o);
            out.append(R::fromJson(o));
        }
        co_return out;
    }

    template <class R> QCoro::Task<R> createRegister(CadastroRegister reg, R item, IdempotencyKey key) {
        const QJsonObject corpo = corpoPor(corpoCriar<R>, item);
        QCoro::Task<HttpResponse> pedido = ajustes_detail::criar(m_http, reg, corpo, std::move(key));
        const HttpResponse r = co_await std::move(pedido);
        co_return R::fromJson(ajustes_detail::objetoDe(r, reg));
    }

    template <class R> QCoro::Task<R> updateRegister(CadastroRegister reg, R item, IdempotencyKey keyIfNew) {
        const QString id = ajustes_detail::idOf(item);
        if (id.isEmpty()) {
            QCoro::Task<R> criacao = createRegister<R>(std::move(reg), std::move(item), std::move(keyIfNew));
            co_return co_await std::move(criacao);
        }
        const QJsonObject corpo = corpoPor(corpoSalvar<R>, item);
        QCoro::Task<HttpResponse> pedido = ajustes_detail::salvar(m_http, reg, id, corpo);
        const HttpResponse r = co_await std::move(pedido);
        co_return R::fromJson(ajustes_detail::objetoDe(r, reg));
    }

    // `key` is the deletion's intent: a retry of the same deletion sends it again, so a deletion the service
    // made whose answer was lost is answered as done, not "not found".
    template <class R> QCoro::Task<void> deleteRegister(CadastroRegister reg, R item, IdempotencyKey key) {
        const QString id = ajustes_detail::idOf(item);
        if (id.isEmpty())
            throw AppException::notSent(reg.naoSalvoMsg);
        QCoro::Task<> pedido = ajustes_detail::excluir(m_http, std::move(reg), id, std::move(key));
        co_await std::move(pedido);
    }

    // Expense categories map no failure and guard nothing: the caller sees the HTTP client's own error.
    QCoro::Task<QList<DespesaCategoriaItem>> readDespesaCategorias();
    QCoro::Task<DespesaCategoriaItem> createDespesaCategoria(QString nome, bool mensal, bool ativo,
                                                             IdempotencyKey key);
    QCoro::Task<DespesaCategoriaItem> updateDespesaCategoria(QString id, QString nome, bool ativo);
    QCoro::Task<> deleteDespesaCategoria(QString id, IdempotencyKey key);

    // Every boat's fixed monthly expenses. Maps no failure: the caller sees the HTTP client's own error.
    QCoro::Task<QList<DespesaFixaItem>> listDespesasFixasMensais();
    QCoro::Task<DespesaFixaItem> createDespesaFixaMensal(DespesaFixaItem item, IdempotencyKey key);
    // An entry without id is refused before any request ("Despesa fixa sem id para atualização").
    QCoro::Task<DespesaFixaItem> updateDespesaFixaMensal(DespesaFixaItem item);
    QCoro::Task<> deleteDespesaFixaMensal(QString id, IdempotencyKey key);

    // Every boat's allocations, keyed by boat name (the allocations register's list).
    QCoro::Task<BarcosAdmMap> readBarcosAdm();

    // The company data of "/conta"; a body that is not an object fails unmapped (JsonReadError).
    QCoro::Task<ContaInfo> readContaInfo();
    // PUT "/conta" with the six texts as typed; the answer is not read.
    QCoro::Task<> writeEmpresa(EmpresaForm form);
    QCoro::Task<QList<UsuarioItem>> readUsuarios();
    QCoro::Task<QList<PerfilItem>> readPerfis();
    // A profile's permission map; an id that is not in the service's id form is refused before any request.
    QCoro::Task<QJsonObject> readPermissoesPerfil(QString perfilId);
    // Users, profiles, activation PINs and profile maps (cadastros_repository_acessos.cpp).
    QCoro::Task<PerfilItem> createPerfil(PerfilItem perfil, IdempotencyKey key);
    // A profile without id is created instead.
    QCoro::Task<PerfilItem> updatePerfil(PerfilItem perfil, IdempotencyKey keyIfNew);
    // A profile without id is left alone: nothing is sent and nothing fails.
    QCoro::Task<> deletePerfil(PerfilItem perfil, IdempotencyKey key);
    // "senha" goes as typed. The answer carries the activation PIN.
    QCoro::Task<UsuarioItem> createUsuario(UsuarioItem usuario, QList<PerfilItem> perfis, IdempotencyKey key);
    // A user without id is created instead. "senha" goes only when one was typed, as typed.
    QCoro::Task<UsuarioItem> updateUsuario(UsuarioItem usuario, QList<PerfilItem> perfis,
                                           IdempotencyKey keyIfNew);
    QCoro::Task<> deleteUsuario(UsuarioItem usuario, IdempotencyKey key);
    // The answer carries the new "pin_ativacao".
    QCoro::Task<UsuarioItem> regenerarPin(QString usuarioId, QString senha, IdempotencyKey key);
    // The whole map replaces the profile's; same id check as the read.
    QCoro::Task<> writePermissoesPerfil(QString perfilId, QJsonObject permissoes);

    // Read keyed by boat name; written whole, keyed as given (the caller re-keys by boat id first). A write
    // the service refuses for one value of one boat fails with RecusaConfigAcerto.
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
