#pragma once

#include "shared/utils/formatters.h"

#include <QString>

// CPF 000.000.000-00 up to 11 digits, CNPJ 00.000.000/0000-00 from 12 to 14; check digits are not verified.
// The register fields' formatters; install them with InputFormatterValidator (shared/utils).

class CnpjInputFormatter : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;
};

// (00) 00000-0000; the mask is fixed, not adapted to ten-digit numbers.
class TelInputFormatter : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;
};

// Typed digits are cents: R$ 1.234,56, at most 12 digits.
class RealInputFormatter : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;
    // A stored amount ("1500", "1234.5") shown as money; a text that is no number comes back unchanged.
    static QString format(const QString& text);
};

// Digits, "," and "." only, value at most 100.
class PctInputFormatter : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;
};

// Digits only, value at most 31, leading zeros kept.
class DiaVencInputFormatter : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;
};

// Digits with at most one decimal separator, "," or ".", in all.
class DecimalInputFormatter : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;
};

// Fishing-licence number RGP-000.000.000-0: up to three letters, "-", up to ten digits.
class RgpInputFormatter : public TextInputFormatter {
public:
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;
};
