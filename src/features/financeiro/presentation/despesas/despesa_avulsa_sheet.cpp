/*
 * Puts up a sheet that creates, edits or deletes a single expense of one boat and closes with a
 * short result text. The chosen type, m_origem, drives the form: montarBeneficiario() derives the
 * beneficiary part from it and from the watched lists, and runs again when the type, the theme or
 * a list changes. enviar() and excluirFluxo() copy what the write needs, mark the sheet busy and
 * hand the write to m_mutation. Success ends in concluir(), which stores the result before
 * closing; failure unlocks the sheet for another try. abrirDespesaAvulsaSheet() awaits that result
 * and mensagemDaDespesaAvulsa() words it for the user.
 */
#include "features/financeiro/presentation/despesas/despesa_avulsa_sheet.h"

#include "core/clock/clock_providers.h"
#include "core/http/app_exception.h"
#include "core/http/idempotency_key.h"
#include "core/reporting/error_reporter.h"
#include "core/state/consumer.h"
#include "core/text_input/text_input_type.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/data/financeiro_repository.h"
#include "features/financeiro/presentation/caixa/caixa_logica.h"
#include "features/financeiro/presentation/despesas/despesas_avulsas_logica.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_date_picker.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/app_text_field.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Passed to textOr() as the fallback wording for a failed save; the service's refusal of a reused
// key takes another path in enviar().
const QString kErroSalvar = QStringLiteral("Não foi possível salvar a despesa. Tente novamente.");
const QString kErroExcluir = QStringLiteral("Não foi possível excluir a despesa. Tente novamente.");

// These three types show the description field; montarBeneficiario() hides it for the others.
bool usaDescricaoServico(const QString& o) {
    return o == u"caixa_manutencao" || o == u"caixa_13" || o == u"caixa_ferias";
}
// Types for which the user picks the beneficiary. The rest get the fixed box, whose text comes
// from fornecedorAuto().
bool temFornecedorDinamico(const QString& o) {
    return usaDescricaoServico(o) || o == u"vale_usuario";
}

// The label is created without a parent, so the caller must add it to a layout, which gives it to
// the sheet. Without a name it cannot be reached by the #name rules of a style sheet.
QLabel* rotulo(const QString& texto, const QString& nome = {}) {
    auto* l = new QLabel(texto);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    l->setWordWrap(true);
    return l;
}

// A stored date as the sheet opens on it: a date alone or the date of a date-time; none when unreadable.
std::optional<QDate> dataGuardada(const QString& texto) {
    // The day is taken as written, with no conversion to local time: "2024-03-05T23:30:00Z" gives
    // 5 March in every time zone.
    const QString t = texto.trimmed();
    const QDate d = QDate::fromString(t, Qt::ISODate);
    if (d.isValid())
        return d;
    const QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (dt.isValid())
        return dt.date();
    return std::nullopt;
}

// The service refuses a key sent again with another body; that refusal is the one failure whose own text
// the sheet shows, since only changing the inputs back (or reopening) gets past it.
bool chaveReusada(const FailureInfo& falha) {
    return falha.code == QLatin1String(kCodigoChaveReusada);
}

// Takes no sheet, so a failure can be reported after the sheet is gone. Without a global reporter
// it does nothing.
void reportar(const QString& onde, const QString& texto) {
    if (ErrorReporter* r = ErrorReporter::global())
        r->capture(onde + QStringLiteral(": ") + texto);
}

} // namespace

