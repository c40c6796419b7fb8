#pragma once

#include "shared/widgets/app_keyed_rows.h"
#include "shared/widgets/app_surface_card.h"

#include <QList>
#include <QString>

class QVBoxLayout;

// The Fiscal/Contábil report's years: "Ano" and "Faturamento" over a row a year, newest first, the boats'
// parts under a year when several are in scope, the current year marked "parcial".
class RelFiscalTabela : public AppSurfaceCard {
    Q_OBJECT
public:
    struct Linha {
        QString ano;
        bool parcial = false;
        QString barcos;
        QString total;
        bool operator==(const Linha&) const = default;
    };
    explicit RelFiscalTabela(QWidget* parent = nullptr);
    // The rows are filled again only when they or the face (theme, width) changed; a year keeps its row.
    void setLinhas(const QList<Linha>& linhas);
    const QList<Linha>& linhas() const { return m_linhas; }

private:
    static QWidget* novaLinha();

    AppKeyedRows m_anos{nullptr}; // each year's row and the divider above it, by the year
    QList<Linha> m_linhas;
    int m_face = -1;
    bool m_montada = false;
};
