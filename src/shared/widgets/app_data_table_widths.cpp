#include "shared/widgets/app_data_table_widths.h"

#include "design/tokens/app_typography.h"
#include "shared/widgets/app_status_badge.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSet>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>
#include <vector>

namespace {

// FNV-1a over the characters of the text the pieces join to, wherever they split.
quint64 hashDoTexto(const AppCellPieces& p) {
    quint64 h = 14695981039346656037ull;
    for (int i = 0; i < p.count; ++i)
        for (const QChar ch : p.pieces[size_t(i)])
            h = (h ^ ch.unicode()) * 1099511628211ull;
    return h;
}

// Whether both are the very same views, piece by piece: then they join to the same text.
bool mesmosPedacos(const AppCellPieces& a, const AppCellPieces& b) {
    if (a.count != b.count)
        return false;
    for (int i = 0; i < a.count; ++i)
        if (a.pieces[size_t(i)].data() != b.pieces[size_t(i)].data() ||
            a.pieces[size_t(i)].size() != b.pieces[size_t(i)].size())
            return false;
    return true;
}

// The pieces of the first row of each text key (AppTextKeys) a column measured: an open-addressed table of
// the keys (a few thousand at most, for a column of dates), and a bit per key, read at each row.
class PedacosPorChave {
public:
    bool tem(std::uint16_t chave) const {
        return !m_guardadas.empty() && ((m_guardadas[chave >> 6] >> (chave & 63)) & 1) != 0;
    }
    const AppCellPieces* achar(std::uint32_t chave) const {
        if (m_chaves.empty())
            return nullptr;
        for (size_t i = lugar(chave);; i = (i + 1) & (m_chaves.size() - 1)) {
            if (m_chaves[i] == chave)
                return &m_pedacos[m_indices[i]];
            if (m_chaves[i] == 0)
                return nullptr;
        }
    }
    // A key not kept yet (never 0).
    void guardar(std::uint16_t chave, const AppCellPieces& p) {
        if (m_guardadas.empty())
            m_guardadas.assign((std::numeric_limits<std::uint16_t>::max() + 1) / 64, 0);
        m_guardadas[chave >> 6] |= std::uint64_t(1) << (chave & 63);
        if ((m_pedacos.size() + 1) * 2 > m_chaves.size())
            crescer();
        m_pedacos.push_back(p);
        colocar(chave, std::uint32_t(m_pedacos.size() - 1));
    }

private:
    size_t lugar(std::uint32_t chave) const {
        return size_t((std::uint64_t(chave) * 0x9E3779B97F4A7C15ull) >> 32) & (m_chaves.size() - 1);
    }
    void colocar(std::uint32_t chave, std::uint32_t indice) {
        size_t i = lugar(chave);
        while (m_chaves[i] != 0)
            i = (i + 1) & (m_chaves.size() - 1);
        m_chaves[i] = chave;
        m_indices[i] = indice;
    }
    void crescer() {
        const std::vector<std::uint32_t> chaves = std::exchange(m_chaves, {});
        const std::vector<std::uint32_t> indices = std::exchange(m_indices, {});
        m_chaves.assign(std::max<size_t>(64, chaves.size() * 2), 0);
        m_indices.assign(m_chaves.size(), 0);
        for (size_t i = 0; i < chaves.size(); ++i)
            if (chaves[i] != 0)
                colocar(chaves[i], indices[i]);
    }

    std::vector<std::uint32_t> m_chaves; // 0: a free place
    std::vector<std::uint32_t> m_indices;
    std::vector<AppCellPieces> m_pedacos;
    std::vector<std::uint64_t> m_guardadas; // a bit per key kept
};

} // namespace

