#pragma once

#include "features/home/data/home_vencimentos.h"
#include "features/home/presentation/cards/home_card_contexto.h"

#include <QWidget>
#include <optional>

class AppAsyncSectionBase;
class AppTokenLabel;
class Consumer;
class QLabel;

// The dashboard boat's payables due within a week and the overdue ones, the most overdue first. Narrow:
// three rows with the category and the boat, the day count in its colour; wide: five rows. Both expand to
// every row by the dashboard's shared flag. A failed read shows its error, never the empty text. Rows are
// made for what is shown and take the next list's texts; "Expandir" is one button relabelled in place.
class HomeVencimentosCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLinhasEstreito = 3;
    static constexpr int kLinhasLargo = 5;

    HomeVencimentosCard(const HomeCardContexto& contexto, bool largo, QWidget* parent = nullptr);

    const QList<LinhaVencimento>& linhas() const { return m_linhas; }
    // The rows shown now (the first three or five, or all when expanded).
    QList<QWidget*> linhasMostradas() const { return m_feitas.mid(0, m_nMostradas); }
    // "Expandir" / "Recolher"; hidden when every row fits.
    QWidget* botaoExpandir() const;
    QString textoBotao() const;
    QLabel* vazio() const { return m_vazio; }
    AppAsyncSectionBase* secao() const { return m_secao; }

private:
    void preencher(const QList<ContaPagar>& contas);
    void mostrar();
    void alternar();
    QWidget* linhaNova();
    void encher(qsizetype indice, const LinhaVencimento& l);

    // A narrow row's texts, kept to be filled again.
    struct TextosEstreitos {
        AppTokenLabel* titulo;
        AppTokenLabel* detalhe;
        AppTokenLabel* valor;
        AppTokenLabel* dias;
    };

    HomeCardContexto m_contexto;
    bool m_largo;
    QString m_nomeBarco;
    QList<LinhaVencimento> m_linhas;
    QList<QWidget*> m_feitas;
    // What each made row shows now (optional: a new row shows nothing yet).
    QList<std::optional<LinhaVencimento>> m_preenchidas;
    QList<TextosEstreitos> m_textos;
    qsizetype m_nMostradas = 0;
    QWidget* m_lista = nullptr;
    QLabel* m_vazio = nullptr;
    QWidget* m_botao = nullptr;
    AppAsyncSectionBase* m_secao = nullptr;
    Consumer* m_dia = nullptr;
};
