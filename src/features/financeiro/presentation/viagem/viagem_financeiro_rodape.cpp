/*
 * Builds the lower part of the trip financial screen and redraws it from the screen's state.
 * buildRodape runs once and creates the widgets, calling buildDre and buildAtalhos for the two
 * cards; renderRodape then decides at each draw what shows, what is enabled and which texts apply,
 * from the phase status, the loaded expenses and the running trip action. The statement's figures
 * take another way, through an async section of their own. A shortcut's key serves as its label,
 * as part of its object name and as the input for its path, and layoutAtalhos arranges the buttons
 * that renderRodape leaves unhidden.
 */
#include "core/auth/session_providers.h"
#include "core/http/idempotency_key.h"
#include "core/router/router.h"
#include "core/state/consumer.h"
#include "core/state/domain_events.h"
#include "core/state/provider.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/app_fixed_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "features/barcos/data/barcos_providers.h"
#include "features/cadastros/data/cadastros_providers.h"
#include "features/cadastros/data/permissoes_repository.h"
#include "features/financeiro/data/financeiro_providers.h"
#include "features/financeiro/presentation/viagem/fechar_viagem_dialog.h"
#include "features/financeiro/presentation/viagem/viagem_financeiro_screen.h"
#include "features/viagens/data/viagem_datas.h"
#include "features/viagens/data/viagem_providers.h"
#include "shared/utils/formatters.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_date_field_picker.h"
#include "shared/widgets/app_dialog.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_modal.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_status_badge.h"
#include "shared/widgets/app_text_field.h"
#include "shared/widgets/text_token.h"
#include "shared/widgets/widget_style.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

using namespace viagem_financeiro;

namespace {

// The screen a trip shortcut opens; none for the statement while no trip is open.
QString caminhoAtalho(const QString& chave, const std::optional<QString>& viagemId) {
    // With trip id 42 this gives "/viagens/42/dre"; the other paths do not depend on the trip.
    if (chave == QLatin1String("DRE"))
        return viagemId ? QStringLiteral("/viagens/") + *viagemId + QStringLiteral("/dre") : QString();
    if (chave == QLatin1String("Caixa"))
        return QStringLiteral("/caixa");
    if (chave == QLatin1String("Contas a Receber"))
        return QStringLiteral("/receber");
    if (chave == QLatin1String("Contas a Pagar"))
        return QStringLiteral("/pagar");
    // An unknown key gives an empty path, which abrirAtalho takes as nothing to open.
    return {};
}

} // namespace

