#pragma once

#include "features/relatorios/data/relatorios_providers.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <utility>

class AppChip;
class AppDropdown;
class AppFlowLayout;
class Consumer;
class ProviderContainer;
class QAbstractButton;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RelDataBotao;
class RelMesAnoRow;

// A period type a report offers: its chip in the "Período" row.
struct RelPeriodoOpcao {
    QString valor; // "ano", "personalizado", "data" (two days) or "viagem" (one trip of a boat)
    QString rotulo;
};

// A drop-down of a report's own, after the scope ("Situação", "Tipo", "Acerto").
struct RelFiltroExtra {
    QString rotulo;
    QString dica;
    QString nome;
    // The items and the current one, from the report's filters and any holder read through the consumer.
    std::function<std::pair<QList<std::pair<QString, QVariant>>, QVariant>(Consumer&, const RelFiltros&)>
        itens;
    std::function<void(RelFiltros&, const QVariant&)> escolher;
};

// The filter card every report stands on, reading and writing the report's filters: the "Período" chips; the
// scope (all boats, then each boat) or the boats compared; the report's own drop-downs; and what the period
// type asks for (the year, the two months, the two days or the trip).
class RelFiltrosCard : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QList<RelPeriodoOpcao> periodos{{QStringLiteral("ano"), QStringLiteral("Por Ano")},
                                        {QStringLiteral("personalizado"), QStringLiteral("Personalizado")}};
        bool escopo = true;
        QString textoTodos = QStringLiteral("Consolidado (todos)");
        // The boats compared, chosen together, instead of the scope.
        bool barcos = false;
        QList<RelFiltroExtra> extras;
        // The year choices: the current year and as many before it, newest first.
        int anosAnteriores = 5;
        // A stored scope that is neither "todos" nor a listed boat is cleared after the current frame, and a
        // stored type the report does not offer is written back as "ano".
        bool corrigirFiltros = false;
        // The card of a report of one trip: titled "Filtros", a boat (no fleet) and then one of its closed
        // trips, the trip's field saying why it cannot be used yet; no period.
        bool viagemDoBarco = false;
    };
    RelFiltrosCard(ProviderContainer& container, RelRelatorio relatorio, Options options,
                   QWidget* parent = nullptr);
    // For a report whose year choices come from its data.
    void setAnos(const QList<int>& anos);

    AppChip* chip(const QString& tipo) const;
    AppChip* chipAno() const { return chip(QStringLiteral("ano")); }
    AppChip* chipPersonalizado() const { return chip(QStringLiteral("personalizado")); }
    AppDropdown* escopo() const { return m_escopo; }
    AppDropdown* ano() const { return m_ano; }
    RelMesAnoRow* de() const { return m_de; }
    RelMesAnoRow* ate() const { return m_ate; }
    RelDataBotao* dataDe() const { return m_dataDe; }
    RelDataBotao* dataAte() const { return m_dataAte; }
    AppDropdown* viagem() const { return m_viagem; }
    // Why the trip cannot be chosen yet, while its field says so; empty otherwise.
    QString viagemIndisponivel() const;
    AppDropdown* extra(const QString& nome) const { return m_extras.value(nome); }
    QPushButton* linkTodos() const { return m_link; }
    // The chip of a boat compared, or nullptr.
    QAbstractButton* chipDe(const QString& barcoId) const;

private:
    void montarPeriodos(QVBoxLayout* col);
    void montarBarcos(QVBoxLayout* col);
    void montarEscopo(QVBoxLayout* col);
    void montarPorTipo(QVBoxLayout* col);
    void montarViagemDoBarco(QVBoxLayout* col);
    void preencherViagem(class AppAsyncSources& s);
    void alterar(const std::function<void(RelFiltros&)>& mudanca);
    void escolherData(RelDataBotao* botao, bool inicio);
    void render();
    void renderBarcos(const RelFiltros& f);

    ProviderContainer& m_container;
    RelRelatorio m_relatorio;
    Options m_options;
    QList<int> m_anos;
    bool m_anosProprios = false; // the report gave its own years
    Consumer* m_consumer = nullptr;
    QList<AppChip*> m_chips;
    AppDropdown* m_escopo = nullptr;
    QHash<QString, AppDropdown*> m_extras;
    QPushButton* m_link = nullptr;
    QLabel* m_nenhumBarco = nullptr;
    QWidget* m_chipsBox = nullptr;
    AppFlowLayout* m_chipsBarcos = nullptr;
    QHash<QString, AppChip*> m_chipPorBarco;
    QString m_barcosMostrados;
    QHash<QString, QWidget*> m_porTipo; // what each period type shows
    AppDropdown* m_ano = nullptr;
    RelMesAnoRow* m_de = nullptr;
    RelMesAnoRow* m_ate = nullptr;
    RelDataBotao* m_dataDe = nullptr;
    RelDataBotao* m_dataAte = nullptr;
    AppDropdown* m_viagem = nullptr;
    QWidget* m_campoViagem = nullptr; // the trip's field, or why it cannot be used yet
    class QLabel* m_viagemIndisponivel = nullptr;
    class AppAsyncMultiSection* m_secaoViagem = nullptr;
    bool m_escolhendo = false;
};

// A small caption over a filter (12, semi-bold, secondary text).
QLabel* relRotuloFiltro(const QString& texto);
