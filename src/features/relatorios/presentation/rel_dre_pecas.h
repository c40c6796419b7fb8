#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <optional>

class QLayout;
class QPushButton;

// Pieces the reports built on the trips' income statements share beyond the report frame: lines of a label
// and an amount, thin rules, small badges, and the card of a failed read with its retry.

// A label in a fixed colour (the dark summary cards keep theirs in both themes).
QLabel* relLabelFixo(const QString& text, qreal size, QFont::Weight weight, QRgb color);

// Deletes every item of a layout and the widgets in it; for sections rebuilt from their data.
void relLimparLayout(QLayout* layout);

// A 1-px line in the border token.
class RelLinhaBorda final : public QWidget {
public:
    explicit RelLinhaBorda(int altura = 1, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A 1-px white line at an opacity, across a dark card.
class RelLinhaNavy final : public QWidget {
public:
    explicit RelLinhaNavy(qreal opacidade, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    qreal m_opacidade;
};

// A label on a rounded fill: the count chip of a dark card, a position, "parcial".
class RelBadge final : public QLabel {
public:
    RelBadge(const QString& text, qreal size, int raio, QWidget* parent = nullptr);
    void setCores(const QColor& fundo, const QColor& texto);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_fundo;
    int m_raio;
};

// A label at the left and an amount at the right, 12 apart; an emphasised line is bolder.
class RelLinhaValor final : public QWidget {
public:
    RelLinhaValor(const QString& rotulo, qreal size = 13, bool enfatizada = false, QWidget* parent = nullptr);
    void setValor(const QString& valor, const QColor& cor);
    void setCorRotulo(const QColor& cor);
    QString rotulo() const { return m_rotulo->text(); }
    QString valor() const { return m_valor->text(); }
    QColor corValor() const;

private:
    QLabel* m_rotulo;
    QLabel* m_valor;
};

// The success colour for an amount of zero or above (and anything that is not a number), else danger.
QColor relCorSinal(const QWidget* w, double valor);

class Consumer;
class ProviderContainer;
class RelDropdown;
template <class T> class StateProvider;

// The filter card of a report with a scope and no period: "Escopo" and a drop-down of the fleet item, then
// every boat. A stored scope that is not among the items shows the hint and is left as it is.
class RelEscopoCard final : public QWidget {
    Q_OBJECT
public:
    RelEscopoCard(ProviderContainer& container, const StateProvider<std::optional<QString>>& escopo,
                  const QString& textoTodos, QWidget* parent = nullptr);
    RelDropdown* dropdown() const { return m_dropdown; }

private:
    void render();
    const StateProvider<std::optional<QString>>& m_holder;
    QString m_textoTodos;
    RelDropdown* m_dropdown;
    Consumer* m_consumer;
};
