/*
 * Shows the sign-in form, checks the input and hands it to the login controller, whose state then
 * drives the screen. submit() only starts a login; the result arrives in onLoginState(), which
 * shows errors, switches PIN mode on when the service asks for it, or passes a success to
 * landAfterLogin(). That coroutine can outlive the screen, so it tracks it through a QPointer and
 * takes the container and router as separate pointers. The icon buttons flip flags that
 * updateIcons() turns into pictures.
 */
#include "features/auth/presentation/login_screen.h"

#include "core/push/push_service.h"
#include "core/router/router.h"
#include "core/storage/preferences.h"
#include "design/tokens/app_colors.h"
#include "features/auth/data/login_controller.h"
#include "features/auth/data/session_actions.h"
#include "features/auth/presentation/widgets/brand_backdrop.h"
#include "features/auth/presentation/widgets/brand_image.h"
#include "features/auth/presentation/widgets/entrar_button.h"
#include "features/auth/presentation/widgets/fitted_line_label.h"
#include "features/auth/presentation/widgets/login_icons.h"
#include "features/auth/presentation/widgets/login_input_field.h"
#include "shared/widgets/app_scroll_area.h"
#include "shared/widgets/app_snackbar.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lower case only, so input has to be lowered before the match: "a.b" and "barco_01" pass, "ab" is
// too short and "Barco" fails.
const QRegularExpression kUsuarioRegex(QStringLiteral("^[a-z0-9._]{3,30}$"));

// Error codes that put the screen in PIN mode, with the text shown for each (the service's own
// message is not shown for them) and whether the typed PIN is kept.
struct PinReaction {
    const char* code;
    const char* message;
    bool keepPin;
};
// Only pin_required keeps what was typed, as it does not say the PIN was wrong. The other codes
// mean the typed PIN is of no more use, so the field is emptied for a new one.
const PinReaction kPinReactions[] = {
    {"pin_required", "Informe o PIN de ativacao.", true},
    {"pin_invalid", "PIN invalido. Tente novamente.", false},
    {"pin_expired", "PIN expirado. Peca ao administrador para gerar um novo.", false},
    {"pin_blocked", "PIN bloqueado apos 5 tentativas. Peca ao administrador para gerar um novo.", false},
};

// Runs the steps after a success and goes to the landing route while the screen is still there;
// then asks the push service to register, without waiting and ignoring what it says.
QCoro::Task<void> landAfterLogin(QPointer<LoginScreen> screen, ProviderContainer* container, Router* router,
                                 LoginResponse response) {
    std::optional<QString> route;
    try {
        // Captures the QPointer rather than a raw pointer, so the question can still be asked
        // after the screen has been destroyed.
        const std::function<bool()> stillMounted = [screen] { return !screen.isNull(); };
        route = co_await completeLogin(container, response, stillMounted);
    } catch (const std::exception& e) {
        // A failure in these steps leaves the user on the login screen with the message; neither
        // the navigation nor the push registration below takes place.
        if (screen)
            AppSnackbar::show(screen, QString::fromUtf8(e.what()),
                              {std::chrono::milliseconds(LoginScreen::kToastMs), true});
        co_return;
    }
    // No route: the screen went away before the landing was chosen, and the sign-in stops there.
    if (!route)
        co_return;
    // Checked again because completeLogin() asks stillMounted before it loads the permission map,
    // and the screen can go away during that load. The push registration below does not depend on
    // the screen and runs either way.
    if (screen)
        router->go(*route);
    try {
        auto push = container->read(pushServiceProvider);
        push->requestPermissionAndRegister();
    } catch (...) {
    }
}

} // namespace

