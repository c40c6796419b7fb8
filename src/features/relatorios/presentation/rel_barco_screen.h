#pragma once

#include "features/barcos/data/barco.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QWidget>

class AppFlowLayout;
class QAbstractButton;
class AppAsyncSources;
class Consumer;
class ProviderContainer;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RelContentStates;
class RelDropdown;
class RelExportBar;
class RelMesAnoRow;
class RelNavyCol;
class RelTipoChip;
class Router;

// "/rel-barco": the chosen boats compared over a year or a range of months: a consolidated card with two or
// more boats, then each boat's revenue, expenses and result ranked by result, and the comparison's PDF.
class RelBarcoScreen : public QWidget {
    Q_OBJECT
public:
    RelBarcoScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    RelTipoChip* chipAno() const { return m_chipAno; }
    RelTipoChip* chipPersonalizado() const { return m_chipPers; }
    RelDropdown* ano() const { return m_ano; }
    QPushButton* linkTodos() const { return m_link; }
    // The boat chip of a boat id, or nullptr.
    QAbstractButton* chipDe(const QString& barcoId) const;
    RelContentStates* content() const { return m_states; }
    RelExportBar* exportBar() const { return m_export; }
    QWidget* consolidado() const { return m_consolidado; }
    QString consolidadoTexto() const;
    // The ranked cards as shown: name, position text (empty with one boat), result text.
    struct Cartao {
        QString nome;
        QString posicao;
        QString resultado;
        bool lider = false;
    };
    QList<Cartao> cartoes() const { return m_cartoes; }

Q_SIGNALS:
    void rendered();

private:
    void renderFiltros();
    void render(AppAsyncSources& s);

    ProviderContainer& m_container;
    Consumer* m_filtrosConsumer = nullptr;
    RelTipoChip* m_chipAno;
    RelTipoChip* m_chipPers;
    QPushButton* m_link;
    QLabel* m_nenhumBarco;
    QWidget* m_chipsBox;
    AppFlowLayout* m_chips;
    QHash<QString, QAbstractButton*> m_chipPorBarco;
    QWidget* m_anoBox;
    RelDropdown* m_ano;
    QWidget* m_personalizadoBox;
    RelMesAnoRow* m_de;
    RelMesAnoRow* m_ate;
    RelContentStates* m_states;
    QWidget* m_consolidado;
    QLabel* m_qtdBarcos;
    QLabel* m_resultado;
    RelNavyCol* m_receita;
    RelNavyCol* m_despesa;
    QLabel* m_rankingTitulo;
    QVBoxLayout* m_cartoesLayout;
    RelExportBar* m_export;
    QList<Cartao> m_cartoes;
    QString m_assinatura;
};
