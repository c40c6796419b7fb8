#pragma once

#include "features/ajustes/presentation/sheets/ajuste_sheet.h"

// The name dialog of a variable-expense category: the trimmed name, or none. Opened with a write, "Salvar"
// hands the name over and the dialog stays open and busy until that write answers, as the sheets do.
QCoro::Task<std::optional<QString>> abrirCategoriaDialog(QWidget* context, std::optional<QString> nomeAtual,
                                                         Gravacao<QString> gravar = {});
