#pragma once

#include "features/home/data/home_vencimentos.h"
#include "features/home/presentation/cards/home_card_contexto.h"

#include <QHash>
#include <QWidget>
#include <optional>

class AppAsyncSectionBase;
class AppTokenLabel;
class AppWindowedRows;
class QLabel;

// The dashboard boat's payables due within a week and the overdue ones, the most overdue first. Narrow:
// three rows with the category and the boat, the day count in its colour; wide: five rows. Both expand to
// every row by the dashboard's shared flag. A failed read shows its error, never the empty text. Rows are
// made for what is shown and take the next list's texts: the first three or five in the card's column, the
// rest, expanded, as a view that makes only the rows the page shows. "Expandir" is one button relabelled in
// place.
class HomeVencimentosCard : public QWidget, public HomeCartaoDoBarco {
    Q_OBJECT
public:
    static constexpr int kLinhasEstreito = 3;
    static constexpr int kLinhasLargo = 5;

    HomeVencimentosCard(const HomeCardContexto& contexto, bool largo, QWidget* parent = nullptr);

    const QList<LinhaVencimento>& linhas() const { return m_linhas; }
    // How many of linhas() the card shows: the first three or five, or all when expanded.
    qsizetype nMostradas() const { return m_nMostradas; }
    // The rows made for them, in their order: expanded, those past the first three or five exist only where
    // the page shows them.
    QList<QWidget*> linhasMostradas() const;
    // "Expandir" / "Recolher"; hidden when every row fits.
    QWidget* botaoExpandir() const;
    QString textoBotao() const;
    QLabel* vazio() const { return m_vazio; }
    AppAsyncSectionBase* secao() const { return m_secao; }
    void seguirBarco(const std::optional<QString>& barcoId) override;

private:
    void preencher(const QList<LinhaVencimento>& linhas);
    void mostrar();
    void alternar();
    int limite() const;
    QWidget* linhaNova();
    void encher(QWidget* linha, const LinhaVencimento& l);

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
    // What a made row shows: its payable and the boat named beside it, which a boat change alone changes.
    struct Preenchida {
        LinhaVencimento linha;
        QString barco;
        friend bool operator==(const Preenchida&, const Preenchida&) = default;
    };
    // What each made row shows now (optional: a new row shows nothing yet).
    QList<std::optional<Preenchida>> m_preenchidas;
    QHash<const QWidget*, TextosEstreitos> m_textos;
    // The rows past the first three or five, expanded.
    AppWindowedRows* m_resto = nullptr;
    qsizetype m_nMostradas = 0;
    QWidget* m_lista = nullptr;
    QLabel* m_vazio = nullptr;
    QWidget* m_botao = nullptr;
    AppAsyncSectionBase* m_secao = nullptr;
};
