/*
 * Reads typed Brazilian money and share texts as numbers, formats them for display and words the
 * reason a value is refused. Money goes through one chain: currency mark removed, separators
 * normalized, number parsed, non-finite results dropped. The readers differ in what they make of a
 * failure: zero, none or a message.
 */
#include "features/cadastros/data/decimal_text.h"

#include "core/numeros/numero_texto.h"
#include "features/cadastros/formatters/register_input_formatters.h"

#include <QRegularExpression>
#include <cmath>

using numtexto::Brancos;

// "R$ 1.500,50" loses its mark, becomes 1500.50 and is returned as 1500.5.
double decimalFromText(const QString& text) {
    using namespace numtexto;
    return finito(lerC(normalizarPtBr(semMoeda(text, Brancos::AsciiEPontas)))).value_or(0.0);
}

std::optional<double> lerMoedaAjuste(const QString& text) {
    using namespace numtexto;
    const QString s = semMoeda(text, Brancos::AsciiEPontas);
    if (s.isEmpty())
        return std::nullopt;
    return finito(lerC(normalizarPtBr(s)));
}

QString formatarMoedaAjuste(const QString& text) {
    const std::optional<double> v = lerMoedaAjuste(text);
    if (!v)
        return text;
    return RealInputFormatter::format(QString::number(*v, 'f', 2));
}

QString exibirMoedaAjuste(const QString& text) {
    return formatarMoedaAjuste(text).replace(QStringLiteral("R$ "), QStringLiteral("R$\u00A0"));
}

namespace {
// Rounds to cents and compares with the original, because v * 100 may miss the integer: 0.29 gives
// about 28.999999999999996, rounds to 29 and returns to 0.29, so it passes. 0.001 rounds to 0 and
// fails.
bool centavosInteiros(double v) {
    return std::round(v * 100.0) / 100.0 == v;
}
} // namespace

QString problemaDoValorAjuste(const QString& texto, const QString& rotulo, RegraValorAjuste regra) {
    if (texto.trimmed().isEmpty())
        return {};
    const std::optional<double> v = lerMoedaAjuste(texto);
    if (!v)
        return rotulo + QStringLiteral(" deve ser um número.");
    // Tested on the absolute value and before the sign, so a huge negative amount reports the
    // limit.
    if (std::abs(*v) > 999999999999.99)
        return rotulo + QStringLiteral(" passa do limite de 12 dígitos inteiros.");
    if (regra == RegraValorAjuste::Positivo && !(*v > 0))
        return rotulo + QStringLiteral(" deve ser maior que zero.");
    if (regra == RegraValorAjuste::NaoNegativo && *v < 0)
        return rotulo + QStringLiteral(" não pode ser negativo.");
    if (!centavosInteiros(*v))
        return rotulo + QStringLiteral(" deve ter no máximo duas casas decimais.");
    return {};
}

QString problemaDasPartes(const QString& texto) {
    using namespace numtexto;
    // Shares skip the money chain: a comma becomes the decimal point, and no currency mark is
    // removed first. Empty text does not parse, so it is refused here, unlike in
    // problemaDoValorAjuste.
    const std::optional<double> v = finito(lerC(virgulaComoPonto(texto.trimmed())));
    if (!v)
        return QStringLiteral("Informe as partes com um número.");
    if (!(*v > 0))
        return QStringLiteral("As partes devem ser maiores que zero.");
    if (*v > 999)
        return QStringLiteral("As partes passam do limite de 999.");
    if (!centavosInteiros(*v))
        return QStringLiteral("As partes devem ter no máximo duas casas decimais.");
    return {};
}