// The idempotency key is generated once per sheet, so repeated attempts to create from the same
// opening share it. With an expense the sheet edits; without one it creates.
DespesaAvulsaSheet::DespesaAvulsaSheet(QWidget* context, ProviderContainer& container, Barco barco,
                                       std::optional<Despesa> despesa, Acoes acoes)
    : AppSheet(context), m_container(container), m_barco(std::move(barco)), m_despesa(std::move(despesa)),
      m_acoes(acoes), m_chave(generateIdempotencyKey()) {
    setObjectName(QStringLiteral("despesaAvulsaSheet"));
    AppMutation::Messages mensagens;
    // The write handlers show failures themselves, because the wording depends on the kind of
    // failure; leaving this on would have the mutation show its own as well.
    mensagens.showFailure = false;
    m_mutation = new AppMutation(this, mensagens);

    if (m_despesa) {
        const QString o = m_despesa->origem.value_or(QString());
        // m_origem must be one of the offered types, or the type drop-down would have no matching
        // item; any other stored value opens as caixa_13. An unreadable date likewise opens as the
        // company's today.
        m_origem = isOrigemAvulsa(o) ? o : QStringLiteral("caixa_13");
        m_vencimento = dataGuardada(m_despesa->data).value_or(companyToday());
        // For this type the stored description holds the receiver's name, so it doubles as the
        // preselected item of the receiver drop-down.
        if (m_origem == u"vale_usuario" && !m_despesa->descricao.trimmed().isEmpty())
            m_receptor = m_despesa->descricao.trimmed();
    } else {
        m_origem = QStringLiteral("caixa_13");
        m_vencimento = companyToday();
    }

    QVBoxLayout* l = bodyLayout();
    l->setSpacing(10);

    montarCabecalho(l);
    montarTipoEBeneficiario(l);
    montarCampos(l);
    montarBotoes(l);
    // A full-height side sheet keeps its fields together at the top.
    l->addStretch(1);
    // A click on the sheet's empty area takes the keyboard focus away from the fields.
    body()->installEventFilter(this);

    // Must come after the four building steps, since it styles the widgets they create. Its
    // closing call to montarBeneficiario() returns early here because m_consumer is still null.
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
    // The three lists are read while the sheet is open, whatever the type, so a change of type shows its
    // list at once.
    m_consumer = new Consumer(container, this, [this] { onInputs(); });
    // Run only after m_consumer is assigned, as onInputs() uses that pointer; this is what first
    // fills the beneficiary part.
    m_consumer->rebuildNow();
}

void DespesaAvulsaSheet::montarCabecalho(QVBoxLayout* l) {
    // Header: title, boat, close.
    auto* topo = new QHBoxLayout;
    auto* titulos = new QVBoxLayout;
    titulos->setSpacing(2);
    m_titulo = rotulo(editando() ? QStringLiteral("Editar despesa") : QStringLiteral("Despesa avulsa"),
                      QStringLiteral("titulo"));
    QFont tf = m_titulo->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.3);
    tf.setBold(true);
    m_titulo->setFont(tf);
    titulos->addWidget(m_titulo);
    m_barcoNome = rotulo(m_barco.nome, QStringLiteral("barcoNome"));
    titulos->addWidget(m_barcoNome);
    topo->addLayout(titulos, 1);
    m_fechar = new QToolButton;
    m_fechar->setObjectName(QStringLiteral("fechar"));
    m_fechar->setIcon(appIcon(AppGlyph::Close));
    m_fechar->setAutoRaise(true);
    m_fechar->setToolTip(QStringLiteral("Fechar"));
    // Closing by this button is ignored during a write, even if the click arrives before the
    // button is disabled.
    connect(m_fechar, &QToolButton::clicked, this, [this] {
        if (!m_ocupada)
            reject();
    });
    topo->addWidget(m_fechar, 0, Qt::AlignTop);
    l->addLayout(topo);
}

// Builds the widgets for every beneficiary variant once. montarBeneficiario() later only shows,
// hides and fills them, so nothing is recreated when the type changes.
void DespesaAvulsaSheet::montarTipoEBeneficiario(QVBoxLayout* l) {
    // Tipo.
    l->addWidget(rotulo(QStringLiteral("Tipo")));
    m_tipo = new QComboBox;
    m_tipo->setObjectName(QStringLiteral("tipo"));
    for (const OrigemAvulsa& o : origensAvulsas())
        m_tipo->addItem(o.label, o.value);
    m_tipo->setCurrentIndex(m_tipo->findData(m_origem));
    // activated fires only on a user's choice, so the setCurrentIndex() inside setOrigem() does
    // not call back into it.
    connect(m_tipo, &QComboBox::activated, this,
            [this](int i) { setOrigem(m_tipo->itemData(i).toString()); });
    l->addWidget(m_tipo);

    // Beneficiary: the fixed box, or a caption over a drop-down (with its loading and failure states).
    m_fixo = new QWidget;
    m_fixo->setObjectName(QStringLiteral("fixo"));
    // Lets the plain container paint the background and border that restyle() sets under #fixo.
    m_fixo->setAttribute(Qt::WA_StyledBackground);
    auto* fl = new QVBoxLayout(m_fixo);
    fl->setContentsMargins(12, 8, 12, 8);
    fl->setSpacing(2);
    fl->addWidget(rotulo(QStringLiteral("Fornecedor"), QStringLiteral("fixoRotulo")));
    m_fixoValor = rotulo(QString(), QStringLiteral("fixoValor"));
    fl->addWidget(m_fixoValor);
    l->addWidget(m_fixo);
    m_beneficiarioRotulo = rotulo(QString(), QStringLiteral("beneficiarioRotulo"));
    l->addWidget(m_beneficiarioRotulo);
    m_beneficiario = new QComboBox;
    // One drop-down serves all the lists, so the current type decides which member takes the
    // choice. The item data is the identifier and the item text the name; for a receiver both are
    // the same text.
    connect(m_beneficiario, &QComboBox::activated, this, [this](int i) {
        const QString valor = m_beneficiario->itemData(i).toString();
        const QString nome = m_beneficiario->itemText(i);
        if (m_origem == u"caixa_manutencao") {
            m_fornecedorId = valor;
            m_fornecedorNome = nome;
        } else if (m_origem == u"vale_usuario") {
            m_receptor = valor;
        } else {
            m_pescador = valor;
            m_pescadorNome = nome;
        }
    });
    l->addWidget(m_beneficiario);
    m_beneficiarioCarregando = new AppSpinner(20);
    m_beneficiarioCarregando->setObjectName(QStringLiteral("beneficiarioCarregando"));
    l->addWidget(m_beneficiarioCarregando, 0, Qt::AlignLeft);
    m_beneficiarioMsg = rotulo(QString(), QStringLiteral("beneficiarioMensagem"));
    l->addWidget(m_beneficiarioMsg);
}