// The footer of the screen: the expenses' total, the trip's statement, the trip moves' buttons and the
// shortcuts.
QWidget* ViagemFinanceiroScreen::buildRodape() {
    auto* rodape = new QWidget;
    auto* l = new QVBoxLayout(rodape);
    l->setContentsMargins(0, 8, 0, 0);
    l->setSpacing(12);

    m_totalCard = new QWidget;
    m_totalCard->setObjectName(QStringLiteral("totalCard"));
    m_totalCard->setAttribute(Qt::WA_StyledBackground);
    auto* tl = new QHBoxLayout(m_totalCard);
    tl->setContentsMargins(16, 14, 16, 14);
    auto* tt = rotulo(QStringLiteral("TOTAL DESPESAS"), 13, true);
    // The card's background and texts use fixed colours, set once here; restyle does not touch
    // them when the theme changes.
    tt->setStyleSheet(QStringLiteral("color: %1;").arg(appCss(AppFixed::kOnNavyPending)));
    tl->addWidget(tt, 1);
    m_total = rotulo(QString(), 18, true);
    m_total->setObjectName(QStringLiteral("total"));
    // Undoes the wrapping that rotulo turns on, so an amount is not broken over two lines.
    m_total->setWordWrap(false);
    m_total->setStyleSheet(QStringLiteral("color: %1;").arg(appCss(AppFixed::kOnNavyNegative)));
    tl->addWidget(m_total);
    m_totalCard->setStyleSheet(QStringLiteral("#totalCard { background: %1; border-radius: 14px; }")
                                   .arg(appCss(AppFixed::kFooterInk)));
    l->addWidget(m_totalCard);

    m_continuar = new AppButton(QStringLiteral("Continuar para vendas"), AppButton::Kind::Filled);
    m_continuar->setObjectName(QStringLiteral("continuarVendas"));
    // The trip is looked up at the moment of the click, since the button exists before any trip is
    // loaded.
    connect(m_continuar, &QPushButton::clicked, this, [this] {
        if (m_viagem)
            m_router.push(QStringLiteral("/viagens/") + m_viagem->id + QStringLiteral("/vendas-lancar"));
    });
    l->addWidget(m_continuar);

    l->addWidget(buildDre());

    m_liberar = new AppButton(QStringLiteral("Liberar produção"), AppButton::Kind::Filled);
    m_liberar->setObjectName(QStringLiteral("liberarProducao"));
    connect(m_liberar, &QPushButton::clicked, this, &ViagemFinanceiroScreen::liberarProducao);
    l->addWidget(m_liberar);
    // A release refused for want of an expense says so beside the button, not only by greying it.
    m_liberarMotivo =
        rotulo(QStringLiteral("Lance ao menos uma despesa de pré-saída para liberar a produção."));
    m_liberarMotivo->setObjectName(QStringLiteral("liberarMotivo"));
    m_liberarMotivo->setWordWrap(true);
    m_liberarMotivo->setAlignment(Qt::AlignHCenter);
    // Hidden until renderRodape knows that the expense list is loaded and has no pre-departure
    // entry.
    m_liberarMotivo->hide();
    l->addWidget(m_liberarMotivo);

    m_fecharBtn = new AppButton(QStringLiteral("Fechar viagem"), AppButton::Kind::Filled);
    m_fecharBtn->setObjectName(QStringLiteral("fecharViagem"));
    connect(m_fecharBtn, &QPushButton::clicked, this, &ViagemFinanceiroScreen::fecharViagem);
    l->addWidget(m_fecharBtn);

    l->addWidget(buildAtalhos());
    // Has to come after buildAtalhos, which creates the grid and the buttons it arranges. Widths
    // may not be final yet; the resize handlers run it again.
    layoutAtalhos();

    m_voltar = new AppButton(QStringLiteral("Voltar"), AppButton::Kind::Outlined);
    m_voltar->setObjectName(QStringLiteral("voltar"));
    connect(m_voltar, &QPushButton::clicked, this, [this] {
        if (m_router.canPop())
            m_router.pop();
    });
    l->addWidget(m_voltar);
    return rodape;
}

