#pragma once

#include "features/relatorios/data/rel_cliente_providers.h"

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

// "/rel-cliente": what each buyer bought in the period, what was received and what is open, ranked as the
// service lists them, with the summary above and the PDF of the same report.
class RelClienteScreen : public QWidget {
    Q_OBJECT
public:
    RelClienteScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    RelFiltrosCard* filtros() const { return m_filtros; }
    RelDropdown* situacao() const { return m_situacao; }
    RelContentStates* content() const { return m_states; }
    RelExportBar* exportBar() const { return m_export; }
    QString legendaTexto() const;
    QString totalTexto() const;
    QString contagemTexto() const;
    QString recebidoTexto() const;
    QString abertoTexto() const;
    QString vendidoTexto() const; // empty while hidden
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
    QLabel* m_recebido;
    QLabel* m_aberto;
    QLabel* m_vendido;
    RelListaCard* m_ranking;
    QWidget* m_linhas;
    QVBoxLayout* m_linhasLayout;
    RelExportBar* m_export;
};