// Fields are prefilled from the expense when editing. The type-dependent ones are shown or hidden
// afterwards by montarBeneficiario().
void DespesaAvulsaSheet::montarCampos(QVBoxLayout* l) {
    // The description: the beneficiary text when editing, the optional service text when creating.
    AppTextFieldOptions descricao;
    descricao.maxLines = 2;
    descricao.capitalization = TextCapitalization::Sentences;
    m_descricao = new AppTextField(editando() ? QStringLiteral("Descrição / Beneficiário")
                                              : QStringLiteral("Descrição do serviço (opcional)"),
                                   descricao);
    m_descricao->setObjectName(QStringLiteral("descricao"));
    if (m_despesa)
        m_descricao->setText(m_despesa->descricao);
    l->addWidget(m_descricao);

    // Valor.
    AppTextFieldOptions valor;
    valor.keyboardType = TextInputType::number(false, true);
    valor.formatters = {std::make_shared<MoneyInputFormatter>()};
    valor.prefixText = QStringLiteral("R$ ");
    m_valor = new AppTextField(QStringLiteral("Valor"), valor);
    m_valor->setObjectName(QStringLiteral("valor"));
    m_valor->lineEdit()->setPlaceholderText(QStringLiteral("0,00"));
    if (m_despesa)
        m_valor->setText(fmtBrl(m_despesa->valor));
    // Connected after the prefill above, so opening an existing expense does not count as touching
    // the amount and no error appears before the user types.
    connect(m_valor, &AppTextField::textChanged, this, [this] {
        m_valorTocado = true;
        validarValor();
    });
    connect(m_valor->lineEdit(), &QLineEdit::returnPressed, this, [this] { enviar(); });
    l->addWidget(m_valor);
    m_valorErro = rotulo(QStringLiteral("Informe um valor válido."), QStringLiteral("valorErro"));
    m_valorErro->setVisible(false);
    l->addWidget(m_valorErro);

    // Vencimento.
    l->addWidget(rotulo(QStringLiteral("Vencimento")));
    m_vencimentoBotao = new AppButton(fmtDateFull(m_vencimento), AppButton::Kind::Outlined);
    m_vencimentoBotao->setObjectName(QStringLiteral("vencimento"));
    m_vencimentoBotao->setIcon(appIcon(AppGlyph::Calendar));
    // The picker is a coroutine that may outlast the sheet, so it receives a guarded pointer
    // rather than this.
    QPointer<DespesaAvulsaSheet> self(this);
    connect(m_vencimentoBotao, &QPushButton::clicked, this, [self] { escolherVencimento(self); });
    l->addWidget(m_vencimentoBotao);

    // Visible only for caixa_manutencao; montarBeneficiario() switches it.
    m_aviso = rotulo(
        QStringLiteral("Manutenção lançada por perfil sem aprovação direta fica pendente para o admin."),
        QStringLiteral("aviso"));
    l->addWidget(m_aviso);

    // An expense a maintenance closing counted still changes; the closed year does not.
    if (m_despesa && m_despesa->fechamentoAno) {
        m_avisoFechamento =
            rotulo(avisoDeFechamento(*m_despesa->fechamentoAno), QStringLiteral("avisoFechamento"));
        m_avisoFechamento->setWordWrap(true);
        l->addWidget(m_avisoFechamento);
    }
}

