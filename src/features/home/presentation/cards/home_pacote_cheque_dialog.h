#pragma once

#include "features/home/data/home_pacote_cheque.h"
#include "shared/widgets/app_dialog.h"

class AppTextField;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QVBoxLayout;

// "Selecionar conta a pagar": the payable a bundle pays, the wallet's cheques and the payable supplier's
// credits to tick, a cash complement, and the running balance, total and what is missing or left over. It
// stays open while its write runs (busy: nothing can be changed, nothing closes it), so a failed write keeps
// what was ticked and typed and can be sent again.
class HomePacoteChequeDialog : public AppDialog {
    Q_OBJECT
public:
    HomePacoteChequeDialog(QWidget* context, QList<ContaPagar> oferecidas, QList<CaixaCheque> carteira);

    const pacote::Escolha& escolha() const { return m_escolha; }
    const pacote::Resumo& resumo() const { return m_resumo; }
    pacote::Resultado resultado() const { return pacote::resultado(m_resumo, m_escolha); }

    void escolherConta(int indice);
    void marcar(const QString& itemId, bool marcado);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QComboBox* contaBox() const { return m_conta; }
    AppTextField* complementoField() const { return m_complemento; }
    // The tick boxes shown now, by wallet item id.
    QCheckBox* caixaDe(const QString& itemId) const;
    QList<QCheckBox*> caixas() const;
    QLabel* notaCreditos() const { return m_nota; }
    // The summary lines shown now, as label -> value.
    QList<QPair<QString, QString>> linhasResumo() const;

public Q_SLOTS:
    void reject() override;

private:
    void atualizar();
    void montarItens();
    void montarResumo();

    QList<ContaPagar> m_oferecidas;
    QList<CaixaCheque> m_carteira;
    pacote::Escolha m_escolha;
    pacote::Resumo m_resumo;
    bool m_busy = false;
    QComboBox* m_conta = nullptr;
    QVBoxLayout* m_itens = nullptr;
    QLabel* m_nota = nullptr;
    AppTextField* m_complemento = nullptr;
    QGridLayout* m_linhas = nullptr;
    QList<QPair<QString, QString>> m_textosResumo;
};