namespace app_data_table_detail {

QFont headerFont() {
    return appFont(11, QFont::Bold, 0.3);
}
QFont cellFont(bool bold) {
    return appFont(13, bold ? QFont::DemiBold : QFont::Normal);
}

int larguraDoTitulo(const AppDataTableModelBase& model, int column) {
    return QFontMetrics(headerFont()).horizontalAdvance(model.labelOf(column).toUpper()) +
           (model.isSortable(column) ? 16 : 0);
}

qreal margemDaSoma(qreal soma) {
    return 2 + soma * 0.03;
}

namespace {

// What the columns measured in one pass share: the cells' fonts, their exact widths and the characters'
// widths already summed (the same whichever column asks).
struct Fontes {
    QFont fonts[2] = {cellFont(false), cellFont(true)};
    QFontMetrics exatas[2] = {QFontMetrics(fonts[0]), QFontMetrics(fonts[1])};
    std::optional<LarguraAproximada> aproximadas[2];

    LarguraAproximada& aproximada(int f) {
        if (!aproximadas[f])
            aproximadas[f].emplace(fonts[f]);
        return *aproximadas[f];
    }
};

// The width one column's content takes: its header (and sort arrow) and its widest cell, padding included.
// Shaping every cell of 10,000 rows took longer than building and painting the whole table, so each line is
// first summed from its characters' widths; the lines whose sum comes close to the widest are shaped, widest
// first, until the next one could not beat the widest shaped (a sum is off by less than the margin kept).
// Past a few dozen such lines (a column of amounts of one length), the next sum, rounded up, stands for
// the rest: never narrower than the text, at most a pixel or two wider. A cell whose text repeats the row
// before's (a sorted column of dates, a status, a menu mark) adds nothing and is not summed again.
// With `bastante`, only whether the content takes at least that much matters (a fixed column gives up no
// room once its content fills it): the rows are read only until one shaped line proves it, and the answer
// is then `bastante`.
// The rows are given one by one (ler), every column's in turn, so that a row's record is read while it is
// at hand; then largura() shapes the candidates. A column whose cell is the same for every row is read at
// its first row alone.
class MedidaDeColuna {
public:
    MedidaDeColuna(const AppDataTableModelBase& model, const AppDataTableBase::ColunaAMedir& coluna,
                   Fontes& fontes)
        : m_model(&model), m_column(coluna.column), m_bastante(coluna.bastante), m_fontes(&fontes),
          m_pedacos(model.hasTextPieces(coluna.column)), m_umaLinha(model.sameCellEveryRow(coluna.column)),
          m_chaves(m_pedacos ? model.textKeysOf(coluna.column) : AppRowTextKeys()) {
        // The widest line that fills `bastante` with the padding.
        m_basta =
            m_bastante ? *m_bastante - AppDataTableBase::kCellPadding - 1 : std::numeric_limits<int>::max();
        m_widest = larguraDoTitulo(model, m_column);
        m_provada = m_widest >= m_basta;
    }

    // Whether the rows left change nothing: `bastante` is proven, or the one row needed was read.
    bool completa() const { return m_provada || (m_umaLinha && m_lidas); }

    // Reads the cell of one row; false once completa().
    bool ler(int row) {
        if (completa())
            return false;
        // A row of a text key already measured (AppTextKeys), most rows of a column that has them, changes
        // nothing but the row before's text, looked up only if a row is compared with it. Kept apart from
        // the reading of a row, which is too large to be inlined here.
        const std::uint16_t chave = m_chaves(row);
        if (chave != 0 && m_porChave.tem(chave)) {
            m_haAnterior = true;
            m_chaveAnterior = chave;
            return true;
        }
        lerLinha(row, chave);
        return !completa();
    }
    // Reads the rows in turn, until completa().
    void lerTodas(std::span<const int> linhas) {
        for (const int row : linhas)
            if (!ler(row))
                return;
    }
    // Whether the rows come with text keys (AppTextKeys): then few of them are read at all.
    bool comChaves() const { return bool(m_chaves); }

