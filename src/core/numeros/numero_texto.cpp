/*
 * Holds the small text steps from which number readers are composed: dropping blanks and the
 * currency sign, rewriting pt-BR marks, then parsing. The rewriting steps return a new text and
 * validate nothing; lerC is where a malformed text is refused.
 */
#include "core/numeros/numero_texto.h"

#include <QStringList>
#include <cmath>

namespace numtexto {

namespace {
// What a regular expression's \s takes without Unicode properties: space, tab, line feed, vertical tab, form
// feed, carriage return.
bool brancoAscii(QChar c) {
    return c == QLatin1Char(' ') || (c.unicode() >= 9 && c.unicode() <= 13);
}
} // namespace

QString semBrancos(const QString& texto, Brancos brancos) {
    const bool todos = brancos == Brancos::Todos;
    const QString base = todos ? texto : texto.trimmed();
    QString out;
    out.reserve(base.size());
    for (const QChar c : base)
        if (!(todos ? c.isSpace() : brancoAscii(c)))
            out.append(c);
    return out;
}

QString semMoeda(const QString& texto, Brancos brancos) {
    QString t = texto;
    t.remove(QStringLiteral("R$"));
    return semBrancos(t, brancos);
}

QString normalizarPtBr(const QString& texto, Pontos pontos) {
    QString t = texto;
    const bool virgula = t.contains(QLatin1Char(','));
    if (pontos == Pontos::Sempre || virgula) {
        // Points go first; swapped, the new decimal point would be removed too. "1.234,56" becomes
        // "1234,56", then "1234.56", while "1,2,3" becomes "1.2.3", which lerC refuses.
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (pontos == Pontos::SeHouverVirgulaOuMilhar) {
        const QStringList grupos = t.split(QLatin1Char('.'));
        // Only the last group's length is tested, so "1234.567" becomes "1234567" and "1.50" stays
        // as it is.
        if (grupos.size() >= 2 && grupos.last().size() == 3)
            t.remove(QLatin1Char('.'));
    }
    return t;
}

QString virgulaComoPonto(const QString& texto) {
    return QString(texto).replace(QLatin1Char(','), QLatin1Char('.'));
}

std::optional<double> lerC(const QString& texto) {
    bool ok = false;
    const double v = texto.toDouble(&ok); // QString::toDouble reads the C locale whatever the machine's is
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<double> finito(std::optional<double> valor) {
    // An empty optional passes through empty, so this can wrap lerC directly.
    return valor && std::isfinite(*valor) ? valor : std::nullopt;
}

} // namespace numtexto
