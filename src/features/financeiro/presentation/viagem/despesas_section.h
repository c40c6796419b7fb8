#pragma once

#include "features/financeiro/presentation/viagem/viagem_financeiro_logica.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class AppEmptyState;
class QLabel;
class QPushButton;
class QVBoxLayout;

// One phase of the trip's expenses: its heading, the place of the form or of "Adicionar despesa", and the
// category cards or the empty box.
class DespesasSection : public QWidget {
    Q_OBJECT
public:
    DespesasSection(QString origem, QString titulo, QString prefixo, QWidget* parent = nullptr);
    const QString& origem() const { return m_origem; }
    QVBoxLayout* formSlot() const { return m_formSlot; }
    QPushButton* adicionar() const { return m_adicionar; }
    QWidget* cards() const { return m_cards; }
    AppEmptyState* vazio() const { return m_vazio; }
    QVBoxLayout* corpo() const { return m_corpo; }

    using Acao = std::function<void(const viagem_financeiro::DespesaEntry&)>;
    // Rebuilds the cards of the phase's expenses; without actions a row has no icons.
    void mostrar(const QList<viagem_financeiro::DespesaEntry>& entries, Acao editar, Acao excluir);

private:
    QString m_origem;
    QString m_prefixo;
    QString m_assinatura;
    QLabel* m_label;
    QVBoxLayout* m_formSlot;
    QPushButton* m_adicionar;
    QVBoxLayout* m_corpo;
    QWidget* m_cards;
    AppEmptyState* m_vazio;
};
