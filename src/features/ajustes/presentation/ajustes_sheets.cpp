/*
 * Builds the settings forms: sheets that edit registers, allocate a fisher to a boat, set bonus
 * bands and add receivers, plus an awaitable category dialog. AjusteSheet supplies the widgets,
 * the error line, the buttons and the save cycle. RegistroSheet turns a FormaSheet description
 * into fields and, on save, copies the fields back into a record through member pointers. A save
 * handler checks its required value, fills m_resultado and calls concluir(), which either accepts
 * at once or stays busy until the write callback answers. Fields and boxes are found again by
 * object name, so the names given at construction are the keys that later code relies on.
 */
#include "features/ajustes/presentation/ajustes_sheets.h"

#include "core/text_input/text_input_type.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/formatters/register_input_formatters.h"
#include "features/ajustes/presentation/acerto_regras.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_button_group.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_switch.h"
#include "shared/widgets/text_token.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A missing field reads as empty text, so the required-value checks in the save handlers treat an
// absent field and a blank one alike.
QString aparado(AppTextField* f) {
    return f ? f->text().trimmed() : QString();
}

} // namespace

// The label starts explicitly hidden, which falha() relies on to tell an unused line from one that
// shows an error. Colours come from face when given, otherwise from the label itself. The
// colouring lambda keeps a raw pointer to that widget and is also handed to the watcher, so face
// must live at least as long as the label.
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

// Shows a stored value exactly as it was saved. A validator on a QLineEdit can rewrite text passed
// to setText(), so it is detached for this one write and then put back, and typing is checked as
// usual. QLineEdit does not own its validator, so detaching it does not delete it.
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

// The flag only changes the keyboard that is requested; the money formatter is the same either
// way.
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

// --- Frame -------------------------------------------------------------------------------------------------

AjusteSheet::AjusteSheet(QWidget* context, const QString& title) : AppSheet(context, title) {}

// The object name is the key that campo() searches by, so it must be unique among the sheet's text
// fields. Fields appear in the order of the calls.
AppTextField* AjusteSheet::addCampo(const QString& nome, const QString& label, const QString& valor,
                                    AppTextFieldOptions opcoes) {
    auto* f = new AppTextField(label, std::move(opcoes));
    f->setObjectName(nome);
    definirTextoComoVeio(f, valor);
    bodyLayout()->addWidget(f);
    return f;
}

// Adds a caption and a box, and reports picks by text. A valor that is not among opcoes gives
// index -1, so the box shows the placeholder instead of silently selecting the first option.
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
    box->setCurrentIndex(int(opcoes.indexOf(valor)));
    // activated fires only when the user picks an item, not on setCurrentIndex(). Code that
    // selects by program therefore never re-enters mudou, and has to run any follow-up itself.
    connect(box, &QComboBox::activated, this, [box, mudou](int i) { mudou(box->itemText(i)); });
    bodyLayout()->addWidget(box);
    return box;
}

// The choice lives in m_escolhas, not in the box. A stored value that is no longer offered shows
// as the placeholder, yet it is still what gets saved if the user picks nothing else.
QComboBox* AjusteSheet::addEscolha(const QString& nome, const QString& legenda, const QStringList& opcoes,
                                   const QString& valor) {
    m_escolhas.insert(nome, valor);
    return addDropdown(nome, legenda, opcoes, valor, [this, nome](const QString& t) {
        // Recorded before the hook runs, because an override of escolheu() reads the new value
        // back through escolha().
        m_escolhas.insert(nome, t);
        escolheu(nome);
    });
}

// Selects by program: records the value and moves the box if there is one. It does not call
// escolheu(), and a value that the box lacks clears the visible selection while staying recorded.
void AjusteSheet::escolher(const QString& nome, const QString& valor) {
    m_escolhas.insert(nome, valor);
    if (QComboBox* box = dropdown(nome))
        box->setCurrentIndex(box->findText(valor));
}

