#pragma once

#include "features/financeiro/data/financeiro_models.h"
#include "features/home/presentation/cards/home_cartao_section.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class AppErrorState;
class AppFitLabel;
class AppTokenLabel;
class AppMutation;
class HomePacoteChequeDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The dashboard boat's cheque wallet (every boat's without one): its total and count, and, expanded by the
// dashboard's shared flag, one row per cheque or supplier credit. From it a cheque is cleared into the main
// cash box ("Compensar", after a confirmation) and cheques, credits and cash are gathered into a bundle
// that pays one payable ("Selecionar conta a pagar"). A failed read of the wallet or of the boat's payables
// shows its error in the card, never an empty wallet. Built once on the kit's section: the wallet's loading
// shows in the open card under the figure, which keeps the boat's last total meanwhile.
class HomeCaixaChequeCard : public HomeCartaoSection {
    Q_OBJECT
public:
    HomeCaixaChequeCard(const HomeCardContexto& contexto, bool largo, QWidget* parent = nullptr);

    // What the card shows now.
    // The boat whose wallet this card shows: the dashboard's, followed in place.
    const std::optional<QString>& barcoId() const { return contexto().barcoId; }
    const QList<CaixaCheque>& itens() const { return m_itens; }
    QString totalTexto() const;
    QString quantidadeTexto() const;
    bool expandido() const;
    QList<QWidget*> linhas() const { return m_linhas; }
    QList<QPushButton*> botoesCompensar() const;
    // What the user presses: "Selecionar conta a pagar", and the footer (narrow) or the header (wide) that
    // expands and collapses the card.
    QWidget* botaoPacote() const;
    QWidget* botaoExpandir() const;
    QLabel* vazio() const { return m_vazio; }
    QWidget* carregando() const;
    AppErrorState* erro() const;
    bool podeMontarPacote() const { return m_podeMontar; }
    bool podeCompensar() const { return m_podeCompensar; }

    // The bundle flow: checks the permission, the boat and the payables, then opens the dialog.
    void abrirPacoteCheque();
    // The clearing flow for one cheque row: asks, then clears.
    void compensarCheque(const CaixaCheque& item);

    void seguirBarco(const std::optional<QString>& barcoId) override;

Q_SIGNALS:
    // The bundle dialog has opened; the confirmation of a clearing too.
    void dialogoAberto(QWidget* dialogo);

private:
    QWidget* montarConteudo();
    QWidget* montarCarregando() const;
    void preencher(AppAsyncSources& s);
    void mostrarAlternar();
    void alternar();
    // A wallet row's parts, kept to be filled again.
    struct LinhaItem {
        QWidget* linha = nullptr;
        AppTokenLabel* titulo = nullptr;
        AppTokenLabel* detalhe = nullptr;
        AppFitLabel* valor = nullptr;
        QPushButton* compensar = nullptr;
    };
    LinhaItem linhaNova();
    void encher(const LinhaItem& r, const CaixaCheque& item);
    QWidget* dono() const;
    AppMutation* mutacao(const QString& nome);
    void enviarPacote(QPointer<HomePacoteChequeDialog> dialogo, const QString& barco);
    static QCoro::Task<> fluxoPacote(QPointer<HomeCaixaChequeCard> self);
    static QCoro::Task<> fluxoCompensar(QPointer<HomeCaixaChequeCard> self, CaixaCheque item);

    bool m_largo;
    QList<CaixaCheque> m_itens;
    bool m_podeMontar = false;
    bool m_podeCompensar = false;

    QLabel* m_total = nullptr;
    QLabel* m_quantidade = nullptr;
    QWidget* m_figura = nullptr;
    // Holds the section: shown while the card is open or a read failed.
    QWidget* m_corpo = nullptr;
    QWidget* m_lista = nullptr;
    QLabel* m_vazio = nullptr;
    QWidget* m_botaoPacote = nullptr;
    QWidget* m_botaoExpandir = nullptr;
    QLabel* m_chevron = nullptr;
    QList<QWidget*> m_linhas;
    QList<LinhaItem> m_linhasFeitas;
};
