/*
 * Builds the sheets that edit a user, edit a profile, ask for a new password and show an
 * invitation text. The three editing sheets lay out their fields in the constructor and check the
 * input when the save action runs. If a check fails the sheet stays open; otherwise it fills
 * m_resultado and then calls concluir, so the result is empty until a save succeeds. The
 * invitation sheet returns no record: it copies its text or hands a link to a replaceable
 * launcher. mostrarConvite builds that sheet, waits for it and disposes of it.
 */
#include "features/ajustes/presentation/acessos_sheets.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_switch.h"
#include "shared/widgets/text_token.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The dropdown entries, the preselection and perfilSelecionado all go through this one function,
// because a profile is found again by comparing its label. A label built another way in one of
// those places would match nothing.
QString perfilLabel(const PerfilItem& p) {
    return perfilDisplay(p);
}

// A password field: hidden while typed, with its own eye button; no suggestions or input-method memory.
AppTextFieldOptions opcoesSenha() {
    // A new button for each call: the password and its confirmation each need their own, and
    // ocultar later looks it up by its object name among the field's children.
    AppTextFieldOptions o;
    auto* olho = new QToolButton;
    olho->setObjectName(QStringLiteral("olho"));
    olho->setCheckable(true);
    olho->setText(QStringLiteral("Mostrar"));
    olho->setToolTip(QStringLiteral("Mostrar/ocultar"));
    olho->setAutoRaise(true);
    o.suffixButton = olho;
    o.counterText = QString();
    return o;
}

void ocultar(AppTextField* f) {
    QLineEdit* line = f->lineEdit();
    line->setEchoMode(QLineEdit::Password);
    // The hints ask an on-screen keyboard not to store, predict or capitalise what is typed; the
    // echo mode alone only changes how the text is drawn.
    line->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                              Qt::ImhNoAutoUppercase);
    // With the field as context object the connection ends when the field is destroyed, so the
    // captured pointers are not used after that.
    if (auto* olho = f->findChild<QToolButton*>(QStringLiteral("olho")))
        QObject::connect(olho, &QToolButton::toggled, f, [line, olho](bool mostrar) {
            line->setEchoMode(mostrar ? QLineEdit::Normal : QLineEdit::Password);
            olho->setText(mostrar ? QStringLiteral("Ocultar") : QStringLiteral("Mostrar"));
        });
}

QLabel* linhaDeErro() {
    auto* l = new QLabel;
    l->setObjectName(QStringLiteral("erro"));
    l->setWordWrap(true);
    setTextToken(l, &AppColorsOf::danger);
    // Hidden explicitly: a widget added to the layout of a visible parent is otherwise shown by
    // Qt, and an empty line would take up space until the first error.
    l->hide();
    return l;
}

// An empty text both clears and hides the line, so one call serves for showing an error and for
// taking it away.
void mostrarErroNaLinha(QLabel* l, const QString& texto) {
    l->setText(texto);
    l->setVisible(!texto.isEmpty());
}

} // namespace

// --- User
// ----------------------------------------------------------------------------------------------------

UsuarioSheet::UsuarioSheet(QWidget* context, std::optional<UsuarioItem> item, QList<PerfilItem> perfis)
    : AjusteSheet(context, item ? QStringLiteral("Editar Usuário") : QStringLiteral("Novo Usuário")),
      m_item(std::move(item)), m_perfis(std::move(perfis)) {
    // The base class is initialised first, so the title tests `item` before m_item moves it away.
    // From here on only m_item may be read.
    setObjectName(QStringLiteral("UsuarioSheet"));
    const UsuarioItem u = m_item.value_or(UsuarioItem{});
    QStringList labels;
    for (const PerfilItem& p : m_perfis)
        labels.append(perfilLabel(p));
    // The stored label when still offered; else the profile of the stored code; else the first one.
    if (labels.contains(u.perfil)) {
        m_perfil = u.perfil;
    } else {
        // Codes are compared without outer blanks, so a stored " 02 " finds the profile with code
        // "02". A blank stored code skips the search; otherwise it would match the first profile
        // that has no code.
        const QString codigo = u.perfilCodigo.value_or(QString()).trimmed();
        if (!codigo.isEmpty())
            for (const PerfilItem& p : m_perfis)
                if (p.codigo.value_or(QString()).trimmed() == codigo) {
                    m_perfil = perfilLabel(p);
                    break;
                }
        // With no profiles at all m_perfil stays empty, perfilSelecionado finds nothing and salvar
        // cannot complete.
        if (m_perfil.isEmpty() && !labels.isEmpty())
            m_perfil = labels.first();
    }
    addCampo("nome", "Nome completo", u.nome, opcoesTexto(80, TextCapitalization::Words));
    addCampo("login", "Login (usuário)", u.login, opcoesTexto(30, TextCapitalization::None));
    addDropdown("perfil", "Perfil", labels, m_perfil, [this](const QString& t) { selecionarPerfil(t); });
    ocultar(addCampo("senha", "Senha", u.senha, opcoesSenha()));
    ocultar(addCampo("conf", "Confirmar senha", QString(), opcoesSenha()));
    m_erro = linhaDeErro();
    bodyLayout()->addWidget(m_erro);
    addAtivo(u.ativo);
    addAcoes([this] { salvar(); });
    bodyLayout()->addStretch();
}

