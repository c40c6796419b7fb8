/*
 * Shows the company's data in two cards and switches the fields between reading and editing.
 * aplicar stores the loaded account as m_snapshot and must run before montar, which fills the
 * fields from it. Alterar opens the fields, Cancelar puts the snapshot's values back, and Salvar
 * sends the form; on success the sent form becomes the new snapshot. Fields are found in m_campos
 * by their names, which building, cancelling and saving have to spell alike.
 */
#include "features/ajustes/presentation/screens/ajustes_empresa_screen.h"

#include "core/reporting/error_reporter.h"
#include "core/text_input/text_input_type.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/ajustes/presentation/sections/registro_section.h"
#include "features/cadastros/formatters/register_input_formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/text_token.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace ajustes_logica;

AjustesEmpresaScreen::AjustesEmpresaScreen(AjustesContexto& ctx, QObject* parent)
    : AjustesSubScreen(ctx, parent) {
    m_mutacao = new AppMutation(
        tela(), AppMutation::Messages{AppMutation::successStyle(), AppMutation::failureStyle(), false});
}

// The mode is chosen just for a new page, so a refresh does not throw the user out of editing. A
// new page opens in editing when the company name is blank, unless loading failed, because a blank
// name then says nothing about the stored data.
void AjustesEmpresaScreen::aplicar(bool paginaNova) {
    m_snapshot = m_dados.conta;
    if (paginaNova)
        m_editando =
            !m_ctx.falhaDaPagina(QStringLiteral("administracao")) && m_dados.conta.nome.trimmed().isEmpty();
}

// Builds the two cards and the three actions; long only because each field is listed with its own options.
QWidget* AjustesEmpresaScreen::montar() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("empresa"));
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    // Creates a field and files it in m_campos under nome. A lookup with a name not filed here
    // gives null, which the callers dereference, so a renamed field must be renamed there as well.
    const auto campo = [this](QVBoxLayout* l, const QString& nome, const QString& label,
                              AppTextFieldOptions o, const QString& valor) {
        auto* f = new AppTextField(label, std::move(o));
        f->setObjectName(nome);
        definirTextoComoVeio(f, valor);
        m_campos.insert(nome, f);
        l->addWidget(f);
    };
    // Adds a titled card to the column and returns its inner layout, into which the fields are
    // then placed.
    auto cartao = [col](const QString& titulo) {
        auto* content = new QWidget;
        auto* l = new QVBoxLayout(content);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(12);
        auto* t = new QLabel(titulo.toUpper());
        t->setObjectName(QStringLiteral("cardTitle"));
        QFont f = t->font();
        f.setWeight(QFont::Bold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
        t->setFont(f);
        setTextToken(t, &AppColorsOf::textSecondary);
        l->addWidget(t);
        col->addWidget(AppCard::elevated(content));
        return l;
    };

    const EmpresaForm f = EmpresaForm::of(m_snapshot);
    QVBoxLayout* ident = cartao(QStringLiteral("Identificação"));
    campo(ident, "nome", "Nome da empresa", opcoesTexto(80, TextCapitalization::Words), f.nome);
    campo(ident, "cnpj", "CPF / CNPJ", opcoesDocumento(), f.cnpj);
    campo(ident, "resp", "Responsável (Adm)", opcoesTexto(80, TextCapitalization::Words), f.resp);
    QVBoxLayout* lic = cartao(QStringLiteral("Licença de Pesca"));
    // The general text options set the length of 17 and the capitals; the formatters are then
    // replaced by the licence one.
    AppTextFieldOptions licenca = opcoesTexto(17, TextCapitalization::Characters);
    licenca.formatters = {std::make_shared<RgpInputFormatter>()};
    campo(lic, "licenca", "Número da licença", licenca, f.licenca);
    AppTextFieldOptions validade;
    validade.keyboardType = TextInputType::datetime();
    validade.formatters = {std::make_shared<DateMaskInputFormatter>()};
    campo(lic, "validade", "Validade", validade, f.validade);
    m_campos.value("validade")->lineEdit()->setPlaceholderText(QStringLiteral("DD/MM/AAAA"));
    campo(lic, "orgao", "Órgão emissor", opcoesTexto(120, TextCapitalization::Words), f.orgao);

    auto* acoes = new QHBoxLayout;
    acoes->addStretch();
    m_alterar = new AppButton(QStringLiteral("Alterar"), AppButton::Kind::Outlined);
    m_alterar->setObjectName(QStringLiteral("alterar"));
    m_cancelar = new AppButton(QStringLiteral("Cancelar"), AppButton::Kind::Outlined);
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    m_salvar = new AppButton(QStringLiteral("Salvar"), AppButton::Kind::Filled);
    m_salvar->setObjectName(QStringLiteral("salvar"));
    acoes->addWidget(m_alterar);
    acoes->addWidget(m_cancelar);
    acoes->addWidget(m_salvar);
    col->addLayout(acoes);
    connect(m_alterar, &QPushButton::clicked, this, [this] { setEditando(true); });
    // Undoes the typing from m_snapshot without rebuilding the widgets, then locks the fields
    // again. After a successful save this means the saved values, not the ones first loaded.
    connect(m_cancelar, &QPushButton::clicked, this, [this] {
        const EmpresaForm s = EmpresaForm::of(m_snapshot);
        definirTextoComoVeio(m_campos.value("nome"), s.nome);
        definirTextoComoVeio(m_campos.value("cnpj"), s.cnpj);
        definirTextoComoVeio(m_campos.value("resp"), s.resp);
        definirTextoComoVeio(m_campos.value("licenca"), s.licenca);
        definirTextoComoVeio(m_campos.value("validade"), s.validade);
        definirTextoComoVeio(m_campos.value("orgao"), s.orgao);
        setEditando(false);
    });
    connect(m_salvar, &QPushButton::clicked, this, &AjustesEmpresaScreen::salvarAgora);
    // Comes last because it needs the fields and buttons to exist; it applies the mode that
    // aplicar chose.
    setEditando(m_editando);
    return body;
}

