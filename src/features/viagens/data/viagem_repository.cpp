/*
 * Gathers the paged trip list into one list and turns the JSON body of a failed trip request into
 * text for the user. Both work without knowing the concrete repository: the first goes through the
 * ViagemRepository interface, the second takes only a status and a body.
 */
#include "features/viagens/data/viagem_repository.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A value as it reads in the divergence lines: a text as is, anything else in its JSON form (10, 12.5, null).
QString textoDe(const QJsonValue& v) {
    if (v.isString())
        return v.toString();
    // A key absent from the object arrives as undefined and reads the same as a JSON null.
    if (v.isUndefined())
        return QStringLiteral("null");
    // Wrapping in an array is the cheapest way to get Qt's own number/bool/null rendering.
    const QByteArray doc = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    // Cuts off the array brackets: [12.5] is six bytes, and the four from index 1 are 12.5.
    return QString::fromUtf8(doc.mid(1, doc.size() - 2));
}

} // namespace

QCoro::Task<QList<Viagem>> fetchAllViagens(std::shared_ptr<ViagemRepository> repo,
                                           std::optional<QString> barcoId, std::optional<QString> status) {
    QList<Viagem> result;
    std::optional<qint64> total;
    for (int page = 1;; ++page) {
        ViagemPagina answer = co_await repo->list(barcoId, page, ViagemRepository::kPageSize, status);
        // Counted before the move, after which answer.items no longer tells how many trips the
        // page held.
        const qsizetype count = answer.items.size();
        result.append(std::move(answer.items));
        if (answer.total)
            total = answer.total;
        if (count < ViagemRepository::kPageSize)
            break;
        // Spares a last empty request: with 400 trips and a known total, page 2 brings the list to
        // 400 and the loop ends. Without a total, page 3 comes back empty and ends it as a short
        // page.
        if (total && result.size() >= *total)
            break;
    }
    co_return result;
}

std::optional<QString> viagemMensagemServico(std::optional<int> status, const QJsonValue& body) {
    if (!status || *status >= 500 || !body.isObject())
        return std::nullopt;
    const QJsonObject obj = body.toObject();
    const QJsonValue detail = obj.value(QLatin1String("detail"));
    QString message;
    QJsonObject details;
    if (detail.isObject()) {
        const QJsonObject d = detail.toObject();
        const QJsonValue m = d.value(QLatin1String("message"));
        if (m.isString() && !m.toString().isEmpty())
            message = m.toString();
        if (d.value(QLatin1String("details")).isObject())
            details = d.value(QLatin1String("details")).toObject();
    } else if (detail.isString() && !detail.toString().isEmpty()) {
        message = detail.toString();
    }
    // A detail object without a usable message also lands here with its details kept, so
    // divergence lines can follow the top-level message.
    if (message.isEmpty()) {
        const QJsonValue m = obj.value(QLatin1String("message"));
        if (m.isString() && !m.toString().isEmpty())
            message = m.toString();
    }
    if (message.isEmpty())
        return std::nullopt;

    QStringList linhas;
    const QJsonValue divergencias = details.value(QLatin1String("divergencias"));
    if (divergencias.isArray()) {
        for (const QJsonValue& e : divergencias.toArray()) {
            if (!e.isObject())
                continue;
            const QJsonObject d = e.toObject();
            if (d.value(QLatin1String("tipo")) != QJsonValue(QStringLiteral("vendido_acima")))
                continue;
            const QJsonValue peixe = d.value(QLatin1String("peixe"));
            // Gives, for example, "Pacu: conferido 10, vendido 12.5 (excesso 2.5)"; a missing fish
            // name leaves the text before the colon empty.
            linhas.append((peixe.isUndefined() || peixe.isNull() ? QString() : textoDe(peixe)) +
                          QStringLiteral(": conferido ") + textoDe(d.value(QLatin1String("qtd_conferida"))) +
                          QStringLiteral(", vendido ") + textoDe(d.value(QLatin1String("qtd_vendida"))) +
                          QStringLiteral(" (excesso ") + textoDe(d.value(QLatin1String("excesso"))) +
                          QLatin1Char(')'));
        }
    }
    if (linhas.isEmpty())
        return message;
    return message + QLatin1Char('\n') + linhas.join(QLatin1Char('\n'));
}
