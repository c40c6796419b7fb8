#pragma once

#include "core/permissions/app_permission.h"
#include "design/tokens/app_colors.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "features/relatorios/presentation/rel_content_states.h"
#include "features/relatorios/presentation/rel_corpo.h"
#include "features/relatorios/presentation/rel_filtros_card.h"

#include <QHash>
#include <QWidget>
#include <functional>

class AppAsyncSources;
class ProviderContainer;
class RelReportFrame;
class Router;

// What a report's fill works with: the holders it watches, its filters, its body, and the hint it shows
// instead of the body when there is nothing to show.
class RelPreenchimento {
public:
    RelPreenchimento(AppAsyncSources& s, const RelFiltros& f, RelCorpo& corpo, const AppColorsOf& cores,
                     RelContentStates& states, RelReportFrame& frame, RelFiltrosCard& filtros)
        : s(s), f(f), corpo(corpo), cores(cores), m_states(states), m_frame(frame), m_filtros(filtros) {}
    AppAsyncSources& s;
    const RelFiltros& f;
    RelCorpo& corpo;
    const AppColorsOf& cores;

    void dica(AppGlyph glyph, const QString& titulo, const QString& subtitulo);
    bool mostrouDica() const { return m_dica; }
    // A subtitle that follows the filters.
    void subtitulo(const QString& texto);
    // Year choices that come from the report's data.
    void anos(const QList<int>& anos);
    // Shows or hides the filters (they wait for what they offer).
    void mostrarFiltros(bool visiveis);

private:
    RelContentStates& m_states;
    RelReportFrame& m_frame;
    RelFiltrosCard& m_filtros;
    bool m_dica = false;
};

// Where a report's PDF comes from and who may download it.
struct RelExportacao {
    AppPermissionTarget alvo;
    QString caminho;
    QString arquivo;
};

// A report: its title and subtitle, its filters, its body and how an answer fills it, and its PDF.
struct RelDescricao {
    QString nomeObjeto;
    QString titulo;
    QString subtitulo;
    RelRelatorio relatorio;
    RelFiltrosCard::Options filtros;
    RelExportacao exportacao;
    std::function<void(RelCorpo&)> montar;
    // Watches the report's holders through the sources; returns while they are not ready (the section shows
    // the loading or the failure), shows a hint, or fills the body.
    std::function<void(RelPreenchimento&)> preencher;
    AppAsyncSectionBase::Options secao = RelContentStates::keepShown();
};

// The screen of any report: the report frame, the filter card, and the body with its states.
class RelRelatorioScreen : public QWidget {
    Q_OBJECT
public:
    RelRelatorioScreen(ProviderContainer& container, Router& router, const RelDescricao& descricao,
                       QWidget* parent = nullptr);
    RelFiltrosCard* filtros() const { return m_filtros; }
    RelContentStates* content() const { return m_states; }
    RelCorpo* corpo() const { return m_corpo; }
    RelExportBar* exportBar() const;
    QString subtitulo() const;

Q_SIGNALS:
    void rendered();

private:
    ProviderContainer& m_container;
    const RelDescricao& m_descricao;
    RelReportFrame* m_frame;
    RelFiltrosCard* m_filtros;
    RelCorpo* m_corpo;
    RelContentStates* m_states;
};
