#pragma once

#include "features/viagens/data/models/viagem.h"
#include "shared/widgets/app_dialog.h"

#include <QDate>
#include <QDialog>
#include <optional>

class AppTextField;

// The administrator's edit of a trip: number, departure date and notes, each handed back trimmed.
class EditarViagemDialog : public AppDialog {
    Q_OBJECT
public:
    EditarViagemDialog(const Viagem& viagem, QWidget* parent = nullptr);
    AppTextField* numeroField() const { return m_numero; }
    AppTextField* dataField() const { return m_data; }
    AppTextField* observacoesField() const { return m_obs; }

Q_SIGNALS:
    // The date picker opened (tests answer it).
    void calendarioAberto(QDialog* calendario);

private:
    void escolherData();

    AppTextField* m_numero;
    AppTextField* m_data;
    AppTextField* m_obs;
    std::optional<QDate> m_dataGuardada;
};