// The trip's income statement, read again after every expense write.
QWidget* ViagemFinanceiroScreen::buildDre() {
    auto* dre = new QWidget;
    auto* dl = new QGridLayout(dre);
    dl->setContentsMargins(0, 0, 0, 0);
    // Adds one row of caption and value. The value label is passed as a reference to the pointer,
    // so the call fills the screen's member that the drawing code and dreValor use later. The key
    // forms both object names, and "resultado" also makes the row bold and its value larger, 17
    // against 14.
    auto linhaDre = [&](int row, const QString& rotuloTexto, QLabel*& valor, const QString& chave) {
        auto* r = rotulo(rotuloTexto, 14, chave == QLatin1String("resultado"));
        r->setObjectName(QStringLiteral("dreRotulo_") + chave);
        dl->addWidget(r, row, 0);
        valor = rotulo(QString(), chave == QLatin1String("resultado") ? 17 : 14,
                       chave == QLatin1String("resultado"));
        valor->setObjectName(QStringLiteral("dre_") + chave);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        dl->addWidget(valor, row, 1);
    };
    linhaDre(0, QStringLiteral("Receitas"), m_dreReceitas, QStringLiteral("total_receitas"));
    linhaDre(1, QStringLiteral("Despesas"), m_dreDespesas, QStringLiteral("total_despesas"));
    auto* div = new QFrame;
    div->setFrameShape(QFrame::HLine);
    // The divider takes row 2 across both columns, which is why the result goes in row 3.
    dl->addWidget(div, 2, 0, 1, 2);
    linhaDre(3, QStringLiteral("Resultado"), m_dreResultado, QStringLiteral("resultado"));
    // Without a trip id the card holds the bare grid with empty values; renderRodape keeps it
    // hidden in that case.
    QWidget* dreConteudo = dre;
    if (m_id) {
        AppAsyncSectionBase::Options o;
        // The figures already on screen stay there during a reload, and also when the reload
        // fails.
        o.whileReloading = AppAsyncSectionBase::WhileReloading::KeepData;
        o.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
        // The grid becomes the section's content, and the lambda fills the value labels created
        // above whenever a statement is drawn.
        m_dreSection = new AppAsyncSection<ViagemDre>(
            m_container, viagemDreProvider(*m_id), dre,
            [this](const ViagemDre& d) {
                // Writes the amount and picks its colour. The colour is set as a token of the
                // theme, not as a fixed value, and tomDre alone decides which role applies.
                auto pintar = [](QLabel* label, Dinheiro v, bool negativo, bool enfase) {
                    label->setText(fmtBrlPrefixed(v));
                    switch (tomDre(v, negativo, enfase)) {
                    case TomValor::Positivo:
                        setTextToken(label, &AppColorsOf::success);
                        break;
                    case TomValor::Negativo:
                        setTextToken(label, &AppColorsOf::danger);
                        break;
                    case TomValor::Normal:
                        setTextToken(label, &AppColorsOf::textPrimary);
                        break;
                    }
                };
                // A total absent from the statement is shown as a default Dinheiro. The two flags
                // mark the expenses row as negative and the result row as emphasised, which is
                // what tomDre needs to tell the three rows apart.
                pintar(m_dreReceitas, d.totalReceitas.value_or(Dinheiro()), false, false);
                pintar(m_dreDespesas, d.totalDespesas.value_or(Dinheiro()), true, false);
                pintar(m_dreResultado, d.resultado.value_or(Dinheiro()), false, true);
            },
            o);
        m_dreSection->setObjectName(QStringLiteral("dreSection"));
        dreConteudo = m_dreSection;
    }
    m_dreCard = AppCard::titled(QStringLiteral("DRE da viagem"), dreConteudo);
    m_dreCard->setObjectName(QStringLiteral("dreCard"));
    return m_dreCard;
}

// The shortcuts to the trip's other screens; only those this user may open take a cell.
QWidget* ViagemFinanceiroScreen::buildAtalhos() {
    auto* grade = new QWidget;
    // Its width decides how many shortcuts fit side by side.
    grade->installEventFilter(this);
    m_atalhosGrid = new QGridLayout(grade);
    m_atalhosGrid->setContentsMargins(0, 0, 0, 0);
    m_atalhosGrid->setSpacing(8);
    // The list order is the order on screen. Each text is also the key compared in caminhoAtalho,
    // so a changed spelling here needs the same change there.
    const QList<std::pair<QString, AppGlyph>> atalhos{
        {QStringLiteral("DRE"), AppGlyph::Document},
        {QStringLiteral("Caixa"), AppGlyph::Inbox},
        {QStringLiteral("Contas a Receber"), AppGlyph::Download},
        {QStringLiteral("Contas a Pagar"), AppGlyph::ArrowUp}};
    for (const auto& [chave, glyph] : atalhos) {
        // A child of the grid from the start: offered before the grid places it, it must not open as a
        // window of its own.
        auto* b = new AppButton(chave, AppButton::Kind::Outlined, grade);
        b->setObjectName(QStringLiteral("atalho_") + chave);
        b->setIcon(appIcon(glyph));
        b->setIconSize(QSize(18, 18));
        // Tones of their own, so the kit draws the icon beside the label.
        b->setTones({&AppColorsOf::primarySoft, &AppColorsOf::primary, &AppColorsOf::primaryBorder});
        // The horizontal size hint is ignored so that the column stretch alone sets the widths and
        // the buttons in a row come out equal. layoutAtalhos makes up for it by checking the hints
        // itself.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // A plain local copy, because before C++20 a lambda cannot capture a structured binding.
        const QString k = chave;
        connect(b, &QPushButton::clicked, this, [this, k] { abrirAtalho(k); });
        m_atalhoBotoes.append(b);
    }
    m_atalhosCard = AppCard::titled(QStringLiteral("Atalhos da viagem"), grade);
    m_atalhosCard->setObjectName(QStringLiteral("atalhosCard"));
    return m_atalhosCard;
}