// The save button always exists and is merely hidden when editing is not allowed, so other code
// can use m_salvar without a check. The delete button is created only for an edit with that
// permission, so m_excluir may be null.
void DespesaAvulsaSheet::montarBotoes(QVBoxLayout* l) {
    l->addSpacing(6);
    m_salvar =
        new AppButton(editando() ? QStringLiteral("Atualizar despesa") : QStringLiteral("Lançar despesa"),
                      AppButton::Kind::Filled);
    m_salvar->setObjectName(QStringLiteral("salvar"));
    // A layout inside the button centres the spinner on it; setOcupada() empties the button's text
    // while the spinner shows.
    auto* sl = new QHBoxLayout(m_salvar);
    sl->setContentsMargins(0, 0, 0, 0);
    m_salvarSpinner = new AppSpinner(18);
    m_salvarSpinner->setObjectName(QStringLiteral("salvarSpinner"));
    m_salvarSpinner->setVisible(false);
    sl->addWidget(m_salvarSpinner, 0, Qt::AlignCenter);
    connect(m_salvar, &QPushButton::clicked, this, [this] { enviar(); });
    l->addWidget(m_salvar);
    m_salvar->setVisible(!editando() || m_acoes.atualizar);
    if (editando() && m_acoes.excluir) {
        m_excluir = new AppButton(QStringLiteral("Excluir despesa"), AppButton::Kind::Outlined);
        m_excluir->setObjectName(QStringLiteral("excluir"));
        m_excluir->setTones({&AppColorsOf::surface, &AppColorsOf::danger, &AppColorsOf::danger});
        connect(m_excluir, &QPushButton::clicked, this, [this] { excluir(); });
        l->addWidget(m_excluir);
    }
}

bool DespesaAvulsaSheet::eventFilter(QObject* watched, QEvent* event) {
    // The keys stay in the sheet: with no focus at all, the next Tab would go on to the window behind it.
    if (watched == body() && event->type() == QEvent::MouseButtonPress && focusWidget())
        setFocus(Qt::MouseFocusReason);
    // The press is not swallowed: the base class still receives it after the focus has moved.
    return AppSheet::eventFilter(watched, event);
}

// Gives null when the current type or loading state shows no drop-down. isVisibleTo() looks at the
// visibility relative to the sheet, so the answer also holds before the sheet itself is on screen.
QComboBox* DespesaAvulsaSheet::beneficiarioCombo() const {
    return m_beneficiario->isVisibleTo(const_cast<DespesaAvulsaSheet*>(this)) ? m_beneficiario : nullptr;
}

// Runs on each theme change. It ends with montarBeneficiario() because the message colour is
// worked out there from the current theme.
void DespesaAvulsaSheet::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    m_barcoNome->setStyleSheet(QStringLiteral("color: %1;").arg(c.textSecondary().name()));
    m_fixo->setStyleSheet(
        QStringLiteral("#fixo { background: %1; border: 1px solid %2; border-radius: 10px; }"
                       "#fixo QLabel#fixoRotulo { color: %3; }")
            .arg(c.bg().name(), c.divider().name(), c.textSecondary().name()));
    m_valorErro->setStyleSheet(QStringLiteral("color: %1;").arg(c.danger().name()));
    const QString aviso = QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; "
                                         "border-radius: 10px; padding: 8px; }")
                              .arg(c.warningSoft().name(), c.warningText().name(), c.warningBorder().name());
    m_aviso->setStyleSheet(aviso);
    // This notice exists only for an expense that carries a closing year.
    if (m_avisoFechamento)
        m_avisoFechamento->setStyleSheet(aviso);
    montarBeneficiario();
}

// Runs whenever a watched list changes. montarBeneficiario() reads just the list its type needs,
// but all three are watched here on every pass.
void DespesaAvulsaSheet::onInputs() {
    m_consumer->watch(fornecedoresApiProvider);
    m_consumer->watch(pescadoresPorBarcoProvider(m_barco.id));
    m_consumer->watch(acertoConfigProvider);
    montarBeneficiario();
}

