#pragma once

#include "features/cadastros/data/cadastro_items.h"
#include "shared/widgets/app_sheet.h"

#include <QList>
#include <optional>

// The species not yet in the conference, one per line; closes with the one tapped.
class SelecionarPeixeSheet : public AppSheet {
    Q_OBJECT
public:
    SelecionarPeixeSheet(QWidget* context, QList<PeixeItem> especies);
    const std::optional<PeixeItem>& escolhido() const { return m_escolhido; }
    // Taps the species at a row (what a tap on the list does).
    void escolher(int row);
    int count() const { return int(m_especies.size()); }

private:
    QList<PeixeItem> m_especies;
    std::optional<PeixeItem> m_escolhido;
};
