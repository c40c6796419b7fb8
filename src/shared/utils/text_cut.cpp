/*
 * Shortens text to a number of UTF-16 units without splitting a visible character, and applies
 * that to over-long edits, pulling the selection back inside what is left.
 */
#include "shared/utils/text_cut.h"

#include <QTextBoundaryFinder>
#include <algorithm>

QString cutAtCharacterBoundary(const QString& text, qsizetype maxUnits) {
    if (text.size() <= maxUnits)
        return text;
    if (maxUnits <= 0)
        return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // A limit inside a character steps back to its start: an emoji of two units under a limit of 1
    // leaves nothing.
    finder.setPosition(maxUnits);
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    return text.left(std::max<qsizetype>(finder.position(), 0));
}

TextEditingValue LengthLimitFormatter::formatEditUpdate(const TextEditingValue&,
                                                        const TextEditingValue& newValue) const {
    if (newValue.text.size() <= m_max)
        return newValue;
    const QString cut = cutAtCharacterBoundary(newValue.text, m_max);
    const int end = int(cut.size());
    return {cut, std::min(newValue.selectionStart, end), std::min(newValue.selectionEnd, end)};
}
