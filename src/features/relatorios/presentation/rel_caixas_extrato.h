#pragma once

#include "features/relatorios/data/rel_caixas_providers.h"

#include <QWidget>

class AppAsyncMultiSection;
class ProviderContainer;
class RelListaCard;
template <typename T> class AppDataTable;
template <class T> class RelListaModel;
struct RelLinha;

// The Caixas report's statement under its balance: a spinner while it loads, nothing when it could not be
// read (the balance and the export stay), a card when the period has no movement, else a table on a wide
// light face and a list on the others.
class RelCaixasExtrato : public QWidget {
    Q_OBJECT
public:
    explicit RelCaixasExtrato(ProviderContainer& container, QWidget* parent = nullptr);
    enum class Extrato { Nada, Carregando, Vazio, Tabela, Lista };
    Extrato mostrado() const;
    AppDataTable<CaixaMovimentoRel>* tabela() const { return m_tabela; }
    RelListaModel<RelLinha>* lista() const { return m_lista; }

private:
    void preencher(class AppAsyncSources& s);

    AppAsyncMultiSection* m_secao;
    QWidget* m_vazio;
    AppDataTable<CaixaMovimentoRel>* m_tabela;
    RelListaCard* m_listaCard;
    RelListaModel<RelLinha>* m_lista = nullptr;
    Extrato m_mostrado = Extrato::Nada;
};