    // The width, once the rows are read.
    int largura() {
        if (m_provada)
            return *m_bastante;
        // Widest first, taken one by one from a heap: only the few shaped are ever ordered.
        const auto menor = [](const Candidata& a, const Candidata& b) { return a.aproximada < b.aproximada; };
        std::make_heap(m_candidatas.begin(), m_candidatas.end(), menor);
        constexpr int kMaximoMedidas = 32;
        int medidas = 0;
        QSet<QString> medidasPorFonte[2];
        for (auto fim = m_candidatas.end(); fim != m_candidatas.begin(); --fim) {
            std::pop_heap(m_candidatas.begin(), fim, menor);
            const Candidata& c = *(fim - 1);
            if (c.aproximada + margemDaSoma(c.aproximada) < m_widest)
                break;
            const QString linha = m_model->cellAt(c.linha, m_column).text.mid(c.inicio, c.tamanho);
            if (medidasPorFonte[c.fonte].contains(linha))
                continue;
            if (medidas == kMaximoMedidas) {
                m_widest = std::max(m_widest, int(std::ceil(c.aproximada)) + 1);
                break;
            }
            ++medidas;
            medidasPorFonte[c.fonte].insert(linha);
            m_widest = std::max(m_widest, m_fontes->exatas[c.fonte].horizontalAdvance(linha));
        }
        return m_widest + AppDataTableBase::kCellPadding + 1;
    }

private:
    // A sum is only an estimate: a line whose sum reaches `basta` is shaped to know, a few times at most
    // (sums that keep landing just over it would shape the whole column).
    static constexpr int kProvas = 4;

    // A line close to the widest: where it sits (its row's cell is built again for the few shaped).
    struct Candidata {
        qreal aproximada;
        int linha;
        qsizetype inicio;
        qsizetype tamanho;
        int fonte;
    };

    // Each line of a text cell: summed, shaped where its sum cannot be trusted or nears `basta`, and kept
    // as a candidate when it comes close to the widest sum so far. False once `bastante` is proven.
    bool medirTexto(const QString& texto, int f, int row) {
        LarguraAproximada& aproximada = m_fontes->aproximada(f);
        for (qsizetype inicio = 0; inicio <= texto.size();) {
            qsizetype fim = texto.indexOf(QLatin1Char('\n'), inicio);
            if (fim < 0)
                fim = texto.size();
            const QStringView line = QStringView(texto).mid(inicio, fim - inicio);
            const std::optional<qreal> w = aproximada.de(line);
            if (!w || (*w >= m_basta && m_provas < kProvas)) {
                m_provas += w.has_value();
                m_widest = std::max(m_widest, m_fontes->exatas[f].horizontalAdvance(line.toString()));
                if (m_widest >= m_basta)
                    return false;
            }
            if (w && *w >= m_maiorAproximada - margemDaSoma(m_maiorAproximada)) {
                m_maiorAproximada = std::max(m_maiorAproximada, *w);
                m_candidatas.push_back({*w, row, inicio, fim - inicio, f});
            }
            inicio = fim + 1;
        }
        return true;
    }

    // A row read (`chave`: its text key, 0 for none).
    Q_NEVER_INLINE void lerLinha(int row, std::uint16_t chave) {
        m_provada = !(m_pedacos ? lerPedacos(row, chave) : lerCelula(row));
        m_lidas = true;
    }

    // A column that gives its texts in pieces is summed from them, the cells unbuilt: the same sums, in the
    // same order of additions, as summing each built text, and the same lines shaped against `bastante`. A
    // badge's label is measured once per label. Only a text the sum cannot take (a line break, a mark) or
    // one the column could not give in pieces is built, and measured as any other.
    // A row whose key (AppTextKeys) an earlier row had is not read: its text was measured, and measuring it
    // again would change nothing but the row before's text, taken from the earlier row. A text whose sum
    // reached `basta` has no such key kept: measured again, it is shaped again, and counts as a proof.
    bool lerPedacos(int row, std::uint16_t chave) {
        const AppCellPieces p = m_model->textPiecesAt(row, m_column);
        if (!lerPedacos(row, p))
            return false;
        // Kept only where the text changed nothing but what a repeat leaves as it was.
        if (chave != 0 && !p.buildCell && m_semEfeitoAoRepetir)
            m_porChave.guardar(chave, p);
        return true;
    }

