/*
 * Declares a settings sub-screen whose save, photo, reload and post-deactivation steps are static
 * functions taking a QPointer to the screen instead of using this. The pointer becomes null if the
 * screen is destroyed, so a step that resumes late can find that out before touching any member.
 * The form page and the saving flag are the state it exposes to callers.
 */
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
class AjustesBarcosScreen : public AjustesSubScreen {
public:
    using AjustesSubScreen::AjustesSubScreen;

    RegistroSection* montar();
    void render();

    BarcoCadastroScreen* barcoPage() const { return m_barcoPage; }
    bool salvando() const { return m_salvando; }

private:
    void abrirBarco(int posicao);
    void fecharBarcoPage();
    static void salvarBarco(QPointer<AjustesBarcosScreen> self, std::optional<Barco> original,
                            BarcoResultado r);
    static void enviarFoto(QPointer<AjustesBarcosScreen> self, QPointer<AppMutation> faixa,
                           std::shared_ptr<BarcoRepository> repo, std::shared_ptr<Preferences> prefs,
                           const Barco& barco, const QString& fotoPath);
    static QCoro::Task<> recarregar(QPointer<AjustesBarcosScreen> self);
    void desativarBarco(const QString& id);
    static QCoro::Task<> listarDepoisDeDesativar(QPointer<AjustesBarcosScreen> self);

    bool m_salvando = false;
    // Cleared by Qt when the page is destroyed, so barcoPage() can return null.
    QPointer<BarcoCadastroScreen> m_barcoPage;
};
