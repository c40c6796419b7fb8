#pragma once

#include "core/state/provider.h"

#include <QRegularExpression>
#include <QWidget>
#include <optional>

class Consumer;
class EntrarButton;
class LoginInputField;
class QToolButton;
class QVBoxLayout;
class Router;
struct LoginState;

// The screen of "/login": one centred column on the dark backdrop, the same in every window size.
// Everything behind the form is the login flow's (LoginController and completeLogin).
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnMaxWidth = 440;
    static constexpr int kToastMs = 3000;
    static inline const QString kSavedUsuarioKey = QStringLiteral("saved_usuario");

    LoginScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~LoginScreen() override;

    // Loads the typefaces the screen draws in, at its sizes, and their letters: the first use of a typeface
    // reads the system's font set-up and rasterises every glyph, which a splash waiting out its minimum
    // can do instead of the login's first frame. Once the bundled typefaces are registered.
    static void prepareFonts();

    // The check of a typed user name (already trimmed and lower-cased); none when it passes.
    static std::optional<QString> usuarioError(const QString& usuario);

    bool isPinMode() const { return m_pinMode; }
    bool isUsuarioSaved() const { return m_usuarioSaved; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void submit();
    void saveUsuario();
    void setPinMode(bool on);
    void toggleUsuarioVisible();
    void toggleSenhaVisible();
    void updateIcons();
    void buildFields(QWidget* column, QVBoxLayout* form);
    void connectActions();
    void showToast(const QString& text, bool isError);
    void onLoginState(const LoginState& state);
    void onLoginSuccess(const LoginState& state);

    ProviderContainer& m_container;
    Router& m_router;
    Consumer* m_consumer = nullptr;
    Subscription m_loginOutcome;

    LoginInputField* m_usuario = nullptr;
    LoginInputField* m_senha = nullptr;
    LoginInputField* m_pin = nullptr;
    QToolButton* m_salvarUsuario = nullptr;
    QToolButton* m_mostrarUsuario = nullptr;
    QToolButton* m_mostrarSenha = nullptr;
    EntrarButton* m_entrar = nullptr;

    bool m_usuarioVisible = false;
    bool m_senhaVisible = false;
    bool m_usuarioSaved = false;
    bool m_pinMode = false;
    bool m_focusedOnce = false;
};
