#pragma once

#include "core/numeros/dinheiro.h"
#include "design/tokens/app_colors.h"

#include <QColor>
#include <QWidget>

class QLabel;

// A label at the left and an amount at the right, 12 apart; an emphasised line is bolder.
class RelLinhaValor final : public QWidget {
public:
    RelLinhaValor(const QString& rotulo, qreal size = 13, bool enfatizada = false, QWidget* parent = nullptr);
    void setValor(const QString& valor, const QColor& cor);
    // The label's colour token: a line kept across fills follows the face by itself.
    void setCorRotulo(AppColorToken cor);
    QString rotulo() const;
    QString valor() const;
    QColor corValor() const;

private:
    QLabel* m_rotulo;
    QLabel* m_valor;
};

// The success colour for an amount of zero or above (and anything that is not a number), else danger.
QColor relCorSinal(const QWidget* w, double valor);
QColor relCorSinal(const QWidget* w, Dinheiro valor);