// The beneficiary field of the current type, in the order the rules are tried.
// Long on purpose: one branch per kind of beneficiary, read side by side.
void DespesaAvulsaSheet::montarBeneficiario() {
    if (!m_consumer)
        return;
    const AppColorsOf c = AppColorsCtx::col(this);
    const bool dinamico = temFornecedorDinamico(m_origem);
    m_fixo->setVisible(!dinamico);
    m_fixoValor->setText(fornecedorAuto(m_origem));
    m_descricao->setVisible(usaDescricaoServico(m_origem));
    m_aviso->setVisible(m_origem == u"caixa_manutencao");

    // The branches below only fill these locals, and the widgets are updated once afterwards. At
    // most one of drop-down, spinner and message results, so two states never show together.
    bool combo = false, carregando = false;
    QString mensagem, rotuloTexto, dica, prefixo;
    QColor corMensagem = c.danger();
    QList<std::pair<QString, QString>> opcoes;
    std::optional<QString> atual;
    // Editing caixa_13, for example, offers no drop-down: the description field, then labelled as
    // the beneficiary, is already visible. vale_usuario keeps its drop-down in both modes since it
    // has no description field.
    if (!dinamico || (editando() && m_origem != u"vale_usuario")) {
        // The fixed box, or (editing) the description field in its place.
    } else if (m_origem == u"vale_usuario") {
        AcertoConfig config;
        const auto& mapa = m_consumer->watch(acertoConfigProvider);
        if (mapa.hasValue()) {
            // The configuration may be keyed by the boat's name or by its id; the name wins when
            // both are present.
            if (mapa.value().contains(m_barco.nome))
                config = mapa.value().value(m_barco.nome);
            else if (mapa.value().contains(m_barco.id))
                config = mapa.value().value(m_barco.id);
        }
        // Entries with a blank user are skipped. A receiver has no separate id here, so the user
        // text serves as both value and caption.
        for (const AcertoReceptor& r : config.receptores)
            if (!r.usuario.trimmed().isEmpty())
                opcoes.append({r.usuario, r.usuario});
        if (opcoes.isEmpty()) {
            mensagem = QStringLiteral("Nenhum receptor cadastrado no Acerto Dono.");
            corMensagem = c.warning();
        } else {
            combo = true;
            rotuloTexto = QStringLiteral("Receptor");
            dica = QStringLiteral("Selecione um receptor");
            prefixo = QStringLiteral("receptor_");
            atual = m_receptor;
        }
    } else if (m_origem == u"caixa_manutencao") {
        const auto& v = m_consumer->watch(fornecedoresApiProvider);
        const AppAsyncSectionBase::State lido = AppAsyncSectionBase::stateOf(v);
        if (lido == AppAsyncSectionBase::State::Data) {
            for (const FornecedorApiItem& f : v.value())
                opcoes.append({f.id, f.nome});
            // Unlike the receivers, an empty list that was read successfully still shows the
            // drop-down, with just its placeholder.
            combo = true;
            rotuloTexto = QStringLiteral("Fornecedor");
            dica = QStringLiteral("Selecione um fornecedor");
            prefixo = QStringLiteral("forn_");
            atual = m_fornecedorId;
        } else if (lido == AppAsyncSectionBase::State::Error) {
            mensagem = QStringLiteral("Erro ao carregar fornecedores.");
        } else {
            carregando = true;
        }
    } else {
        const auto& v = m_consumer->watch(pescadoresPorBarcoProvider(m_barco.id));
        const AppAsyncSectionBase::State lido = AppAsyncSectionBase::stateOf(v);
        if (lido == AppAsyncSectionBase::State::Data) {
            // A fisherman without an id is identified by name, so the value stored in m_pescador
            // can be either.
            for (const PescadorItem& p : v.value())
                opcoes.append({p.id.value_or(p.nome), p.nome});
            combo = true;
            rotuloTexto = QStringLiteral("Pescador");
            dica = QStringLiteral("Selecione um pescador");
            prefixo = QStringLiteral("pesc_");
            atual = m_pescador;
        } else if (lido == AppAsyncSectionBase::State::Error) {
            mensagem = QStringLiteral("Erro ao carregar pescadores.");
        } else {
            carregando = true;
        }
    }

    m_beneficiarioRotulo->setText(rotuloTexto);
    m_beneficiarioRotulo->setVisible(combo);
    m_beneficiario->setVisible(combo);
    m_beneficiarioCarregando->setVisible(carregando);
    m_beneficiarioMsg->setText(mensagem);
    m_beneficiarioMsg->setVisible(!mensagem.isEmpty());
    m_beneficiarioMsg->setStyleSheet(QStringLiteral("color: %1;").arg(corMensagem.name()));
    if (!combo)
        return;
    // Named by the type, so that another type builds it afresh instead of keeping a selection.
    const QString nome = prefixo + m_origem;
    // Refilled only when the type or the options differ, so a theme change or an unchanged list
    // leaves the items alone. caixa_13 and caixa_ferias share the same fishermen but are named
    // pesc_caixa_13 and pesc_caixa_ferias, so switching between them still refills.
    if (nome != m_opcoesDe || opcoes != m_opcoes) {
        // Clearing and filling move the current index; blocking signals keeps those intermediate
        // states from being announced.
        const QSignalBlocker bloqueio(m_beneficiario);
        m_beneficiario->clear();
        m_beneficiario->setPlaceholderText(dica);
        for (const auto& [valor, texto] : opcoes)
            m_beneficiario->addItem(texto, valor);
        m_beneficiario->setObjectName(nome);
        m_opcoes = opcoes;
        m_opcoesDe = nome;
    }
    // The chosen value shows only while some item has it.
    const int indice = atual ? m_beneficiario->findData(*atual) : -1;
    // Index -1 selects nothing and lets the placeholder show. Setting it from code does not emit
    // activated, so the stored choice is not overwritten.
    m_beneficiario->setCurrentIndex(indice);
}

