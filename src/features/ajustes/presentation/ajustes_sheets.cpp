#include "features/ajustes/presentation/ajustes_sheets.h"

#include "core/text_input/text_input_type.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/ajustes/formatters/register_input_formatters.h"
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

QString aparado(AppTextField* f) {
    return f ? f->text().trimmed() : QString();
}

} // namespace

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

AppTextField* AjusteSheet::addCampo(const QString& nome, const QString& label, const QString& valor,
                                    AppTextFieldOptions opcoes) {
    auto* f = new AppTextField(label, std::move(opcoes));
    f->setObjectName(nome);
    definirTextoComoVeio(f, valor);
    bodyLayout()->addWidget(f);
    return f;
}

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
    connect(box, &QComboBox::activated, this, [box, mudou](int i) { mudou(box->itemText(i)); });
    bodyLayout()->addWidget(box);
    return box;
}

void AjusteSheet::addAtivo(bool ativo) {
    m_ativo = new AppSwitch(ativo ? QStringLiteral("Ativo") : QStringLiteral("Inativo"));
    m_ativo->setObjectName(QStringLiteral("ativo"));
    m_ativo->setAccessibleName(QStringLiteral("Ativo"));
    m_ativo->setChecked(ativo);
    connect(m_ativo, &AppSwitch::toggled, this,
            [this](bool on) { m_ativo->setText(on ? QStringLiteral("Ativo") : QStringLiteral("Inativo")); });
    bodyLayout()->addWidget(m_ativo);
}

void AjusteSheet::addAcoes(std::function<void()> salvar) {
    m_falha = new QLabel;
    m_falha->setObjectName(QStringLiteral("falha"));
    m_falha->setWordWrap(true);
    m_falha->setVisible(false);
    const auto colorir = [this] {
        m_falha->setStyleSheet(
            QStringLiteral("color: %1; font-weight: 500;").arg(AppColorsCtx::col(this).danger().name()));
    };
    colorir();
    new TokenContextWatcher(m_falha, colorir);
    bodyLayout()->addWidget(m_falha);
    m_acoes = new AppButtonGroup([this] { reject(); }, std::move(salvar));
    bodyLayout()->addSpacing(4);
    bodyLayout()->addWidget(m_acoes);
}

