#pragma once

#include "features/relatorios/data/rel_dre_regras.h"

#include <QHash>
#include <QWidget>

class AppAsyncSources;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class RelContentStates;
class RelDropdown;
class RelExportBar;
class RelNavyCol;
class Router;

// "/rel-anual": every year of the scope's closed trips with revenue, expenses, the result (TT) and its split
// between crew and owner (LL) by each boat's settlement rule; the accumulated line, the yearly and monthly
// averages, and for a single boat each owner-side receiver's share.
class RelAnualScreen : public QWidget {
    Q_OBJECT
public:
    RelAnualScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    RelDropdown* escopo() const { return m_escopo; }
    RelContentStates* content() const { return m_states; }
    RelExportBar* exportBar() const { return m_export; }
    // The year lines, then "Acumulado", "Média anual" and "Média mensal", as last shown.
    const QList<RelLinhaAnual>& linhas() const { return m_linhas; }
    const QList<AcertoReceptor>& receptores() const { return m_receptores; }
    QString receitaAcumuladaTexto() const;
    // The texts of the year and summary lines as shown ("Tripulação" of "2024", say).
    QString textoDe(const QString& linha, const QString& metrica) const;

Q_SIGNALS:
    void rendered();

private:
    void render(AppAsyncSources& s);
    void montar(const QList<RelLinhaAnual>& anos, const QList<RelLinhaAnual>& resumo);

    ProviderContainer& m_container;
    RelDropdown* m_escopo;
    RelContentStates* m_states;
    QLabel* m_receitaAcumulada;
    RelNavyCol* m_tt;
    RelNavyCol* m_ll;
    RelNavyCol* m_anos;
    QVBoxLayout* m_resumoAnual;
    QWidget* m_receptoresBox;
    QVBoxLayout* m_receptoresLista;
    RelExportBar* m_export;
    QList<RelLinhaAnual> m_linhas;
    QList<AcertoReceptor> m_receptores;
    QHash<QString, QString> m_textos;
    bool m_montado = false;
};
