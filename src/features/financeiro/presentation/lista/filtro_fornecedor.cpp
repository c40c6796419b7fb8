/*
 * Keeps a drop-down in step with the registered suppliers and passes the user's choice to a
 * callback. Row 0 stands for all suppliers, and each later row carries its supplier's id as item
 * data. Refilling and selecting from code raise one shared flag, so the index signals they cause
 * never reach the callback.
 */
#include "features/financeiro/presentation/lista/filtro_fornecedor.h"

#include "features/cadastros/data/cadastros_providers.h"
#include "features/financeiro/presentation/lista/financeiro_lista_screen.h"

#include <QComboBox>

FiltroFornecedor::FiltroFornecedor(QWidget* tela,
                                   std::function<void(const std::optional<QString>&)> escolhido)
    : QObject(tela), m_combo(new QComboBox) {
    m_combo->setObjectName(QStringLiteral("fornecedor"));
    m_combo->addItem(QStringLiteral("Todos os fornecedores"));
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this, escolhido](int i) {
        if (m_mostrando)
            return;
        escolhido(i <= 0 ? std::nullopt : std::optional<QString>(m_combo->itemData(i).toString()));
    });
}

bool FiltroFornecedor::ler(Consumer& consumer) {
    const QList<std::pair<QString, QString>> lista = lerIdsENomes(consumer, fornecedoresApiProvider);
    if (lista == m_fornecedores)
        return false;
    m_fornecedores = lista;
    m_mostrando = true;
    // Row 0 stays, and the selection ends on it whatever was chosen; mostrar() has to follow to
    // put the choice back.
    while (m_combo->count() > 1)
        m_combo->removeItem(1);
    for (const auto& [id, nome] : m_fornecedores)
        m_combo->addItem(nome, id);
    m_mostrando = false;
    return true;
}

void FiltroFornecedor::mostrar(const std::optional<QString>& fornecedorId) {
    m_mostrando = true;
    // An id that is not listed, like no id, shows row 0.
    int indice = 0;
    for (int i = 1; i < m_combo->count(); ++i)
        if (fornecedorId && m_combo->itemData(i).toString() == *fornecedorId)
            indice = i;
    m_combo->setCurrentIndex(indice);
    m_mostrando = false;
}

#include "moc_filtro_fornecedor.cpp"
