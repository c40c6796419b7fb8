/*
 * Describes a fisherman's form to RegistroSheet and adds what that class cannot know: the link
 * between a role and its record. The role field takes one of two shapes, free text or a drop-down,
 * depending on whether roles were passed in. Choosing a role does two things at different times:
 * escolheu may fill the salary at once, while the role's id goes into the record only when it is
 * saved.
 */
#include "features/ajustes/presentation/sheets/pescador_sheet.h"

namespace {

// Names are compared exactly, case included; when two roles share a name the first in the list is
// taken.
std::optional<FuncaoItem> funcaoDeNome(const QList<FuncaoItem>& funcoes, const QString& nome) {
    for (const FuncaoItem& f : funcoes)
        if (f.nome == nome)
            return f;
    return std::nullopt;
}

// The role of his id, under its current name, wins over the text stored with him.
QString funcaoAtual(const PescadorItem& p, const QList<FuncaoItem>& funcoes) {
    if (p.funcaoId && !p.funcaoId->isEmpty())
        for (const FuncaoItem& f : funcoes)
            if (f.id == p.funcaoId)
                return f.nome;
    // Also reached when his role id is no longer in the list, so the stored text still shows.
    return p.funcao;
}

FormaSheet<PescadorItem> formaPescador(const std::optional<PescadorItem>& item,
                                       const QList<FuncaoItem>& funcoes) {
    // Without roles to choose from the role is typed; shares are edited per boat, not here.
    CampoSheet<PescadorItem> funcao{QStringLiteral("funcaoTexto"), QStringLiteral("Função"),
                                    &PescadorItem::funcao, opcoesTexto(80)};
    if (!funcoes.isEmpty()) {
        // The two shapes have different field names, and only the drop-down answers to "funcao".
        funcao.nome = QStringLiteral("funcao");
        funcao.escolhas = QStringList();
        for (const FuncaoItem& f : funcoes)
            funcao.escolhas->append(f.nome);
        // A role renamed since he was saved opens under its new name: stored text "Proeiro" with
        // the id of a role now called "Mestre" shows "Mestre".
        funcao.inicial = funcaoAtual(item.value_or(PescadorItem{}), funcoes);
    }
    return {
        QStringLiteral("PescadorSheet"),
        QStringLiteral("Novo Pescador"),
        QStringLiteral("Editar Pescador"),
        {campos_sheet::campoTexto("nome", "Nome completo", &PescadorItem::nome, 80),
         funcao,
         {QStringLiteral("doc"), QStringLiteral("CPF / Documento"), &PescadorItem::doc, opcoesDocumento()},
         {QStringLiteral("tel"), QStringLiteral("Telefone"), &PescadorItem::telefone, opcoesTelefone()},
         campos_sheet::dinheiro("salario", "Salário base (R$)", &PescadorItem::salario, "O salário base",
                                RegraValorAjuste::NaoNegativo)},
        true,
        [funcoes](PescadorItem& p, const AjusteSheet& s) {
            if (const auto escolhida = funcaoDeNome(funcoes, s.escolha(QStringLiteral("funcao"))))
                p.funcaoId = escolhida->id;
        }};
}

} // namespace

// The base class is built before m_funcoes, so the form is made from the parameter, which is moved
// into the member only afterwards.
PescadorSheet::PescadorSheet(QWidget* context, std::optional<PescadorItem> item, QList<FuncaoItem> funcoes)
    : RegistroSheet(context, formaPescador(item, funcoes), item), m_funcoes(std::move(funcoes)) {
    if (m_funcoes.isEmpty())
        escolher(QStringLiteral("funcao"), funcaoAtual(item.value_or(PescadorItem{}), m_funcoes));
}

void PescadorSheet::selecionarFuncao(const QString& nome) {
    // The choice is set first because escolheu reads it back through escolha.
    escolher(QStringLiteral("funcao"), nome);
    escolheu(QStringLiteral("funcao"));
}

void PescadorSheet::escolheu(const QString& nome) {
    if (nome != QLatin1String("funcao"))
        return;
    const std::optional<FuncaoItem> f = funcaoDeNome(m_funcoes, escolha(nome));
    AppTextField* salario = campo(QStringLiteral("salario"));
    // Only a blank salary is filled: with "2.000,00" already in the field, changing the role
    // leaves that amount alone.
    if (f && salario && salario->text().trimmed().isEmpty())
        salario->setText(RealInputFormatter::format(f->salarioBase));
}

#include "moc_pescador_sheet.cpp"