// The visible text follows the state, while the accessible name stays "Ativo", so that the name
// plus the checked state does not read as a double negative.
void AjusteSheet::addAtivo(bool ativo) {
    m_ativo = new AppSwitch(ativo ? QStringLiteral("Ativo") : QStringLiteral("Inativo"));
    m_ativo->setObjectName(QStringLiteral("ativo"));
    m_ativo->setAccessibleName(QStringLiteral("Ativo"));
    m_ativo->setChecked(ativo);
    connect(m_ativo, &AppSwitch::toggled, this,
            [this](bool on) { m_ativo->setText(on ? QStringLiteral("Ativo") : QStringLiteral("Inativo")); });
    bodyLayout()->addWidget(m_ativo);
}

// Call this after the fields: widgets are stacked in call order, and the error line and buttons
// belong at the bottom. Cancel goes through the virtual reject(), so it obeys the busy rule as
// well.
void AjusteSheet::addAcoes(std::function<void()> salvar) {
    m_falha = linhaDeFalha(this);
    bodyLayout()->addWidget(m_falha);
    m_acoes = new AppButtonGroup([this] { reject(); }, std::move(salvar));
    bodyLayout()->addSpacing(4);
    bodyLayout()->addWidget(m_acoes);
}

// Ends a save whose m_resultado is already filled. Without a write callback the sheet accepts
// immediately; with one, it accepts only when the answer carries no error. On failure it stays
// open with the typed values and shows the message.
void AjusteSheet::concluir() {
    if (!m_gravar) {
        accept();
        return;
    }
    // A second save while a write is pending is dropped, so one sheet never has two writes
    // running.
    if (m_ocupado)
        return;
    // The busy state is set and the old error cleared before the write starts, because the
    // callback may answer before m_gravar returns. Doing this afterwards would leave an answered
    // sheet stuck as busy.
    setOcupado(true);
    mostrarFalha(QString());
    // The sheet can be destroyed while the write is running; the guarded pointer then turns a late
    // answer into a no-op.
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

// isHidden() looks at the label's own flag, whereas isVisible() would also be false whenever the
// sheet itself is not on screen. The message can thus be read before the sheet is shown.
QString AjusteSheet::falha() const {
    return m_falha && !m_falha->isHidden() ? m_falha->text() : QString();
}

// Locks every way out along with the save button. Calls must alternate, starting with true:
// entering stores the button's text and leaving restores it, so entering twice would store
// "Salvando..." as the normal text.
void AjusteSheet::setOcupado(bool ocupado) {
    m_ocupado = ocupado;
    setBarrierDismisses(!ocupado);
    if (m_acoes) {
        m_acoes->cancelButton()->setEnabled(!ocupado);
        m_acoes->saveButton()->setEnabled(!ocupado);
        if (ocupado)
            m_textoSalvar = m_acoes->saveButton()->text();
        m_acoes->saveButton()->setText(ocupado ? QStringLiteral("Salvando...") : m_textoSalvar);
    }
}

// Empty text hides the line, which is how concluir() clears the previous error before a new
// attempt.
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

// Returns null when no such field was added; callers either check the result or pass it to
// aparado(), unless their own constructor added the field.
AppTextField* AjusteSheet::campo(const QString& nome) const {
    return findChild<AppTextField*>(nome);
}

// Null is a normal result here: some sheets leave a box out when they have no options for it.
QComboBox* AjusteSheet::dropdown(const QString& nome) const {
    return findChild<QComboBox*>(nome);
}

// --- Register sheets ---------------------------------------------------------------------------------------

template <class R>
RegistroSheet<R>::RegistroSheet(QWidget* context, const FormaSheet<R>& forma, const std::optional<R>& item)
    : AjusteSheet(context, item ? forma.tituloEditar : forma.tituloNovo), m_item(item) {
    setObjectName(forma.objeto);
    // A new record starts from a default-constructed R, so the defaults of the type are what the
    // empty form shows.
    const R atual = m_item.value_or(R{});
    for (const CampoSheet<R>& c : forma.campos) {
        // An explicit inicial wins over the stored text. Otherwise money is formatted for display
        // and everything else is shown as stored.
        const QString guardado = atual.*c.membro;
        const QString valor =
            c.inicial.value_or(c.dinheiro ? RealInputFormatter::format(guardado) : guardado);
        if (c.escolhas)
            addEscolha(c.nome, c.rotulo, *c.escolhas, valor);
        else
            addCampo(c.nome, c.rotulo, valor, c.opcoes);
    }
    if (forma.comAtivo)
        addAtivo(atual.ativo);
    // forma is captured by copy, since the constructor's argument may be a temporary that is gone
    // long before the user saves.
    addAcoes([this, forma] {
        // Every description must contain a text field named "nome", whatever its label says.
        // Without one this check would always see empty text and the sheet could never save.
        if (aparado(campo(QStringLiteral("nome"))).isEmpty())
            return;
        // Starts from the original record, so members with no field in the form, such as an id,
        // survive the edit.
        R r = m_item.value_or(R{});
        for (const CampoSheet<R>& c : forma.campos)
            r.*c.membro = c.escolhas ? escolha(c.nome) : aparado(campo(c.nome));
        if (forma.comAtivo)
            r.ativo = ativoMarcado();
        // Runs after all fields are copied, so it sees the final values and can derive or
        // overwrite members from them.
        if (forma.completar)
            forma.completar(r, *this);
        m_resultado = r;
        concluir();
    });
}

namespace {

// The description of a register that needs nothing but its record to build its sheet.
template <class R> FormaSheet<R> formaSimples();

// Names and labels come as UTF-8 literals because labels such as "Descrição" hold accented
// letters.
template <class R> CampoSheet<R> campoTexto(const char* nome, const char* rotulo, QString R::*membro, int max) {
    return {QString::fromUtf8(nome), QString::fromUtf8(rotulo), membro, opcoesTexto(max)};
}

// The trailing true marks the field as money, which makes RegistroSheet format the stored text
// when the form opens. What is saved is the text in the field, not a number.
template <class R>
CampoSheet<R> dinheiro(const char* nome, const char* rotulo, QString R::*membro,
                       bool decimalKeyboard = false) {
    return {QString::fromUtf8(nome), QString::fromUtf8(rotulo), membro, opcoesDinheiro(decimalKeyboard),
            true};
}

// Buyers and suppliers are reached the same way.
template <class R> QList<CampoSheet<R>> camposDeContato() {
    // Keeps the text limit of 100 and turns capitalization off; only the keyboard type is
    // replaced.
    AppTextFieldOptions mail = opcoesTexto(100, TextCapitalization::None);
    mail.keyboardType = TextInputType::emailAddress();
    return {campoTexto<R>("nome", "Nome", &R::nome, 120),
            {QStringLiteral("doc"), QStringLiteral("CPF / CNPJ"), &R::doc, opcoesDocumento()},
            {QStringLiteral("tel"), QStringLiteral("Telefone"), &R::tel, opcoesTelefone()},
            {QStringLiteral("email"), QStringLiteral("E-mail"), &R::email, mail},
            campoTexto<R>("cidade", "Cidade/UF", &R::cidade, 50)};
}

template <> FormaSheet<PagamentoItem> formaSimples<PagamentoItem>() {
    return {QStringLiteral("PagamentoSheet"),
            QStringLiteral("Nova Forma de Pagamento"),
            QStringLiteral("Editar Pagamento"),
            {campoTexto("nome", "Nome (ex: PIX)", &PagamentoItem::nome, 50)}};
}

template <> FormaSheet<PeixeItem> formaSimples<PeixeItem>() {
    // Unit, default price and the active flag are not edited here and pass through.
    return {QStringLiteral("PeixeSheet"),
            QStringLiteral("Nova Espécie"),
            QStringLiteral("Editar Espécie"),
            {campoTexto("nome", "Nome da espécie", &PeixeItem::nome, 80)},
            false,
            [](PeixeItem& p, const AjusteSheet&) {
                // A new species gets "kg", while one already stored with another unit keeps it.
                if (p.unidade.isEmpty())
                    p.unidade = QStringLiteral("kg");
            }};
}

template <> FormaSheet<CompradorItem> formaSimples<CompradorItem>() {
    return {QStringLiteral("CompradorSheet"), QStringLiteral("Novo Comprador"),
            QStringLiteral("Editar Comprador"), camposDeContato<CompradorItem>()};
}

template <> FormaSheet<FuncaoItem> formaSimples<FuncaoItem>() {
    return {QStringLiteral("FuncaoSheet"),
            QStringLiteral("Nova Função"),
            QStringLiteral("Editar Função"),
            {campoTexto("nome", "Nome da função", &FuncaoItem::nome, 80),
             campoTexto("descricao", "Descrição", &FuncaoItem::descricao, 250),
             dinheiro("salario", "Salário base", &FuncaoItem::salarioBase)}};
}

// The type is a choice, so its value is saved from m_escolhas. The opening balance asks for the
// decimal keyboard, unlike the other money fields built by dinheiro().
template <> FormaSheet<CaixaReservaItem> formaSimples<CaixaReservaItem>() {
    CampoSheet<CaixaReservaItem> tipo{QStringLiteral("tipo"), QStringLiteral("Tipo"),
                                      &CaixaReservaItem::tipo};
    tipo.escolhas = caixaReservaTipos();
    return {QStringLiteral("CaixaSheet"),
            QStringLiteral("Novo Caixa / Reserva"),
            QStringLiteral("Editar Caixa"),
            {campoTexto("nome", "Nome", &CaixaReservaItem::nome, 80), tipo,
             dinheiro("saldoInicial", "Saldo inicial (R$)", &CaixaReservaItem::saldoInicial, true)}};
}

// The description is stored under the key "nome" because that is the field the save handler
// requires to be filled.
template <> FormaSheet<DespesaFixaItem> formaSimples<DespesaFixaItem>() {
    // An edited expense keeps its supplier id whatever is typed; the opener resolves a new one.
    AppTextFieldOptions dia;
    dia.keyboardType = TextInputType::number();
    dia.formatters = {std::make_shared<DiaVencInputFormatter>()};
    return {QStringLiteral("DespesaSheet"),
            QStringLiteral("Nova Despesa Fixa"),
            QStringLiteral("Editar Despesa"),
            {campoTexto("nome", "Descrição", &DespesaFixaItem::nome, 120),
             dinheiro("valor", "Valor (R$)", &DespesaFixaItem::valor),
             campoTexto("fornecedor", "Fornecedor", &DespesaFixaItem::fornecedor, 120),
             {QStringLiteral("dia"), QStringLiteral("Dia de vencimento"), &DespesaFixaItem::dia, dia}}};
}

// formas is a private copy, so adding to it does not touch the caller's list. With "PIX" and
// "Boleto" on offer and a supplier stored with "Cheque", the box lists PIX, Boleto, Cheque and
// opens on Cheque.
FormaSheet<FornecedorItem> formaFornecedor(const std::optional<FornecedorItem>& item, QStringList formas) {
    const QString forma = item ? item->formaPagamento : QString();
    // A method no longer offered stays choosable, last, while it is the supplier's own.
    if (!forma.isEmpty() && !formas.contains(forma))
        formas.append(forma);
    QList<CampoSheet<FornecedorItem>> campos = camposDeContato<FornecedorItem>();
    CampoSheet<FornecedorItem> escolha{QStringLiteral("forma"), QStringLiteral("Forma de Pagamento"),
                                       &FornecedorItem::formaPagamento};
    escolha.escolhas = formas;
    AppTextFieldOptions obs = opcoesTexto(500);
    obs.keyboardType = std::nullopt;
    obs.maxLines = 3;
    campos << escolha
           << CampoSheet<FornecedorItem>{QStringLiteral("obs"), QStringLiteral("Observações"),
                                         &FornecedorItem::observacoes, obs};
    return {QStringLiteral("FornecedorSheet"), QStringLiteral("Novo Fornecedor"),
            QStringLiteral("Editar Fornecedor"), campos};
}

// Exact, case-sensitive match; with duplicate names the first role in the list wins.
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
    return p.funcao;
}

// The field's key depends on the role list: "funcaoTexto" for a text field, "funcao" for a box.
// Code looking up the role must use the key of the current case.
FormaSheet<PescadorItem> formaPescador(const std::optional<PescadorItem>& item,
                                       const QList<FuncaoItem>& funcoes) {
    // Without roles to choose from the role is typed; shares are edited per boat, not here.
    CampoSheet<PescadorItem> funcao{QStringLiteral("funcaoTexto"), QStringLiteral("Função"),
                                    &PescadorItem::funcao, opcoesTexto(80)};
    if (!funcoes.isEmpty()) {
        funcao.nome = QStringLiteral("funcao");
        funcao.escolhas = QStringList();
        for (const FuncaoItem& f : funcoes)
            funcao.escolhas->append(f.nome);
        // A role renamed since the fisher was saved opens under its new name. If he holds the text
        // "Piloto" and the id of a role now called "Mestre", the box shows "Mestre" and saving
        // stores that name.
        funcao.inicial = funcaoAtual(item.value_or(PescadorItem{}), funcoes);
    }
    return {
        QStringLiteral("PescadorSheet"),
        QStringLiteral("Novo Pescador"),
        QStringLiteral("Editar Pescador"),
        {campoTexto("nome", "Nome completo", &PescadorItem::nome, 80),
         funcao,
         {QStringLiteral("doc"), QStringLiteral("CPF / Documento"), &PescadorItem::doc, opcoesDocumento()},
         {QStringLiteral("tel"), QStringLiteral("Telefone"), &PescadorItem::telefone, opcoesTelefone()},
         dinheiro("salario", "Salário base (R$)", &PescadorItem::salario)},
        true,
        [funcoes](PescadorItem& p, const AjusteSheet& s) {
            // The box yields only a name, so the id is looked up here to make a chosen role's name
            // and id agree in the saved record.
            if (const auto escolhida = funcaoDeNome(funcoes, s.escolha(QStringLiteral("funcao"))))
                p.funcaoId = escolhida->id;
        }};
}

} // namespace

