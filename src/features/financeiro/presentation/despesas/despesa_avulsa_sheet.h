#pragma once

#include "features/barcos/data/barco.h"
#include "features/financeiro/data/financeiro_models.h"
#include "shared/widgets/app_sheet.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <optional>
#include <type_traits>

class AppButton;
class AppMutation;
class AppSpinner;
class AppTextField;
class Consumer;
class ProviderContainer;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// What the opener of the sheet lets the user do with an existing expense: the sheet checks no permission
// itself.
// A constructor, so that it is no aggregate: awaited calls take it by default, and g++ 12 destroys twice an
// aggregate built inside a co_await expression (tests/app/CheckAwaitTemporaries.cmake holds the rule).
struct DespesaAvulsaAcoes {
    DespesaAvulsaAcoes() = default;

    bool atualizar = true;
    bool excluir = true;
};
static_assert(!std::is_aggregate_v<DespesaAvulsaAcoes>);

// The sheet in which a boat-level expense (one of the boat's, with no trip) is entered, edited or deleted.
// The user picks its type (origin), its beneficiary as the type asks, the amount and the date; category and
// description follow from those. The sheet writes itself and refreshes the boat's finance holders; it ends
// with what it did: the new expense's status, "atualizada", "aguardando" (an edit sent back to wait for
// approval) or "excluida", or nothing when closed without a
// write. Every creation attempt of one opening carries the same Idempotency-Key, so a retry after a lost
// answer cannot book the expense twice.
class DespesaAvulsaSheet : public AppSheet {
    Q_OBJECT
public:
    using Acoes = DespesaAvulsaAcoes;

    DespesaAvulsaSheet(QWidget* context, ProviderContainer& container, Barco barco,
                       std::optional<Despesa> despesa = std::nullopt, DespesaAvulsaAcoes acoes = {});

    bool editando() const { return m_despesa.has_value(); }
    QString origem() const { return m_origem; }
    QDate vencimento() const { return m_vencimento; }
    bool ocupada() const { return m_ocupada; }
    std::optional<QString> resultado() const { return m_resultado; }
    // The key every creation attempt of this opening sends.
    QString idempotencyKey() const { return m_chave; }

    QLabel* tituloLabel() const { return m_titulo; }
    QToolButton* fecharButton() const { return m_fechar; }
    QComboBox* tipoCombo() const { return m_tipo; }
    // The beneficiary drop-down the current type shows (fisherman, supplier or receptor), or none.
    QComboBox* beneficiarioCombo() const;
    QLabel* fixoLabel() const { return m_fixoValor; }
    AppTextField* descricaoField() const { return m_descricao; }
    AppTextField* valorField() const { return m_valor; }
    QLabel* valorErroLabel() const { return m_valorErro; }
    QPushButton* vencimentoButton() const { return m_vencimentoBotao; }
    QLabel* avisoLabel() const { return m_aviso; }
    // The note of an expense a maintenance closing counted; null for any other.
    QLabel* avisoFechamentoLabel() const { return m_avisoFechamento; }
    QLabel* beneficiarioMensagem() const { return m_beneficiarioMsg; }
    AppButton* salvarButton() const { return m_salvar; }
    AppButton* excluirButton() const { return m_excluir; }

    void setOrigem(const QString& origem);
    void setVencimento(const QDate& data);
    // The main button, or Enter in the amount: checks, then writes. Ignored while a write runs.
    void enviar();
    // "Excluir despesa": asks, then deletes.
    void excluir();

Q_SIGNALS:
    // A dialog of the sheet opened (tests answer it).
    void dialogOpened(QWidget* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onInputs();
    void montarCabecalho(QVBoxLayout* l);
    void montarTipoEBeneficiario(QVBoxLayout* l);
    void montarCampos(QVBoxLayout* l);
    void montarBotoes(QVBoxLayout* l);
    void montarBeneficiario();
    void setOcupada(bool ocupada);
    void validarValor();
    void concluir(const QString& resultado);
    void restyle();

    static QCoro::Task<> escolherVencimento(QPointer<DespesaAvulsaSheet> self);
    static QCoro::Task<> excluirFluxo(QPointer<DespesaAvulsaSheet> self);

    ProviderContainer& m_container;
    Barco m_barco;
    std::optional<Despesa> m_despesa;
    Acoes m_acoes;
    Consumer* m_consumer = nullptr;
    AppMutation* m_mutation = nullptr;
    QString m_chave;

    QString m_origem;
    QDate m_vencimento;
    bool m_ocupada = false;
    bool m_valorTocado = false;
    std::optional<QString> m_fornecedorId;
    std::optional<QString> m_fornecedorNome;
    std::optional<QString> m_pescador;
    std::optional<QString> m_pescadorNome;
    std::optional<QString> m_receptor;
    std::optional<QString> m_resultado;

    QLabel* m_titulo = nullptr;
    QLabel* m_barcoNome = nullptr;
    QToolButton* m_fechar = nullptr;
    QComboBox* m_tipo = nullptr;
    QWidget* m_fixo = nullptr;
    QLabel* m_fixoValor = nullptr;
    QLabel* m_beneficiarioRotulo = nullptr;
    QComboBox* m_beneficiario = nullptr;
    QLabel* m_beneficiarioMsg = nullptr;
    AppSpinner* m_beneficiarioCarregando = nullptr;
    AppTextField* m_descricao = nullptr;
    AppTextField* m_valor = nullptr;
    QLabel* m_valorErro = nullptr;
    QPushButton* m_vencimentoBotao = nullptr;
    QLabel* m_aviso = nullptr;
    QLabel* m_avisoFechamento = nullptr;
    AppButton* m_salvar = nullptr;
    AppSpinner* m_salvarSpinner = nullptr;
    AppButton* m_excluir = nullptr;
    // What the beneficiary drop-down lists now (value, label), to refill it only on a change.
    QList<std::pair<QString, QString>> m_opcoes;
    QString m_opcoesDe;
};

// Opens the sheet over `context` for the boat: a new expense, or `despesa` to edit or delete (as `acoes`
// allow). Answers what it did (the created expense's status, "atualizada", "aguardando", "excluida"), or
// none when it closed without a write.
QCoro::Task<std::optional<QString>> abrirDespesaAvulsaSheet(QWidget* context, ProviderContainer& container,
                                                            Barco barco,
                                                            std::optional<Despesa> despesa = std::nullopt,
                                                            DespesaAvulsaAcoes acoes = {});

// What the opener tells the user once the sheet closed with `resultado`.
QString mensagemDaDespesaAvulsa(bool editando, const QString& resultado);
// The note of an expense whose box movement the maintenance closing of `ano` counted.
QString avisoDeFechamento(int ano);
