/*
 * Shows the species it is given as a list of tappable rows and keeps the one chosen. A tap passes
 * its row number to escolher(), which looks it up in m_especies; the model is filled from that
 * same list, so both count rows alike.
 */
#include "features/viagens/presentation/widgets/selecionar_peixe_sheet.h"

#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_row_list.h"

#include <QVBoxLayout>

SelecionarPeixeSheet::SelecionarPeixeSheet(QWidget* context, QList<PeixeItem> especies)
    : AppSheet(context, QStringLiteral("Selecionar peixe")), m_especies(std::move(especies)) {
    setObjectName(QStringLiteral("selecionarPeixe"));
    bodyLayout()->addWidget(new AppDivider);
    auto* model = new AppRowListModel<PeixeItem>(
        [](const PeixeItem& p) {
            AppListRow row;
            row.title = p.nome;
            row.activatable = true;
            return row;
        },
        this);
    model->setRecords(m_especies);
    auto* lista = new AppRowList;
    lista->setObjectName(QStringLiteral("especies"));
    lista->setRowModel(model);
    connect(lista, &AppRowList::rowActivated, this, &SelecionarPeixeSheet::escolher);
    bodyLayout()->addWidget(lista);
}

void SelecionarPeixeSheet::escolher(int row) {
    if (row < 0 || row >= m_especies.size())
        return;
    // Stored before accept(), so the choice is already there when the sheet closes.
    m_escolhido = m_especies.at(row);
    accept();
}

#include "moc_selecionar_peixe_sheet.cpp"
