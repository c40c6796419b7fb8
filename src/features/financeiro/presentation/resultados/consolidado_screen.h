#pragma once

#include "features/financeiro/data/consolidado_financeiro.h"
#include "shared/widgets/app_keyed_rows.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

class AppAsyncSources;
class ProviderContainer;
class Router;
class AppPageScaffold;
class AppEmptyState;
class QGridLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

// How the consolidated figures print. Pure, so the rules are tested without a screen.
namespace consolidado {

// "0 viagem", "1 viagem", "2 viagens".
QString viagensTexto(int viagens);
// Tiles per row at a window width: 4 from 1440, 3 from 768, else 2.
int colunas(int larguraJanela);

} // namespace consolidado

// "Consolidado Final": the organisation's totals and each boat's figures, read-only.
class ConsolidadoScreen : public QWidget {
    Q_OBJECT
public:
    ConsolidadoScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~ConsolidadoScreen() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montarBarra(ProviderContainer& container, Router& router);
    void montarComparativo(QVBoxLayout* col);
    void render(AppAsyncSources& s);
    void fill(const consolidado::Leitura& l);
    void placeTiles();

    ProviderContainer& m_container;
    Router& m_router;
    class AppAsyncMultiSection* m_secao = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QList<class KpiCard*> m_tiles;
    QWidget* m_barcos = nullptr;
    AppKeyedRows m_linhas{nullptr}; // each boat's row and the divider above it
    AppEmptyState* m_semBarcos = nullptr;
    int m_colunas = 0;
    std::optional<ConsolidadoFinanceiro> m_mostrado;
};
