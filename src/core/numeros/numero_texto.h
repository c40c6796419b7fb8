#pragma once

#include <QString>
#include <optional>

// The steps every reader of a typed or stored number is made of; each reader composes them and none re-codes
// them. Texts are read with "." as the decimal mark whatever the machine's locale.
namespace numtexto {

// Which blanks a reader drops: every one, or ASCII blanks anywhere and any other blank (a non-breaking
// space, say) only at the ends, as a trim followed by dropping a regular expression's \s does.
enum class Brancos { Todos, AsciiEPontas };
QString semBrancos(const QString& texto, Brancos brancos);
// "R$" taken out, then the blanks.
QString semMoeda(const QString& texto, Brancos brancos = Brancos::Todos);

// pt-BR marks. SeHouverVirgula: with a "," every "." groups thousands and the "," is the decimal mark
// ("1.234,56" -> "1234.56"); without one the text is left as it is ("1234.5"). SeHouverVirgulaOuMilhar: also
// without a ",", points whose last group has three digits group thousands ("1.234" -> "1234", "1.5" stays).
// Sempre: every "." groups thousands even without a "," ("1.5" -> "15").
enum class Pontos { SeHouverVirgula, SeHouverVirgulaOuMilhar, Sempre };
QString normalizarPtBr(const QString& texto, Pontos pontos = Pontos::SeHouverVirgula);
// Every "," read as "."; the points stay (fields where either mark is the decimal one).
QString virgulaComoPonto(const QString& texto);

// The C locale's reading (QString::toDouble: blanks around, a sign, an exponent, "inf" and "nan" read);
// none when the text is not a number.
std::optional<double> lerC(const QString& texto);
// The value when it is finite.
std::optional<double> finito(std::optional<double> valor);

} // namespace numtexto
