#pragma once

#include "core/numeros/centavos.h"
#include "core/numeros/dinheiro.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// Brazilian display forms of money and dates. Pure functions: no locale of the machine is consulted, so the
// texts are the same under LC_ALL=C as on a pt-BR desktop.

// 1234.5 -> "1.234,50", -1234.5 -> "-1.234,50"; an amount that rounds to zero is "0,00", never "-0,00".
QString fmtBrl(double value);
// Round first, then test the sign: -0.004 -> "R$ 0,00", -0.006 -> "- R$ 0,01" (each blank a non-breaking
// space).
QString fmtBrlPrefixed(double value);
// Test the sign first, then round: -0.004 -> "- R$ 0,00".
QString fmtBrlSigned(double value);
QString fmtBrl(Dinheiro value);
QString fmtBrlPrefixed(Dinheiro value);
QString fmtBrlSigned(Dinheiro value);

// The short money figures of the dashboards and summary tiles. Each form keeps the rounding and the sign its
// screens have always written; the thousands and millions use a decimal point, never a comma. "R$" is held to
// its figure by a non-breaking space, as in the full money texts.
enum class FormaCompacta {
    MilharesUmaCasa,  // every amount in thousands with one decimal: "R$ 12.3k", "- R$ 1.2k", "R$ 1000.0k"
    MilharesInteiros, // every amount in whole thousands, halves away from zero: "R$ 12k", "R$ 0k"
    MilhaoMilReais,   // "R$ 1.23 mi" from a million, "R$ 15k" from a thousand, else "R$ 12,50"; "- " first
    MilReais,         // "R$ 2500k" from a thousand, else whole reais ("R$ 850"); "- " first
};
QString fmtBrlCompacto(Dinheiro valor, FormaCompacta forma);

// dd/MM/yyyy of a date (the year as its plain number).
QString fmtDate(const QDate& date);
QString fmtDate(const QDateTime& dateTime);
// A yyyy-MM-dd text as dd/MM/yyyy; a text with fewer than three "-" pieces comes back unchanged.
QString fmtDate(const QString& text);
// A date or date-time goes to the date forms above; anything else through its text form.
QString fmtDate(const QVariant& value);

// An amount typed by a person: "R$" and blanks are dropped; when a "," is present it is the decimal mark and
// every "." is a thousands mark ("1.234,56" -> 1234.56); without a "," a "." is the decimal mark ("1500.5").
// Empty or unreadable text gives no value.
std::optional<double> parseBrlAmount(const QString& text);

// "Janeiro" … "Dezembro".
const QStringList& nomesMeses();
// The month's name for 1..12, an empty text otherwise.
QString nomeMes(int month);

// The value a text field shows: its text and its selection (a collapsed selection is the cursor).
struct TextEditingValue {
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;

    static TextEditingValue collapsed(const QString& text, int cursor) { return {text, cursor, cursor}; }
    int cursor() const { return selectionEnd; }
    bool operator==(const TextEditingValue&) const = default;
};

// Turns each edit of a text field into what the field shows next.
class TextInputFormatter {
public:
    virtual ~TextInputFormatter() = default;
    virtual TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                              const TextEditingValue& newValue) const = 0;
};

// Money typed as cents: the digits 123456 show "1.234,56". More than 12 digits refuse the keystroke.
class MoneyInputFormatter final : public TextInputFormatter {
public:
    static constexpr int kMaxDigits = 12;
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;
};

// A date typed as digits, shown as dd/mm/aaaa while typing; the date itself is not checked.
class DateMaskInputFormatter final : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;
};
