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

    bool isPinMode() const { return pinMode_; }
    bool isUsuarioSaved() const { return usuarioSaved_; }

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

    ProviderContainer& container_;
    Router& router_;
    Consumer* consumer_ = nullptr;
    Subscription loginOutcome_;

    LoginInputField* usuario_ = nullptr;
    LoginInputField* senha_ = nullptr;
    LoginInputField* pin_ = nullptr;
    QToolButton* salvarUsuario_ = nullptr;
    QToolButton* mostrarUsuario_ = nullptr;
    QToolButton* mostrarSenha_ = nullptr;
    EntrarButton* entrar_ = nullptr;

    bool usuarioVisible_ = false;
    bool senhaVisible_ = false;
    bool usuarioSaved_ = false;
    bool pinMode_ = false;
    bool focusedOnce_ = false;
};
