/*
 * Turns the texts and JSON values the settlements work with into numbers and money, and names into
 * a comparable form. The text readers first strip or rewrite the marks their source uses, then
 * pass the rest to lerDecimalAcerto, while the JSON readers choose a set of marks and leave the
 * parsing to jsonnum. Unreadable input ends as 0 or as none, depending on the reader, so callers
 * need no error path.
 */
#include "features/acertos/data/acerto_numeros.h"

#include "core/json/json_fields.h"
#include "core/json/json_numero.h"
#include "core/numeros/dinheiro.h"
#include "core/numeros/numero_texto.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

std::optional<double> lerDecimalAcerto(const QString& text) {
    return jsonnum::lerTexto(text);
}

// "R$" goes before the blanks, so the space that followed it is removed too: "R$ 1.500" becomes
// "1.500" and then 1500.
double parseNumeroAcerto(const QString& text) {
    QString t = text;
    t.remove(QStringLiteral("R$"));
    t.remove(QLatin1Char('%'));
    t = numtexto::semBrancos(t, numtexto::Brancos::AsciiEPontas);
    if (t.isEmpty())
        return 0;
    return lerDecimalAcerto(numtexto::normalizarPtBr(t, numtexto::Pontos::SeHouverVirgulaOuMilhar))
        .value_or(0);
}

// The comma is a decimal mark here and never groups: "12,5" gives 12.5, while "150" is held at 100
// and "-3" at 0.
std::optional<double> parsePercentualAcerto(const QString& text) {
    const std::optional<double> v = lerDecimalAcerto(numtexto::virgulaComoPonto(text.trimmed()));
    if (!v)
        return std::nullopt;
    return std::clamp(*v, 0.0, 100.0);
}

// The pattern takes at most one mark followed by digits, so "1.000,5" stops at "1.000" and reads
// as 1. A match without a leading digit is completed first: ",5" becomes ".5", then "0.5".
double parsePartesBonus(const QString& text) {
    static const QRegularExpression re(QStringLiteral(R"((?:[0-9]+(?:[,.][0-9]+)?|[,.][0-9]+))"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return 0;
    QString t = numtexto::virgulaComoPonto(m.captured(0));
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    return lerDecimalAcerto(t).value_or(0);
}

// The kind is checked before reading, so that callers can tell a value that is no number from a
// real 0.
std::optional<double> numeroJsonAcerto(const QJsonValue& v) {
    if (!v.isDouble() && !jsonfields::isMarkedNumber(v))
        return std::nullopt;
    return jsonnum::lerJson(v);
}

double acertoSnapshotNum(const QJsonValue& v) {
    return jsonnum::ouZero(v, jsonnum::Marcas::PtBrSemMoeda);
}

Dinheiro acertoSnapshotDinheiro(const QJsonValue& v) {
    return Dinheiro(acertoSnapshotNum(v));
}

Dinheiro semResiduoAcerto(Dinheiro v) {
    return v.zeroAoCentavo() ? Dinheiro() : v;
}

double dreNumToDouble(const QJsonValue& v) {
    // With a comma the points group thousands, as the stored snapshots read them: a statement figure is the
    // same number whether a closed settlement or an open one reads it.
    return jsonnum::ouZero(v, jsonnum::Marcas::PtBr);
}

Dinheiro dreDinheiro(const QJsonValue& v) {
    return Dinheiro(dreNumToDouble(v));
}

// Lowering the case first lets the table list small letters only: "Ação" becomes "acao". It
// matches single accented characters, so a letter followed by a separate combining accent keeps
// that accent.
QString normalizarNomeAcerto(const QString& text) {
    QString t = text.trimmed().toLower();
    static const struct {
        const char16_t* de;
        QChar para;
    } trocas[] = {
        {u"áàâãä", QLatin1Char('a')}, {u"éèêë", QLatin1Char('e')}, {u"íìîï", QLatin1Char('i')},
        {u"óòôõö", QLatin1Char('o')}, {u"úùûü", QLatin1Char('u')}, {u"ç", QLatin1Char('c')},
    };
    for (QChar& c : t) {
        for (const auto& tr : trocas) {
            if (QStringView(tr.de).contains(c)) {
                c = tr.para;
                break;
            }
        }
    }
    return t;
}
