/*
 * Reads users and access profiles, translates between profile codes and their labels, and builds
 * the invitation with its share link. A user may arrive with a code, a label or both, so the
 * lookups try the code first and fall back to the label. For an invitation, montarMensagemConvite
 * makes the text and linkWhatsApp encodes it into a link; semPin gives the row to keep without the
 * PIN.
 */
#include "features/cadastros/data/usuario_item.h"

#include "core/json/json_fields.h"

#include <QRegularExpression>

using namespace jsonfields;

// Codes are matched exactly, with no trimming or change of case. Text that is already a label
// falls through unchanged, which lets fromJson pass either kind.
QString displayPerfil(const QString& codigo) {
    if (codigo == QLatin1String("admin"))
        return QStringLiteral("Admin Principal");
    if (codigo == QLatin1String("financeiro"))
        return QStringLiteral("Financeiro");
    if (codigo == QLatin1String("operador"))
        return QStringLiteral("Operador");
    if (codigo == QLatin1String("mestre"))
        return QStringLiteral("Mestre");
    if (codigo == QLatin1String("socio"))
        return QStringLiteral("Receptor");
    return codigo;
}

UsuarioItem UsuarioItem::fromJson(const QJsonObject& o) {
    UsuarioItem u;
    u.id = optText(o, "id");
    // "papel" can feed both the code and the label: an answer with only "papel": "socio" gives the
    // code "socio" and the label "Receptor".
    u.perfilCodigo = optTextFirst(o, {"perfilCodigo", "papel"});
    u.nome = text(o, "nome");
    u.login = optTextFirst(o, {"login", "usuario"}).value_or(QString());
    u.perfil = displayPerfil(optTextFirst(o, {"perfil", "papel"}).value_or(QString()));
    // Passwords are write-only: whatever an answer holds under "senha" is not kept.
    u.ativo = flag(o, "ativo", true);
    u.isAccountOwner = flag(o, "is_account_owner", false);
    u.primeiroAcesso = flag(o, "primeiro_acesso", false);
    u.pinAtivacao = optText(o, "pin_ativacao");
    return u;
}

PerfilItem PerfilItem::fromJson(const QJsonObject& o) {
    PerfilItem p;
    p.id = optText(o, "id");
    p.codigo = optText(o, "codigo");
    p.nome = text(o, "nome");
    p.ativo = flag(o, "ativo", true);
    return p;
}

QString perfilDisplay(const PerfilItem& p) {
    const QString nome = p.nome.trimmed();
    return nome.isEmpty() ? p.codigo.value_or(QString()).trimmed() : nome;
}

bool perfilPermissaoDisponivel(const PerfilItem& p) {
    // A missing code reads as empty and does not exclude the profile; a missing or empty id does.
    return p.ativo && p.codigo.value_or(QString()).trimmed().toLower() != QLatin1String("admin") &&
           !p.id.value_or(QString()).isEmpty();
}

bool perfilEhAdminPrincipal(const PerfilItem& p) {
    return p.codigo.value_or(QString()).trimmed().toLower() == QLatin1String("admin");
}

bool perfilIdValido(const QString& id) {
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return uuid.match(id).hasMatch();
}

QString codigoPerfilUsuario(const UsuarioItem& u, const QList<PerfilItem>& perfis) {
    if (u.perfilCodigo && !u.perfilCodigo->isEmpty())
        return *u.perfilCodigo;
    // The list is searched before the fixed labels, so a listed profile named "Operador" with the
    // code "op1" gives "op1", not "operador". The name must match exactly, case included.
    for (const PerfilItem& p : perfis)
        if (p.nome == u.perfil && p.codigo && !p.codigo->isEmpty())
            return *p.codigo;
    const QString label = u.perfil.trimmed().toLower();
    if (label == QLatin1String("admin principal") || label == QLatin1String("admin"))
        return QStringLiteral("admin");
    // "Receptor" is how "socio" is shown; it goes back as that code.
    if (label == QStringLiteral("sócio") || label == QLatin1String("socio") ||
        label == QLatin1String("receptor"))
        return QStringLiteral("socio");
    // For "Financeiro", "Operador" and "Mestre" the lower-cased label is the code itself, so they
    // need no case of their own. A new label in displayPerfil that differs from its code needs one
    // above.
    return label;
}

QList<PerfilItem> perfisParaUsuario(const std::optional<UsuarioItem>& u, const QList<PerfilItem>& perfis) {
    // With no user both texts stay empty and match nothing, so only the generally offered profiles
    // remain.
    const QString codigo = u ? u->perfilCodigo.value_or(QString()).trimmed().toLower() : QString();
    const QString label = u ? u->perfil.trimmed().toLower() : QString();
    QList<PerfilItem> out;
    for (const PerfilItem& p : perfis) {
        const bool oferecido = p.ativo && !perfilEhAdminPrincipal(p);
        // The user's own profile stays in the list even when inactive or the main administrator,
        // so the current choice can still be shown. The empty checks keep a user without a code
        // from matching every profile without one.
        const bool doUsuario =
            (!codigo.isEmpty() && p.codigo.value_or(QString()).trimmed().toLower() == codigo) ||
            (!label.isEmpty() && perfilDisplay(p).toLower() == label);
        if (oferecido || doUsuario)
            out.append(p);
    }
    return out;
}

// Works on a copy: the caller's row keeps its PIN.
UsuarioItem semPin(UsuarioItem u) {
    u.pinAtivacao.reset();
    return u;
}

QString montarMensagemConvite(const QString& pin, const QString& login, const LojasConvite& lojas) {
    QStringList linhas{QStringLiteral("Bem-vindo ao Quillmar!"), QString(),
                       QStringLiteral("Usuario: ") + login,
                       QStringLiteral("PIN de ativacao: ") + pin + QStringLiteral(" (valido por 5 horas)")};
    QStringList links;
    if (!lojas.ios.trimmed().isEmpty())
        links.append(QStringLiteral("iOS: ") + lojas.ios);
    if (!lojas.android.trimmed().isEmpty())
        links.append(QStringLiteral("Android: ") + lojas.android);
    // The heading and the blank line before it appear only with at least one link; without links
    // the text ends at the PIN line.
    if (!links.isEmpty())
        linhas << QString() << QStringLiteral("Baixe o app:") << links;
    return linhas.join(QLatin1Char('\n'));
}

QString whatsAppShareBase() {
    return QStringLiteral("https://wa.me/");
}

QUrl linkWhatsApp(const QString& mensagem, const QString& base) {
    // Letters, digits and "-._~" stay; everything else (blanks, line breaks, "&", "=", "?", "#") is encoded,
    // so the whole text is the one "text" parameter.
    const QByteArray texto = QUrl::toPercentEncoding(mensagem);
    // "a b&c" arrives here as "a%20b%26c". Strict mode takes the address as written instead of
    // repairing it, and a malformed base gives an invalid QUrl.
    return QUrl(base + QStringLiteral("?text=") + QString::fromLatin1(texto), QUrl::StrictMode);
}
