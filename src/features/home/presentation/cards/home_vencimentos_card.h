#pragma once

#include "features/home/data/home_vencimentos.h"
#include "features/home/presentation/cards/home_card_contexto.h"

#include <QWidget>

class AppAsyncSectionBase;
class Consumer;
class QLabel;

// The dashboard boat's payables due within a week and the overdue ones, the most overdue first. Narrow:
// three rows with the category and the boat, the day count in its colour; wide: five rows. Both expand to
// every row by the dashboard's shared flag. A failed read shows its error, never the empty text.
class HomeVencimentosCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLinhasEstreito = 3;
    static constexpr int kLinhasLargo = 5;

    HomeVencimentosCard(const HomeCardContexto& contexto, bool largo, QWidget* parent = nullptr);

    const QList<LinhaVencimento>& linhas() const { return m_linhas; }
    // The rows shown now (the first three or five, or all when expanded).
    QList<QWidget*> linhasMostradas() const { return m_mostradas; }
    // "Expandir" / "Recolher"; hidden when every row fits.
    QWidget* botaoExpandir() const { return m_botao; }
    QString textoBotao() const;
    QLabel* vazio() const { return m_vazio; }
    AppAsyncSectionBase* secao() const { return m_secao; }

private:
    void preencher(const QList<ContaPagar>& contas);
    void mostrar();
    void alternar();

    HomeCardContexto m_contexto;
    bool m_largo;
    QString m_nomeBarco;
    QList<LinhaVencimento> m_linhas;
    QList<QWidget*> m_mostradas;
    QWidget* m_lista = nullptr;
    QLabel* m_vazio = nullptr;
    QWidget* m_botao = nullptr;
    AppAsyncSectionBase* m_secao = nullptr;
    Consumer* m_dia = nullptr;
};