// Every beneficiary choice is dropped, since an id from one list means nothing in another;
// choosing the same type again clears them too. The description and amount are kept. Ignored
// during a write.
void DespesaAvulsaSheet::setOrigem(const QString& origem) {
    if (m_ocupada)
        return;
    m_origem = origem;
    m_fornecedorId.reset();
    m_fornecedorNome.reset();
    m_pescador.reset();
    m_pescadorNome.reset();
    m_receptor.reset();
    m_tipo->setCurrentIndex(m_tipo->findData(origem));
    montarBeneficiario();
}

void DespesaAvulsaSheet::setVencimento(const QDate& data) {
    m_vencimento = data;
    m_vencimentoBotao->setText(fmtDateFull(data));
}

// Static with a guarded pointer because the sheet can be destroyed while the calendar is open; it
// is checked again after the wait. Cancelling leaves the date as it was. The picker is given 1
// January 2020 and 1 January 2100 as its limits.
QCoro::Task<> DespesaAvulsaSheet::escolherVencimento(QPointer<DespesaAvulsaSheet> self) {
    if (!self || self->m_ocupada)
        co_return;
    const std::optional<QDate> escolhida =
        co_await AppDatePickerDialog::pick(self, self->m_vencimento, QDate(2020, 1, 1), QDate(2100, 1, 1));
    if (self && escolhida)
        self->setVencimento(*escolhida);
}

// Any text the validator returns is shown as the amount error. It therefore asks with editando set
// and no choices, and relies on that combination raising no complaint about the beneficiary. Until
// the amount is touched or a send fails on it, the error stays hidden.
void DespesaAvulsaSheet::validarValor() {
    const QString erro =
        validarDespesaAvulsa({.origem = m_origem, .editando = true}, m_valor->text(), {}, {});
    m_valorErro->setVisible(m_valorTocado && !erro.isEmpty());
}

// Locks the controls for the length of a write; each path out of a write must call it with false.
// The description and amount are not in the list, but typing in them cannot alter a write under
// way, as enviar() has already copied their values.
void DespesaAvulsaSheet::setOcupada(bool ocupada) {
    m_ocupada = ocupada;
    for (QWidget* w : std::initializer_list<QWidget*>{m_fechar, m_tipo, m_beneficiario, m_vencimentoBotao,
                                                      m_salvar, m_excluir})
        if (w)
            w->setEnabled(!ocupada);
    m_salvarSpinner->setVisible(ocupada);
    m_salvar->setText(
        ocupada ? QString()
                : (editando() ? QStringLiteral("Atualizar despesa") : QStringLiteral("Lançar despesa")));
}

namespace {

// What the sheet closes with once the service stored `gravada`: the new expense's status, or whether the
// edit of `antes` was sent back to wait (an edit that takes more reserve money than was approved waits for
// an approver again).
QString resultadoDaGravacao(const std::optional<Despesa>& antes, const Despesa& gravada) {
    if (!antes)
        return gravada.status.toJson();
    // An approved expense that comes back pending gives "aguardando"; one that was pending before
    // and still is gives "atualizada".
    if (antes->status != EstadoDespesa::Pendente && gravada.status == EstadoDespesa::Pendente)
        return QStringLiteral("aguardando");
    return QStringLiteral("atualizada");
}

} // namespace