    bool lerPedacos(int row, const AppCellPieces& p) {
        m_semEfeitoAoRepetir = false;
        if (p.buildCell) {
            m_haAnterior = false;
            const AppDataCell cell = m_model->cellAt(row, m_column);
            return medirTexto(cell.text, cell.bold ? 1 : 0, row);
        }
        if (m_haAnterior) {
            const AppCellPieces& anteriores =
                m_chaveAnterior ? *m_porChave.achar(m_chaveAnterior) : m_pedacosAnteriores;
            if (p.bold == anteriores.bold && p.badge == anteriores.badge &&
                AppCellPieces::sameText(p, anteriores))
                return true;
        }
        m_haAnterior = true;
        m_chaveAnterior = 0;
        m_pedacosAnteriores = p;
        if (p.badge) {
            // Labels mostly come as views of the same few texts: found by where their pieces lie first,
            // then, split otherwise, by their characters. Each label is kept once, so either finds the same.
            auto it = std::find_if(
                m_rotulos.begin(), m_rotulos.end(),
                [&p](const std::pair<AppCellPieces, int>& r) { return mesmosPedacos(p, r.first); });
            if (it == m_rotulos.end())
                it = std::find_if(m_rotulos.begin(), m_rotulos.end(),
                                  [&p](const std::pair<AppCellPieces, int>& r) {
                                      return AppCellPieces::sameText(p, r.first);
                                  });
            if (it == m_rotulos.end())
                it = m_rotulos.insert(m_rotulos.end(), {p, AppStatusBadge::badgeSize(p.joined()).width()});
            m_widest = std::max(m_widest, it->second);
            m_semEfeitoAoRepetir = true;
            return m_widest < m_basta;
        }
        const int f = p.bold ? 1 : 0;
        LarguraAproximada& aproximada = m_fontes->aproximada(f);
        std::optional<qreal> w = 0;
        for (int i = 0; i < p.count && w; ++i)
            w = aproximada.somar(*w, p.pieces[size_t(i)]);
        if (!w)
            return medirTexto(m_model->cellAt(row, m_column).text, f, row);
        m_semEfeitoAoRepetir = *w < m_basta;
        if (*w >= m_basta && m_provas < kProvas) {
            ++m_provas;
            m_widest = std::max(m_widest, m_fontes->exatas[f].horizontalAdvance(p.joined()));
            if (m_widest >= m_basta)
                return false;
        }
        if (*w >= m_maiorAproximada - margemDaSoma(m_maiorAproximada) && !jaCandidata(p, f)) {
            m_maiorAproximada = std::max(m_maiorAproximada, *w);
            m_candidatas.push_back({*w, row, 0, p.size(), f});
        }
        return true;
    }

    // The texts already candidates, by a hash of their characters and then compared: a text that recurs
    // down the column (a date, a supplier) is a candidate once, as the shaping measures it once. Kept as
    // their pieces (the records outlive the pass): a column's texts split alike are compared piece by piece,
    // and none is joined.
    bool jaCandidata(const AppCellPieces& p, int f) {
        std::vector<AppCellPieces>& mesmas = m_vistas[f][hashDoTexto(p)];
        for (const AppCellPieces& outra : mesmas)
            if (AppCellPieces::sameText(p, outra))
                return true;
        mesmas.push_back(p);
        return false;
    }

