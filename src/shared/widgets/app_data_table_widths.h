#pragma once

// What the table's painting and its column widths share: its fonts, and the width of a line summed from its
// characters' widths. Private to the table.

#include "shared/widgets/app_data_table.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <array>
#include <optional>
#include <vector>

namespace app_data_table_detail {

QFont headerFont();
QFont cellFont(bool bold);

// Widths of single characters in one font: a line's width is about the sum of its characters' (kerning
// moves it by a pixel or so), far cheaper than shaping it.
class LarguraAproximada {
public:
    explicit LarguraAproximada(const QFont& font) : m_fm(font) { m_latinas.fill(-1); }
    // The sum of the characters' widths; none when a character does not add its own width (controls,
    // combining marks, surrogates, format characters): such a line is shaped.
    std::optional<qreal> de(QStringView linha) { return somar(0, linha); }
    // `soma` and the widths of `linha`'s characters added to it one by one, as de() adds them: the pieces of
    // a text summed in turn give the very sum of the whole text.
    std::optional<qreal> somar(qreal soma, QStringView linha) {
        for (const QChar ch : linha) {
            const char16_t u = ch.unicode();
            if (u < 0x20 || (u >= 0x7F && u < 0xA0))
                return std::nullopt;
            if (u < kLatinas) {
                qreal& w = m_latinas[u];
                if (w < 0)
                    w = m_fm.horizontalAdvance(ch);
                soma += w;
                continue;
            }
            if (ch.isSurrogate() || ch.isMark() || ch.category() == QChar::Other_Format)
                return std::nullopt;
            auto it = m_outras.constFind(u);
            if (it == m_outras.cend())
                it = m_outras.insert(u, m_fm.horizontalAdvance(ch));
            soma += *it;
        }
        return soma;
    }

private:
    static constexpr char16_t kLatinas = 0x250;
    QFontMetricsF m_fm;
    std::array<qreal, kLatinas> m_latinas;
    QHash<char16_t, qreal> m_outras;
};

// The width a column's title takes, with the sort arrow of a sortable column: no content of the column is
// narrower.
int larguraDoTitulo(const AppDataTableModelBase& model, int column);

// How far a line's shaped width can stray from the sum of its characters' (kerning, mostly): less than this.
qreal margemDaSoma(qreal soma);

// The width each column's content takes over the model's rows: its header (and sort arrow) and its widest
// cell, padding included; with a column's `bastante`, only whether it takes at least that much. One pass
// over the rows for all of them (but a column of text keys, which reads few records, passes on its own):
// each row's record is read once, while it is at hand, for every column, and each column's width is the
// one a pass of its own would give.
// With `primeiras`, only that many rows are read, the first in the list.
std::vector<int> contentWidthsOf(const AppDataTableModelBase& model,
                                 const std::vector<AppDataTableBase::ColunaAMedir>& colunas,
                                 std::optional<qsizetype> primeiras = std::nullopt);

} // namespace app_data_table_detail
