/*
 * Edits a user and closes with a complete UsuarioItem. The selected profile is held as a label in
 * m_perfil: the constructor picks the starting one, selecionarPerfil changes it, and
 * perfilSelecionado turns it back into a profile when salvar needs the code. Missing name, login
 * or profile stops the save silently, while password problems are written to the error line.
 */
#include "features/ajustes/presentation/sheets/usuario_sheet.h"

#include "features/ajustes/presentation/sheets/campos_senha.h"

namespace {

QString perfilLabel(const PerfilItem& p) {
    return perfilDisplay(p);
}

} // namespace

UsuarioSheet::UsuarioSheet(QWidget* context, std::optional<UsuarioItem> item, QList<PerfilItem> perfis)
    : AjusteSheet(context, item ? QStringLiteral("Editar Usuário") : QStringLiteral("Novo Usuário")),
      m_item(std::move(item)), m_perfis(std::move(perfis)) {
    setObjectName(QStringLiteral("UsuarioSheet"));
    const UsuarioItem u = m_item.value_or(UsuarioItem{});
    QStringList labels;
    for (const PerfilItem& p : m_perfis)
        labels.append(perfilLabel(p));
    // The stored label when still offered; else the profile of the stored code; else the first one.
    if (labels.contains(u.perfil)) {
        m_perfil = u.perfil;
    } else {
        // Covers a profile renamed since the user was saved: a stored label "Gerente" that is
        // gone, with code "G1", selects whichever profile now has code "G1". An empty code is not
        // searched for, since it would match a profile without one.
        const QString codigo = u.perfilCodigo.value_or(QString()).trimmed();
        if (!codigo.isEmpty())
            for (const PerfilItem& p : m_perfis)
                if (p.codigo.value_or(QString()).trimmed() == codigo) {
                    m_perfil = perfilLabel(p);
                    break;
                }
        // With no profiles at all the label stays empty, and salvar then finds no profile and does
        // not save.
        if (m_perfil.isEmpty() && !labels.isEmpty())
            m_perfil = labels.first();
    }
    addCampo("nome", "Nome completo", u.nome, opcoesTexto(80, TextCapitalization::Words));
    addCampo("login", "Login (usuário)", u.login, opcoesTexto(30, TextCapitalization::None));
    addDropdown("perfil", "Perfil", labels, m_perfil, [this](const QString& t) { selecionarPerfil(t); });
    campos_senha::ocultar(addCampo("senha", "Senha", u.senha, campos_senha::opcoes()));
    campos_senha::ocultar(addCampo("conf", "Confirmar senha", QString(), campos_senha::opcoes()));
    m_erro = campos_senha::linhaDeErro();
    bodyLayout()->addWidget(m_erro);
    addAtivo(u.ativo);
    addAcoes([this] { salvar(); });
    bodyLayout()->addStretch();
}

void UsuarioSheet::selecionarPerfil(const QString& label) {
    // An empty label is ignored, so a selection once made cannot be cleared.
    if (label.isEmpty())
        return;
    m_perfil = label;
    escolher(QStringLiteral("perfil"), label);
}

// Finds the profile by the same label the drop-down shows; if two profiles have equal labels, the
// first one is returned.
std::optional<PerfilItem> UsuarioSheet::perfilSelecionado() const {
    for (const PerfilItem& p : m_perfis)
        if (perfilLabel(p) == m_perfil)
            return p;
    return std::nullopt;
}

QString UsuarioSheet::erro() const {
    return m_erro && m_erro->isVisibleTo(this) ? m_erro->text() : QString();
}

void UsuarioSheet::salvar() {
    const QString nome = campo("nome")->text().trimmed();
    const QString login = campo("login")->text().trimmed();
    const std::optional<PerfilItem> perfil = perfilSelecionado();
    if (nome.isEmpty() || login.isEmpty() || !perfil)
        return;
    const QString senha = campo("senha")->text();
    const QString conf = campo("conf")->text();
    // Only a new user must have a password, and blanks alone do not count as one.
    if (!m_item && senha.trimmed().isEmpty()) {
        campos_senha::mostrarErro(m_erro, QStringLiteral("Informe a senha."));
        return;
    }
    // Skipped when both fields are empty. A stored password is loaded into the first field only,
    // so saving with it still there requires typing it again in the second.
    if ((!senha.isEmpty() || !conf.isEmpty()) && senha != conf) {
        campos_senha::mostrarErro(m_erro, QStringLiteral("As senhas não coincidem."));
        return;
    }
    campos_senha::mostrarErro(m_erro, QString());
    // The record starts blank, so every value that must survive an edit is copied by hand below; a
    // field added to UsuarioItem needs a line here too.
    UsuarioItem r;
    r.id = m_item ? m_item->id : std::nullopt;
    r.perfilCodigo = perfil->codigo;
    r.nome = nome;
    r.login = login;
    r.perfil = m_perfil;
    // As typed: the blanks of a password are part of it.
    r.senha = senha.isEmpty() ? (m_item ? m_item->senha : QString()) : senha;
    r.ativo = ativoMarcado();
    // Both flags are false for a new user, who has no stored record to take them from.
    r.isAccountOwner = m_item && m_item->isAccountOwner;
    r.primeiroAcesso = m_item && m_item->primeiroAcesso;
    r.pinAtivacao = m_item ? m_item->pinAtivacao : std::nullopt;
    m_resultado = r;
    concluir();
}

#include "moc_usuario_sheet.cpp"