    bool lerCelula(int row) {
        const AppDataCell cell = m_model->cellAt(row, m_column);
        const bool badge = cell.badge.has_value();
        if (m_haAnterior && badge == m_anteriorBadge && (badge || cell.bold == m_anteriorNegrito) &&
            cell.text == m_anterior)
            return true;
        m_haAnterior = true;
        m_anterior = cell.text;
        m_anteriorNegrito = cell.bold;
        m_anteriorBadge = badge;
        if (badge) {
            auto it = m_badges.constFind(cell.text);
            if (it == m_badges.cend())
                it = m_badges.insert(cell.text, AppStatusBadge::badgeSize(cell.text).width());
            m_widest = std::max(m_widest, *it);
            return m_widest < m_basta;
        }
        return medirTexto(cell.text, cell.bold ? 1 : 0, row);
    }

    const AppDataTableModelBase* m_model;
    int m_column;
    std::optional<int> m_bastante;
    Fontes* m_fontes;
    bool m_pedacos;
    bool m_umaLinha;
    bool m_lidas = false;
    AppRowTextKeys m_chaves;
    int m_basta = 0;
    int m_widest = 0;
    bool m_provada = false;
    int m_provas = 0;
    std::vector<Candidata> m_candidatas;
    qreal m_maiorAproximada = 0;
    // The row before's cell: a cell repeating it is skipped. From pieces: its key's kept ones where it was
    // a row of a key already measured (not copied at each such row), or else its own.
    bool m_haAnterior = false;
    AppCellPieces m_pedacosAnteriores;
    std::uint16_t m_chaveAnterior = 0;
    QString m_anterior;
    bool m_anteriorNegrito = false;
    bool m_anteriorBadge = false;
    QHash<quint64, std::vector<AppCellPieces>> m_vistas[2];
    // Few labels, many rows; kept as pieces (the records and labels outlive the pass): a label split as
    // before is compared piece by piece, mostly by where its pieces lie.
    std::vector<std::pair<AppCellPieces, int>> m_rotulos;
    // The pieces of the first row of each key whose text a repeat leaves without effect.
    PedacosPorChave m_porChave;
    bool m_semEfeitoAoRepetir = false;
    QHash<QString, int> m_badges; // few labels, many rows
};

} // namespace

std::vector<int> contentWidthsOf(const AppDataTableModelBase& model,
                                 const std::vector<AppDataTableBase::ColunaAMedir>& colunas,
                                 std::optional<qsizetype> primeiras) {
    Fontes fontes;
    std::vector<MedidaDeColuna> medidas;
    medidas.reserve(colunas.size());
    std::vector<MedidaDeColuna*> abertas;
    for (const AppDataTableBase::ColunaAMedir& coluna : colunas) {
        medidas.emplace_back(model, coluna, fontes);
        if (!medidas.back().completa())
            abertas.push_back(&medidas.back());
    }
    if (!abertas.empty()) {
        // The rows in the order their records lie in the screen's list: a width is the widest of them in
        // any order, and read in display order (sorted by another column) each row was a jump to a record
        // far from the one before, most of the time spent waiting on memory.
        const std::vector<int>& todas = model.rowsInListOrder();
        const auto linhas = std::span(todas).first(
            primeiras ? std::clamp(size_t(std::max<qsizetype>(0, *primeiras)), size_t(0), todas.size())
                      : todas.size());
        // A column of text keys passes over the rows on its own: most of its rows are a key already measured,
        // and the records of the few others are read wherever they lie.
        for (MedidaDeColuna* m : abertas)
            if (m->comChaves())
                m->lerTodas(linhas);
        std::erase_if(abertas, [](const MedidaDeColuna* m) { return m->comChaves() || m->completa(); });
        for (const int row : linhas) {
            if (abertas.empty())
                break;
            bool fechou = false;
            for (MedidaDeColuna* m : abertas)
                fechou |= !m->ler(row);
            // A column whose `bastante` is proven, or that needed one row, leaves the pass.
            if (fechou)
                std::erase_if(abertas, [](const MedidaDeColuna* m) { return m->completa(); });
        }
    }
    std::vector<int> larguras;
    larguras.reserve(medidas.size());
    for (MedidaDeColuna& m : medidas)
        larguras.push_back(m.largura());
    return larguras;
}

} // namespace app_data_table_detail

