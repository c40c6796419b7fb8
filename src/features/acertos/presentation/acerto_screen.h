#pragma once

#include "features/acertos/presentation/acerto_linha_clicavel.h"
#include "features/acertos/presentation/acerto_lista.h"
#include "features/acertos/presentation/acerto_screen_base.h"

#include <QLabel>

// "/acerto": the chosen boat's settlements, newest first; a row opens the settlement (or its master's
// bonus, when the dashboard left that kind) through the navigation values.
class AcertoScreen : public AcertoScreenBase {
    Q_OBJECT
public:
    AcertoScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    bool expandido() const { return m_expandido; }
    void alternar();
    // What a row tap does.
    void abrir(const QString& acertoId);

    AcertoLista* lista() const { return m_lista; }
    // What a settlement's row shows.
    static AcertoLinhaVista vistaDoAcerto(const Acerto& a);

protected:
    void construir(QVBoxLayout* corpo) override;
    void preencher() override;

private:
    void mostrarAlternar();

    bool m_expandido = false;
    QWidget* m_semBarco = nullptr;
    QWidget* m_card = nullptr;
    QLabel* m_cabecalho = nullptr;
    QWidget* m_vazio = nullptr;
    AcertoLista* m_lista = nullptr;
    QWidget* m_divisorAlternar = nullptr;
    AcertoLinhaClicavel* m_alternar = nullptr;
    QLabel* m_iconeAlternar = nullptr;
    QLabel* m_textoAlternar = nullptr;
    QWidget* m_nota = nullptr;
};
