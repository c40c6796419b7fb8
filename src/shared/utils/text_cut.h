#pragma once

#include "shared/utils/formatters.h"

#include <QString>

// The longest start of `text` that fits in `maxUnits` UTF-16 units and ends between two characters as the
// user sees them: never inside a surrogate pair (half an emoji is stored as "?") nor between a letter and
// the accent combined with it.
QString cutAtCharacterBoundary(const QString& text, qsizetype maxUnits);

// A field's length limit: an edit that makes the text longer than the limit keeps only what fits, cut at a
// character boundary.
class LengthLimitFormatter final : public TextInputFormatter {
public:
    explicit LengthLimitFormatter(int maxUnits) : m_max(maxUnits) {}
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const override;

private:
    int m_max;
};