// Defined below the formaSimples specializations because each must be declared before anything
// instantiates it.
template <class R>
RegistroSheet<R>::RegistroSheet(QWidget* context, std::optional<R> item)
    : RegistroSheet(context, formaSimples<R>(), item) {}

// The template's constructors are defined in this source file, so other files can link only to the
// types instantiated here. A new simple register needs both a formaSimples specialization and a
// line in this list. Suppliers and fishers are absent because their forms need extra data and they
// have no such specialization.
template class RegistroSheet<PagamentoItem>;
template class RegistroSheet<PeixeItem>;
template class RegistroSheet<CompradorItem>;
template class RegistroSheet<FuncaoItem>;
template class RegistroSheet<CaixaReservaItem>;
template class RegistroSheet<DespesaFixaItem>;

FornecedorSheet::FornecedorSheet(QWidget* context, std::optional<FornecedorItem> item, QStringList formas)
    : RegistroSheet(context, formaFornecedor(item, std::move(formas)), item) {}

// The base class is built before m_funcoes exists, so the roles reach formaPescador as the
// parameter. Moving them into the member afterwards is fine because base initialization has
// already finished.
PescadorSheet::PescadorSheet(QWidget* context, std::optional<PescadorItem> item, QList<FuncaoItem> funcoes)
    : RegistroSheet(context, formaPescador(item, funcoes), item), m_funcoes(std::move(funcoes)) {
    if (m_funcoes.isEmpty())
        escolher(QStringLiteral("funcao"), funcaoAtual(item.value_or(PescadorItem{}), m_funcoes));
}

