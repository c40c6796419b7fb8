/*
 * Builds the sheet that places a fisherman on one boat and turns its state into a BarcoAlocacao.
 * Picks in the two drop-downs arrive by name and are resolved to ids against the lists given at
 * construction, and picking a fisherman also fills in his usual role. "Salvar" checks the shares,
 * stores the record and ends through concluir(), so what is saved comes from the member strings
 * and not from the drop-downs themselves.
 */
#include "features/ajustes/presentation/sheets/alocacao_sheet.h"

#include "core/text_input/text_input_type.h"
#include "features/cadastros/data/decimal_text.h"
#include "features/cadastros/formatters/register_input_formatters.h"

#include <QComboBox>

AlocacaoSheet::AlocacaoSheet(QWidget* context, QString barcoId, QList<PescadorItem> pescadores,
                             QList<FuncaoItem> funcoes)
    : AjusteSheet(context, QStringLiteral("Alocar Pescador")), m_barcoId(std::move(barcoId)),
      m_pescadores(std::move(pescadores)), m_funcoes(std::move(funcoes)) {
    setObjectName(QStringLiteral("AlocacaoSheet"));
    if (!m_pescadores.isEmpty()) {
        QStringList nomes;
        for (const PescadorItem& p : m_pescadores)
            nomes.append(p.nome);
        addDropdown("pescador", "Pescador", nomes, QString(),
                    [this](const QString& t) { selecionarPescador(t); });
    }
    if (!m_funcoes.isEmpty()) {
        QStringList nomes;
        for (const FuncaoItem& f : m_funcoes)
            nomes.append(f.nome);
        addDropdown("funcao", "Função", nomes, QString(), [this](const QString& t) { selecionarFuncao(t); });
    }
    AppTextFieldOptions partes;
    partes.keyboardType = TextInputType::number(false, true);
    partes.formatters = {std::make_shared<DecimalInputFormatter>()};
    addCampo("partes", "Partes", QString(), partes);
    addAcoes([this] {
        // Both are needed: a name that matched no listed fisherman, or one stored without an id,
        // leaves the id empty and the sheet stays open.
        if (m_pescador.isEmpty() || m_pescadorId.isEmpty())
            return;
        const QString partes = aparado(campo("partes"));
        // Shares are optional: empty text skips the check and goes into the record as empty.
        if (!partes.isEmpty()) {
            if (const QString problema = problemaDasPartes(partes); !problema.isEmpty()) {
                recusar(problema);
                return;
            }
        }
        BarcoAlocacao a;
        a.barcoId = m_barcoId;
        a.pescadorId = m_pescadorId;
        // A role known only by name is kept in `funcao` and goes without an id, not with an empty
        // one.
        a.funcaoId = m_funcaoId.isEmpty() ? std::nullopt : std::optional<QString>(m_funcaoId);
        a.pescador = m_pescador;
        a.funcao = m_funcao;
        a.partes = aparado(campo("partes"));
        // Set before concluir(), because the write installed by abrirSheetGravando reads
        // resultado() and does nothing while it is empty.
        m_resultado = a;
        concluir();
    });
}

void AlocacaoSheet::selecionarPescador(const QString& nome) {
    if (nome.isEmpty())
        return;
    m_pescador = nome;
    escolher(QStringLiteral("pescador"), nome);
    const PescadorItem* p = nullptr;
    // Names are the only key here, so of two fishermen with the same name the first one listed is
    // taken.
    for (const PescadorItem& c : m_pescadores)
        if (c.nome == nome) {
            p = &c;
            break;
        }
    m_pescadorId = p ? p->id.value_or(QString()) : QString();
    // A fisherman without a usual role leaves the role chosen so far untouched.
    if (!p || p->funcao.isEmpty())
        return;
    m_funcao = p->funcao;
    m_funcaoId = p->funcaoId.value_or(QString());
    // With a role name but no stored id, the id is looked up by name; if no listed role matches,
    // it stays empty.
    if (!p->funcaoId)
        for (const FuncaoItem& f : m_funcoes)
            if (f.nome == p->funcao) {
                m_funcaoId = f.id.value_or(QString());
                break;
            }
    // The drop-down is missing when no roles were given. A role outside the list makes findText()
    // return -1, which clears the selection while m_funcao keeps the name.
    if (auto* box = dropdown("funcao"))
        box->setCurrentIndex(box->findText(m_funcao));
}

void AlocacaoSheet::selecionarFuncao(const QString& nome) {
    if (nome.isEmpty())
        return;
    m_funcao = nome;
    // Cleared first so that a name without a match cannot keep the id of the previous role.
    m_funcaoId.clear();
    for (const FuncaoItem& f : m_funcoes)
        if (f.nome == nome) {
            m_funcaoId = f.id.value_or(QString());
            break;
        }
    if (auto* box = dropdown("funcao"))
        box->setCurrentIndex(box->findText(nome));
}

#include "moc_alocacao_sheet.cpp"
