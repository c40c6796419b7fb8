/*
 * Builds the entry form of a trip expense as one card and gives the screen the means to relabel it
 * and refill its dropdowns. The constructor creates the fields once; the screen reaches them
 * through the getters to connect its handlers and read what is typed. No choice or save is handled
 * here: preencher receives a dropdown's options and current value from the caller, and setEditando
 * switches the texts between a new entry and an edit.
 */
#include "features/financeiro/presentation/viagem/viagem_financeiro_pecas.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/utils/formatters.h"
#include "shared/utils/input_formatter_validator.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_date_field_picker.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/text_token.h"
#include "shared/widgets/widget_style.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace viagem_financeiro;

// The label is created without a parent, so the caller must place it in a widget's layout or own
// it. Wrapping starts on; a text that must stay on one line, such as the footer's total, turns it
// off afterwards.
QLabel* viagem_financeiro::rotulo(const QString& texto, int tamanho, bool negrito) {
    auto* l = new QLabel(texto);
    QFont f = appFont(tamanho);
    f.setBold(negrito);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

namespace {

QComboBox* dropdown(const QString& objectName) {
    auto* c = new QComboBox;
    c->setObjectName(objectName);
    c->setMaxVisibleItems(8); // the open list stays short
    // The width follows the eight-character minimum set below plus room for an icon, not the
    // longest option, so a long supplier name does not stretch the form.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    return c;
}

} // namespace

// ------------------------------------------------------------------------------------------------ form

DespesaFormCard::DespesaFormCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("despesaForm"));
    // Without this attribute a QWidget subclass does not paint the background and border that
    // restyle sets in its style sheet.
    setAttribute(Qt::WA_StyledBackground);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(14, 14, 14, 14);
    l->setSpacing(8);

    auto* topo = new QHBoxLayout;
    m_titulo = rotulo(QStringLiteral("Nova despesa"), 15, true);
    m_titulo->setObjectName(QStringLiteral("formTitulo"));
    topo->addWidget(m_titulo, 1);
    m_fechar = new QToolButton;
    m_fechar->setObjectName(QStringLiteral("formFechar"));
    m_fechar->setIcon(appIcon(AppGlyph::Close));
    m_fechar->setAutoRaise(true);
    topo->addWidget(m_fechar);
    l->addLayout(topo);

    l->addWidget(rotulo(QStringLiteral("Categoria")));
    m_categoria = dropdown(QStringLiteral("categoria"));
    l->addWidget(m_categoria);
    m_semCategorias = rotulo(QStringLiteral("Cadastre em Ajustes > Despesas Variáveis."));
    m_semCategorias->setObjectName(QStringLiteral("semCategorias"));
    l->addWidget(m_semCategorias);

    l->addWidget(rotulo(QStringLiteral("Fornecedor")));
    m_fornecedor = dropdown(QStringLiteral("fornecedor"));
    l->addWidget(m_fornecedor);

    auto* linha = new QHBoxLayout;
    AppTextFieldOptions valor;
    valor.keyboardType = TextInputType::number(false, true);
    valor.formatters = {std::make_shared<MoneyInputFormatter>()};
    m_valor = new AppTextField(QStringLiteral("Valor (R$)"), valor);
    m_valor->setObjectName(QStringLiteral("valor"));
    linha->addWidget(m_valor, 1);
    auto* formaBox = new QWidget;
    auto* fl = new QVBoxLayout(formaBox);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(rotulo(QStringLiteral("Forma de pagto")));
    m_forma = dropdown(QStringLiteral("formaPagamento"));
    fl->addWidget(m_forma);
    linha->addWidget(formaBox, 1);
    l->addLayout(linha);

    AppTextFieldOptions data;
    data.keyboardType = TextInputType::number();
    data.formatters = {std::make_shared<DateMaskInputFormatter>()};
    m_calendario = botaoCalendario();
    m_calendario->setObjectName(QStringLiteral("vencimentoCalendario"));
    data.suffixButton = m_calendario;
    m_vencimento = new AppTextField(QStringLiteral("Data de vencimento"), data);
    m_vencimento->setObjectName(QStringLiteral("vencimento"));
    l->addWidget(m_vencimento);

    AppTextFieldOptions obs;
    obs.maxLines = 3;
    obs.maxLength = 200;
    obs.counterText = QString();
    obs.capitalization = TextCapitalization::Sentences;
    m_obs = new AppTextField(QStringLiteral("Observação"), obs);
    m_obs->setObjectName(QStringLiteral("observacao"));
    l->addWidget(m_obs);

    auto* botoes = new QHBoxLayout;
    m_salvar = new AppButton(QStringLiteral("Salvar"), AppButton::Kind::Filled);
    m_salvar->setObjectName(QStringLiteral("salvarDespesa"));
    m_cancelar = new AppButton(QStringLiteral("Novo lançamento"), AppButton::Kind::Outlined);
    m_cancelar->setObjectName(QStringLiteral("cancelarDespesa"));
    botoes->addWidget(m_salvar, 1);
    botoes->addWidget(m_cancelar, 1);
    l->addLayout(botoes);

    // Gives a fresh form the same texts and hidden close button as one whose edit has ended.
    setEditando(false);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
}

// The colours are written into the style sheet as text, so a theme change does not reach them by
// itself; the watcher made in the constructor runs this again.
void DespesaFormCard::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    setStyleSheet(
        QStringLiteral("#despesaForm { background: %1; border: 1px solid %2; border-radius: 14px; }")
            .arg(c.surface().name(), c.border().name()));
    setTextColor(m_semCategorias, c.textSecondary());
}

// The screen calls this at each draw of the form, so it must leave the fields alone or it would
// disturb what is being typed.
void DespesaFormCard::setEditando(bool editando) {
    m_titulo->setText(editando ? QStringLiteral("Editar despesa") : QStringLiteral("Nova despesa"));
    m_fechar->setVisible(editando);
    m_salvar->setText(editando ? QStringLiteral("Atualizar") : QStringLiteral("Salvar"));
    m_cancelar->setText(editando ? QStringLiteral("Cancelar") : QStringLiteral("Novo lançamento"));
}

void DespesaFormCard::preencher(QComboBox* combo, const QString& hint,
                                const QList<std::pair<QString, QString>>& opcoes, const QString& atual) {
    // Clearing and refilling moves the current index more than once; with the combo's signals
    // blocked, none of those steps looks like a change of choice to a listener. The blocker
    // restores the previous state on return.
    const QSignalBlocker bloqueio(combo);
    combo->clear();
    // The hint sits at index 0 with an empty value; the screen's handlers ignore that index.
    combo->addItem(hint, QString());
    int escolhido = 0;
    for (const auto& [valor, texto] : opcoes) {
        combo->addItem(texto, valor);
        // With options A, B, C and B as the current value, the combo holds three entries right
        // after B is added, so the index is 2. An empty or unlisted value leaves the hint
        // selected, and for a repeated value the last entry wins.
        if (!atual.isEmpty() && valor == atual)
            escolhido = combo->count() - 1;
    }
    combo->setCurrentIndex(escolhido);
}

#include "moc_viagem_financeiro_pecas.cpp"