// Places the offered shortcuts in as many columns as the window width allows and the widest label
// fits. `refazer` forces a new placement even when the column count is unchanged, which is needed
// once a different set of shortcuts is offered.
void ViagemFinanceiroScreen::layoutAtalhos(bool refazer) {
    const QWidget* janela = window();
    const int largura = janela ? janela->width() : width();
    int colunas = colunasAtalhos(largura);
    // Fewer columns where the widest offered shortcut would not show its label whole in a cell.
    int maisLargo = 0;
    // isHidden reads the button's own flag, so this works before the window is shown, when
    // isVisible would be false for all of them.
    for (QPushButton* b : m_atalhoBotoes)
        if (!b->isHidden())
            maisLargo = std::max(maisLargo, b->sizeHint().width());
    const int espaco = m_atalhosGrid->parentWidget()->contentsRect().width();
    const int vao = m_atalhosGrid->spacing();
    // With 4 columns to start, 400 pixels of space, a gap of 8 and a widest button of 120, four
    // columns give (400 - 24) / 4 = 94, too little; three give (400 - 16) / 3 = 128, so three are
    // used. A grid without a width yet skips the check, and the count does not go below one here.
    while (colunas > 1 && espaco > 0 && (espaco - vao * (colunas - 1)) / colunas < maisLargo)
        --colunas;
    // Resizes arrive often, and most keep the same count; returning here avoids taking the grid
    // apart each time.
    if (colunas == m_colunas && !refazer)
        return;
    m_colunas = colunas;
    // Removing takes a button out of the layout without deleting it; it remains a child of the
    // grid's widget.
    for (QPushButton* b : m_atalhoBotoes)
        m_atalhosGrid->removeWidget(b);
    // Only the shortcuts offered take a cell, so the grid has no holes.
    int i = 0;
    for (QPushButton* b : m_atalhoBotoes) {
        if (b->isHidden())
            continue;
        // Counts offered buttons, not list positions: with three columns the fourth one, i = 3,
        // lands in row 1, column 0.
        m_atalhosGrid->addWidget(b, i / colunas, i % colunas);
        ++i;
    }
    // Columns left over from a wider arrangement must lose their stretch, or they would go on
    // taking space while empty. Four covers one column for each shortcut in the list.
    for (int c = 0; c < 4; ++c)
        m_atalhosGrid->setColumnStretch(c, c < colunas ? 1 : 0);
}

// Any key other than the two totals gives the result's label, so an unknown key does not yield
// null.
QLabel* ViagemFinanceiroScreen::dreValor(const QString& chave) const {
    if (chave == QLatin1String("total_receitas"))
        return m_dreReceitas;
    if (chave == QLatin1String("total_despesas"))
        return m_dreDespesas;
    return m_dreResultado;
}