// Long on purpose: builds the sign-in page top to bottom in the order it shows.
void LoginScreen::prepareFonts() {
    // The interface font as the fields' labels (8 pt), the footer (0.85), the texts (10 pt), the fields
    // (11 pt) and the "Entrar" button (1.15, semibold) draw it.
    struct Tamanho {
        qreal pontos;
        QFont::Weight peso;
    };
    const QFont base = QApplication::font();
    // pointSizeF() is -1 for a font set in pixels, which would make the sizes below negative; 10
    // stands in then. With a 10 pt base the sizes drawn are 8, 8.5, 10, 11 and 11.5.
    const qreal pontos = base.pointSizeF() > 0 ? base.pointSizeF() : 10;
    const Tamanho tamanhos[] = {{8, QFont::Normal},
                                {pontos * 0.85, QFont::Normal},
                                {pontos, QFont::Normal},
                                {11, QFont::Normal},
                                {pontos * 1.15, QFont::DemiBold}};
    const QString letras =
        QStringLiteral("Usuário Senha PIN de ativação Entrar Quillmar · gestão da frota, das "
                       "viagens e do caixa da sua pescaria ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
    // The picture is thrown away; drawing is what makes Qt load the font at each size and weight,
    // so that work is done before the page first needs it. A QApplication must already exist. The
    // sizes and weights only help while they match what the widgets really use.
    QImage tela(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&tela);
    for (const Tamanho& t : tamanhos) {
        QFont f = base;
        f.setPointSizeF(t.pontos);
        f.setWeight(t.peso);
        p.setFont(f);
        p.drawText(0, 8, letras);
    }
}

LoginScreen::LoginScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router) {
    setObjectName(QStringLiteral("loginScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* backdrop = new BrandBackdrop(this);
    outer->addWidget(backdrop);

    auto* backdropLayout = new QVBoxLayout(backdrop);
    backdropLayout->setContentsMargins(0, 0, 0, 12);
    backdropLayout->setSpacing(0);

    auto* scroll = new AppScrollArea(backdrop);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the backdrop show through the scroll area and the page in its viewport.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* page = new QWidget;
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(24, 32, 24, 24);
    auto* column = new QWidget(page);
    column->setObjectName(QStringLiteral("loginColumn"));
    column->setMaximumWidth(kColumnMaxWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The column takes the width up to its maximum; the rest goes to the margins beside it.
    pageLayout->addStretch(1);
    // With 100 of 102 stretch parts the column gets about 98 % of a narrow window; in a wide one
    // it stops at kColumnMaxWidth and the side stretches centre it.
    pageLayout->addWidget(column, 100);
    pageLayout->addStretch(1);
    auto* form = new QVBoxLayout(column);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(14);

    form->addWidget(new BrandImage(QStringLiteral(":/images/logo_quillmar.png"), 260, column), 0,
                    Qt::AlignHCenter);
    form->addSpacing(18);

    // Creates the fields and icon buttons that the tab order, updateIcons() and connectActions()
    // use further down, so it has to run before them.
    buildFields(column, form);

    form->addSpacing(4);
    m_entrar = new EntrarButton(column);
    form->addWidget(m_entrar);
    form->addSpacing(16);
    form->addWidget(new BrandImage(QStringLiteral(":/images/login_marlin.png"), 360, column), 0,
                    Qt::AlignHCenter);

    // Centred vertically while the window is tall enough; scrolls when it is not.
    form->insertStretch(0, 1);
    form->addStretch(1);
    // Gives the parentless page to the scroll area, which owns it from here on.
    scroll->setWidget(page);
    // The stretch gives the scroll area all spare height; the footer is added outside it and so
    // stays at the bottom while the form scrolls.
    backdropLayout->addWidget(scroll, 1);

    auto* footer = new FittedLineLabel(
        QStringLiteral("Quillmar · gestão da frota, das viagens e do caixa da sua pescaria"),
        BrandBackdrop::kTextSoft, backdrop);
    footer->setObjectName(QStringLiteral("loginFooter"));
    QFont small = footer->font();
    // The same factor as the footer entry in prepareFonts(); change both together.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    footer->setFont(small);
    backdropLayout->addWidget(footer);

    m_usuario->setHidden(true);
    m_senha->setHidden(true);
    updateIcons();

    // Tab walks the fields in reading order, then "Entrar", then the fields' icon buttons: "user, Tab,
    // password, Enter" signs in.
    const QList<QWidget*> tabOrder{m_usuario->edit(), m_senha->edit(),  m_pin->edit(), m_entrar,
                                   m_salvarUsuario,   m_mostrarUsuario, m_mostrarSenha};
    // Each call places the second widget right after the first, so the pairs must be linked from
    // the front of the list to the back.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connectActions();

    // Runs before the first show, so showEvent() already knows whether to start in the password.
    // An absent or empty value leaves the field blank and the save icon idle.
    if (const auto saved = m_container.read(preferencesProvider)->getString(kSavedUsuarioKey);
        saved && !saved->isEmpty()) {
        m_usuario->setText(*saved);
        m_usuarioSaved = true;
        updateIcons();
    }
}

void LoginScreen::buildFields(QWidget* column, QVBoxLayout* form) {
    const QColor iconColor = BrandBackdrop::kTextSoft;
    m_usuario = new LoginInputField(QStringLiteral("Usuário"), QStringLiteral("usuario-input"), column);
    m_salvarUsuario =
        m_usuario->addIconButton(loginIcon(LoginGlyph::Save, iconColor), QStringLiteral("Salvar usuário"),
                                 QStringLiteral("salvarUsuarioButton"));
    m_mostrarUsuario =
        m_usuario->addIconButton(loginIcon(LoginGlyph::EyeClosed, iconColor),
                                 QStringLiteral("Mostrar/ocultar"), QStringLiteral("mostrarUsuarioButton"));
    form->addWidget(m_usuario);

    m_senha = new LoginInputField(QStringLiteral("Senha"), QStringLiteral("senha-input"), column);
    m_mostrarSenha =
        m_senha->addIconButton(loginIcon(LoginGlyph::EyeClosed, iconColor), QStringLiteral("Mostrar/ocultar"),
                               QStringLiteral("mostrarSenhaButton"));
    form->addWidget(m_senha);

    m_pin = new LoginInputField(QStringLiteral("PIN de ativacao"), QStringLiteral("pin-input"), column);
    m_pin->edit()->setMaxLength(4);
    // The validator has to accept partial input such as "12", or nobody could type the first
    // digits; submit() is what insists on all four.
    m_pin->edit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), m_pin));
    m_pin->edit()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    // Hidden explicitly, so showing the page does not reveal it; setPinMode() brings it up.
    m_pin->setVisible(false);
    form->addWidget(m_pin);
}

