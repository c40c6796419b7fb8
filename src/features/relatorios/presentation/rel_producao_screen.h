#pragma once

#include "features/relatorios/data/rel_producao_providers.h"

#include <QWidget>

class AppAsyncSources;
class Consumer;
class ProviderContainer;
class QLabel;
class RelContentStates;
class RelDropdown;
class RelExportBar;
class RelLinhasLista;
class RelMesAnoRow;
class RelNavyCol;
class RelTipoChip;
class Router;

// The filters of "Produção": year, months or one trip; in the trip mode the scope is a boat and its closed
// trips are offered. Nothing is reset but the trip, which a new scope clears.
class RelProducaoFiltros : public QWidget {
    Q_OBJECT
public:
    RelProducaoFiltros(ProviderContainer& container, QWidget* parent = nullptr);
    RelTipoChip* chip(const QString& tipo) const;
    RelDropdown* escopo() const { return m_escopo; }
    RelDropdown* viagem() const { return m_viagem; }
    RelDropdown* ano() const { return m_ano; }
    RelMesAnoRow* de() const { return m_de; }
    RelMesAnoRow* ate() const { return m_ate; }

private:
    void render();

    ProviderContainer& m_container;
    Consumer* m_consumer;
    QList<RelTipoChip*> m_chips;
    RelDropdown* m_escopo;
    QWidget* m_viagemBox;
    RelDropdown* m_viagem;
    QWidget* m_anoBox;
    RelDropdown* m_ano;
    QWidget* m_mesesBox;
    RelMesAnoRow* m_de;
    RelMesAnoRow* m_ate;
};

// "/rel-producao": kilograms and revenue per species, with each species' share of the weight and the PDF of
// the same report.
class RelProducaoScreen : public QWidget {
    Q_OBJECT
public:
    RelProducaoScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    RelProducaoFiltros* filtros() const { return m_filtros; }
    RelContentStates* content() const { return m_states; }
    RelExportBar* exportBar() const { return m_export; }
    QString pesoTexto() const;
    QString faturamentoTexto() const;
    QString especiesTexto() const;
    RelLinhasLista* lista() const { return m_lista; }

Q_SIGNALS:
    void rendered();

private:
    void render(AppAsyncSources& s);

    ProviderContainer& m_container;
    RelProducaoFiltros* m_filtros;
    RelContentStates* m_states;
    QLabel* m_peso;
    RelNavyCol* m_faturamento;
    RelNavyCol* m_especies;
    RelLinhasLista* m_lista;
    RelExportBar* m_export;
};
