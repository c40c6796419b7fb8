#include "features/financeiro/data/financeiro_repository.h"

#include "core/http/app_exception.h"
#include "core/http/http_client.h"
#include "core/http/http_failure.h"
#include "core/http/http_messages.h"

#include <QJsonArray>
#include <cmath>

namespace {

QString financeiroMessage(const HttpFailure& failure, const QString& fallback) {
    if (failure.status() == 403)
        return QStringLiteral("Você ainda não tem permissão para fazer isso.");
    return friendlyHttpMessage(failure, fallback);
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
        HttpResponse r;
        try {
            r = co_await http->get(path, options);
        } catch (const HttpFailure& failure) {
            throw AppException(financeiroMessage(failure, fallback));
        }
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
    HttpResponse r;
    try {
        r = co_await http->get(QStringLiteral("/financeiro/consolidado"));
    } catch (const HttpFailure& failure) {
        throw AppException(
            financeiroMessage(failure, QStringLiteral("Erro ao carregar consolidado financeiro")));
    }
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
    try {
        co_await http->post(QStringLiteral("/contas-pagar/atualizar-vencidas"));
    } catch (const HttpFailure& failure) {
        throw AppException(financeiroMessage(failure, QStringLiteral("Erro ao atualizar contas vencidas")));
    }
}

QCoro::Task<QList<ContaReceber>> HttpFinanceiroRepository::listContasReceber(std::optional<QString> barcoId) {
    const QJsonArray items =
        co_await getAllItems(m_http, QStringLiteral("/contas-receber"), barcoFilter(barcoId),
                             QStringLiteral("Erro ao listar contas a receber"));
    co_return readAll<ContaReceber>(items, "ContaReceber");
}