// Repeats by program what a user's pick does. escolher() does not trigger the hook, so escolheu()
// is called here to fill in the salary.
void PescadorSheet::selecionarFuncao(const QString& nome) {
    escolher(QStringLiteral("funcao"), nome);
    escolheu(QStringLiteral("funcao"));
}

// Suggests the role's base salary, but only into an empty field, so a typed amount is never
// replaced. A suggestion counts as content too: after one role has filled the field, picking
// another leaves that amount in place.
void PescadorSheet::escolheu(const QString& nome) {
    if (nome != QLatin1String("funcao"))
        return;
    const std::optional<FuncaoItem> f = funcaoDeNome(m_funcoes, escolha(nome));
    AppTextField* salario = campo(QStringLiteral("salario"));
    if (f && salario && salario->text().trimmed().isEmpty())
        salario->setText(RealInputFormatter::format(f->salarioBase));
}

// Uses addDropdown rather than addEscolha because a pick sets several members at once: name, id
// and, for a fisher, his usual role. An empty list leaves its box out.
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
        // Both the name and the id are required, so a fisher who was not found, or who has no id,
        // cannot be allocated.
        if (m_pescador.isEmpty() || m_pescadorId.isEmpty())
            return;
        BarcoAlocacao a;
        a.barcoId = m_barcoId;
        a.pescadorId = m_pescadorId;
        // An empty id becomes nullopt, so a role known only by its text is saved without an id.
        a.funcaoId = m_funcaoId.isEmpty() ? std::nullopt : std::optional<QString>(m_funcaoId);
        a.pescador = m_pescador;
        a.funcao = m_funcao;
        a.partes = aparado(campo("partes"));
        m_resultado = a;
        concluir();
    });
}

