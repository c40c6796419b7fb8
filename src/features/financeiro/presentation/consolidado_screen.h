#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

class ProviderContainer;
class Router;
class AppPageScaffold;
class AppEmptyState;
class QGridLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

// How the consolidated figures read and print. Pure, so the rules are tested without a screen.
namespace consolidado {

// A number as it is; anything else by its text with a decimal point; 0 when that does not read.
double num(const QVariant& value);
// The totals' compact money: "R$ 1.23 mi", "R$ 15k", "- R$ 3k", "R$ 12,50".
QString fmtK(double x);
// A boat row's compact money, without the million step and without decimals: "R$ 2500k", "R$ 850".
QString fmtKLinha(double x);
// "0 viagem", "1 viagem", "2 viagens".
QString viagensTexto(int viagens);
// Tiles per row at a window width: 4 from 1440, 3 from 768, else 2.
int colunas(int larguraJanela);

struct Barco {
    QString barco;
    double receita = 0;
    double lucro = 0;
    int viagens = 0;
};

struct Leitura {
    double receitas = 0;
    double aReceber = 0;
    double aPagar = 0;
    double resultado = 0;
    QList<Barco> porBarco; // in the service's order
};
Leitura ler(const QVariantMap& map);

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
    void render();
    void fill(const consolidado::Leitura& l);
    void placeTiles();

    ProviderContainer& m_container;
    Router& m_router;
    class Consumer* m_consumer = nullptr;
    AppPageScaffold* m_scaffold = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_content = nullptr;
    QLabel* m_erro = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QList<class KpiCard*> m_tiles;
    QVBoxLayout* m_rows = nullptr;
    AppEmptyState* m_semBarcos = nullptr;
    int m_colunas = 0;
    std::optional<QVariantMap> m_mostrado;
};