// Validates, copies the inputs, then starts either an update or a create. Reached from the button
// and from Enter in the amount, which is why the guard below cannot rely on the button being
// disabled or hidden.
void DespesaAvulsaSheet::enviar() {
    // A write under way: Enter in the amount and the button do nothing until it ends.
    if (m_ocupada || (editando() && !m_acoes.atualizar))
        return;
    // The same entry feeds the validation and later descricaoAvulsa(), so the text that is sent
    // comes from exactly what was checked.
    DescricaoAvulsaEntrada e;
    e.origem = m_origem;
    e.editando = editando();
    e.descricao = m_descricao->text();
    e.receptor = m_receptor;
    e.fornecedorNome = m_fornecedorNome;
    e.pescadorNome = m_pescadorNome;
    const QString erro = validarDespesaAvulsa(e, m_valor->text().trimmed(), m_fornecedorId, m_pescador);
    // The validator's errors are told apart by their text. This literal must stay equal to the
    // validator's wording, or an amount error would go to the snackbar instead of showing under
    // the field.
    if (erro == u"Informe um valor válido.") {
        m_valorTocado = true;
        validarValor();
        return;
    }
    // The amount is fine at this point, so an earlier error under it is cleared before a different
    // problem is announced.
    m_valorErro->setVisible(false);
    if (!erro.isEmpty()) {
        AppSnackbar::show(this, erro);
        return;
    }
    // Off the fields, which go busy, and still inside the sheet: Tab and Escape keep working on it.
    setFocus(Qt::OtherFocusReason);

    const double valor = parseValorAvulsa(m_valor->text().trimmed()).value_or(0);
    const QString categoria = categoriaAuto(m_origem);
    const QString descricao = descricaoAvulsa(e);
    const QString data = isoDate(m_vencimento);
    const QString barcoId = m_barco.id;
    // The send and settle steps capture copies and this pointer, not the sheet, so they work after
    // it closes. The container must outlive the write.
    ProviderContainer* pc = &m_container;
    auto repo = m_container.read(financeiroRepositoryProvider);

    AppWrite<Despesa> w;
    // One intent per opening: every attempt carries the sheet's own key.
    w.intent = QStringLiteral("despesa-avulsa");
    if (m_despesa) {
        const QString id = m_despesa->id;
        const QString origem = m_origem;
        // The update is called without a key and ignores the one handed in; the sheet's own key
        // goes only with a create.
        w.send = [repo, id, barcoId, categoria, descricao, valor, data, origem](QString) {
            return repo->updateDespesaAvulsa(id, barcoId, categoria, descricao, valor, data, origem);
        };
    } else {
        FinanceiroRepository::NovaDespesa nova;
        nova.barcoId = barcoId;
        nova.categoria = categoria;
        nova.data = data;
        nova.descricao = descricao;
        // A supplier id is sent only for maintenance. For the other types the beneficiary travels
        // in the description.
        if (m_origem == u"caixa_manutencao")
            nova.fornecedorId = m_fornecedorId;
        nova.origem = m_origem;
        nova.valor = Dinheiro(valor);
        // The sheet's key replaces the one the mutation offers. If a reply is lost and the user
        // sends again, the service sees the same key and can recognise the repeat instead of
        // storing a second expense.
        const QString chave = m_chave;
        w.send = [repo, nova, chave](QString) { return repo->createDespesa(nova, chave); };
    }
    // The boat's holders follow a stored write even when the sheet was closed meanwhile.
    w.settle = [pc, barcoId](const Despesa&) { invalidateFinanceiroBarco(*pc, barcoId); };
    QPointer<DespesaAvulsaSheet> self(this);
    // antes keeps the expense as it was before the write, so its old status can be compared with
    // the stored one.
    w.onSuccess = [self, antes = m_despesa](const Despesa& d) {
        if (self)
            self->concluir(resultadoDaGravacao(antes, d));
    };
    // Reporting comes before the check on the sheet, so a failure is recorded even when nobody is
    // left to see it.
    w.onFailure = [self](const WriteFailure& falha) {
        reportar(QStringLiteral("DespesaAvulsaSheet.salvar"), falha.text);
        if (!self)
            return;
        self->setOcupada(false);
        const QString mostrado =
            chaveReusada(falha.info) ? AppException::withoutPrefix(falha.text) : falha.textOr(kErroSalvar);
        AppSnackbar::show(self, mostrado, AppMutation::failureStyle());
    };
    // Busy is set before run() so that no second send can slip in. If run() does not accept the
    // write, the lock is taken back right here.
    setOcupada(true);
    if (!m_mutation->run(std::move(w)))
        setOcupada(false);
}

// The task is not awaited: a QCoro task starts at once and carries on by itself after being
// dropped.
void DespesaAvulsaSheet::excluir() {
    if (!m_despesa || !m_acoes.excluir || m_ocupada)
        return;
    excluirFluxo(QPointer<DespesaAvulsaSheet>(this));
}

