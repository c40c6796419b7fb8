#pragma once

#include "shared/widgets/app_surface_card.h"

class QLabel;

// A card of a report's section: its heading over a rule, then what the section shows (in column()), with a
// little room under it.
class RelSecaoCard : public AppSurfaceCard {
    Q_OBJECT
public:
    // `conteudo` is placed under the rule.
    RelSecaoCard(const QString& titulo, QWidget* conteudo, QWidget* parent = nullptr);
    QLabel* titulo() const { return m_titulo; }

private:
    QLabel* m_titulo;
};
