/*
 * Carries the conference's items between their shapes: hauls or a stored conference become
 * ItemConferencia, those are saved to and restored from a local JSON draft, and they end as the
 * confirm body. For an unconfirmed conference the order is buildAcumulado, itensFromAcumulado,
 * then aplicarRascunho with what lerRascunho returned, since the draft is matched against items
 * that already exist. Counts are held as text, and the code that sums, saves or sends them goes
 * through qtdConferida. Store failures are swallowed, whereas a bad number in a used draft entry
 * is thrown.
 */
#include "features/viagens/data/models/conferencia_item.h"

#include "core/json/json_numero.h"
#include "core/storage/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMap>
#include <cmath>

namespace {

QString inteiro(double x) {
    // A small negative such as -0.3 rounds to -0.0, which compares equal to 0; assigning plain 0
    // drops the sign, so the text is "0" and not "-0". Format 'f' keeps large counts free of an
    // exponent.
    double r = std::round(x);
    if (r == 0)
        r = 0;
    return QString::number(r, 'f', 0);
}

QByteArray valorJson(const QJsonValue& v) {
    // QJsonDocument takes only an array or object at the top, so the value is wrapped in a
    // one-item array and the brackets are cut off: 12.5 becomes [12.5], then 12.5. This relies on
    // the compact form, which adds no white space.
    const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

// A draft value in its text form; "" when absent or null.
QString textoOuVazio(const QJsonValue& v) {
    if (v.isUndefined() || v.isNull())
        return {};
    return v.isString() ? v.toString() : QString::fromUtf8(valorJson(v));
}

// A draft number: none when absent or null, a failed load when present but not a number.
std::optional<double> numeroRascunho(const QJsonObject& o, const char* chave) {
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isDouble())
        throw ConferenciaReadError(QStringLiteral("Rascunho da conferência inválido."));
    return v.toDouble();
}

} // namespace

ItemConferencia::ItemConferencia(QString peixe_, double qtdInicial, double qtdLancada_, Opcoes o)
    : peixe(std::move(peixe_)), qtdLancada(qtdLancada_), qtdTexto(inteiro(qtdInicial)),
      justificativaTexto(std::move(o.justificativa)), conferido(o.conferido), adicionado(o.adicionado) {}

double ItemConferencia::qtdConferida() const {
    // Only a text that gives no number falls back to the produced quantity; a typed "0" is a real
    // count of zero.
    return jsonnum::lerTexto(qtdTexto).value_or(qtdLancada);
}

Acumulado buildAcumulado(const QList<Largada>& largadas) {
    Acumulado acc;
    for (const Largada& l : largadas) {
        for (const LargadaPeixe& f : l.tripulacao) {
            // A missing quantity counts as 0 and is skipped below. The test is written as !(qtd >
            // 0) so that NaN is left out as well.
            const double qtd = f.qtd.value_or(0);
            if (f.peixe.isEmpty() || !(qtd > 0))
                continue;
            // A linear search in the list keeps the order of first occurrence, which a hash would
            // lose: A 3, B 2, A 4 gives A 7, B 2.
            auto it = std::find_if(acc.begin(), acc.end(), [&](const auto& p) { return p.first == f.peixe; });
            if (it == acc.end())
                acc.append({f.peixe, qtd});
            else
                it->second += qtd;
        }
    }
    return acc;
}

QList<ItemConferencia> itensFromAcumulado(const Acumulado& acumulado) {
    QList<ItemConferencia> itens;
    for (const auto& [nome, soma] : acumulado)
        itens.append(ItemConferencia(nome, soma, soma));
    return itens;
}

QList<ItemConferencia> itensFromConferencia(const Conferencia& conferencia) {
    QList<ItemConferencia> itens;
    for (const ConferenciaItem& c : conferencia.itens) {
        if (c.peixe.isEmpty())
            continue;
        // A stored item without a count takes its produced quantity as the count.
        itens.append(ItemConferencia(
            c.peixe, c.qtdConferida.value_or(c.qtdLancada), c.qtdLancada,
            {.adicionado = c.adicionado, .conferido = true, .justificativa = c.justificativa.trimmed()}));
    }
    return itens;
}

void aplicarRascunho(QList<ItemConferencia>& itens, const QList<QJsonObject>& rascunho) {
    QStringList ordem;
    QHash<QString, QJsonObject> indice;
    for (const QJsonObject& e : rascunho) {
        const QString nome = textoOuVazio(e.value(QLatin1String("peixe")));
        if (nome.isEmpty())
            continue;
        // The hash finds entries by name but has no stable order, so ordem records each name once,
        // at its first position, for the appending pass.
        if (!indice.contains(nome))
            ordem.append(nome);
        indice.insert(nome, e); // a later entry's values, the earlier one's position
    }
    for (ItemConferencia& item : itens) {
        const auto it = indice.constFind(item.peixe);
        if (it == indice.constEnd())
            continue;
        // Copied before the erase, which invalidates the iterator. Removing the entry marks it as
        // used, so the second pass sees only fish that were not produced.
        const QJsonObject e = *it;
        indice.erase(it);
        // Only a JSON true counts as checked; 1 or "true" leaves the item unchecked.
        item.conferido = e.value(QLatin1String("conferido")) == QJsonValue(true);
        // A null or absent count returns to the produced quantity; 17.6 becomes "18".
        item.qtdTexto = inteiro(numeroRascunho(e, "qtd_conferida").value_or(item.qtdLancada));
        item.justificativaTexto = textoOuVazio(e.value(QLatin1String("justificativa")));
    }
    for (const QString& nome : std::as_const(ordem)) {
        const auto it = indice.constFind(nome);
        if (it == indice.constEnd() || it->value(QLatin1String("adicionado")) != QJsonValue(true))
            continue; // a produced fish that left the hauls goes with its draft values
        const QJsonObject& e = *it;
        itens.append(
            ItemConferencia(nome, numeroRascunho(e, "qtd_conferida").value_or(0),
                            numeroRascunho(e, "qtd_lancada").value_or(0),
                            {.adicionado = true,
                             .conferido = e.value(QLatin1String("conferido")) == QJsonValue(true),
                             .justificativa = textoOuVazio(e.value(QLatin1String("justificativa")))}));
    }
}

