#pragma once

#include "features/relatorios/presentation/rel_lista_view.h"

#include <QHash>
#include <QWidget>

class ProviderContainer;
class QVBoxLayout;
class RelExportBar;
class RelListaCard;
class RelResumoCard;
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
    // The PDF download, 12 under what comes before it.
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
    QVBoxLayout* m_coluna;
    RelExportBar* m_export;
    RelResumoCard* m_resumo = nullptr;
    QHash<QString, RelListaModel<RelRankingLinha>*> m_rankings;
    QHash<QString, RelListaModel<RelLinha>*> m_linhas;
    QHash<QString, RelListaView*> m_listas;
    QHash<QString, QWidget*> m_pecas;
};
