/*
 * The figure's colour is held as a token, not a resolved colour, so each restyle can look it up
 * again.
 */
#pragma once

#include "design/tokens/app_colors.h"

#include <QWidget>

class QLabel;

// One labelled figure of the summary card.
class HubMetricBox : public QWidget {
    Q_OBJECT
public:
    using Cor = AppColorToken;
    HubMetricBox(const QString& objectName, const QString& label, QWidget* parent = nullptr);
    void setValue(const QString& text, Cor cor);
    QString valueText() const;

private:
    void restyle();
    QLabel* m_label;
    QLabel* m_value;
    // Gives the constructor's restyle() a token before any setValue().
    Cor m_cor = &AppColorsOf::textPrimary;
};