QString draftKey(const QString& viagemId) {
    return QStringLiteral("conferencia_draft_") + viagemId;
}

std::optional<QList<QJsonObject>> lerRascunho(const Preferences& prefs, const QString& viagemId) {
    // Without an id, unrelated trips would share the bare key prefix; saving and clearing have the
    // same guard.
    if (viagemId.isEmpty())
        return std::nullopt;
    try {
        const std::optional<QString> texto = prefs.getString(draftKey(viagemId));
        if (!texto)
            return std::nullopt;
        QJsonParseError erro{};
        const QJsonDocument doc = QJsonDocument::fromJson(texto->toUtf8(), &erro);
        if (erro.error != QJsonParseError::NoError || !doc.isArray())
            return std::nullopt;
        QList<QJsonObject> lista;
        for (const QJsonValue& v : doc.array())
            if (v.isObject())
                lista.append(v.toObject());
        // A stored "[]" gives an empty list, not none. Elements that are not objects are skipped,
        // and field values are not checked until aplicarRascunho.
        return lista;
    } catch (...) {
        return std::nullopt; // an unreadable draft counts as none
    }
}

QByteArray rascunhoJson(const QList<ItemConferencia>& itens) {
    // Built by hand because QJsonObject sorts its keys; valorJson still does the quoting and
    // escaping.
    QByteArray out("[");
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const ItemConferencia& it = itens[i];
        if (i > 0)
            out += ',';
        out += "{\"peixe\":" + valorJson(it.peixe);
        out += ",\"qtd_lancada\":" + valorJson(it.qtdLancada);
        // Stores the resolved count, not the typed text: a field left empty over 10 produced is
        // saved as 10.
        out += ",\"qtd_conferida\":" + valorJson(it.qtdConferida());
        out += ",\"conferido\":" + valorJson(it.conferido);
        out += ",\"justificativa\":" + valorJson(it.justificativaTexto.trimmed());
        out += ",\"adicionado\":" + valorJson(it.adicionado);
        out += '}';
    }
    out += ']';
    return out;
}

void salvarRascunho(Preferences& prefs, const QString& viagemId, const QList<ItemConferencia>& itens,
                    bool confirmada) {
    if (viagemId.isEmpty() || confirmada)
        return;
    try {
        prefs.setString(draftKey(viagemId), QString::fromUtf8(rascunhoJson(itens)));
    } catch (...) {
        // the screen goes on without its draft
    }
}

void limparRascunho(Preferences& prefs, const QString& viagemId) {
    if (viagemId.isEmpty())
        return;
    try {
        prefs.remove(draftKey(viagemId));
    } catch (...) {
    }
}

double totalLancado(const QList<ItemConferencia>& itens) {
    double t = 0;
    for (const ItemConferencia& i : itens)
        t += i.qtdLancada;
    return t;
}

double totalConferido(const QList<ItemConferencia>& itens) {
    double t = 0;
    for (const ItemConferencia& i : itens)
        t += i.qtdConferida();
    return t;
}

double totalDiff(const QList<ItemConferencia>& itens) {
    // Positive when more was counted than produced: 12 against 10 gives 2.
    return totalConferido(itens) - totalLancado(itens);
}

bool todoConferido(const QList<ItemConferencia>& itens) {
    // all_of is true for an empty range, hence the separate test.
    return !itens.isEmpty() &&
           std::all_of(itens.begin(), itens.end(), [](const ItemConferencia& i) { return i.conferido; });
}

QString fmtQtd(double x) {
    const QString sinal = x < 0 ? QStringLiteral("-") : QString();
    const double a = std::abs(x);
    // One decimal appears only when there is a fraction: 12.34 gives "12,3 un", 12 gives "12 un".
    QString corpo = a != std::trunc(a)
                        ? QString::number(a, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','))
                        : QString::number(a, 'f', 0);
    return sinal + corpo + QStringLiteral(" un");
}

Conferencia conferenciaBody(const QList<ItemConferencia>& itens,
                            const std::optional<QString>& dataConferencia, const QString& hoje) {
    Conferencia body;
    // Keeping an existing date means that editing a conference does not move it to today.
    body.data = dataConferencia.value_or(hoje);
    for (const ItemConferencia& i : itens)
        body.itens.append(
            {i.peixe, i.qtdLancada, i.qtdConferida(), i.justificativaTexto.trimmed(), i.adicionado});
    return body;
}
