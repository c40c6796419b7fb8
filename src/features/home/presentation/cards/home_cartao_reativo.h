#pragma once

#include "design/tokens/app_colors.h"
#include "features/acertos/data/acerto_leitor_holders.h"
#include "features/home/presentation/cards/home_card_contexto.h"
#include "features/home/presentation/widgets/home_widgets.h"

#include <QLabel>
#include <QWidget>

class Consumer;
class QVBoxLayout;

// A dashboard card that draws itself again whenever a holder it watched changes, the theme or width
// changes, or the dashboard's document flag flips (its document rows then lose or regain their actions).
// The card widget stays; only its content is replaced, so what it started keeps running.
class HomeCartaoReativo : public QWidget {
    Q_OBJECT
public:
    explicit HomeCartaoReativo(const HomeCardContexto& contexto, QWidget* parent = nullptr);
    // The card's content as last drawn.
    QWidget* conteudo() const { return m_conteudo; }
    bool documentosOcupados() const;

protected:
    // Fills the card's body; watch holders through consumer().
    virtual void montar(QVBoxLayout* corpo) = 0;
    // Call from the subclass's constructor, once the subclass is built.
    void iniciar();
    Consumer& consumer() const { return *m_consumer; }
    const HomeCardContexto& contexto() const { return m_contexto; }
    AppColorsOf cores() const;
    // Draws the card again now (a flag of the card changed).
    void redesenhar() { render(); }

private:
    void render();

    HomeCardContexto m_contexto;
    Consumer* m_consumer = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_conteudo = nullptr;
};

namespace home_cartao {

// A text in the given size (px), weight and colour; wraps unless `umaLinha`.
QLabel* texto(const QString& t, qreal tamanho, QFont::Weight peso, const QColor& cor, bool italico = false,
              bool umaLinha = false);
// The centred message of a card without figures (11.5, textSecondary, 14 above and below).
QWidget* mensagem(const AppColorsOf& c, const QString& t, const QString& nome = QStringLiteral("mensagem"));
// A failed input: its text and "Tentar novamente", which reads every failed input again.
QWidget* falha(const AppColorsOf& c, ProviderContainer* container, const QList<AcertoEntradaFalha>& falhas);
// "Carregando..." while the inputs have not answered yet.
QWidget* carregando(const AppColorsOf& c);
// "Ver todos os acertos" with its arrow, centred, 10 above.
QWidget* linkHistorico(const AppColorsOf& c, std::function<void()> aoTocar);
// The fixed fill of a bonus row that has something to pay.
QColor fundoBonus(const AppColorsOf& c);

} // namespace home_cartao
