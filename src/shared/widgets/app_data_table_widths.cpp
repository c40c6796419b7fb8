#include "shared/widgets/app_data_table_widths.h"

#include "design/tokens/app_typography.h"
#include "shared/widgets/app_status_badge.h"

#include <QFontMetrics>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace app_data_table_detail {

QFont headerFont() {
    return appFont(11, QFont::Bold, 0.3);
}
QFont cellFont(bool bold) {
    return appFont(13, bold ? QFont::DemiBold : QFont::Normal);
}

qreal margemDaSoma(qreal soma) {
    return 2 + soma * 0.03;
}

// The width a column's content takes: its header (and sort arrow) and its widest cell, padding included.
// Shaping every cell of 10,000 rows took longer than building and painting the whole table, so each line is
// first summed from its characters' widths; the lines whose sum comes close to the widest are shaped, widest
// first, until the next one could not beat the widest shaped (a sum is off by less than the margin kept).
// Past a few dozen such lines (a column of amounts of one length), the next sum, rounded up, stands for
// the rest: never narrower than the text, at most a pixel or two wider. A cell whose text repeats the row
// before's (a sorted column of dates, a status, a menu mark) adds nothing and is not summed again.
// With `bastante`, only whether the content takes at least that much matters (a fixed column gives up no
// room once its content fills it): the rows are read only until one shaped line proves it, and the answer
// is then `bastante`.
// Long on purpose: the pass over the rows and the one over the candidates share the widest width found and
// the early answer; split, that state would travel through every piece.
int contentWidthOf(const AppDataTableModelBase& model, int column, std::optional<int> bastante) {
    // The widest line that fills `bastante` with the padding.
    const int basta =
        bastante ? *bastante - AppDataTableBase::kCellPadding - 1 : std::numeric_limits<int>::max();
    const QFontMetrics header(headerFont());
    int widest =
        header.horizontalAdvance(model.labelOf(column).toUpper()) + (model.isSortable(column) ? 16 : 0);
    if (widest >= basta)
        return *bastante;
    // A sum is only an estimate: a line whose sum reaches `basta` is shaped to know, a few times at most
    // (sums that keep landing just over it would shape the whole column).
    constexpr int kProvas = 4;
    int provas = 0;
    const QFont fonts[2] = {cellFont(false), cellFont(true)};
    const QFontMetrics exatas[2] = {QFontMetrics(fonts[0]), QFontMetrics(fonts[1])};
    std::optional<LarguraAproximada> aproximadas[2];
    QHash<QString, int> badges; // few labels, many rows
    // A line close to the widest: where it sits (its row's cell is built again for the few shaped).
    struct Candidata {
        qreal aproximada;
        int linha;
        qsizetype inicio;
        qsizetype tamanho;
        int fonte;
    };
    std::vector<Candidata> candidatas;
    qreal maiorAproximada = 0;
    // Each line of a text cell: summed, shaped where its sum cannot be trusted or nears `basta`, and kept
    // as a candidate when it comes close to the widest sum so far. False once `bastante` is proven.
    const auto medirTexto = [&](const QString& texto, int f, int row) {
        if (!aproximadas[f])
            aproximadas[f].emplace(fonts[f]);
        for (qsizetype inicio = 0; inicio <= texto.size();) {
            qsizetype fim = texto.indexOf(QLatin1Char('\n'), inicio);
            if (fim < 0)
                fim = texto.size();
            const QStringView line = QStringView(texto).mid(inicio, fim - inicio);
            const std::optional<qreal> w = aproximadas[f]->de(line);
            if (!w || (*w >= basta && provas < kProvas)) {
                provas += w.has_value();
                widest = std::max(widest, exatas[f].horizontalAdvance(line.toString()));
                if (widest >= basta)
                    return false;
            }
            if (w && *w >= maiorAproximada - margemDaSoma(maiorAproximada)) {
                maiorAproximada = std::max(maiorAproximada, *w);
                candidatas.push_back({*w, row, inicio, fim - inicio, f});
            }
            inicio = fim + 1;
        }
        return true;
    };
    const int linhas = model.rowCount();
    // A column that gives its texts in pieces is summed from them, the cells unbuilt: the same sums, in the
    // same order of additions, as summing each built text, and the same lines shaped against `bastante`. A
    // badge's label is measured once per label. Only a text the sum cannot take (a line break, a mark) or one
    // the column could not give in pieces is built, and measured as any other.
    if (model.hasTextPieces(column)) {
        AppCellPieces anterior;
        bool haAnterior = false;
        std::vector<std::pair<QString, int>> rotulos; // few labels, many rows
        for (int row = 0; row < linhas; ++row) {
            const AppCellPieces p = model.textPiecesAt(row, column);
            if (p.buildCell) {
                haAnterior = false;
                const AppDataCell cell = model.cellAt(row, column);
                if (!medirTexto(cell.text, cell.bold ? 1 : 0, row))
                    return *bastante;
                continue;
            }
            if (haAnterior && p.bold == anterior.bold && p.badge == anterior.badge &&
                AppCellPieces::sameText(p, anterior))
                continue;
            haAnterior = true;
            anterior = p;
            if (p.badge) {
                auto it =
                    std::find_if(rotulos.begin(), rotulos.end(), [&p](const std::pair<QString, int>& r) {
                        AppCellPieces rotulo;
                        rotulo << r.first;
                        return AppCellPieces::sameText(p, rotulo);
                    });
                if (it == rotulos.end()) {
                    const QString rotulo = p.joined();
                    it = rotulos.insert(rotulos.end(), {rotulo, AppStatusBadge::badgeSize(rotulo).width()});
                }
                widest = std::max(widest, it->second);
                if (widest >= basta)
                    return *bastante;
                continue;
            }
            const int f = p.bold ? 1 : 0;
            if (!aproximadas[f])
                aproximadas[f].emplace(fonts[f]);
            std::optional<qreal> w = 0;
            for (int i = 0; i < p.count && w; ++i)
                w = aproximadas[f]->somar(*w, p.pieces[size_t(i)]);
            if (!w) {
                if (!medirTexto(model.cellAt(row, column).text, f, row))
                    return *bastante;
                continue;
            }
            if (*w >= basta && provas < kProvas) {
                ++provas;
                widest = std::max(widest, exatas[f].horizontalAdvance(p.joined()));
                if (widest >= basta)
                    return *bastante;
            }
            if (*w >= maiorAproximada - margemDaSoma(maiorAproximada)) {
                maiorAproximada = std::max(maiorAproximada, *w);
                candidatas.push_back({*w, row, 0, p.size(), f});
            }
        }
    } else {
        QString anterior;
        bool anteriorNegrito = false;
        bool anteriorBadge = false;
        bool haAnterior = false;
        for (int row = 0; row < linhas; ++row) {
            const AppDataCell cell = model.cellAt(row, column);
            const bool badge = cell.badge.has_value();
            if (haAnterior && badge == anteriorBadge && (badge || cell.bold == anteriorNegrito) &&
                cell.text == anterior)
                continue;
            haAnterior = true;
            anterior = cell.text;
            anteriorNegrito = cell.bold;
            anteriorBadge = badge;
            if (badge) {
                auto it = badges.constFind(cell.text);
                if (it == badges.cend())
                    it = badges.insert(cell.text, AppStatusBadge::badgeSize(cell.text).width());
                widest = std::max(widest, *it);
                if (widest >= basta)
                    return *bastante;
                continue;
            }
            if (!medirTexto(cell.text, cell.bold ? 1 : 0, row))
                return *bastante;
        }
    }
    // Widest first, taken one by one from a heap: only the few shaped are ever ordered.
    const auto menor = [](const Candidata& a, const Candidata& b) { return a.aproximada < b.aproximada; };
    std::make_heap(candidatas.begin(), candidatas.end(), menor);
    constexpr int kMaximoMedidas = 32;
    int medidas = 0;
    QSet<QString> medidasPorFonte[2];
    for (auto fim = candidatas.end(); fim != candidatas.begin(); --fim) {
        std::pop_heap(candidatas.begin(), fim, menor);
        const Candidata& c = *(fim - 1);
        if (c.aproximada + margemDaSoma(c.aproximada) < widest)
            break;
        const QString linha = model.cellAt(c.linha, column).text.mid(c.inicio, c.tamanho);
        if (medidasPorFonte[c.fonte].contains(linha))
            continue;
        if (medidas == kMaximoMedidas) {
            widest = std::max(widest, int(std::ceil(c.aproximada)) + 1);
            break;
        }
        ++medidas;
        medidasPorFonte[c.fonte].insert(linha);
        widest = std::max(widest, exatas[c.fonte].horizontalAdvance(linha));
    }
    return widest + AppDataTableBase::kCellPadding + 1;
}

} // namespace app_data_table_detail