void AjusteSheet::concluir() {
    if (!m_gravar) {
        accept();
        return;
    }
    if (m_ocupado)
        return;
    setOcupado(true);
    mostrarFalha(QString());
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

QString AjusteSheet::falha() const {
    return m_falha && !m_falha->isHidden() ? m_falha->text() : QString();
}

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

void AjusteSheet::mostrarFalha(const QString& texto) {
    if (!m_falha)
        return;
    m_falha->setText(texto);
    m_falha->setVisible(!texto.isEmpty());
}

bool AjusteSheet::ativoMarcado() const {
    return m_ativo ? m_ativo->isChecked() : true;
}

AppTextField* AjusteSheet::campo(const QString& nome) const {
    return findChild<AppTextField*>(nome);
}

QComboBox* AjusteSheet::dropdown(const QString& nome) const {
    return findChild<QComboBox*>(nome);
}

// --- Catalogue ---------------------------------------------------------------------------------------------

PagamentoSheet::PagamentoSheet(QWidget* context, std::optional<PagamentoItem> item)
    : AjusteSheet(context,
                  item ? QStringLiteral("Editar Pagamento") : QStringLiteral("Nova Forma de Pagamento")),
      m_item(std::move(item)) {
    setObjectName(QStringLiteral("PagamentoSheet"));
    addCampo("nome", "Nome (ex: PIX)", m_item ? m_item->nome : QString(), opcoesTexto(50));
    addAtivo(m_item ? m_item->ativo : true);
    addAcoes([this] {
        const QString nome = aparado(campo("nome"));
        if (nome.isEmpty())
            return;
        m_resultado = PagamentoItem{m_item ? m_item->id : std::nullopt, nome, ativoMarcado()};
        concluir();
    });
}

PeixeSheet::PeixeSheet(QWidget* context, std::optional<PeixeItem> item)
    : AjusteSheet(context, item ? QStringLiteral("Editar Espécie") : QStringLiteral("Nova Espécie")),
      m_item(std::move(item)) {
    setObjectName(QStringLiteral("PeixeSheet"));
    addCampo("nome", "Nome da espécie", m_item ? m_item->nome : QString(), opcoesTexto(80));
    addAcoes([this] {
        const QString nome = aparado(campo("nome"));
        if (nome.isEmpty())
            return;
        // Unit, default price and the active flag are not edited here and pass through.
        PeixeItem p = m_item.value_or(PeixeItem{});
        p.nome = nome;
        if (p.unidade.isEmpty())
            p.unidade = QStringLiteral("kg");
        m_resultado = p;
        concluir();
    });
}

CaixaSheet::CaixaSheet(QWidget* context, std::optional<CaixaReservaItem> item)
    : AjusteSheet(context, item ? QStringLiteral("Editar Caixa") : QStringLiteral("Novo Caixa / Reserva")),
      m_item(std::move(item)), m_tipo(m_item ? m_item->tipo : QString()) {
    setObjectName(QStringLiteral("CaixaSheet"));
    addCampo("nome", "Nome", m_item ? m_item->nome : QString(), opcoesTexto(80));
    addDropdown("tipo", "Tipo", caixaReservaTipos(), m_tipo, [this](const QString& t) { m_tipo = t; });
    addCampo("saldoInicial", "Saldo inicial (R$)",
             m_item ? RealInputFormatter::format(m_item->saldoInicial) : QString(), opcoesDinheiro(true));
    addAtivo(m_item ? m_item->ativo : true);
    addAcoes([this] {
        const QString nome = aparado(campo("nome"));
        if (nome.isEmpty())
            return;
        CaixaReservaItem c = m_item.value_or(CaixaReservaItem{});
        c.nome = nome;
        c.tipo = m_tipo;
        c.saldoInicial = aparado(campo("saldoInicial"));
        c.ativo = ativoMarcado();
        m_resultado = c;
        concluir();
    });
}

DespesaSheet::DespesaSheet(QWidget* context, std::optional<DespesaFixaItem> item)
    : AjusteSheet(context, item ? QStringLiteral("Editar Despesa") : QStringLiteral("Nova Despesa Fixa")),
      m_item(std::move(item)) {
    setObjectName(QStringLiteral("DespesaSheet"));
    addCampo("nome", "Descrição", m_item ? m_item->nome : QString(), opcoesTexto(120));
    addCampo("valor", "Valor (R$)", m_item ? RealInputFormatter::format(m_item->valor) : QString(),
             opcoesDinheiro());
    addCampo("fornecedor", "Fornecedor", m_item ? m_item->fornecedor : QString(), opcoesTexto(120));
    AppTextFieldOptions dia;
    dia.keyboardType = TextInputType::number();
    dia.formatters = {std::make_shared<DiaVencInputFormatter>()};
    addCampo("dia", "Dia de vencimento", m_item ? m_item->dia : QString(), dia);
    addAtivo(m_item ? m_item->ativo : true);
    addAcoes([this] {
        const QString nome = aparado(campo("nome"));
        if (nome.isEmpty())
            return;
        // An edited expense keeps its supplier id whatever is typed; the opener resolves a new one.
        DespesaFixaItem d = m_item.value_or(DespesaFixaItem{});
        d.nome = nome;
        d.valor = aparado(campo("valor"));
        d.fornecedor = aparado(campo("fornecedor"));
        d.dia = aparado(campo("dia"));
        d.ativo = ativoMarcado();
        m_resultado = d;
        concluir();
    });
}

// --- Buyers and suppliers
// ------------------------------------------------------------------------------------

namespace {
void camposDeContato(AjusteSheet* s,
                     const std::function<AppTextField*(const QString&, const QString&, const QString&,
                                                       AppTextFieldOptions)>& add,
                     const QString& nome, const QString& doc, const QString& tel, const QString& email,
                     const QString& cidade) {
    Q_UNUSED(s);
    add("nome", "Nome", nome, opcoesTexto(120));
    add("doc", "CPF / CNPJ", doc, opcoesDocumento());
    add("tel", "Telefone", tel, opcoesTelefone());
    AppTextFieldOptions mail = opcoesTexto(100, TextCapitalization::None);
    mail.keyboardType = TextInputType::emailAddress();
    add("email", "E-mail", email, mail);
    add("cidade", "Cidade/UF", cidade, opcoesTexto(50));
}
} // namespace

CompradorSheet::CompradorSheet(QWidget* context, std::optional<CompradorItem> item)
    : AjusteSheet(context, item ? QStringLiteral("Editar Comprador") : QStringLiteral("Novo Comprador")),
      m_item(std::move(item)) {
    setObjectName(QStringLiteral("CompradorSheet"));
    const CompradorItem c = m_item.value_or(CompradorItem{});
    camposDeContato(
        this, [this](auto... a) { return addCampo(a...); }, c.nome, c.doc, c.tel, c.email, c.cidade);
    addAtivo(c.ativo);
    addAcoes([this] {
        const QString nome = aparado(campo("nome"));
        if (nome.isEmpty())
            return;
        m_resultado = CompradorItem{m_item ? m_item->id : std::nullopt,
                                    nome,
                                    aparado(campo("doc")),
                                    aparado(campo("tel")),
                                    aparado(campo("email")),
                                    aparado(campo("cidade")),
                                    ativoMarcado()};
        concluir();
    });
}

FornecedorSheet::FornecedorSheet(QWidget* context, std::optional<FornecedorItem> item, QStringList formas)
    : AjusteSheet(context, item ? QStringLiteral("Editar Fornecedor") : QStringLiteral("Novo Fornecedor")),
      m_item(std::move(item)) {
    setObjectName(QStringLiteral("FornecedorSheet"));
    const FornecedorItem f = m_item.value_or(FornecedorItem{});
    m_forma = f.formaPagamento;
    camposDeContato(
        this, [this](auto... a) { return addCampo(a...); }, f.nome, f.doc, f.tel, f.email, f.cidade);
    // A method no longer offered stays choosable, last, while it is the supplier's own.
    if (!m_forma.isEmpty() && !formas.contains(m_forma))
        formas.append(m_forma);
    addDropdown("forma", "Forma de Pagamento", formas, m_forma, [this](const QString& t) { m_forma = t; });
    AppTextFieldOptions obs = opcoesTexto(500);
    obs.keyboardType = std::nullopt;
    obs.maxLines = 3;
    addCampo("obs", "Observações", f.observacoes, obs);
    addAtivo(f.ativo);
    addAcoes([this] {
        const QString nome = aparado(campo("nome"));
        if (nome.isEmpty())
            return;
        FornecedorItem r;
        r.id = m_item ? m_item->id : std::nullopt;
        r.nome = nome;
        r.doc = aparado(campo("doc"));
        r.tel = aparado(campo("tel"));
        r.email = aparado(campo("email"));
        r.cidade = aparado(campo("cidade"));
        r.formaPagamento = m_forma;
        r.observacoes = aparado(campo("obs"));
        r.ativo = ativoMarcado();
        m_resultado = r;
        concluir();
    });
}

// --- Crew
// ----------------------------------------------------------------------------------------------------

FuncaoSheet::FuncaoSheet(QWidget* context, std::optional<FuncaoItem> item)
    : AjusteSheet(context, item ? QStringLiteral("Editar Função") : QStringLiteral("Nova Função")),
      m_item(std::move(item)) {
    setObjectName(QStringLiteral("FuncaoSheet"));
    const FuncaoItem f = m_item.value_or(FuncaoItem{});
    addCampo("nome", "Nome da função", f.nome, opcoesTexto(80));
    addCampo("descricao", "Descrição", f.descricao, opcoesTexto(250));
    addCampo("salario", "Salário base", RealInputFormatter::format(f.salarioBase), opcoesDinheiro());
    addAtivo(f.ativo);
    addAcoes([this] {
        const QString nome = aparado(campo("nome"));
        if (nome.isEmpty())
            return;
        m_resultado = FuncaoItem{m_item ? m_item->id : std::nullopt, nome, aparado(campo("descricao")),
                                 aparado(campo("salario")), ativoMarcado()};
        concluir();
    });
}

PescadorSheet::PescadorSheet(QWidget* context, std::optional<PescadorItem> item, QList<FuncaoItem> funcoes)
    : AjusteSheet(context, item ? QStringLiteral("Editar Pescador") : QStringLiteral("Novo Pescador")),
      m_item(std::move(item)), m_funcoes(std::move(funcoes)) {
    setObjectName(QStringLiteral("PescadorSheet"));
    const PescadorItem p = m_item.value_or(PescadorItem{});
    // The role of his id, under its current name, wins over the text stored with him.
    m_funcao = p.funcao;
    if (p.funcaoId && !p.funcaoId->isEmpty())
        for (const FuncaoItem& f : m_funcoes)
            if (f.id == p.funcaoId) {
                m_funcao = f.nome;
                break;
            }
    addCampo("nome", "Nome completo", p.nome, opcoesTexto(80));
    if (m_funcoes.isEmpty()) {
        addCampo("funcaoTexto", "Função", p.funcao, opcoesTexto(80));
    } else {
        QStringList nomes;
        for (const FuncaoItem& f : m_funcoes)
            nomes.append(f.nome);
        addDropdown("funcao", "Função", nomes, m_funcao, [this](const QString& t) { selecionarFuncao(t); });
    }
    addCampo("doc", "CPF / Documento", p.doc, opcoesDocumento());
    addCampo("tel", "Telefone", p.telefone, opcoesTelefone());
    addCampo("salario", "Salário base (R$)", RealInputFormatter::format(p.salario), opcoesDinheiro());
    addAtivo(p.ativo);
    addAcoes([this] {
        const QString nome = aparado(campo("nome"));
        if (nome.isEmpty())
            return;
        const std::optional<FuncaoItem> escolhida = funcaoSelecionada();
        PescadorItem r;
        r.id = m_item ? m_item->id : std::nullopt;
        r.barcoId = m_item ? m_item->barcoId : std::nullopt;
        r.funcaoId = escolhida ? escolhida->id : (m_item ? m_item->funcaoId : std::nullopt);
        r.nome = nome;
        r.funcao = m_funcoes.isEmpty() ? aparado(campo("funcaoTexto")) : m_funcao;
        r.partes = m_item ? m_item->partes : QString(); // shares are edited per boat, not here
        r.doc = aparado(campo("doc"));
        r.telefone = aparado(campo("tel"));
        r.salario = aparado(campo("salario"));
        r.ativo = ativoMarcado();
        m_resultado = r;
        concluir();
    });
}

std::optional<FuncaoItem> PescadorSheet::funcaoSelecionada() const {
    for (const FuncaoItem& f : m_funcoes)
        if (f.nome == m_funcao)
            return f;
    return std::nullopt;
}

void PescadorSheet::selecionarFuncao(const QString& nome) {
    m_funcao = nome;
    if (auto* box = dropdown("funcao"))
        box->setCurrentIndex(box->findText(nome));
    const std::optional<FuncaoItem> f = funcaoSelecionada();
    AppTextField* salario = campo("salario");
    if (f && salario && salario->text().trimmed().isEmpty())
        salario->setText(RealInputFormatter::format(f->salarioBase));
}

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
        if (m_pescador.isEmpty() || m_pescadorId.isEmpty())
            return;
        BarcoAlocacao a;
        a.barcoId = m_barcoId;
        a.pescadorId = m_pescadorId;
        a.funcaoId = m_funcaoId.isEmpty() ? std::nullopt : std::optional<QString>(m_funcaoId);
        a.pescador = m_pescador;
        a.funcao = m_funcao;
        a.partes = aparado(campo("partes"));
        m_resultado = a;
        concluir();
    });
}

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