int AppDataTableBase::contentWidth(int column, std::optional<int> bastante) {
    if (size_t(column) >= m_contentWidths.size()) {
        m_contentWidths.resize(size_t(column) + 1);
        m_onlyAtLeast.resize(size_t(column) + 1);
    }
    std::optional<int>& kept = m_contentWidths[size_t(column)];
    if (!kept || m_onlyAtLeast[size_t(column)]) {
        kept = measureColumns({{column, bastante}}).front();
        m_onlyAtLeast[size_t(column)] = false;
    }
    return *kept;
}

std::vector<int> AppDataTableBase::measureColumns(const std::vector<ColunaAMedir>& colunas) {
    return app_data_table_detail::contentWidthsOf(*m_model, colunas);
}

QString AppDataTableBase::measureContext() {
    const QScreen* tela = QGuiApplication::primaryScreen();
    return app_data_table_detail::headerFont().key() + QLatin1Char('|') +
           app_data_table_detail::cellFont(false).key() + QLatin1Char('|') +
           app_data_table_detail::cellFont(true).key() + QLatin1Char('|') +
           QString::number(tela ? tela->logicalDotsPerInch() : 0.0);
}

int AppDataTableBase::gutterAfterOf(const QList<int>& widths, int i) {
    return i + 1 < widths.size() && widths[i + 1] < 0 ? kCellPadding : 0;
}

void AppDataTableBase::measureMissing(const QList<int>& widths, int sobra, bool fixas) {
    const int columns = int(widths.size());
    const auto medida = [this](int i) -> const std::optional<int>& { return m_contentWidths[size_t(i)]; };
    // The flexible text's width past which the fixed columns give up all they can: with each fixed column
    // down to its content, or to its title while its content is not measured (no content is narrower).
    const auto bastaAoTexto = [&] {
        int folga = 0;
        for (int i = 0; i < columns; ++i) {
            if (widths[i] < 0)
                continue;
            const int gutter = gutterAfterOf(widths, i);
            const int conteudo =
                medida(i) ? *medida(i)
                          : std::min(widths[i] - gutter,
                                     app_data_table_detail::larguraDoTitulo(*m_model, i) + kCellPadding + 1);
            folga += widths[i] - std::min(widths[i], conteudo + gutter);
        }
        // Never under an empty column's width, so that flexible columns added up stay at least this.
        return std::max(sobra + folga, kCellPadding + 1);
    };
    const int basta = fixas ? 0 : bastaAoTexto();
    std::vector<ColunaAMedir> aMedir;
    for (int i = 0; i < columns; ++i) {
        if ((widths[i] >= 0) != fixas)
            continue;
        if (medida(i) && (fixas || !m_onlyAtLeast[size_t(i)] || *medida(i) >= basta))
            continue;
        aMedir.push_back({i, fixas ? widths[i] - gutterAfterOf(widths, i) : basta});
    }
    if (aMedir.empty())
        return;
    const std::vector<int> medidas = measureColumns(aMedir);
    for (size_t k = 0; k < aMedir.size(); ++k) {
        m_contentWidths[size_t(aMedir[k].column)] = medidas[k];
        m_onlyAtLeast[size_t(aMedir[k].column)] = !fixas && medidas[k] >= basta;
    }
}

