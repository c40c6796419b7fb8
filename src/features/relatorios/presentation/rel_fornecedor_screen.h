#pragma once

#include "features/relatorios/data/rel_fornecedor_providers.h"

#include <QWidget>

class AppAsyncSources;
class Consumer;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class RelContentStates;
class RelDropdown;
class RelExportBar;
class RelFiltrosCard;
class RelListaCard;
class RelRankingRow;
class Router;

// "/rel-fornecedor": what each supplier was owed in the period, paid, open and overdue, ranked as the
// service lists them, with the summary above and the PDF of the same report.
class RelFornecedorScreen : public QWidget {
    Q_OBJECT
public:
    RelFornecedorScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    RelFiltrosCard* filtros() const { return m_filtros; }
    RelDropdown* situacao() const { return m_situacao; }
    RelContentStates* content() const { return m_states; }
    RelExportBar* exportBar() const { return m_export; }
    QString legendaTexto() const;
    QString totalTexto() const;
    QString contagemTexto() const;
    QString pagoTexto() const;
    QString abertoTexto() const;
    QString vencidasTexto() const;
    QColor vencidasCor() const;
    QList<RelRankingRow*> linhas() const;

Q_SIGNALS:
    void rendered();

private:
    void render(AppAsyncSources& s);

    ProviderContainer& m_container;
    RelFiltrosCard* m_filtros;
    RelDropdown* m_situacao;
    RelContentStates* m_states;
    QLabel* m_legenda;
    QLabel* m_total;
    QLabel* m_contagem;
    QLabel* m_pago;
    QLabel* m_aberto;
    QLabel* m_vencidas;
    RelListaCard* m_ranking;
    QWidget* m_linhas;
    QVBoxLayout* m_linhasLayout;
    RelExportBar* m_export;
};