// Fields become read-only instead of disabled, and Alterar is enabled exactly when the other two
// buttons are not.
void AjustesEmpresaScreen::setEditando(bool editando) {
    m_editando = editando;
    for (AppTextField* f : std::as_const(m_campos))
        if (f->lineEdit())
            f->lineEdit()->setReadOnly(!editando);
    // Before montar there are no buttons, and then just the flag is stored. The three are created
    // together, so checking one covers the others.
    if (m_alterar) {
        m_alterar->setEnabled(!editando);
        m_cancelar->setEnabled(editando);
        m_salvar->setEnabled(editando);
    }
}

// Does nothing when the account page failed to load or the fields have not been built.
void AjustesEmpresaScreen::salvarAgora() {
    // Every save sends all six fields: never over data that was not read.
    if (m_ctx.falhaDaPagina(QStringLiteral("administracao")) || m_campos.isEmpty())
        return;
    // Sent exactly as typed: masks included, nothing trimmed or checked.
    const EmpresaForm form{m_campos.value("nome")->text(),     m_campos.value("cnpj")->text(),
                           m_campos.value("resp")->text(),     m_campos.value("licenca")->text(),
                           m_campos.value("validade")->text(), m_campos.value("orgao")->text()};
    auto repo = m_repo;
    AppWrite<void> w;
    // The compact JSON of the form is the intent, so two saves of the same content share one and
    // any changed field gives another.
    w.intent = QString::fromUtf8(QJsonDocument(form.toJson()).toJson(QJsonDocument::Compact));
    // The key is not used: the request writes the whole form.
    w.send = [repo, form](QString) { return repo->writeEmpresa(form); };
    w.onSuccess = [this, form] {
        // The write returns no record, so the snapshot is taken from the form that was sent. form
        // was captured at the click, so text typed during the request does not enter the snapshot.
        m_snapshot = form.toContaInfo();
        setEditando(false);
    };
    // The fields stay open with what was typed, so the user can try again. The failure is also
    // reported, and the fixed sentence is the fallback given to textOr.
    w.onFailure = [this](const WriteFailure& falha) {
        reportUnexpectedError(QStringLiteral("AjustesEmpresa"), falha.text);
        m_ctx.mostrarErro(falha.textOr(QStringLiteral("Não foi possível salvar. Tente novamente.")));
    };
    m_mutacao->run(std::move(w));
}
