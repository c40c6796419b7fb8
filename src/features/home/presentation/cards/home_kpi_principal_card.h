#pragma once

#include "core/numeros/dinheiro.h"
#include "features/home/presentation/cards/home_card_contexto.h"

#include <QWidget>
#include <optional>

class AppAsyncSectionBase;
class AppTapTarget;
class QLabel;

// The main cash box of the dashboard's boat: its balance without a sign, in the danger border colour with
// "Saldo negativo" under it when below zero; "—" until the balance first arrives; R$ 0,00 without a boat. A
// tap opens the cash box on top of the dashboard.
class HomeKpiPrincipalCard : public QWidget, public HomeCartaoDoBarco {
    Q_OBJECT
public:
    explicit HomeKpiPrincipalCard(const HomeCardContexto& contexto, QWidget* parent = nullptr);

    QString figura() const;
    bool negativo() const { return m_negativo; }
    QLabel* figuraLabel() const { return m_figura; }
    QLabel* negativoLabel() const { return m_negativoLabel; }
    AppAsyncSectionBase* secao() const { return m_secao; }
    void seguirBarco(const std::optional<QString>& barcoId) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void mostrar(std::optional<Dinheiro> saldo);
    void restyle();

    HomeCardContexto m_contexto;
    QLabel* m_titulo;
    QLabel* m_figura;
    QLabel* m_negativoLabel;
    AppAsyncSectionBase* m_secao = nullptr;
    bool m_negativo = false;
    AppTapTarget* m_toque;
};