// The dropdown's callback and outside callers both come through here, which keeps m_perfil in step
// with the choice shown. An empty label is ignored and the previous choice stays.
void UsuarioSheet::selecionarPerfil(const QString& label) {
    if (label.isEmpty())
        return;
    m_perfil = label;
    escolher(QStringLiteral("perfil"), label);
}

// Goes back from the chosen label to the whole record, which salvar needs for the code. If two
// profiles share a label, the first in the list wins.
std::optional<PerfilItem> UsuarioSheet::perfilSelecionado() const {
    for (const PerfilItem& p : m_perfis)
        if (perfilLabel(p) == m_perfil)
            return p;
    return std::nullopt;
}

// Uses isVisibleTo instead of isVisible, so the text is reported even while the sheet itself is
// not on screen.
QString UsuarioSheet::erro() const {
    return m_erro && m_erro->isVisibleTo(this) ? m_erro->text() : QString();
}

void UsuarioSheet::salvar() {
    const QString nome = campo("nome")->text().trimmed();
    const QString login = campo("login")->text().trimmed();
    const std::optional<PerfilItem> perfil = perfilSelecionado();
    // A missing name, login or profile ends the save without a message and leaves the error line
    // as it was.
    if (nome.isEmpty() || login.isEmpty() || !perfil)
        return;
    const QString senha = campo("senha")->text();
    const QString conf = campo("conf")->text();
    // Only a new user must have a password, and one made only of blanks counts as missing.
    if (!m_item && senha.trimmed().isEmpty()) {
        mostrarErroNaLinha(m_erro, QStringLiteral("Informe a senha."));
        return;
    }
    // Text in either field makes the comparison apply: "abc" with an empty confirmation is
    // refused, while two empty fields pass.
    if ((!senha.isEmpty() || !conf.isEmpty()) && senha != conf) {
        mostrarErroNaLinha(m_erro, QStringLiteral("As senhas não coincidem."));
        return;
    }
    mostrarErroNaLinha(m_erro, QString());
    // The record is built from scratch, so whatever the form does not show has to be copied from
    // m_item below. A field added to UsuarioItem and not copied here would fall back to its
    // default on each edit.
    UsuarioItem r;
    r.id = m_item ? m_item->id : std::nullopt;
    r.perfilCodigo = perfil->codigo;
    r.nome = nome;
    r.login = login;
    // Label and code come from the same profile. The next edit can then still find the profile by
    // its code if the label has changed.
    r.perfil = m_perfil;
    // As typed: the blanks of a password are part of it.
    r.senha = senha.isEmpty() ? (m_item ? m_item->senha : QString()) : senha;
    r.ativo = ativoMarcado();
    r.isAccountOwner = m_item && m_item->isAccountOwner;
    r.primeiroAcesso = m_item && m_item->primeiroAcesso;
    r.pinAtivacao = m_item ? m_item->pinAtivacao : std::nullopt;
    m_resultado = r;
    concluir();
}

// --- Profile
// -------------------------------------------------------------------------------------------------

PerfilSheet::PerfilSheet(QWidget* context, std::optional<PerfilItem> item)
    : AjusteSheet(context, item ? QStringLiteral("Editar Perfil") : QStringLiteral("Novo Perfil")),
      m_item(std::move(item)) {
    setObjectName(QStringLiteral("PerfilSheet"));
    const PerfilItem p = m_item.value_or(PerfilItem{});
    // Captured by value in the save action below, since that runs long after this constructor has
    // returned.
    const bool adminPrincipal = perfilEhAdminPrincipal(p);
    addCampo("nome", "Nome do perfil", p.nome, opcoesTexto(80));
    // The main administrator's profile is shown active even if its record says otherwise, and its
    // switch is then locked. The save applies the same rule again instead of relying on the
    // switch.
    addAtivo(adminPrincipal || p.ativo);
    if (adminPrincipal)
        ativo()->setEnabled(false);
    addAcoes([this, adminPrincipal] {
        const QString nome = campo("nome")->text().trimmed();
        if (nome.isEmpty())
            return;
        PerfilItem r;
        r.id = m_item ? m_item->id : std::nullopt;
        r.codigo = m_item ? m_item->codigo : std::nullopt; // the code is never edited here
        r.nome = nome;
        r.ativo = adminPrincipal || ativoMarcado();
        m_resultado = r;
        concluir();
    });
}

// --- New PIN
// -------------------------------------------------------------------------------------------------