// The metric decides how the trigger is labelled and typed: "meta" means a percentage and any
// other value means money. Only the trigger is required to save.
FaixaSheet::FaixaSheet(QWidget* context, QString metrica, std::optional<AcertoFaixa> faixa)
    : AjusteSheet(context,
                  faixa ? QStringLiteral("Editar Faixa de Bônus") : QStringLiteral("Nova Faixa de Bônus")) {
    setObjectName(QStringLiteral("FaixaSheet"));
    const bool meta = metrica == QLatin1String("meta");
    AppTextFieldOptions gatilho;
    gatilho.keyboardType = TextInputType::number(false, true);
    if (meta)
        gatilho.formatters = {std::make_shared<PctInputFormatter>()};
    else
        gatilho.formatters = {std::make_shared<RealInputFormatter>()};
    // A trigger stored under the other metric is shown as it was stored until it is edited.
    addCampo("gatilho", meta ? "Gatilho (% da meta)" : "Gatilho (valor R$)",
             faixa ? faixa->gatilho : QString(), gatilho);
    AppTextFieldOptions bonus;
    bonus.keyboardType = TextInputType::number(false, true);
    bonus.formatters = {std::make_shared<DecimalInputFormatter>()};
    // The bonus is normalized both when shown and when saved, so both directions use the same
    // decimal notation.
    addCampo("bonus", "Partes extras", faixa ? acerto_regras::normalizarDecimalPtBr(faixa->bonus) : QString(),
             bonus);
    addAcoes([this] {
        const QString g = aparado(campo("gatilho"));
        if (g.isEmpty())
            return;
        m_resultado = AcertoFaixa{g, acerto_regras::normalizarDecimalPtBr(campo("bonus")->text())};
        concluir();
    });
}

