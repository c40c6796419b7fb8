#pragma once

#include "design/tokens/app_colors.h"
#include "features/acertos/presentation/acerto_lista.h"
#include "features/acertos/presentation/acerto_screen_base.h"
#include "shared/widgets/app_keyed_rows.h"

#include <QLabel>
#include <memory>

// "/acerto-fechado": the chosen boat's closed settlements as the crew side saw them when they closed, newest
// first; the boat chips change the application's selected boat.
class AcertoFechadoScreen : public AcertoScreenBase {
    Q_OBJECT
public:
    AcertoFechadoScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    // What a chip tap does: selects the first boat of that name.
    void escolher(const QString& nome);

    AcertoLista* lista() const { return m_lista; }
    // What a closed settlement's row shows.
    static AcertoLinhaVista vistaDoFechado(const Acerto& a);

protected:
    void construir(QVBoxLayout* corpo) override;
    void preencher() override;

private:
    void preencherChips(const AppColorsOf& c, const QList<Barco>& barcos, const std::optional<Barco>& barco);

    QWidget* m_chips = nullptr;
    std::unique_ptr<AppKeyedRows> m_chipsRows;
    QWidget* m_vazio = nullptr;
    QLabel* m_vazioTexto = nullptr;
    QWidget* m_fechados = nullptr;
    QLabel* m_titulo = nullptr;
    AcertoLista* m_lista = nullptr;
};
