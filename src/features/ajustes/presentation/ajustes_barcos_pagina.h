/*
 * Connects the boat list's buttons to a form and to coroutines that write through the repository,
 * then redraws the rows from the list read back.
 */
#pragma once

#include "core/http/idempotency_key.h"
#include "features/ajustes/presentation/ajustes_contexto.h"
#include "features/ajustes/presentation/barco_cadastro_page.h"

#include <QPointer>

// The boats register ("barcos"): the list, the boat form drawn over the frame, and deactivation.
class BarcosPagina : public AjustesPagina {
public:
    using AjustesPagina::AjustesPagina;

    RegistroSecao* montar();
    void render();

    BarcoCadastroPage* barcoPage() const { return m_barcoPage; }
    bool salvando() const { return m_salvando; }

private:
    void abrirBarco(int posicao);
    void fecharBarcoPage();
    // Static with a guarded pointer because the page can be destroyed during a wait.
    static QCoro::Task<> salvarBarco(QPointer<BarcosPagina> self, std::optional<Barco> original,
                                     BarcoResultado r);
    void desativarBarco(const QString& id);
    static QCoro::Task<> desativarBarcoFluxo(QPointer<BarcosPagina> self, QString id);

    // Set until the list has been read again; salvarBarco returns at once while it is true.
    bool m_salvando = false;
    WriteIntent m_barcoIntent;
    QPointer<BarcoCadastroPage> m_barcoPage;
};