// Only the user is required; the percentage may be left blank and is then saved as empty text.
ReceptorSheet::ReceptorSheet(QWidget* context, QStringList usuarios)
    : AjusteSheet(context, QStringLiteral("Adicionar Receptor")) {
    setObjectName(QStringLiteral("ReceptorSheet"));
    addDropdown("usuario", "Usuário", usuarios, QString(), [this](const QString& u) { m_usuario = u; });
    AppTextFieldOptions pct;
    pct.keyboardType = TextInputType::number();
    pct.formatters = {std::make_shared<PctInputFormatter>()};
    addCampo("pct", "Percentual (%)", QString(), pct);
    addAcoes([this] {
        if (m_usuario.isEmpty())
            return;
        m_resultado = AcertoReceptor{m_usuario, aparado(campo("pct"))};
        concluir();
    });
}

// m_usuario is set directly because escolher() moves the box without firing the callback that
// normally sets it.
void ReceptorSheet::selecionarUsuario(const QString& nome) {
    m_usuario = nome;
    escolher(QStringLiteral("usuario"), nome);
}

// Takes the first fisher with this name and proposes his role. A fisher without a role leaves the
// current role selection untouched.
void AlocacaoSheet::selecionarPescador(const QString& nome) {
    if (nome.isEmpty())
        return;
    m_pescador = nome;
    escolher(QStringLiteral("pescador"), nome);
    const PescadorItem* p = nullptr;
    for (const PescadorItem& c : m_pescadores)
        if (c.nome == nome) {
            p = &c;
            break;
        }
    // Reset even when nobody matches, so the id of a previously selected fisher cannot be saved
    // under the new name.
    m_pescadorId = p ? p->id.value_or(QString()) : QString();
    if (!p || p->funcao.isEmpty())
        return;
    m_funcao = p->funcao;
    m_funcaoId = p->funcaoId.value_or(QString());
    // A fisher stored with a role name but no id gets the id of the first role bearing that name,
    // if there is one.
    if (!p->funcaoId)
        for (const FuncaoItem& f : m_funcoes)
            if (f.nome == p->funcao) {
                m_funcaoId = f.id.value_or(QString());
                break;
            }
    // A role text that is not on offer shows the placeholder, but m_funcao still holds it and it
    // is saved.
    if (auto* box = dropdown("funcao"))
        box->setCurrentIndex(box->findText(m_funcao));
}

