#pragma once

#include <QString>

// What a text field hands a formatter on every edit, and what it shows afterwards. A selection of -1 is no
// selection; a formatter that returns the old value refuses the keystroke.
struct TextEditValue {
    QString text;
    int selectionBase = -1;
    int selectionExtent = -1;

    static TextEditValue empty() { return {}; }
    static TextEditValue collapsedAtEnd(const QString& t) { return {t, int(t.size()), int(t.size())}; }
    bool operator==(const TextEditValue&) const = default;
};

class RegisterInputFormatter {
public:
    virtual ~RegisterInputFormatter() = default;
    virtual TextEditValue formatEditUpdate(const TextEditValue& oldValue,
                                           const TextEditValue& newValue) const = 0;
};

// CPF 000.000.000-00 up to 11 digits, CNPJ 00.000.000/0000-00 from 12 to 14; check digits are not verified.
class CnpjInputFormatter : public RegisterInputFormatter {
public:
    TextEditValue formatEditUpdate(const TextEditValue& oldValue,
                                   const TextEditValue& newValue) const override;
};

// (00) 00000-0000; the mask is fixed, not adapted to ten-digit numbers.
class TelInputFormatter : public RegisterInputFormatter {
public:
    TextEditValue formatEditUpdate(const TextEditValue& oldValue,
                                   const TextEditValue& newValue) const override;
};

// Typed digits are cents: R$ 1.234,56, at most 12 digits.
class RealInputFormatter : public RegisterInputFormatter {
public:
    TextEditValue formatEditUpdate(const TextEditValue& oldValue,
                                   const TextEditValue& newValue) const override;
    // A stored amount ("1500", "1234.5") shown as money; a text that is no number comes back unchanged.
    static QString format(const QString& text);
};

// Digits, "," and "." only, value at most 100.
class PctInputFormatter : public RegisterInputFormatter {
public:
    TextEditValue formatEditUpdate(const TextEditValue& oldValue,
                                   const TextEditValue& newValue) const override;
};

// Digits only, value at most 31, leading zeros kept.
class DiaVencInputFormatter : public RegisterInputFormatter {
public:
    TextEditValue formatEditUpdate(const TextEditValue& oldValue,
                                   const TextEditValue& newValue) const override;
};

// Digits with at most one decimal separator, "," or ".", in all.
class DecimalInputFormatter : public RegisterInputFormatter {
public:
    TextEditValue formatEditUpdate(const TextEditValue& oldValue,
                                   const TextEditValue& newValue) const override;
};

// Fishing-licence number RGP-000.000.000-0: up to three letters, "-", up to ten digits.
class RgpInputFormatter : public RegisterInputFormatter {
public:
    TextEditValue formatEditUpdate(const TextEditValue& oldValue,
                                   const TextEditValue& newValue) const override;
};
