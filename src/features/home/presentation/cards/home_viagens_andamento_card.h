#pragma once

#include "features/home/presentation/cards/home_card_contexto.h"
#include "features/viagens/data/models/viagem.h"

#include <QWidget>

class AppAsyncSectionBase;
class AppTokenLabel;
class HomeDesktopValueLine;
class QLabel;

// The dashboard boat's trips still in flow. Narrow: every one of them, each with the pill "Em andamento";
// wide: their number and the first one. A row opens the trip; the last button opens the trips list. Rows are
// made once and take the next list's texts; only a longer list adds rows.
class HomeViagensAndamentoCard : public QWidget {
    Q_OBJECT
public:
    HomeViagensAndamentoCard(const HomeCardContexto& contexto, bool largo, QWidget* parent = nullptr);

    const QList<Viagem>& viagens() const { return m_viagens; }
    // The rows shown now; a long list's rows beyond the first screen are made just after the page is painted.
    QList<QWidget*> linhas() const { return m_linhas.mid(0, std::min(m_mostradas, m_linhas.size())); }
    QLabel* vazio() const { return m_vazio; }
    HomeDesktopValueLine* figura() const { return m_figura; }
    QString legenda() const;
    QWidget* botaoViagens() const { return m_botao; }
    AppAsyncSectionBase* secao() const { return m_secao; }

private:
    // A narrow row's texts, kept to be filled again.
    struct LinhaEstreita {
        QWidget* linha;
        AppTokenLabel* titulo;
        AppTokenLabel* status;
    };
    void preencher(const QList<Viagem>& emFluxo);
    QWidget* linhaNova(qsizetype indice);
    // Makes the next batch of rows still missing and fills them; again after the frame while any is missing.
    void fazerLinhas();
    void encher(qsizetype indice);
    void abrir(qsizetype indice);

    HomeCardContexto m_contexto;
    bool m_largo;
    QString m_nomeBarco;
    QList<Viagem> m_viagens;
    QList<QWidget*> m_linhas;
    QList<LinhaEstreita> m_estreitas;
    qsizetype m_mostradas = 0;
    bool m_loteAgendado = false;
    QWidget* m_lista = nullptr;
    QLabel* m_vazio = nullptr;
    QWidget* m_figuraHost = nullptr;
    HomeDesktopValueLine* m_figura = nullptr;
    QWidget* m_botao = nullptr;
    AppAsyncSectionBase* m_secao = nullptr;
};
