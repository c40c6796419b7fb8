#pragma once

#include "design/tokens/app_colors.h"

#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QVBoxLayout;

// Pieces of the reports built on the service's figures: a painted list of lines, the card that holds a
// ranking under a muted title strip, a pill, and the dark card's texts.

// A text in a token colour (or a fixed colour when given).
struct RelTexto {
    QString texto;
    AppColorToken cor = &AppColorsOf::textSecondary;
    bool negrito = false;
    qreal tamanho = 11.5;
    QColor fixa;
};

// One line: a title over a subtitle at the left, up to three texts stacked at the right.
struct RelLinha {
    QString titulo;
    QString subtitulo;
    QList<RelTexto> direita;
    bool tituloForte = true; // a heading line; the lines under it take a lighter title
};

// The lines as one painted list: only the lines in view are painted, so a long statement costs one widget.
class RelLinhasLista : public QWidget {
    Q_OBJECT
public:
    explicit RelLinhasLista(QWidget* parent = nullptr);
    void setLinhas(QList<RelLinha> linhas);
    const QList<RelLinha>& linhas() const { return m_linhas; }
    int alturaLinha() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<RelLinha> m_linhas;
};

// A surface card with a title strip in the muted surface colour; its lines go in column().
class RelListaCard : public QWidget {
    Q_OBJECT
public:
    explicit RelListaCard(const QString& titulo, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return m_column; }
    QLabel* tituloLabel() const { return m_titulo; }
    // A text at the right of the strip (the statement's count).
    void setContagem(const QString& texto);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_column;
    QLabel* m_titulo;
    QLabel* m_contagem;
};

// A 1-px line in the border colour between the lines of a card.
class RelDivisor final : public QWidget {
public:
    RelDivisor();

protected:
    void paintEvent(QPaintEvent*) override;
};

// A small rounded label with a fill and a text colour from the tokens.
class RelPill final : public QLabel {
public:
    RelPill();
    void setTons(AppColorToken fundo, AppColorToken texto);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void restyle();
    AppColorToken m_fundo = &AppColorsOf::dangerSoft;
    AppColorToken m_texto = &AppColorsOf::danger;
};

// A text of the dark summary card in one of its fixed colours.
QLabel* relNavyLabel(const QString& text, qreal size, QFont::Weight weight, QRgb color);
// A white line at the given opacity across the dark card.
class RelNavyRule final : public QWidget {
public:
    explicit RelNavyRule(qreal opacity);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal m_opacity;
};

// One numbered line of a ranking: at the left a heading (with an optional pill beside it) over lines of
// text, and the listed bills each with its amount; at the right the amount and the share.
class RelRankingRow : public QWidget {
    Q_OBJECT
public:
    explicit RelRankingRow(QWidget* parent = nullptr);
    void setCabecalho(const QString& texto);
    RelPill* pill() const { return m_pill; }
    // A line of text; `rich` lets pieces take their own colours (built by relSpan).
    QLabel* addLinha(const QString& texto, const QColor& cor, bool negrito = false, bool rich = false);
    // A listed bill: its text (two lines at most) with the amount at the right.
    void addConta(const QString& texto, const QString& valor, const QColor& corTexto, const QColor& corValor);
    void setDireita(const QString& valor, const QColor& cor, bool negrito, const QString& share, int larguraShare);
    QString cabecalho() const;
    QString valor() const;
    QString share() const;
    QStringList linhas() const;

private:
    QLabel* m_cabecalho;
    RelPill* m_pill;
    QVBoxLayout* m_esquerda;
    QLabel* m_valor;
    QLabel* m_share;
};

// A piece of rich text in a colour (the text escaped).
QString relSpan(const QString& texto, const QColor& cor, bool negrito = false);

// A small box of the dark card: a caption over an amount.
QWidget* relResumoMini(const QString& legenda, QLabel** valor);

// Deletes every line a layout holds (a list rebuilt from a new answer).
void relLimparLayout(QVBoxLayout* layout);
