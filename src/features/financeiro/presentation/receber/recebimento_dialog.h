#pragma once

#include "features/financeiro/presentation/receber/receber_logica.h"
#include "shared/widgets/app_dialog.h"

class AppTextField;
class QLabel;
class QPushButton;
class QVBoxLayout;

// "Recebimentos da venda": a receipt split into cash, PIX and any number of cheques, with the running
// Lancado / Restante / Credito figures. It stays open while its write runs (busy: nothing can be changed,
// nothing closes it) so a failed write keeps what was typed and can be confirmed again.
class RecebimentoDialog : public AppDialog {
    Q_OBJECT
public:
    RecebimentoDialog(QWidget* context, const ContaReceber& conta);

    RecebimentoEntrada entrada() const;
    ResumoRecebimento resumo() const;
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void setVencimentoCheque(const std::optional<QDate>& data);
    void adicionarCheque();
    void removerCheque(int indice);

    AppTextField* dinheiroField() const { return m_dinheiro; }
    AppTextField* pixField() const { return m_pix; }
    AppTextField* numeroField() const { return m_numero; }
    AppTextField* valorChequeField() const { return m_valorCheque; }
    QPushButton* vencimentoButton() const { return m_vencimentoBotao; }
    QPushButton* adicionarButton() const { return m_adicionar; }
    QLabel* lancadoLabel() const { return m_lancado; }
    QLabel* restanteLabel() const { return m_restante; }
    QLabel* creditoLabel() const { return m_credito; }
    QLabel* erroChequeLabel() const { return m_erroCheque; }
    QList<QPushButton*> removerButtons() const { return m_remover; }

public Q_SLOTS:
    void reject() override;

private:
    void montarNovoCheque(QVBoxLayout* b);
    void atualizar();
    void montarCheques();

    Dinheiro m_referencia;
    bool m_busy = false;
    QList<RecebimentoDraft> m_cheques;
    std::optional<QDate> m_vencimento;
    AppTextField* m_dinheiro = nullptr;
    AppTextField* m_pix = nullptr;
    AppTextField* m_numero = nullptr;
    AppTextField* m_valorCheque = nullptr;
    QPushButton* m_vencimentoBotao = nullptr;
    QPushButton* m_adicionar = nullptr;
    QLabel* m_lancado = nullptr;
    QLabel* m_restante = nullptr;
    QLabel* m_credito = nullptr;
    QLabel* m_erroCheque = nullptr;
    QVBoxLayout* m_chequesLayout = nullptr;
    QList<QPushButton*> m_remover;
};
