#pragma once

#include "core/http/idempotency_key.h"
#include "features/ajustes/presentation/ajustes_contexto.h"
#include "features/ajustes/presentation/screens/barco_cadastro_screen.h"

#include <QPointer>
#include <memory>

class AppMutation;
class BarcoRepository;
class Preferences;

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
    static void salvarBarco(QPointer<BarcosPagina> self, std::optional<Barco> original, BarcoResultado r);
    static void enviarFoto(QPointer<BarcosPagina> self, QPointer<AppMutation> faixa,
                           std::shared_ptr<BarcoRepository> repo, std::shared_ptr<Preferences> prefs,
                           const Barco& barco, const QString& fotoPath);
    static QCoro::Task<> recarregar(QPointer<BarcosPagina> self);
    void desativarBarco(const QString& id);
    static QCoro::Task<> listarDepoisDeDesativar(QPointer<BarcosPagina> self);

    bool m_salvando = false;
    QPointer<BarcoCadastroPage> m_barcoPage;
};