void LoginScreen::connectActions() {
    // Enter: nothing in the user name, submits from the password (but not in PIN mode) and the PIN.
    connect(m_senha, &LoginInputField::submitted, this, [this] {
        if (!m_pinMode)
            submit();
    });
    connect(m_pin, &LoginInputField::submitted, this, &LoginScreen::submit);
    connect(m_entrar, &QPushButton::clicked, this, &LoginScreen::submit);
    connect(m_salvarUsuario, &QToolButton::clicked, this, &LoginScreen::saveUsuario);
    connect(m_mostrarUsuario, &QToolButton::clicked, this, &LoginScreen::toggleUsuarioVisible);
    connect(m_mostrarSenha, &QToolButton::clicked, this, &LoginScreen::toggleSenhaVisible);

    // Mirrors the controller's loading state on the button: watch() makes the callback run again
    // when that state changes. submit() relies on this busy flag to refuse a second attempt.
    m_consumer = new Consumer(m_container, this, [this] {
        m_entrar->setBusy(m_consumer->watch(loginControllerProvider).isLoading());
    });
    // The callback goes through m_consumer, so its first run has to wait until the assignment
    // above is complete.
    m_consumer->rebuildNow();
    // Kept apart from the consumer because an outcome is acted on once, with a toast or a
    // navigation, while the busy flag may be set again without harm.
    m_loginOutcome =
        m_container.listen(loginControllerProvider, [this](const LoginState& s) { onLoginState(s); });
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown many times; only the first show moves the focus, so coming back does
    // not pull it out of the field in use.
    if (m_focusedOnce)
        return;
    m_focusedOnce = true;
    // The screen opens ready to type: the user name, or the password when the name was remembered.
    (m_usuarioSaved ? m_senha : m_usuario)->edit()->setFocus(Qt::OtherFocusReason);
}

// Returns the text to show, or nothing when the name is acceptable. Expects a name already trimmed
// and lowered, as submit() passes it.
std::optional<QString> LoginScreen::usuarioError(const QString& usuario) {
    if (usuario.isEmpty())
        return QStringLiteral("Informe o usuário");
    if (!kUsuarioRegex.match(usuario).hasMatch())
        return QStringLiteral("Use 3 a 30 caracteres: a-z, 0-9, ponto ou _");
    return std::nullopt;
}

void LoginScreen::submit() {
    // Enter in a field calls this directly, so the button's busy state has to be checked here too.
    if (m_entrar->isBusy())
        return;
    // " Barco_01 " becomes "barco_01", so stray spaces and capitals are forgiven before the check.
    const QString usuario = m_usuario->text().trimmed().toLower();
    if (const auto error = usuarioError(usuario)) {
        showToast(*error, true);
        return;
    }
    // Taken exactly as typed, since spaces and capitals can be part of a password.
    const QString senha = m_senha->text();
    if (senha.isEmpty()) {
        showToast(QStringLiteral("Informe a senha"), true);
        return;
    }
    // Stays empty outside PIN mode, which keeps "no PIN asked for" distinct from a PIN that was
    // typed.
    std::optional<QString> pin;
    if (m_pinMode) {
        const QString typed = m_pin->text().trimmed();
        if (typed.size() != 4) {
            showToast(QStringLiteral("Informe o PIN de ativacao."), true);
            return;
        }
        pin = typed;
    }
    // Nothing is awaited here: progress reaches the button through the consumer and the result
    // comes to onLoginState().
    m_container.notifier(loginControllerProvider).login(usuario, senha, pin);
}

