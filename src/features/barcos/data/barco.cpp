/*
 * Converts a boat between its JSON object and the struct, and checks a typed length before it is
 * sent. Reading and writing use the same eight keys, so a new field has to be added on both sides.
 */
#include "features/barcos/data/barco.h"

#include "core/json/json_fields.h"
#include "core/numeros/numero_texto.h"

#include <QRegularExpression>

using namespace jsonfields;

namespace {
// None becomes an explicit null, so the key stays in the object; an empty text stays an empty
// text.
QJsonValue orNull(const std::optional<QString>& s) {
    return s ? QJsonValue(*s) : QJsonValue(QJsonValue::Null);
}
} // namespace

Barco Barco::fromJson(const QJsonObject& o) {
    Barco b;
    b.id = requiredText(o, "id");
    b.contaId = requiredText(o, "conta_id");
    b.nome = requiredText(o, "nome");
    b.tieRegistro = optText(o, "tie_registro");
    b.ano = optText(o, "ano");
    b.comprimentoM = optText(o, "comprimento_m");
    b.fotoUrl = optText(o, "foto_url");
    b.ativo = requiredFlag(o, "ativo");
    return b;
}

QJsonObject Barco::toJson() const {
    return {{"id", id},
            {"conta_id", contaId},
            {"nome", nome},
            {"tie_registro", orNull(tieRegistro)},
            {"ano", orNull(ano)},
            {"comprimento_m", orNull(comprimentoM)},
            {"foto_url", orNull(fotoUrl)},
            {"ativo", ativo}};
}

QString problemaDoComprimento(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression decimal(QStringLiteral(R"(^[0-9]+([.,][0-9]+)?$)"));
    if (!decimal.match(t).hasMatch())
        return QStringLiteral("Informe o comprimento em metros com um número, como 18,5.");
    // Counted after trimming: "123456,78" has nine characters and is refused.
    if (t.size() > kComprimentoMaxCaracteres)
        return QStringLiteral("O comprimento passa do limite de %1 caracteres.")
            .arg(kComprimentoMaxCaracteres);
    // The pattern lets "0" and "0,0" through, so zero is caught here. A text that gives no number
    // counts as 0 and is refused too.
    if (!(numtexto::lerC(numtexto::virgulaComoPonto(t)).value_or(0) > 0))
        return QStringLiteral("O comprimento deve ser maior que zero.");
    return {};
}