void AppDataTableBase::applyColumnWidths() {
    QHeaderView* header = m_view->horizontalHeader();
    header->setMinimumSectionSize(0);
    const int columns = m_model->columnCount();
    // A hidden table has no width of its own yet (a screen builds and fills it before it is laid out): it
    // takes the widths the columns ask for, and shares out the room when it shows.
    m_widthsPending = !m_view->isVisible();
    if (m_widthsPending) {
        for (int i = 0; i < columns; ++i) {
            if (const auto width = m_model->fixedWidthOf(i)) {
                header->setSectionResizeMode(i, QHeaderView::Fixed);
                header->resizeSection(i, *width + kCellPadding);
            } else {
                header->setSectionResizeMode(i, QHeaderView::Stretch);
            }
        }
        return;
    }
    // A fixed column is as wide as the screen asked; but where the flexible text would be cut, a fixed
    // column gives up the room its own content leaves empty, down to that content and no further.
    QList<int> widths(columns, -1);
    int fixedTotal = 0;
    bool anyFlexible = false;
    for (int i = 0; i < columns; ++i) {
        if (const auto width = m_model->fixedWidthOf(i)) {
            widths[i] = *width + kCellPadding;
            fixedTotal += widths[i];
        } else {
            anyFlexible = true;
        }
    }
    const auto gutterAfter = [&widths](int i) { return gutterAfterOf(widths, i); };
    // The widths the sharing below reads, each set measured in one pass over the rows (measured column by
    // column, a large list's records were read once per column, and waiting on memory took most of the
    // time): the flexible columns' content, and where the flexible text would be cut, how much of its own
    // width each fixed column's content fills. A flexible text that fits leaves the fixed columns as wide
    // as the screen asked, whatever their content, so their rows are not read for it. A flexible text too
    // wide for the room even with every fixed column down to its content takes all the room they can give,
    // whatever its exact width: its rows are read only until one proves it that wide.
    const int available = m_view->viewport()->width();
    m_contentWidths.resize(std::max(m_contentWidths.size(), size_t(columns)));
    m_onlyAtLeast.resize(m_contentWidths.size());
    const auto medirAsQueFaltam = [&](bool fixas) { measureMissing(widths, available - fixedTotal, fixas); };
    // Which first: where the flexible text of the first rows is already cut, the fixed columns are read
    // anyway, and their content read first makes the width that proves the text too wide exact.
    if (anyFlexible && available > 0 && textoCortadoNasPrimeiras(widths, available - fixedTotal))
        medirAsQueFaltam(true);
    medirAsQueFaltam(false);
    int flexibleNeeded = 0;
    for (int i = 0; i < columns; ++i)
        if (widths[i] < 0)
            flexibleNeeded += *m_contentWidths[size_t(i)];
    int missing = anyFlexible && available > 0 ? fixedTotal + flexibleNeeded - available : 0;
    if (missing > 0)
        medirAsQueFaltam(true);
    for (int i = 0; i < columns && missing > 0; ++i) {
        if (widths[i] < 0)
            continue;
        const int gutter = gutterAfter(i);
        const int spare = widths[i] - std::min(widths[i], contentWidth(i, widths[i] - gutter) + gutter);
        const int given = std::min(spare, missing);
        widths[i] -= given;
        missing -= given;
    }
    for (int i = 0; i < columns; ++i) {
        if (widths[i] >= 0) {
            header->setSectionResizeMode(i, QHeaderView::Fixed);
            header->resizeSection(i, widths[i]);
        } else {
            header->setSectionResizeMode(i, QHeaderView::Stretch);
        }
    }
}

bool AppDataTableBase::textoCortadoNasPrimeiras(const QList<int>& widths, int sobra) const {
    // A glance only: which columns are read first changes what is read, never the widths.
    constexpr qsizetype kPrimeiras = 64;
    std::vector<ColunaAMedir> flexiveis;
    for (int i = 0; i < int(widths.size()); ++i)
        if (widths[i] < 0 && !(size_t(i) < m_contentWidths.size() && m_contentWidths[size_t(i)]))
            flexiveis.push_back({i, std::nullopt});
    if (flexiveis.empty() || m_model->rowCount() <= kPrimeiras)
        return false;
    int soma = 0;
    for (const int w : app_data_table_detail::contentWidthsOf(*m_model, flexiveis, kPrimeiras))
        soma += w;
    return soma > sobra;
}
