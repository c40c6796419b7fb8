/*
 * Builds the profile form and, when saved, closes with a PerfilItem that the opener takes from
 * resultado().
 */
#include "features/ajustes/presentation/sheets/perfil_sheet.h"

#include "shared/widgets/app_switch.h"

PerfilSheet::PerfilSheet(QWidget* context, std::optional<PerfilItem> item)
    : AjusteSheet(context, item ? QStringLiteral("Editar Perfil") : QStringLiteral("Novo Perfil")),
      m_item(std::move(item)) {
    setObjectName(QStringLiteral("PerfilSheet"));
    const PerfilItem p = m_item.value_or(PerfilItem{});
    // Decided once from the stored profile, so renaming it in the form does not change the rule
    // while the sheet is open.
    const bool adminPrincipal = perfilEhAdminPrincipal(p);
    addCampo("nome", "Nome do perfil", p.nome, opcoesTexto(80));
    addAtivo(adminPrincipal || p.ativo);
    if (adminPrincipal)
        ativo()->setEnabled(false);
    addAcoes([this, adminPrincipal] {
        const QString nome = campo("nome")->text().trimmed();
        // A name of blanks alone leaves the sheet open and without a result.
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

#include "moc_perfil_sheet.cpp"
