#pragma once

#include "shared/widgets/app_surface_card.h"

class QLabel;

// A list's card: a strip in the muted surface colour with the list's name (and a count at its right) over the
// list, which goes in column().
class RelListaCard : public AppSurfaceCard {
    Q_OBJECT
public:
    explicit RelListaCard(const QString& titulo, QWidget* parent = nullptr);
    QLabel* tituloLabel() const { return m_titulo; }
    // A text at the right of the strip (the statement's count).
    void setContagem(const QString& texto);

private:
    QLabel* m_titulo;
    QLabel* m_contagem;
};
