#include "features/financeiro/data/financeiro_repository.h"

#include "core/http/failure_mapping.h"
#include "core/http/http_client.h"

#include <QJsonArray>
#include <cmath>

namespace {

// A refusal reads as the missing permission, whatever the service's text.
FailurePolicy financeiroPolicy() {
    FailurePolicy policy;
    policy.ownText = [](const HttpFailure& failure) -> std::optional<QString> {
        if (failure.status() == 403)
            return QStringLiteral("Você ainda não tem permissão para fazer isso.");
        return std::nullopt;
    };
    return policy;
}

// Every page of a paged list, 200 at a time, until a page is short or the reported total is reached. A
// bare array is one single page. A failure on any page fails the whole read.
QCoro::Task<QJsonArray> getAllItems(std::shared_ptr<HttpClient> http, QString path,
                                    QList<std::pair<QString, QString>> filters, QString fallback) {
    QJsonArray result;
    std::optional<qint64> total;
    for (int page = 1;; ++page) {
        HttpOptions options;
        options.query = filters;
        options.query.append({QStringLiteral("page"), QString::number(page)});
        options.query.append({QStringLiteral("size"), QString::number(HttpFinanceiroRepository::kPageSize)});
        const HttpResponse r = co_await mapFailure(http->get(path, options), fallback, financeiroPolicy());
        const bool isObject = r.data.isObject();
        const QJsonValue items = isObject ? r.data.toObject().value(QLatin1String("items")) : r.data;
        QJsonArray array;
        if (items.isArray())
            array = items.toArray();
        else if (!(isObject && (items.isUndefined() || items.isNull())))
            throw FinanceiroReadError(QStringLiteral("%1: a lista deve ser um array").arg(path));
        for (const QJsonValue& item : array)
            result.append(item);
        if (!isObject)
            break;
        const QJsonValue t = r.data.toObject().value(QLatin1String("total"));
        if (t.isDouble() && std::trunc(t.toDouble()) == t.toDouble())
            total = t.toInteger();
        if (array.size() < HttpFinanceiroRepository::kPageSize)
            break;
        if (total && result.size() >= *total)
            break;
    }
    co_return result;
}

template <class R> QList<R> readAll(const QJsonArray& items, const char* what) {
    QList<R> out;
    out.reserve(items.size());
    for (const QJsonValue& v : items) {
        if (!v.isObject())
            throw FinanceiroReadError(QStringLiteral("%1: item deve ser um objeto").arg(QLatin1String(what)));
        out.append(R::fromJson(v.toObject()));
    }
    return out;
}

QList<std::pair<QString, QString>> barcoFilter(const std::optional<QString>& barcoId) {
    QList<std::pair<QString, QString>> q;
    if (barcoId)
        q.append({QStringLiteral("barco_id"), *barcoId});
    return q;
}

} // namespace

QCoro::Task<QVariantMap> HttpFinanceiroRepository::getConsolidadoFinanceiro() {
    const std::shared_ptr<HttpClient> http = m_http;
    const HttpResponse r =
        co_await mapFailure(http->get(QStringLiteral("/financeiro/consolidado")),
                            QStringLiteral("Erro ao carregar consolidado financeiro"), financeiroPolicy());
    if (!r.data.isObject())
        throw FinanceiroReadError(QStringLiteral("Consolidado financeiro: a resposta deve ser um objeto"));
    co_return r.data.toObject().toVariantMap();
}

QCoro::Task<QList<MovimentoCaixa>> HttpFinanceiroRepository::listMovimentos(std::optional<QString> barcoId,
                                                                            std::optional<QString> origem) {
    auto filters = barcoFilter(barcoId);
    if (origem)
        filters.append({QStringLiteral("origem"), *origem});
    const QJsonArray items = co_await getAllItems(m_http, QStringLiteral("/caixa"), filters,
                                                  QStringLiteral("Erro ao listar movimentos"));
    co_return readAll<MovimentoCaixa>(items, "MovimentoCaixa");
}

QCoro::Task<QList<ContaPagar>> HttpFinanceiroRepository::listContasPagar(std::optional<QString> barcoId) {
    const QJsonArray items =
        co_await getAllItems(m_http, QStringLiteral("/contas-pagar"), barcoFilter(barcoId),
                             QStringLiteral("Erro ao listar contas a pagar"));
    co_return readAll<ContaPagar>(items, "ContaPagar");
}

QCoro::Task<> HttpFinanceiroRepository::atualizarContasVencidas() {
    const std::shared_ptr<HttpClient> http = m_http;
    // Not a user's write but a sweep each reading of the payables starts: one key per sweep still makes a
    // resend of the network layer harmless.
    co_await mapFailure(
        http->post(QStringLiteral("/contas-pagar/atualizar-vencidas"), {}, IdempotencyKey::generate()),
        QStringLiteral("Erro ao atualizar contas vencidas"), financeiroPolicy());
}

QCoro::Task<QList<ContaReceber>> HttpFinanceiroRepository::listContasReceber(std::optional<QString> barcoId) {
    const QJsonArray items =
        co_await getAllItems(m_http, QStringLiteral("/contas-receber"), barcoFilter(barcoId),
                             QStringLiteral("Erro ao listar contas a receber"));
    co_return readAll<ContaReceber>(items, "ContaReceber");
}
