/*
 * Declares a card whose single setter takes the three figures and whose getters give back the
 * texts and colour on show.
 */
#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QLabel;

// The landing conference's totals: produced, counted and their difference.
class TotaisConferenciaCard : public QWidget {
    Q_OBJECT
public:
    explicit TotaisConferenciaCard(QWidget* parent = nullptr);
    void mostrar(double lancado, double conferido, double diferenca);
    QString lancado() const;
    QString conferido() const;
    QString diferenca() const;
    QColor diferencaCor() const;

private:
    void restyle();
    QLabel* m_lancado;
    QLabel* m_conferido;
    QLabel* m_diferenca;
    QList<QLabel*> m_rotulos;
    // diferencaCor() works from this number, not from the formatted text.
    double m_valorDiferenca = 0;
};