// Asks for confirmation, then deletes. Up to the first wait the sheet is alive, as excluir() calls
// this directly; afterwards it may be gone and must be checked before use.
QCoro::Task<> DespesaAvulsaSheet::excluirFluxo(QPointer<DespesaAvulsaSheet> self) {
    AppConfirmOptions o;
    o.title = QStringLiteral("Excluir despesa?");
    o.text = QStringLiteral("A conta a pagar vinculada também será removida se ainda estiver aberta.");
    o.action = QStringLiteral("Excluir");
    o.destructive = true;
    QPointer<AppDialog> dialog = AppDialog::confirmation(self, o);
    dialog->open();
    // Emitted once the dialog is open and before the wait, so a listener gets it while it can
    // still be answered.
    Q_EMIT self->dialogOpened(dialog);
    const DialogResult r = co_await awaitDialog(dialog);
    // The dialog may already have been destroyed during the wait, hence the guarded pointer.
    if (dialog)
        dialog->deleteLater();
    // The busy flag is tested again because a save may have started while the question was open.
    if (!self || r != DialogResult::Confirmed || self->m_ocupada)
        co_return;

    ProviderContainer* pc = &self->m_container;
    auto repo = pc->read(financeiroRepositoryProvider);
    // m_despesa is certain to hold a value: excluir() checked it, and it is not changed after
    // construction.
    const QString id = self->m_despesa->id;
    const QString barcoId = self->m_barco.id;
    AppWrite<void> w;
    // The intent carries the expense's id, as in "excluir:42", so deletions of different expenses
    // count as different intents. Here the key comes from the mutation, unlike in the create.
    w.intent = QStringLiteral("excluir:") + id;
    w.send = [repo, id](QString key) { return repo->deleteDespesaAvulsa(id, key); };
    w.settle = [pc, barcoId] { invalidateFinanceiroBarco(*pc, barcoId); };
    w.onSuccess = [self] {
        if (self)
            self->concluir(QStringLiteral("excluida"));
    };
    w.onFailure = [self](const WriteFailure& falha) {
        reportar(QStringLiteral("DespesaAvulsaSheet.excluir"), falha.text);
        if (!self)
            return;
        self->setOcupada(false);
        AppSnackbar::show(self, falha.textOr(kErroExcluir), AppMutation::failureStyle());
    };
    self->setOcupada(true);
    if (!self->m_mutation->run(std::move(w)))
        self->setOcupada(false);
}

// The result must be stored before accept(), since the waiting caller reads it once the sheet has
// closed.
void DespesaAvulsaSheet::concluir(const QString& resultado) {
    m_resultado = resultado;
    setOcupada(false);
    accept();
}

QString avisoDeFechamento(int ano) {
    return QStringLiteral("O fechamento de %1 não muda; a diferença entra no ciclo aberto.").arg(ano);
}

// When editing, any result other than the two tested reads as a plain update. When creating, the
// result is the status text produced by resultadoDaGravacao(), so it is parsed back to tell a
// pending expense from a posted one.
QString mensagemDaDespesaAvulsa(bool editando, const QString& resultado) {
    if (editando) {
        if (resultado == u"excluida")
            return QStringLiteral("Despesa excluída.");
        if (resultado == u"aguardando")
            return QStringLiteral("A alteração aguarda aprovação.");
        return QStringLiteral("Despesa atualizada.");
    }
    return DespesaStatus::fromJson(resultado) == EstadoDespesa::Pendente
               ? QStringLiteral("Despesa enviada para aprovação.")
               : QStringLiteral("Despesa lançada.");
}

// Returns nothing when the sheet is dismissed or destroyed during the wait. The result is copied
// out before the sheet is scheduled for deletion.
QCoro::Task<std::optional<QString>> abrirDespesaAvulsaSheet(QWidget* context, ProviderContainer& container,
                                                            Barco barco, std::optional<Despesa> despesa,
                                                            DespesaAvulsaSheet::Acoes acoes) {
    QPointer<DespesaAvulsaSheet> sheet =
        new DespesaAvulsaSheet(context, container, std::move(barco), std::move(despesa), acoes);
    const DialogResult r = co_await sheet->ask();
    std::optional<QString> resultado;
    if (sheet) {
        if (r == DialogResult::Confirmed)
            resultado = sheet->resultado();
        sheet->deleteLater();
    }
    co_return resultado;
}

#include "moc_despesa_avulsa_sheet.cpp"
