#pragma once

#include "features/relatorios/data/rel_caixas_providers.h"

#include <QAbstractButton>
#include <QWidget>

class AppAsyncSources;
class Consumer;
class ProviderContainer;
class QLabel;
class QStackedWidget;
class RelContentStates;
class RelDropdown;
class RelExportBar;
class RelLinhasLista;
class RelListaCard;
class RelMesAnoRow;
class RelNavyCol;
class RelReportFrame;
class RelTipoChip;
class Router;
template <typename T> class AppDataTable;

// A full-width box with a calendar icon and a date; a tap opens the date picker.
class RelDataBotao : public QAbstractButton {
    Q_OBJECT
public:
    explicit RelDataBotao(QWidget* parent = nullptr);
    void setData(const QDate& data);
    QDate data() const { return m_data; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QDate m_data;
};

// The filters of "Caixas": three period types, the scope, and the year, the two months or the two dates.
// Nothing is reset: a scope no longer listed shows the hint while it is kept.
class RelCaixasFiltros : public QWidget {
    Q_OBJECT
public:
    RelCaixasFiltros(ProviderContainer& container, QWidget* parent = nullptr);
    RelTipoChip* chip(const QString& tipo) const;
    RelDropdown* escopo() const { return m_escopo; }
    RelDropdown* ano() const { return m_ano; }
    RelMesAnoRow* de() const { return m_de; }
    RelMesAnoRow* ate() const { return m_ate; }
    RelDataBotao* dataDe() const { return m_dataDe; }
    RelDataBotao* dataAte() const { return m_dataAte; }

private:
    void render();
    void escolherData(RelDataBotao* botao, const StateProvider<QDate>& holder);

    ProviderContainer& m_container;
    Consumer* m_consumer;
    QList<RelTipoChip*> m_chips;
    RelDropdown* m_escopo;
    QWidget* m_anoBox;
    RelDropdown* m_ano;
    QWidget* m_mesesBox;
    RelMesAnoRow* m_de;
    RelMesAnoRow* m_ate;
    QWidget* m_datasBox;
    RelDataBotao* m_dataDe;
    RelDataBotao* m_dataAte;
    bool m_escolhendo = false;
};

// "/rel-caixas": the main cash box of a boat or of all boats: its balance now, the period's credits, debits
// and change, the statement of the period (a table on wide windows, a list on narrow ones) and its PDF.
class RelCaixasScreen : public QWidget {
    Q_OBJECT
public:
    RelCaixasScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    RelCaixasFiltros* filtros() const { return m_filtros; }
    RelContentStates* content() const { return m_states; }
    RelExportBar* exportBar() const { return m_export; }
    QString subtitulo() const;
    QString saldoTexto() const;
    QColor saldoCor() const;
    QString creditosTexto() const;
    QString debitosTexto() const;
    QString variacaoTexto() const;
    // The statement as shown: the table (wide), the list (narrow), the empty card, or nothing.
    enum class Extrato { Nada, Carregando, Vazio, Tabela, Lista };
    Extrato extrato() const { return m_extratoMostrado; }
    AppDataTable<CaixaMovimentoRel>* tabela() const { return m_tabela; }
    RelLinhasLista* lista() const { return m_lista; }

Q_SIGNALS:
    void rendered();

private:
    void render(AppAsyncSources& s);

    ProviderContainer& m_container;
    RelReportFrame* m_frame;
    RelCaixasFiltros* m_filtros;
    RelContentStates* m_states;
    QLabel* m_saldo;
    RelNavyCol* m_creditos;
    RelNavyCol* m_debitos;
    QLabel* m_variacao;
    QWidget* m_extratoCarregando;
    QWidget* m_extratoVazio;
    AppDataTable<CaixaMovimentoRel>* m_tabela;
    RelListaCard* m_listaCard;
    RelLinhasLista* m_lista;
    RelExportBar* m_export;
    Extrato m_extratoMostrado = Extrato::Nada;
};

// A statement row's date as dd/MM/yyyy; a text that is not a date comes back as it came, none is empty.
QString relCaixasData(const QString& data);
// The description, or "Movimento do caixa" when it is blank.
QString relCaixasDescricao(const CaixaMovimentoRel& movimento);
