#pragma once

#include <QByteArray>
#include <QString>

namespace standin {
class Store;

// Loads an organisation from one JSON document into the demo organisation (whatever organisation the file
// names), as the service would answer it: "barcos", "viagens", "dre", "acerto_config", "barcos_adm",
// "pescadores", "contas_pagar", "acertos", "acertos_tripulacao", "acertos_dono". Throws std::runtime_error
// with the reason when the document or one of its records cannot be read. The format is in README.md.
void carregarSementeArquivo(Store& store, const QByteArray& documento);
} // namespace standin
