#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class AppAsyncSources;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class RelContentStates;
class RelDropdown;
class RelExportBar;
class Router;

// "/rel-fiscal": the trips' gross revenue per year, newest first, for one boat or the fleet, with each boat's
// part of a year when several are in scope; the current year is marked "parcial".
class RelFiscalScreen : public QWidget {
    Q_OBJECT
public:
    RelFiscalScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    RelDropdown* escopo() const { return m_escopo; }
    RelContentStates* content() const { return m_states; }
    RelExportBar* exportBar() const { return m_export; }
    QString acumuladoTexto() const;
    QString resumoTexto() const;
    // Each year row's texts: the year, "parcial" when marked, the boats' line and the total.
    struct Linha {
        QString ano;
        bool parcial = false;
        QString barcos;
        QString total;
    };
    QList<Linha> linhas() const { return m_linhas; }

Q_SIGNALS:
    void rendered();

private:
    void render(AppAsyncSources& s);

    ProviderContainer& m_container;
    RelDropdown* m_escopo;
    RelContentStates* m_states;
    QLabel* m_acumulado;
    QLabel* m_resumo;
    QVBoxLayout* m_tabela;
    RelExportBar* m_export;
    QList<Linha> m_linhas;
    QString m_assinatura;
};
