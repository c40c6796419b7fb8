/*
 * Stacks a report's pieces in one column and files them by name, so that the code which builds
 * them once can find them again at each answer. The building calls append to the column, so the
 * order of the calls is the order on screen. Lists are filed as views and, for rankings and plain
 * lines, as models too. A name nobody filed reads back as null, and filing a name twice keeps the
 * later entry.
 */
#include "features/relatorios/presentation/rel_corpo.h"

#include "features/relatorios/presentation/rel_export_bar.h"
#include "features/relatorios/presentation/rel_linha_pintor.h"
#include "features/relatorios/presentation/rel_lista_card.h"
#include "features/relatorios/presentation/rel_ranking_pintor.h"
#include "features/relatorios/presentation/rel_resumo_card.h"

#include <QVBoxLayout>

RelCorpo::RelCorpo(ProviderContainer& container, RelExportBar* exportBar, QWidget* parent)
    : QWidget(parent), m_container(container), m_export(exportBar) {
    setObjectName(QStringLiteral("resultado"));
    m_coluna = new QVBoxLayout(this);
    m_coluna->setContentsMargins(0, 0, 0, 0);
    m_coluna->setSpacing(0);
}

RelResumoCard* RelCorpo::resumo(const QString& nome) {
    m_resumo = new RelResumoCard;
    m_resumo->setObjectName(nome);
    m_coluna->addWidget(m_resumo);
    return m_resumo;
}

void RelCorpo::espaco(int altura) {
    m_coluna->addSpacing(altura);
}

RelListaCard* RelCorpo::cartao(const QString& titulo, const QString& nome) {
    auto* card = new RelListaCard(titulo);
    if (!nome.isEmpty())
        card->setObjectName(nome);
    m_coluna->addWidget(card);
    return card;
}

RelListaView* RelCorpo::noCartao(const QString& nome, RelListaCard* cartao, RelListaView* lista) {
    lista->setObjectName(nome);
    cartao->column()->addWidget(lista);
    cartao->column()->addSpacing(4);
    m_listas.insert(nome, lista);
    return lista;
}

RelListaModel<RelRankingLinha>* RelCorpo::ranking(const QString& nome, RelListaCard* cartao) {
    auto* model = new RelRankingModel;
    noCartao(nome, cartao, new RelListaView(model, std::make_unique<RelRankingPintor>(model)));
    m_rankings.insert(nome, model);
    return model;
}

RelListaModel<RelLinha>* RelCorpo::linhas(const QString& nome, RelListaCard* cartao) {
    // The factory hands its model back through this pointer, so it can be filed only after the
    // call.
    RelLinhasModel* model = nullptr;
    noCartao(nome, cartao, relListaDeLinhas(&model));
    m_linhas.insert(nome, model);
    return model;
}

// Only names and files the list; unlike with noCartao(), the caller still has to place it in a
// layout.
RelListaView* RelCorpo::registrar(const QString& nome, RelListaView* lista) {
    lista->setObjectName(nome);
    m_listas.insert(nome, lista);
    return lista;
}

QWidget* RelCorpo::peca(const QString& nome, QWidget* peca) {
    peca->setObjectName(nome);
    m_pecas.insert(nome, peca);
    return peca;
}

void RelCorpo::adicionar(QWidget* peca) {
    m_coluna->addWidget(peca);
}

// The bar comes from outside through the constructor, which only stores it; this call is what puts
// it in the column.
void RelCorpo::exportar() {
    m_coluna->addSpacing(12);
    m_coluna->addWidget(m_export);
}

#include "moc_rel_corpo.cpp"