void LoginScreen::saveUsuario() {
    const QString usuario = m_usuario->text().trimmed().toLower();
    // An empty field is ignored without a message, and a name stored earlier stays stored.
    if (usuario.isEmpty())
        return;
    m_container.read(preferencesProvider)->setString(kSavedUsuarioKey, usuario);
    // Means that a name is stored, not that the field still matches it; later typing leaves the
    // flag and the green icon alone.
    m_usuarioSaved = true;
    updateIcons();
    showToast(QStringLiteral("Usuário salvo"), false);
}

// Changes the flag and the field's visibility together, because submit() goes by the flag. The
// typed PIN is left alone; callers clear it when they need to.
void LoginScreen::setPinMode(bool on) {
    m_pinMode = on;
    m_pin->setVisible(on);
}

void LoginScreen::toggleUsuarioVisible() {
    m_usuarioVisible = !m_usuarioVisible;
    m_usuario->setHidden(!m_usuarioVisible);
    updateIcons();
}

void LoginScreen::toggleSenhaVisible() {
    m_senhaVisible = !m_senhaVisible;
    m_senha->setHidden(!m_senhaVisible);
    updateIcons();
}

// Redraws all three icons from the flags, so it can be called at any time and must follow each
// change to one of them.
void LoginScreen::updateIcons() {
    const AppColorsOf onDark(true, false);
    const QColor idle = BrandBackdrop::kTextSoft;
    m_salvarUsuario->setIcon(loginIcon(LoginGlyph::Save, m_usuarioSaved ? onDark.success() : idle));
    // Exposes the saved state as a property, readable without comparing icons.
    m_salvarUsuario->setProperty("saved", m_usuarioSaved);
    m_mostrarUsuario->setIcon(
        loginIcon(m_usuarioVisible ? LoginGlyph::EyeOpen : LoginGlyph::EyeClosed, idle));
    m_mostrarSenha->setIcon(loginIcon(m_senhaVisible ? LoginGlyph::EyeOpen : LoginGlyph::EyeClosed, idle));
}

void LoginScreen::showToast(const QString& text, bool isError) {
    SnackbarOptions options;
    options.duration = std::chrono::milliseconds(kToastMs);
    options.isError = isError;
    AppSnackbar::show(this, text, options);
}

void LoginScreen::onLoginState(const LoginState& state) {
    if (state.kind == LoginState::Kind::Success) {
        onLoginSuccess(state);
        return;
    }
    // States that are neither a success nor an error need nothing here; the loading state is shown
    // by the consumer.
    if (state.kind != LoginState::Kind::Error)
        return;
    // Stays null for a code not in the table, which selects the general error branch.
    const PinReaction* reaction = nullptr;
    for (const auto& r : kPinReactions)
        if (state.code == QLatin1String(r.code))
            reaction = &r;
    if (reaction) {
        // The password is kept on this path: after "pin_invalid" the PIN field is shown empty and
        // the user retypes only the PIN.
        setPinMode(true);
        if (!reaction->keepPin)
            m_pin->clear();
        showToast(QString::fromUtf8(reaction->message), true);
    } else {
        // For other errors both secrets must be typed again while the user name stays. PIN mode is
        // not changed, so a visible PIN field remains, now empty.
        m_pin->clear();
        m_senha->clear();
        showToast(state.message, true);
    }
    // Reset from outside the listener's own notification.
    QMetaObject::invokeMethod(
        this, [this] { m_container.notifier(loginControllerProvider).reset(); }, Qt::QueuedConnection);
}

void LoginScreen::onLoginSuccess(const LoginState& state) {
    setPinMode(false);
    m_pin->clear();
    // Named first: g++ 12 destroys a temporary handed to a coroutine parameter twice.
    const QPointer<LoginScreen> self(this);
    // Copied out because the coroutine goes on after this notification, and the state reference
    // may not. A Success state must carry a response, as it is dereferenced unchecked.
    const LoginResponse response = *state.response;
    // Started without waiting; it may finish after this screen is gone, so the container and the
    // router have to outlive it.
    landAfterLogin(self, &m_container, &m_router, response);
}

#include "moc_login_screen.cpp"
