#pragma once

#include <QEvent>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QMargins>
#include <QSize>
#include <QSizePolicy>
#include <QString>
#include <iterator>
#include <optional>
#include <utility>

// A wrapping label that keeps its sizes (for a label that wraps: wrap is set by whoever makes it). A layout
// pass asks each label of nested boxes for its height at the same few widths many times over, and each answer
// lays the text out anew; and every screen built again (a reopened list, a reload) asks its new labels the
// same questions as the last one: their size hints lay the text out five times. So the heights last asked are
// kept by the label, and every answer is also kept for all labels by what it is made from (text, font, the
// device's resolution, margins, minimum and maximum size, margin, indent, alignment, frame, format, wrap,
// direction, buddy): equal inputs, equal answer.
class AppWrappedLabel : public QLabel {
public:
    explicit AppWrappedLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags())
        : QLabel(parent, flags) {
        followNoSafeArea();
    }
    explicit AppWrappedLabel(const QString& text, QWidget* parent = nullptr,
                             Qt::WindowFlags flags = Qt::WindowFlags())
        : QLabel(text, parent, flags) {
        followNoSafeArea();
    }

    QSize sizeHint() const override { return dicas().first; }
    QSize minimumSizeHint() const override { return dicas().second; }

    int heightForWidth(int w) const override {
        // An image's sizes come from the image, which the kept sizes do not tell apart.
        if (!pixmap().isNull())
            return QLabel::heightForWidth(w);
        atualizarChave();
        for (const auto& [largura, altura] : m_alturas)
            if (largura == w)
                return altura;
        const QString global = m_global + QLatin1Char('|') + QString::number(w);
        auto& guardadas = alturasDeTodos();
        auto it = guardadas.constFind(global);
        if (it == guardadas.cend()) {
            if (guardadas.size() >= kGuardadasDeTodos)
                guardadas.clear();
            it = guardadas.insert(global, QLabel::heightForWidth(w));
        }
        const int altura = *it;
        if (m_alturas.size() == kGuardadas)
            m_alturas.removeFirst();
        m_alturas.append({w, altura});
        return altura;
    }

protected:
    bool event(QEvent* event) override {
        // The resolution changes only with the screen: Qt tells every widget of a window that moved to
        // another one, and a label taken into another window is hidden by the move and shown there. It is
        // read again then (and on a new font or parent), not on every size question: each read walked up to
        // the window, two reads for each of the thousands of questions a page's layout asks.
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::ParentChange:
        case QEvent::ScreenChangeInternal:
        case QEvent::Show:
            m_dpiLido = false;
            break;
        default:
            break;
        }
        return QLabel::event(event);
    }

private:
    // The margins a layout asks about are the label's own: the safe area of a window is empty on the desktop,
    // and asking for it walked up to the window on every size question.
    void followNoSafeArea() { setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false); }

    struct Chave {
        QString texto;
        QFont fonte;
        QMargins margens;
        QSize minimo;
        QSize maximo;
        int margem = 0;
        int recuo = 0;
        Qt::Alignment alinhamento;
        int moldura = 0;
        Qt::TextFormat formato = Qt::AutoText;
        bool quebra = false;
        Qt::LayoutDirection direcao = Qt::LeftToRight;
        int dpiX = 0;
        int dpiY = 0;
        bool parceiro = false;
        bool imagem = false;
        bool operator==(const Chave&) const = default;
    };

    // Everything a size of this label is made from; when it changed, the heights kept by the label go.
    void atualizarChave() const {
        if (!m_dpiLido) {
            m_dpi = {logicalDpiX(), logicalDpiY()};
            m_dpiLido = true;
        }
        Chave chave{text(),        font(),       contentsMargins(),  minimumSize(),
                    maximumSize(), margin(),     indent(),           alignment(),
                    frameWidth(),  textFormat(), wordWrap(),         layoutDirection(),
                    m_dpi.first,   m_dpi.second, buddy() != nullptr, !pixmap().isNull()};
        if (chave == m_chave && !m_global.isNull())
            return;
        m_alturas.clear();
        m_chave = std::move(chave);
        m_global = chaveGlobal();
    }

    // The same, as one text: the key of the answers kept for all labels. Each number takes two fixed places
    // after the font's key (its length first), so no two inputs give one text.
    QString chaveGlobal() const {
        const Chave& c = m_chave;
        const QString fonte = c.fonte.key();
        const int numeros[] = {int(fonte.size()),
                               c.dpiX,
                               c.dpiY,
                               c.margens.left(),
                               c.margens.top(),
                               c.margens.right(),
                               c.margens.bottom(),
                               c.minimo.width(),
                               c.minimo.height(),
                               c.maximo.width(),
                               c.maximo.height(),
                               c.margem,
                               c.recuo,
                               int(c.alinhamento),
                               c.moldura,
                               int(c.formato),
                               int(c.quebra),
                               int(c.direcao),
                               int(c.parceiro),
                               int(c.imagem)};
        QString chave;
        chave.reserve(fonte.size() + 2 * qsizetype(std::size(numeros)) + c.texto.size());
        chave += fonte;
        for (const int n : numeros) {
            chave += QChar(char16_t(quint32(n) & 0xFFFFu));
            chave += QChar(char16_t(quint32(n) >> 16));
        }
        chave += c.texto;
        return chave;
    }

    // The size hint and the minimum size hint.
    std::pair<QSize, QSize> dicas() const {
        // The style may set the font and margins the sizes are made from.
        ensurePolished();
        if (!pixmap().isNull())
            return {QLabel::sizeHint(), QLabel::minimumSizeHint()};
        atualizarChave();
        // As a plain label does, the label keeps its hints through a change of its minimum or maximum size
        // alone (a plain label works them out again only when its text, font, margins, size policy or the
        // like change).
        Chave propria = m_chave;
        propria.minimo = propria.maximo = QSize();
        if (m_dicas && propria == m_chaveDasDicas && sizePolicy() == m_politicaDasDicas)
            return *m_dicas;
        auto& guardadas = dicasDeTodos();
        auto it = guardadas.constFind(m_global);
        if (it == guardadas.cend()) {
            if (guardadas.size() >= kGuardadasDeTodos)
                guardadas.clear();
            it = guardadas.insert(m_global, {QLabel::sizeHint(), QLabel::minimumSizeHint()});
        }
        m_dicas = *it;
        m_chaveDasDicas = std::move(propria);
        m_politicaDasDicas = sizePolicy();
        return *m_dicas;
    }

    static QHash<QString, std::pair<QSize, QSize>>& dicasDeTodos() {
        static QHash<QString, std::pair<QSize, QSize>> guardadas;
        return guardadas;
    }
    static QHash<QString, int>& alturasDeTodos() {
        static QHash<QString, int> guardadas;
        return guardadas;
    }

    static constexpr qsizetype kGuardadas = 4;
    static constexpr qsizetype kGuardadasDeTodos = 2048;
    mutable Chave m_chave;
    mutable QString m_global;
    mutable QList<std::pair<int, int>> m_alturas;
    mutable std::optional<std::pair<QSize, QSize>> m_dicas;
    mutable Chave m_chaveDasDicas;
    mutable QSizePolicy m_politicaDasDicas;
    mutable std::pair<int, int> m_dpi;
    mutable bool m_dpiLido = false;
};
