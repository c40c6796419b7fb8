/*
 * Shows one label and amount pair, and picks a colour from an amount's sign. The label takes its
 * colour as a token, while the amount takes a ready-made QColor with each setValor call, for which
 * relCorSinal can supply the value. The label has the stretch, so spare width goes to it and the
 * amount stays at the right edge.
 */
#include "features/relatorios/presentation/rel_linha_valor.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/text_token.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <cmath>

RelLinhaValor::RelLinhaValor(const QString& rotulo, qreal size, bool enfatizada, QWidget* parent)
    : QWidget(parent) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    m_rotulo = new QLabel(rotulo);
    m_rotulo->setFont(appFont(size, enfatizada ? QFont::DemiBold : QFont::Normal));
    m_valor = new QLabel;
    m_valor->setObjectName(QStringLiteral("valor"));
    m_valor->setFont(appFont(size, enfatizada ? QFont::Bold : QFont::DemiBold));
    m_valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(m_rotulo, 1);
    h->addWidget(m_valor);
    setTextToken(m_rotulo, &AppColorsOf::textSecondary);
}

void RelLinhaValor::setValor(const QString& valor, const QColor& cor) {
    m_valor->setText(valor);
    setTextColor(m_valor, cor);
}

void RelLinhaValor::setCorRotulo(AppColorToken cor) {
    setTextToken(m_rotulo, cor);
}

QString RelLinhaValor::rotulo() const {
    return m_rotulo->text();
}

QString RelLinhaValor::valor() const {
    return m_valor->text();
}

// Read back from the label's palette; no copy of the colour passed to setValor is kept here.
QColor RelLinhaValor::corValor() const {
    return m_valor->palette().color(QPalette::WindowText);
}

QColor relCorSinal(const QWidget* w, double valor) {
    const AppColorsOf c = AppColorsCtx::col(w);
    // NaN fails every comparison, so valor >= 0 alone would send it to danger; the isnan test puts
    // it with zero and above. So 0 gives success and -0.01 gives danger.
    return std::isnan(valor) || valor >= 0 ? c.success() : c.danger();
}

QColor relCorSinal(const QWidget* w, Dinheiro valor) {
    return relCorSinal(w, valor.valor());
}
