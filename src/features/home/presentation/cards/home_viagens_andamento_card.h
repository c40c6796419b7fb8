#pragma once

#include "features/home/presentation/cards/home_card_contexto.h"
#include "features/viagens/data/models/viagem.h"

#include <QHash>
#include <QWidget>

class AppAsyncSectionBase;
class AppTokenLabel;
class AppWindowedRows;
class HomeDesktopValueLine;
class QLabel;

// The dashboard boat's trips still in flow. Narrow: every one of them, each with the pill "Em andamento";
// wide: their number and the first one. A row opens the trip; the last button opens the trips list. Rows are
// made once and take the next list's texts; narrow, only the rows the page shows exist.
class HomeViagensAndamentoCard : public QWidget, public HomeCartaoDoBarco {
    Q_OBJECT
public:
    HomeViagensAndamentoCard(const HomeCardContexto& contexto, bool largo, QWidget* parent = nullptr);

    const QList<Viagem>& viagens() const { return m_viagens; }
    // The rows made now: the wide panel's one, or the narrow rows the page shows (a long list makes only
    // those in view).
    QList<QWidget*> linhas() const;
    QLabel* vazio() const { return m_vazio; }
    HomeDesktopValueLine* figura() const { return m_figura; }
    QString legenda() const;
    QWidget* botaoViagens() const { return m_botao; }
    AppAsyncSectionBase* secao() const { return m_secao; }
    void seguirBarco(const std::optional<QString>& barcoId) override;

private:
    // A narrow row's texts, kept to be filled again.
    struct LinhaEstreita {
        AppTokenLabel* titulo = nullptr;
        AppTokenLabel* status = nullptr;
    };
    void preencher(const QList<Viagem>& daBarco);
    QWidget* linhaLarga();
    QWidget* linhaEstreita();
    void encher(qsizetype indice);
    void encherEstreita(QWidget* linha, qsizetype indice);
    void abrir(qsizetype indice);

    HomeCardContexto m_contexto;
    bool m_largo;
    QString m_nomeBarco;
    QList<Viagem> m_viagens;
    QList<QWidget*> m_linhas;
    QHash<const QWidget*, LinhaEstreita> m_estreitas;
    AppWindowedRows* m_janela = nullptr;
    QWidget* m_lista = nullptr;
    QLabel* m_vazio = nullptr;
    QWidget* m_figuraHost = nullptr;
    HomeDesktopValueLine* m_figura = nullptr;
    QWidget* m_botao = nullptr;
    AppAsyncSectionBase* m_secao = nullptr;
};
