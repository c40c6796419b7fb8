#include "features/cadastros/data/decimal_text.h"

#include "core/numeros/numero_texto.h"
#include "features/cadastros/formatters/register_input_formatters.h"

#include <QRegularExpression>
#include <cmath>

using numtexto::Brancos;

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