void ReceptorSheet::selecionarUsuario(const QString& nome) {
    m_usuario = nome;
    if (auto* box = dropdown("usuario"))
        box->setCurrentIndex(box->findText(nome));
}

void AlocacaoSheet::selecionarPescador(const QString& nome) {
    if (nome.isEmpty())
        return;
    m_pescador = nome;
    if (auto* box = dropdown("pescador"))
        box->setCurrentIndex(box->findText(nome));
    const PescadorItem* p = nullptr;
    for (const PescadorItem& c : m_pescadores)
        if (c.nome == nome) {
            p = &c;
            break;
        }
    m_pescadorId = p ? p->id.value_or(QString()) : QString();
    if (!p || p->funcao.isEmpty())
        return;
    m_funcao = p->funcao;
    m_funcaoId = p->funcaoId.value_or(QString());
    if (!p->funcaoId)
        for (const FuncaoItem& f : m_funcoes)
            if (f.nome == p->funcao) {
                m_funcaoId = f.id.value_or(QString());
                break;
            }
    if (auto* box = dropdown("funcao"))
        box->setCurrentIndex(box->findText(m_funcao));
}

void AlocacaoSheet::selecionarFuncao(const QString& nome) {
    if (nome.isEmpty())
        return;
    m_funcao = nome;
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
    void setOcupado(bool ocupado) {
        m_ocupado = ocupado;
        setBarrierDismisses(!ocupado);
        cancelButton()->setEnabled(!ocupado);
        actionButton()->setEnabled(!ocupado);
        actionButton()->setText(ocupado ? QStringLiteral("Salvando...") : QStringLiteral("Salvar"));
    }
    void reject() override {
        if (!m_ocupado)
            AppDialog::reject();
    }

private:
    bool m_ocupado = false;
};

} // namespace

QCoro::Task<std::optional<QString>> abrirCategoriaDialog(QWidget* context, std::optional<QString> nomeAtual,
                                                         Gravacao<QString> gravar) {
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
    auto* falha = new QLabel;
    falha->setObjectName(QStringLiteral("falha"));
    falha->setWordWrap(true);
    falha->setVisible(false);
    const auto colorir = [falha] {
        falha->setStyleSheet(
            QStringLiteral("color: %1; font-weight: 500;").arg(AppColorsCtx::col(falha).danger().name()));
    };
    colorir();
    new TokenContextWatcher(falha, colorir);
    dialog->bodyLayout()->addWidget(falha);
    QPointer<CategoriaDialog> alvo = dialog;
    dialog->setActionHandler([alvo, campo, falha, gravar] {
        const QString nome = campo->text().trimmed();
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
    if (dialog) {
        if (r == DialogResult::Confirmed)
            out = campo->text().trimmed();
        dialog->deleteLater();
    }
    co_return out;
}