void AlocacaoSheet::selecionarFuncao(const QString& nome) {
    if (nome.isEmpty())
        return;
    m_funcao = nome;
    // Cleared before the search, so an unknown name does not keep the id of the role chosen
    // earlier.
    m_funcaoId.clear();
    for (const FuncaoItem& f : m_funcoes)
        if (f.nome == nome) {
            m_funcaoId = f.id.value_or(QString());
            break;
        }
    if (auto* box = dropdown("funcao"))
        box->setCurrentIndex(box->findText(nome));
}

// --- Expense categories
// ----------------------------------------------------------------------------------------

namespace {

// The category name dialog while its write runs: "Cancelar", Escape and a click outside are ignored, so the
// answer always reaches what was typed.
class CategoriaDialog final : public AppDialog {
public:
    using AppDialog::AppDialog;

    bool ocupado() const { return m_ocupado; }
    // Leaving the busy state writes "Salvar" back, which must match the action text passed when
    // the dialog is created.
    void setOcupado(bool ocupado) {
        m_ocupado = ocupado;
        setBarrierDismisses(!ocupado);
        cancelButton()->setEnabled(!ocupado);
        actionButton()->setEnabled(!ocupado);
        actionButton()->setText(ocupado ? QStringLiteral("Salvando...") : QStringLiteral("Salvar"));
    }
    // QDialog routes Escape here, so this one check covers the key as well as the cancel path.
    void reject() override {
        if (!m_ocupado)
            AppDialog::reject();
    }

private:
    bool m_ocupado = false;
};

} // namespace

// Resolves to the trimmed name once confirmed, or to nullopt if dismissed or destroyed. With
// gravar, the dialog confirms only after the write succeeds; without it, the name is returned with
// nothing written.
QCoro::Task<std::optional<QString>> abrirCategoriaDialog(QWidget* context, std::optional<QString> nomeAtual,
                                                         Gravacao<QString> gravar) {
    // Guarded because the dialog may be destroyed while the coroutine is suspended, for example
    // together with its parent.
    QPointer<CategoriaDialog> dialog = new CategoriaDialog(
        context, nomeAtual ? QStringLiteral("Editar categoria") : QStringLiteral("Nova categoria"),
        QStringLiteral("Salvar"));
    dialog->setObjectName(QStringLiteral("CategoriaDialog"));
    AppTextFieldOptions o = opcoesTexto(100);
    o.autofocus = true;
    auto* campo = new AppTextField(QStringLiteral("Nome da categoria"), o);
    campo->setObjectName(QStringLiteral("nome"));
    campo->setText(nomeAtual.value_or(QString()));
    dialog->bodyLayout()->addWidget(campo);
    QLabel* falha = linhaDeFalha();
    dialog->bodyLayout()->addWidget(falha);
    QPointer<CategoriaDialog> alvo = dialog;
    dialog->setActionHandler([alvo, campo, falha, gravar] {
        const QString nome = campo->text().trimmed();
        // A blank name or a click during a pending write does nothing, and the dialog stays open.
        if (!alvo || alvo->ocupado() || nome.isEmpty())
            return;
        if (!gravar) {
            alvo->accept();
            return;
        }
        // Stays open and busy until its own write answers: a failure shows in place, with the name kept.
        alvo->setOcupado(true);
        falha->hide();
        gravar(nome, [alvo, falha](std::optional<QString> erro) {
            if (!alvo)
                return;
            alvo->setOcupado(false);
            if (!erro) {
                alvo->accept();
                return;
            }
            falha->setText(*erro);
            falha->show();
        });
    });
    const DialogResult r = co_await dialog->ask();
    std::optional<QString> out;
    // The field belongs to the dialog, so its text can be read only while the dialog still exists.
    // Deletion is deferred because the coroutine may resume from inside one of the dialog's own
    // handlers.
    if (dialog) {
        if (r == DialogResult::Confirmed)
            out = campo->text().trimmed();
        dialog->deleteLater();
    }
    co_return out;
}

#include "moc_ajustes_sheets.cpp"