RegenerarPinSheet::RegenerarPinSheet(QWidget* context)
    : AjusteSheet(context, QStringLiteral("Gerar novo PIN")) {
    setObjectName(QStringLiteral("RegenerarPinSheet"));
    auto* meta =
        new QLabel(QStringLiteral("Defina uma nova senha para gerar um novo PIN. O usuario precisara "
                                  "fazer login novamente com a nova senha e o PIN."));
    meta->setObjectName(QStringLiteral("meta"));
    meta->setWordWrap(true);
    setTextToken(meta, &AppColorsOf::textSecondary);
    bodyLayout()->addWidget(meta);
    ocultar(addCampo("novaSenha", "Nova senha", QString(), opcoesSenha()));
    ocultar(addCampo("confSenha", "Confirmar senha", QString(), opcoesSenha()));
    m_erro = linhaDeErro();
    bodyLayout()->addWidget(m_erro);
    addAcoes([this] { salvar(); });
    bodyLayout()->addStretch();
}

QString RegenerarPinSheet::erro() const {
    return m_erro && m_erro->isVisibleTo(this) ? m_erro->text() : QString();
}

void RegenerarPinSheet::salvar() {
    const QString nova = campo("novaSenha")->text();
    // Trimming serves only this test. "   " is refused, but " abc " is accepted and returned with
    // its blanks.
    if (nova.trimmed().isEmpty()) {
        mostrarErroNaLinha(m_erro, QStringLiteral("Informe a nova senha."));
        return;
    }
    if (campo("confSenha")->text() != nova) {
        mostrarErroNaLinha(m_erro, QStringLiteral("As senhas nao coincidem."));
        return;
    }
    mostrarErroNaLinha(m_erro, QString());
    m_resultado = nova;
    concluir();
}

// --- Invitation
// ----------------------------------------------------------------------------------------------

ConviteLauncher& conviteLauncher() {
    // Created on the first call and shared by the whole process. The reference lets a caller
    // replace the launcher, and the replacement stays until someone puts another one in.
    static ConviteLauncher launcher = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return launcher;
}

ConviteSheet::ConviteSheet(QWidget* context, QString mensagem)
    : AppSheet(context, QStringLiteral("Convite gerado")), m_mensagem(std::move(mensagem)) {
    setObjectName(QStringLiteral("ConviteSheet"));
    auto* caixa = new QLabel(m_mensagem);
    caixa->setObjectName(QStringLiteral("mensagem"));
    caixa->setWordWrap(true);
    // The default format guesses rich text from the content. Plain text shows characters such as
    // "<" literally, so the box matches what copiar puts on the clipboard.
    caixa->setTextFormat(Qt::PlainText);
    caixa->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFaceStyleSheet(caixa, [](const AppColorsOf& c) {
        return QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 12px;"
                              " padding: 14px; color: %3; }")
            .arg(c.surfaceMuted().name(), c.divider().name(), c.textPrimary().name());
    });
    bodyLayout()->addWidget(caixa);

    auto* whatsapp = new AppButton(QStringLiteral("Enviar pelo WhatsApp"), AppButton::Kind::Filled);
    whatsapp->setObjectName(QStringLiteral("whatsapp"));
    whatsapp->setTones(AppBadgeTones{&AppColorsOf::success, &AppColorsOf::surface, &AppColorsOf::success});
    connect(whatsapp, &QPushButton::clicked, this, &ConviteSheet::abrirWhatsApp);
    bodyLayout()->addWidget(whatsapp);

    auto* linha = new QHBoxLayout;
    auto* copiarBtn = new AppButton(QStringLiteral("Copiar mensagem"), AppButton::Kind::Outlined);
    copiarBtn->setObjectName(QStringLiteral("copiar"));
    connect(copiarBtn, &QPushButton::clicked, this, &ConviteSheet::copiar);
    auto* fechar = new AppButton(QStringLiteral("Fechar"), AppButton::Kind::Outlined);
    fechar->setObjectName(QStringLiteral("fechar"));
    connect(fechar, &QPushButton::clicked, this, [this] { accept(); });
    linha->addWidget(copiarBtn, 1);
    linha->addWidget(fechar, 1);
    bodyLayout()->addLayout(linha);
    bodyLayout()->addStretch(); // the message keeps its own height in the tall side sheet
}

// Copies the whole message, whatever part of it is selected in the box.
void ConviteSheet::copiar() {
    QGuiApplication::clipboard()->setText(m_mensagem);
    SnackbarOptions o;
    o.isSuccess = true;
    AppSnackbar::show(this, QStringLiteral("Mensagem copiada."), o);
}

void ConviteSheet::abrirWhatsApp() {
    // True means only that the launcher accepted the link, not that anything was sent. The sheet
    // stays open either way, so copying remains possible after a failure.
    if (conviteLauncher()(linkWhatsApp(m_mensagem)))
        return;
    SnackbarOptions o;
    o.isError = true;
    AppSnackbar::show(this, QStringLiteral("Nao foi possivel abrir o WhatsApp."), o);
}

QCoro::Task<> mostrarConvite(QWidget* context, QString pin, QString login) {
    // The sheet may be destroyed while the coroutine is suspended, for instance together with its
    // parent. The QPointer then turns null and the cleanup is skipped.
    QPointer<ConviteSheet> sheet = new ConviteSheet(context, montarMensagemConvite(pin, login));
    co_await sheet->ask();
    if (sheet)
        sheet->deleteLater();
}

#include "moc_acessos_sheets.cpp"
