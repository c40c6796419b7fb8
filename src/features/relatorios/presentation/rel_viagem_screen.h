#pragma once

#include "features/viagens/data/models/viagem_vendas.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>
#include <QWidget>
#include <optional>

class AppAsyncSources;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class RelContentStates;
class AppDropdown;
class AppErrorState;
class RelExportBar;
class RelResumoCard;
class RelReportFrame;
class Router;

// "/rel-viagem": one closed trip's income statement, chosen by boat and trip: its result, the expense and
// revenue sections with their lines, the result card and the PDF the service renders of it.
class RelViagemScreen : public QWidget {
    Q_OBJECT
public:
    RelViagemScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    AppDropdown* barco() const { return m_barco; }
    AppDropdown* viagem() const { return m_viagem; }
    // The disabled trip field's text while no trip can be chosen ("Selecione um barco primeiro", ...).
    QString viagemDesabilitadaTexto() const;
    bool viagemHabilitada() const;
    QWidget* filtros() const { return m_filtros; }
    RelContentStates* content() const { return m_states; }
    // The failed read of the boats, the trips or the statement, as the content shows it.
    AppErrorState* erro() const;
    RelExportBar* exportBar() const { return m_export; }
    QString subtitulo() const;
    QString resultadoTexto() const;
    QString receitaTexto() const;
    QString despesaTexto() const;
    QString liquidaTexto() const;
    // The sections shown, in order, each with its total text.
    QList<std::pair<QString, QString>> secoes() const;
    // The lines of a section: title, subtitle, value text.
    QList<QStringList> linhasDe(const QString& secao) const;

Q_SIGNALS:
    void rendered();

private:
    void render(AppAsyncSources& s);
    void montar(const ViagemDre& dre);

    ProviderContainer& m_container;
    RelReportFrame* m_frame;
    QWidget* m_filtros;
    AppDropdown* m_barco;
    AppDropdown* m_viagem;
    QLabel* m_viagemDesabilitada;
    RelContentStates* m_states;
    QWidget* m_dados;
    QWidget* m_dreBox;
    RelResumoCard* m_resumo;
    QVBoxLayout* m_secoes;
    RelResumoCard* m_resultadoCard;
    RelExportBar* m_export;
    std::optional<ViagemDre> m_mostrado;
    bool m_montado = false;
    QList<std::pair<QString, QString>> m_secoesMostradas;
    QHash<QString, QList<QStringList>> m_linhas;
};
