#pragma once

#include "features/relatorios/data/rel_dre_regras.h"

#include <QWidget>

class AppAsyncSources;
class ProviderContainer;
class QLabel;
class RelContentStates;
class RelExportBar;
class RelFiltrosCard;
class RelNavyCol;
class Router;

// The fishermen's ranking as one painted list: position and name, role and trips, the value and its share
// of the total.
class RelPescadorLista : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 60;
    explicit RelPescadorLista(QWidget* parent = nullptr);
    void setRanking(QList<RelPescadorDado> ranking, double total);
    const QList<RelPescadorDado>& ranking() const { return m_ranking; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<RelPescadorDado> m_ranking;
    double m_total = 0;
};

// "/rel-pescador": each fisherman's crew shares of the period's closed trips with a positive result, computed
// from the trips' statements, the crews' parts and each boat's crew percentage, and ranked.
class RelPescadorScreen : public QWidget {
    Q_OBJECT
public:
    RelPescadorScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    RelFiltrosCard* filtros() const { return m_filtros; }
    RelContentStates* content() const { return m_states; }
    RelExportBar* exportBar() const { return m_export; }
    RelPescadorLista* lista() const { return m_lista; }
    QString totalTexto() const;
    QString mediaTexto() const;
    QString quantidadeTexto() const;

Q_SIGNALS:
    void rendered();

private:
    void render(AppAsyncSources& s);

    ProviderContainer& m_container;
    RelFiltrosCard* m_filtros;
    RelContentStates* m_states;
    QLabel* m_total;
    RelNavyCol* m_quantidade;
    RelNavyCol* m_media;
    RelPescadorLista* m_lista;
    RelExportBar* m_export;
    QList<RelPescadorDado> m_mostrado;
    bool m_montado = false;
};
