#pragma once

#include "shared/widgets/app_icons.h"

#include <QList>
#include <QString>
#include <QWidget>

class AppPageScaffold;
class ProviderContainer;
class QGridLayout;
class QVBoxLayout;
class Router;

// One entry of the report menu.
struct RelTipo {
    QString rota;
    AppGlyph icone;
    QString titulo;
    QString descricao;
};

// The eleven reports, in the menu's order.
const QList<RelTipo>& relatoriosMenu();

// Columns of the wide grid: 3 from a 1280-wide window whose grid has 960 or more, else 2.
int relatoriosColunas(int larguraJanela, int larguraGrade);

// "/relatorios": the reports to choose from, a grid of cards in wide windows and a list in narrow ones.
// It loads nothing; picking an entry pushes the report's route (its guard decides whether it opens).
class RelatoriosScreen : public QWidget {
    Q_OBJECT
public:
    RelatoriosScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    bool isDesktopLayout() const;
    int columns() const { return m_colunas; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCards();
    void showLayout();

    Router& m_router;
    AppPageScaffold* m_scaffold;
    QWidget* m_desktop;
    QWidget* m_mobile;
    QWidget* m_grid;
    QGridLayout* m_gridLayout;
    QList<QWidget*> m_cards;
    int m_colunas = 0;
};
