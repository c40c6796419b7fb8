#pragma once

#include "features/relatorios/data/rel_vales_providers.h"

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
class RelLinhasLista;
class Router;

// "/rel-vales-retiradas": the advances and withdrawals tied to the settlements, totalled by type and by
// person, each person's movements below, and the PDF of the same report.
class RelValesRetiradasScreen : public QWidget {
    Q_OBJECT
public:
    RelValesRetiradasScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    RelFiltrosCard* filtros() const { return m_filtros; }
    RelDropdown* tipo() const { return m_tipo; }
    RelDropdown* acerto() const { return m_acerto; }
    RelContentStates* content() const { return m_states; }
    RelExportBar* exportBar() const { return m_export; }
    QString mancheteTexto() const;
    QString totalTexto() const;
    QString contagemTexto() const;
    RelLinhasLista* porTipo() const { return m_porTipo; }
    RelLinhasLista* porPessoa() const { return m_porPessoa; }
    // The person blocks' lines: each block's heading, then its movements.
    QList<RelLinhasLista*> grupos() const;

Q_SIGNALS:
    void rendered();

private:
    void render(AppAsyncSources& s);

    ProviderContainer& m_container;
    RelFiltrosCard* m_filtros;
    RelDropdown* m_tipo;
    RelDropdown* m_acerto;
    RelContentStates* m_states;
    QLabel* m_manchete;
    QLabel* m_total;
    QLabel* m_contagem;
    RelLinhasLista* m_porTipo;
    RelLinhasLista* m_porPessoa;
    QVBoxLayout* m_gruposLayout;
    RelExportBar* m_export;
};
