#pragma once

#include "features/financeiro/presentation/viagem/viagem_financeiro_logica.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

class AppButton;
class AppEmptyState;
class AppTextField;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace viagem_financeiro {
// The screen's text: the app's font at `tamanho`, wrapping.
QLabel* rotulo(const QString& texto, int tamanho = 12, bool negrito = false);
} // namespace viagem_financeiro

// The entry form of a trip expense: category, supplier, amount, payment method, due date and note. It holds
// only what is typed; the screen owns the choices and the writes.
class DespesaFormCard : public QWidget {
    Q_OBJECT
public:
    explicit DespesaFormCard(QWidget* parent = nullptr);

    QLabel* titulo() const { return m_titulo; }
    QToolButton* fechar() const { return m_fechar; }
    QComboBox* categoria() const { return m_categoria; }
    QLabel* semCategorias() const { return m_semCategorias; }
    QComboBox* fornecedor() const { return m_fornecedor; }
    AppTextField* valor() const { return m_valor; }
    QComboBox* formaPagamento() const { return m_forma; }
    AppTextField* vencimento() const { return m_vencimento; }
    QToolButton* calendario() const { return m_calendario; }
    AppTextField* observacao() const { return m_obs; }
    AppButton* salvar() const { return m_salvar; }
    AppButton* cancelar() const { return m_cancelar; }

    void setEditando(bool editando);
    // Refills a dropdown: the hint first, then the options; shows `atual` when it is one of them.
    static void preencher(QComboBox* combo, const QString& hint,
                          const QList<std::pair<QString, QString>>& opcoes, const QString& atual);

private:
    void restyle();

    QLabel* m_titulo;
    QToolButton* m_fechar;
    QComboBox* m_categoria;
    QLabel* m_semCategorias;
    QComboBox* m_fornecedor;
    AppTextField* m_valor;
    QComboBox* m_forma;
    AppTextField* m_vencimento;
    QToolButton* m_calendario;
    AppTextField* m_obs;
    AppButton* m_salvar;
    AppButton* m_cancelar;
};
