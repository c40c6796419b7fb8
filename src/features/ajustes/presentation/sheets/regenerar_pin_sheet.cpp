/*
 * Asks for a new password twice and closes with it as the result. Both the button and a direct
 * call go through salvar, which either shows one refusal in the error line and stays open, or
 * clears the line, stores the password and closes.
 */
#include "features/ajustes/presentation/sheets/regenerar_pin_sheet.h"

#include "design/tokens/app_colors.h"
#include "features/ajustes/presentation/sheets/campos_senha.h"
#include "shared/widgets/text_token.h"

#include <QLabel>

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
    campos_senha::ocultar(addCampo("novaSenha", "Nova senha", QString(), campos_senha::opcoes()));
    campos_senha::ocultar(addCampo("confSenha", "Confirmar senha", QString(), campos_senha::opcoes()));
    m_erro = campos_senha::linhaDeErro();
    bodyLayout()->addWidget(m_erro);
    addAcoes([this] { salvar(); });
    bodyLayout()->addStretch();
}

QString RegenerarPinSheet::erro() const {
    // isVisibleTo asks whether the line would show within this sheet, so the answer holds even
    // while the sheet itself is not on screen.
    return m_erro && m_erro->isVisibleTo(this) ? m_erro->text() : QString();
}

void RegenerarPinSheet::salvar() {
    const QString nova = campo("novaSenha")->text();
    // Trimming serves only this test; the password keeps its outer blanks.
    if (nova.trimmed().isEmpty()) {
        campos_senha::mostrarErro(m_erro, QStringLiteral("Informe a nova senha."));
        return;
    }
    // Compared as typed, so "abc" and "abc " do not match.
    if (campo("confSenha")->text() != nova) {
        campos_senha::mostrarErro(m_erro, QStringLiteral("As senhas nao coincidem."));
        return;
    }
    campos_senha::mostrarErro(m_erro, QString());
    m_resultado = nova;
    concluir();
}

#include "moc_regenerar_pin_sheet.cpp"
