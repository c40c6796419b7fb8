/*
 * Reads, normalises and formats the percentages and bonus values of a settlement, and checks that
 * shares add up to 100. The functions keep no state: they take the text as typed and give back
 * text with a decimal comma, or a sum. Percentages are all read through lerPercentual, and the
 * sums pair with a check that has its own tolerance.
 */
#include "features/ajustes/presentation/sections/acerto_regras.h"

#include "core/json/json_numero.h"
#include "features/cadastros/data/decimal_text.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace acerto_regras {

std::optional<double> lerPercentual(const QString& texto) {
    return jsonnum::lerTexto(texto, jsonnum::Marcas::VirgulaComoPonto);
}

QString formatarPercentual(double x) {
    QString s;
    // Whole numbers print without decimals; the 1e15 bound keeps the cast to qint64 in range.
    if (x == std::floor(x) && std::abs(x) < 1e15) {
        s = QString::number(qint64(x));
    } else {
        // At most two decimals, without trailing zeros: 12.5 goes through "12.50" to "12,5", and
        // 33.333 gives "33,33".
        s = QString::number(std::round(x * 100.0) / 100.0, 'f', 2);
        while (s.contains(QLatin1Char('.')) && s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        // A tiny negative such as -0.001 can round to a negative zero, whose sign is dropped.
        if (s == QLatin1String("-0"))
            s = QStringLiteral("0");
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString normalizarPercentual(const QString& texto) {
    const std::optional<double> v = lerPercentual(texto);
    if (!v)
        return {};
    // Out-of-range values move to the nearest limit: "120" gives "100". Unreadable text gives an
    // empty string instead.
    return formatarPercentual(std::clamp(*v, 0.0, 100.0));
}

QString percentualComplementar(const QString& texto) {
    const std::optional<double> v = lerPercentual(texto);
    if (!v)
        return {};
    // Fifteen significant digits hide the binary residue of the subtraction: "33,3" gives "66.7",
    // which is then normalised to "66,7".
    return normalizarPercentual(QString::number(100.0 - std::clamp(*v, 0.0, 100.0), 'g', 15));
}

QString formatarGatilhoBonus(const QString& metrica, const QString& gatilho) {
    if (metrica == QLatin1String("meta")) {
        // A target trigger is not clamped, so "110" shows as "110%"; unreadable text comes back as
        // typed.
        if (const std::optional<double> v = lerPercentual(gatilho))
            return formatarPercentual(*v) + QLatin1Char('%');
        return gatilho;
    }
    return formatarMoedaAjuste(gatilho);
}

QString normalizarDecimalPtBr(const QString& texto) {
    QString t;
    for (const QChar ch : texto.trimmed())
        if (ch.isDigit() && ch.unicode() < 128)
            t.append(ch);
        else if (ch == QLatin1Char(',') || ch == QLatin1Char('.'))
            t.append(QLatin1Char(','));
    if (t.isEmpty())
        return {};
    // The first separator is the decimal mark and later ones are dropped: "12.5" gives "12,5",
    // "1,2,3" gives "1,23", ",5" gives "0,5" and "7," gives "7".
    const QStringList partes = t.split(QLatin1Char(','));
    const QString inteira = partes.first().isEmpty() ? QStringLiteral("0") : partes.first();
    const QString resto = partes.mid(1).join(QString());
    return resto.isEmpty() ? inteira : inteira + QLatin1Char(',') + resto;
}

QString tituloFaixa(const QString& metrica, const AcertoFaixa& faixa) {
    const QString gatilho = metrica == QLatin1String("meta") ? formatarGatilhoBonus(metrica, faixa.gatilho)
                                                             : exibirMoedaAjuste(faixa.gatilho);
    const QString bonus = normalizarDecimalPtBr(faixa.bonus);
    if (metrica == QLatin1String("meta"))
        return gatilho + QStringLiteral(" da meta → ") + bonus;
    return QStringLiteral("Acima de ") + gatilho + QStringLiteral(" → ") + bonus;
}

double somaReceptores(const QList<AcertoReceptor>& receptores) {
    double soma = 0;
    for (const AcertoReceptor& r : receptores)
        soma += lerPercentual(r.pct).value_or(0);
    return soma;
}

bool somaReceptoresCerta(double soma) {
    // The tolerance absorbs floating-point residue, not a missing share: 33,34 + 33,33 + 33,33
    // passes, 50 + 49,98 does not.
    return std::abs(soma - 100.0) < 0.01;
}

double somaPar(const QString& a, const QString& b) {
    return lerPercentual(a).value_or(0) + lerPercentual(b).value_or(0);
}

bool somaParCerta(double soma) {
    // Looser than the check for receivers: 33,33 + 66,7 = 100.03 passes here.
    return std::abs(soma - 100.0) < 0.1;
}

} // namespace acerto_regras
