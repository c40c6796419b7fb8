/*
 * Reads trips and pages of trips from JSON, writes a trip back, and gives the texts that describe
 * its stage. ViagemPagina::fromJson hands each element to Viagem::fromJson, which uses strict
 * readers for texts (they throw ViagemReadError) and the lenient viagem_json ones for the number
 * and the snapshot, which fall back to 0 or an empty list. An error in one trip passes straight
 * through the page reader, so a partial page is never returned. The text functions switch on the
 * stage, and a status without one is shown by its own text.
 */
#include "features/viagens/data/models/viagem.h"

#include "features/viagens/data/viagem_datas.h"

#include <QCborValue>
#include <QJsonArray>
#include <cmath>
#include <limits>

namespace {

// An absent key gives an Undefined value, which is not a string, so missing, null and wrongly
// typed all fail the same way. An empty text passes.
QString requiredText(const QJsonObject& json, const char* key) {
    const QJsonValue v = json.value(QLatin1String(key));
    if (!v.isString())
        throw ViagemReadError(QStringLiteral("Viagem: \"%1\" deve ser texto").arg(QLatin1String(key)));
    return v.toString();
}

// Absent and null both give none, but an empty text is kept as a text that is present.
std::optional<QString> optionalText(const QJsonObject& json, const char* key) {
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        throw ViagemReadError(
            QStringLiteral("Viagem: \"%1\" deve ser texto ou null").arg(QLatin1String(key)));
    return v.toString();
}

// None becomes an explicit JSON null, so toJson writes the key in either case instead of leaving
// it out.
QJsonValue textOrNull(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

ViagemPagina ViagemPagina::fromJson(const QJsonObject& json) {
    const QJsonValue items = json.value(QLatin1String("items"));
    if (!items.isArray())
        throw ViagemReadError(QStringLiteral("Lista de viagens: \"items\" deve ser uma lista"));
    ViagemPagina page;
    const QJsonArray array = items.toArray();
    page.items.reserve(array.size());
    // toObject() turns an element that is not an object into an empty one, so such an element
    // makes Viagem::fromJson throw for its missing "id"; it is not skipped.
    for (const QJsonValue& item : array)
        page.items.append(Viagem::fromJson(item.toObject()));
    // Only an integer counts. Qt's reader stores 350.0 as an integer (that one cannot be told apart), but a
    // real such as 1e20 stays a real: read as an integer it would give 0 and end the reading early.
    const QJsonValue total = json.value(QLatin1String("total"));
    // QJsonValue reports integers and reals alike as Double; the CBOR form keeps the two apart,
    // which is what this test needs.
    if (QCborValue::fromJsonValue(total).isInteger())
        page.total = total.toInteger();
    return page;
}

namespace viagem_json {

int safeInt(const QJsonValue& value) {
    if (value.isDouble()) {
        // Cuts toward zero on both sides: 12.9 gives 12 and -12.9 gives -12.
        const double cut = std::trunc(value.toDouble());
        // Converting a double outside the range of int is undefined behaviour, so the nearest
        // limit is returned before the cast: 3e9 gives 2147483647.
        if (cut >= double(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (cut <= double(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        return int(cut);
    }
    if (!value.isString())
        return 0; // none, bools, lists and objects have no integer text form
    bool ok = false;
    // The whole text must be an integer that fits: " 12 " gives 12, while "12.5" gives 0. A text
    // too large, such as "99999999999", also gives 0, not the limit a number would get.
    const int n = value.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Elements that are not objects are left out, so positions in the result may not match those in
// the source list.
QList<QJsonObject> safeListMap(const QJsonValue& value) {
    QList<QJsonObject> out;
    if (!value.isArray())
        return out;
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue& element : array)
        if (element.isObject())
            out.append(element.toObject());
    return out;
}

} // namespace viagem_json

Viagem Viagem::fromJson(const QJsonObject& json) {
    Viagem v;
    v.id = requiredText(json, "id");
    v.barcoId = requiredText(json, "barco_id");
    // Read leniently, unlike the texts around it: a missing or unreadable number becomes 0 and the
    // trip is still accepted.
    v.numero = viagem_json::safeInt(json.value(QLatin1String("numero")));
    v.status = ViagemStatus::fromJson(requiredText(json, "status"));
    v.dataSaida = optionalText(json, "data_saida");
    v.dataRetorno = optionalText(json, "data_retorno");
    v.observacoes = optionalText(json, "observacoes");
    v.criadoEm = requiredText(json, "criado_em");
    v.tripulacaoSnapshot = viagem_json::safeListMap(json.value(QLatin1String("tripulacao_snapshot")));
    const QJsonValue importada = json.value(QLatin1String("importada"));
    // Absent and null leave the default, false. There is no conversion from other types: 1 or
    // "true" throws.
    if (importada.isBool())
        v.importada = importada.toBool();
    else if (!importada.isUndefined() && !importada.isNull())
        throw ViagemReadError(QStringLiteral("Viagem: \"importada\" deve ser booleano ou null"));
    v.loteImportacao = optionalText(json, "lote_importacao");
    return v;
}

QJsonObject Viagem::toJson() const {
    QJsonArray snapshot;
    for (const QJsonObject& o : tripulacaoSnapshot)
        snapshot.append(o);
    // QJsonObject keeps keys sorted, so the record order cannot survive; JSON objects carry no order.
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("barco_id"), barcoId},
        {QStringLiteral("numero"), numero},
        {QStringLiteral("status"), status.toJson()},
        {QStringLiteral("data_saida"), textOrNull(dataSaida)},
        {QStringLiteral("data_retorno"), textOrNull(dataRetorno)},
        {QStringLiteral("observacoes"), textOrNull(observacoes)},
        {QStringLiteral("criado_em"), criadoEm},
        {QStringLiteral("tripulacao_snapshot"), snapshot},
        {QStringLiteral("importada"), importada},
        {QStringLiteral("lote_importacao"), textOrNull(loteImportacao)},
    };
}

// Written as the negation of the closed test, so the two cannot disagree and every status falls on
// exactly one side.
bool viagemAbertaOuEmFluxo(const ViagemStatus& status) {
    return !viagemFinanceiroFechadoOuAcertada(status);
}

// Rests on the order of EtapaViagem: any stage placed after Fechada in the enum counts as closed.
// A text outside the flow has no stage, so it gives false.
bool viagemFinanceiroFechadoOuAcertada(const ViagemStatus& status) {
    return status.financeiroFechado();
}

QString viagemStatusLabel(const ViagemStatus& status) {
    // Must come before the switch, because dereferencing an empty optional is undefined behaviour.
    if (!status.etapa())
        return status.toJson();
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a stage is added.
    switch (*status.etapa()) {
    case EtapaViagem::Aberta:
        return QStringLiteral("Aberta");
    case EtapaViagem::EmViagem:
        return QStringLiteral("Produção liberada");
    case EtapaViagem::Descarregando:
        return QStringLiteral("Produção fechada");
    case EtapaViagem::ConferenciaFechada:
        return QStringLiteral("Conferência fechada");
    case EtapaViagem::VendasLancadas:
        return QStringLiteral("Vendas fechadas");
    case EtapaViagem::Fechada:
        return QStringLiteral("Financeiro fechado");
    case EtapaViagem::Acertada:
        return QStringLiteral("Acertada");
    }
    // Reached only if the value matches no enumerator; it also gives every path a return.
    return status.toJson();
}

// Where viagemStatusLabel names the stage alone, most of these texts also say what the trip is
// waiting for. A new stage needs a case in both functions.
QString viagemStatusInfo(const Viagem& viagem) {
    if (!viagem.status.etapa())
        return viagem.status.toJson();
    switch (*viagem.status.etapa()) {
    case EtapaViagem::Aberta:
        return QStringLiteral("Aguardando despesas pré-saída");
    case EtapaViagem::EmViagem:
        // An empty departure text still counts as a departure: only "none" reads as plain "Em produção".
        if (viagem.dataSaida)
            return QStringLiteral("Saída ") + fmtDiaMes(*viagem.dataSaida) + QStringLiteral(" · em produção");
        return QStringLiteral("Em produção");
    case EtapaViagem::Descarregando:
        return QStringLiteral("Produção fechada · aguardando conferência");
    case EtapaViagem::ConferenciaFechada:
        return QStringLiteral("Conferência fechada · aguardando vendas");
    case EtapaViagem::VendasLancadas:
        return QStringLiteral("Vendas fechadas · aguardando financeiro");
    case EtapaViagem::Fechada:
        return QStringLiteral("Financeiro fechado · aguardando acerto");
    case EtapaViagem::Acertada:
        return QStringLiteral("Acertada");
    }
    return viagem.status.toJson();
}