// Finds a shortcut by its key even while it is hidden; an unknown key gives null.
QPushButton* ViagemFinanceiroScreen::atalho(const QString& chave) const {
    for (QPushButton* b : m_atalhoBotoes)
        if (b->objectName() == QStringLiteral("atalho_") + chave)
            return b;
    return nullptr;
}

// Runs at the end of the screen's render and needs the widgets from buildRodape as well as
// m_acaoViagem, which it uses without a null check.
void ViagemFinanceiroScreen::renderRodape(const FaseStatus& fase) {
    const bool temDespesa = !m_despesas.isEmpty();
    m_totalCard->setVisible(temDespesa);
    // The total is taken over the whole list, not the split by phase, so an expense whose origin
    // belongs to no phase is included in what is summed.
    m_total->setText(fmtBrlPrefixed(totalGeral(m_despesas)));
    m_continuar->setVisible(fase.status == EtapaViagem::ConferenciaFechada && m_viagem);
    m_dreCard->setVisible(m_id && (fase.vendasLancadas || fase.fechada));

    // While either trip action runs, both buttons are disabled, but m_acaoAtual lets just the one
    // that was pressed change its text.
    const bool ocupado = m_acaoViagem->isBusy();
    m_liberar->setVisible(m_id && fase.aberta);
    m_liberar->setText(ocupado && m_acaoAtual == AcaoViagem::Liberar ? QStringLiteral("Liberando...")
                                                                     : QStringLiteral("Liberar produção"));
    // Tells an empty phase from a list not read yet. Before the list arrives the release button is
    // disabled without an explanation; once it is loaded with no pre-departure expense, the button
    // stays disabled and the reason appears.
    const bool semPreSaida = m_despesasCarregadas && splitDespesas(m_despesas).preSaida.isEmpty();
    m_liberar->setEnabled(!ocupado && m_despesasCarregadas && !semPreSaida);
    m_liberarMotivo->setVisible(m_id && fase.aberta && semPreSaida);

    // A shortcut to a screen this role may not open would only end on the refusal page.
    bool algumAtalho = false;
    QStringList oferecidos;
    for (QPushButton* b : m_atalhoBotoes) {
        // Drops the seven characters of "atalho_" to get the key back: "atalho_Caixa" becomes
        // "Caixa", whose path is "/caixa".
        const bool oferece = podeAbrir(caminhoAtalho(b->objectName().mid(7), m_id));
        b->setHidden(!oferece);
        algumAtalho = algumAtalho || oferece;
        if (oferece)
            oferecidos.append(b->objectName());
    }
    m_atalhosCard->setVisible(algumAtalho);
    // The hidden flags have just been set, and layoutAtalhos reads them. A new set of names forces
    // the placement, since swapping one shortcut for another moves cells without changing the
    // column count; an equal set leaves the grid alone.
    if (oferecidos != m_atalhosOferecidos) {
        m_atalhosOferecidos = oferecidos;
        layoutAtalhos(true);
    }

    const bool podeFechar = podeFecharViagem();
    // Needs both the sales entered and the right to close; being the trip's owner is not enough,
    // as podeFecharViagem shows.
    m_fecharBtn->setVisible(fase.vendasLancadas && podeFechar);
    m_fecharBtn->setText(ocupado && m_acaoAtual == AcaoViagem::Fechar ? QStringLiteral("Fechando...")
                                                                      : QStringLiteral("Fechar viagem"));
    m_fecharBtn->setEnabled(!ocupado);
}

void ViagemFinanceiroScreen::abrirAtalho(const QString& chave) {
    const QString caminho = caminhoAtalho(chave, m_id);
    if (!caminho.isEmpty())
        m_router.push(caminho);
}

// What the navigation guard would let this user open, read from the same route table.
bool ViagemFinanceiroScreen::podeAbrir(const QString& caminho) const {
    // Until the role is known the answer is no, so the shortcuts stay hidden at first and appear
    // when onInputs draws again.
    return m_papelConhecido && podeAbrirRota(m_router, m_acesso, caminho);
}
