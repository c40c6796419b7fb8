/*
 * Gives edit sheets their common parts: fields, dropdowns, an active switch, a failure line and
 * the cancel and save buttons, stacked in the body in the order they are added. Widgets are found
 * again by the object name given when adding them. concluir closes the sheet, either at once or
 * after the write set in m_gravar has answered. While that answer is awaited the sheet is busy and
 * refuses to be dismissed.
 */
#include "features/ajustes/presentation/sheets/ajuste_sheet.h"

#include "core/text_input/text_input_type.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/formatters/register_input_formatters.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_button_group.h"
#include "shared/widgets/app_switch.h"
#include "shared/widgets/text_token.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QString AjusteSheet::aparado(AppTextField* campo) {
    return campo ? campo->text().trimmed() : QString();
}

// The label starts hidden and without a parent, for the caller to place. Its colour is read from
// "face", or from the label itself when that is null; a given face must live as long as the label,
// because the watcher reads it again.
QLabel* linhaDeFalha(QWidget* face) {
    auto* l = new QLabel;
    l->setObjectName(QStringLiteral("falha"));
    l->setWordWrap(true);
    l->setVisible(false);
    QWidget* de = face ? face : l;
    const auto colorir = [l, de] {
        l->setStyleSheet(
            QStringLiteral("color: %1; font-weight: 500;").arg(AppColorsCtx::col(de).danger().name()));
    };
    colorir();
    new TokenContextWatcher(l, colorir);
    return l;
}

// A validator may refuse or rewrite text passed to setText, so it is taken off while a stored
// value goes in unchanged. QLineEdit does not own it, so it survives and is put back for what the
// user types.
void definirTextoComoVeio(AppTextField* campo, const QString& texto) {
    QLineEdit* line = campo->lineEdit();
    if (!line) {
        campo->setText(texto);
        return;
    }
    const QValidator* validator = line->validator();
    line->setValidator(nullptr);
    line->setText(texto);
    line->setValidator(validator);
}

AppTextFieldOptions opcoesTexto(int maxLength, TextCapitalization cap) {
    AppTextFieldOptions o;
    o.keyboardType = TextInputType::text();
    o.maxLength = maxLength;
    o.capitalization = cap;
    o.counterText = QString();
    return o;
}

// The flag changes only the keyboard asked for; the formatter is the same either way.
AppTextFieldOptions opcoesDinheiro(bool decimalKeyboard) {
    AppTextFieldOptions o;
    o.keyboardType = TextInputType::number(false, decimalKeyboard);
    o.formatters = {std::make_shared<RealInputFormatter>()};
    return o;
}

AppTextFieldOptions opcoesDocumento() {
    AppTextFieldOptions o;
    o.keyboardType = TextInputType::number();
    o.formatters = {std::make_shared<CnpjInputFormatter>()};
    return o;
}

AppTextFieldOptions opcoesTelefone() {
    AppTextFieldOptions o;
    o.keyboardType = TextInputType::phone();
    o.formatters = {std::make_shared<TelInputFormatter>()};
    return o;
}

AjusteSheet::AjusteSheet(QWidget* context, const QString& title) : AppSheet(context, title) {}

// The name is the key that campo() searches for, so it must be unique among the sheet's text
// fields.
AppTextField* AjusteSheet::addCampo(const QString& nome, const QString& label, const QString& valor,
                                    AppTextFieldOptions opcoes) {
    auto* f = new AppTextField(label, std::move(opcoes));
    f->setObjectName(nome);
    definirTextoComoVeio(f, valor);
    bodyLayout()->addWidget(f);
    return f;
}

// "mudou" must be callable, as it is invoked unchecked. It runs only for a choice made by the
// user, because activated is not emitted by setCurrentIndex.
QComboBox* AjusteSheet::addDropdown(const QString& nome, const QString& legenda, const QStringList& opcoes,
                                    const QString& valor, std::function<void(const QString&)> mudou) {
    auto* caption = new QLabel(legenda);
    caption->setObjectName(nome + QStringLiteral("Legenda"));
    QFont medio = caption->font();
    medio.setWeight(QFont::Medium);
    caption->setFont(medio);
    setTextToken(caption, &AppColorsOf::textSecondary);
    bodyLayout()->addWidget(caption);
    auto* box = new QComboBox;
    box->setObjectName(nome);
    box->addItems(opcoes);
    box->setPlaceholderText(QStringLiteral("Selecione..."));
    // Set after the items, since filling an empty box selects its first entry. A value not among
    // the options gives -1, which shows the placeholder.
    box->setCurrentIndex(int(opcoes.indexOf(valor)));
    connect(box, &QComboBox::activated, this, [box, mudou](int i) { mudou(box->itemText(i)); });
    bodyLayout()->addWidget(box);
    return box;
}

