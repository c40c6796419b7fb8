#pragma once

#include "core/permissions/app_permission.h"
#include "design/tokens/app_colors.h"
#include "features/relatorios/data/relatorios_providers.h"
#include "features/relatorios/presentation/rel_content_states.h"
#include "features/relatorios/presentation/rel_filtros_card.h"
#include "features/relatorios/presentation/rel_lista_view.h"

#include <QHash>
#include <QWidget>
#include <functional>

class AppAsyncSources;
class ProviderContainer;
class RelExportBar;
class RelListaCard;
class RelReportFrame;
class RelResumoCard;
class Router;
struct RelLinha;
struct RelRankingLinha;

// The body of a report under its filters: the pieces its description builds once, top to bottom, and fills
// from every answer.
class RelCorpo : public QWidget {
    Q_OBJECT
public:
    RelCorpo(ProviderContainer& container, RelExportBar* exportBar, QWidget* parent = nullptr);
    ProviderContainer& container() const { return m_container; }

    // ---- building
    RelResumoCard* resumo(const QString& nome);
    void espaco(int altura);
    RelListaCard* cartao(const QString& titulo, const QString& nome = {});
    // A ranking or a list of lines in a card, named for filling.
    RelListaModel<RelRankingLinha>* ranking(const QString& nome, RelListaCard* cartao);
    RelListaModel<RelLinha>* linhas(const QString& nome, RelListaCard* cartao);
    // A piece of the report's own.
    void adicionar(QWidget* peca);
    // A list of the report's own, named for filling; answers the list.
    RelListaView* registrar(const QString& nome, RelListaView* lista);
    // The PDF download, where the report shows it.
    void exportar();

    // ---- filling
    RelResumoCard* resumo() const { return m_resumo; }
    RelListaModel<RelRankingLinha>* ranking(const QString& nome) const { return m_rankings.value(nome); }
    RelListaModel<RelLinha>* linhas(const QString& nome) const { return m_linhas.value(nome); }
    RelListaView* lista(const QString& nome) const { return m_listas.value(nome); }
    template <class T> RelListaModel<T>* modelo(const QString& nome) const {
        RelListaView* l = lista(nome);
        return l ? static_cast<RelListaModel<T>*>(l->model()) : nullptr;
    }
    RelExportBar* exportBar() const { return m_export; }

    // A list in a card, named for filling, with a little room under it.
    RelListaView* noCartao(const QString& nome, RelListaCard* cartao, RelListaView* lista);
    // A piece of the report's own, named for filling.
    QWidget* peca(const QString& nome, QWidget* peca);
    template <class W> W* peca(const QString& nome) const { return static_cast<W*>(m_pecas.value(nome)); }

private:

    ProviderContainer& m_container;
    class QVBoxLayout* m_coluna;
    RelExportBar* m_export;
    RelResumoCard* m_resumo = nullptr;
    QHash<QString, RelListaModel<RelRankingLinha>*> m_rankings;
    QHash<QString, RelListaModel<RelLinha>*> m_linhas;
    QHash<QString, RelListaView*> m_listas;
    QHash<QString, QWidget*> m_pecas;
};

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