// The value is recorded even when the options lack it, so it stays until the user picks another.
// On a pick the map is updated before escolheu runs, which therefore sees the new choice.
QComboBox* AjusteSheet::addEscolha(const QString& nome, const QString& legenda, const QStringList& opcoes,
                                   const QString& valor) {
    m_escolhas.insert(nome, valor);
    return addDropdown(nome, legenda, opcoes, valor, [this, nome](const QString& t) {
        m_escolhas.insert(nome, t);
        escolheu(nome);
    });
}

// Changes a choice from code without calling escolheu. A text the box lacks clears its selection
// but is still recorded.
void AjusteSheet::escolher(const QString& nome, const QString& valor) {
    m_escolhas.insert(nome, valor);
    if (QComboBox* box = dropdown(nome))
        box->setCurrentIndex(box->findText(valor));
}

void AjusteSheet::addAtivo(bool ativo) {
    m_ativo = new AppSwitch(ativo ? QStringLiteral("Ativo") : QStringLiteral("Inativo"));
    m_ativo->setObjectName(QStringLiteral("ativo"));
    // The accessible name stays "Ativo" while the visible text changes, so the on or off state is
    // read against a fixed name.
    m_ativo->setAccessibleName(QStringLiteral("Ativo"));
    m_ativo->setChecked(ativo);
    connect(m_ativo, &AppSwitch::toggled, this,
            [this](bool on) { m_ativo->setText(on ? QStringLiteral("Ativo") : QStringLiteral("Inativo")); });
    bodyLayout()->addWidget(m_ativo);
}

void AjusteSheet::addAcoes(std::function<void()> salvar) {
    m_falha = linhaDeFalha(this);
    bodyLayout()->addWidget(m_falha);
    m_acoes = new AppButtonGroup([this] { reject(); }, std::move(salvar));
    bodyLayout()->addSpacing(4);
    bodyLayout()->addWidget(m_acoes);
}

// Without a writer the sheet is accepted at once. Otherwise the writer must call back exactly when
// done: no value means success and closes the sheet, a text is shown and leaves it open for
// another try.
void AjusteSheet::concluir() {
    if (!m_gravar) {
        accept();
        return;
    }
    // Stops a second write, and also keeps setOcupado from storing "Salvando..." as the button's
    // normal text.
    if (m_ocupado)
        return;
    setOcupado(true);
    mostrarFalha(QString());
    // The answer may come after the sheet is gone; the guarded pointer then makes it a no-op.
    QPointer<AjusteSheet> self(this);
    m_gravar([self](std::optional<QString> falha) {
        if (!self)
            return;
        self->setOcupado(false);
        if (falha)
            self->mostrarFalha(*falha);
        else
            self->accept();
    });
}

void AjusteSheet::reject() {
    // Its write is out: the sheet waits for the answer, which says whether what was typed is kept.
    if (m_ocupado)
        return;
    AppSheet::reject();
}

// isHidden tells whether the label itself was hidden, so a failure is reported even while the
// sheet is not on screen.
QString AjusteSheet::falha() const {
    return m_falha && !m_falha->isHidden() ? m_falha->text() : QString();
}

void AjusteSheet::setOcupado(bool ocupado) {
    m_ocupado = ocupado;
    setBarrierDismisses(!ocupado);
    if (m_acoes) {
        m_acoes->cancelButton()->setEnabled(!ocupado);
        m_acoes->saveButton()->setEnabled(!ocupado);
        // The text is saved on entering the busy state and restored on leaving it, so a call with
        // false relies on an earlier one with true.
        if (ocupado)
            m_textoSalvar = m_acoes->saveButton()->text();
        m_acoes->saveButton()->setText(ocupado ? QStringLiteral("Salvando...") : m_textoSalvar);
    }
}

// Before addAcoes there is no line to write on and the text is dropped. An empty text hides the
// line.
void AjusteSheet::mostrarFalha(const QString& texto) {
    if (!m_falha)
        return;
    m_falha->setText(texto);
    m_falha->setVisible(!texto.isEmpty());
}

// A sheet without the switch counts as active.
bool AjusteSheet::ativoMarcado() const {
    return m_ativo ? m_ativo->isChecked() : true;
}

AppTextField* AjusteSheet::campo(const QString& nome) const {
    return findChild<AppTextField*>(nome);
}

QComboBox* AjusteSheet::dropdown(const QString& nome) const {
    return findChild<QComboBox*>(nome);
}

#include "moc_ajuste_sheet.cpp"
