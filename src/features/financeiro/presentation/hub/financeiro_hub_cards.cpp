/*
 * Draws a card with a heading, an optional link and a list that can be folded, and gives each trip
 * its row texts and badge colours. The card has two pages, an empty text and the list, and
 * setRows() chooses between them. After watch() the pages sit inside a section that has loading
 * and failure states of its own, and the fill callback supplies the rows through setRows().
 * Folding depends on m_collapsible, m_expanded and the record count, so setRows() and
 * setExpanded() both work out the limit and the button again.
 */
#include "features/financeiro/presentation/hub/financeiro_hub_cards.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/focus_ring.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The card's "Ver mais" and "Ver menos": a flat text button that shows the kit's focus ring and acts on
// Enter, as the kit's buttons do.
class BotaoAlternar final : public QPushButton {
public:
    BotaoAlternar() = default;

protected:
    // The ring is painted after the button itself, or the button would cover it.
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        if (hasFocus() && isEnabled()) {
            QPainter p(this);
            paintFocusRing(p, this, QRectF(rect()), 8);
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Enter on the number pad carries KeypadModifier, so that bit is masked out before the
        // test; Ctrl+Enter still goes to the base class. Repeats are left out so that a held key
        // does not click again here.
        if (enter && !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace

// Returns pointers to the colour getters, not colours, so they can be resolved against the theme
// of the moment. Success leaves the switch and shares the final return with values outside the
// enum.
AppBadgeTones tonsDoBadgeHub(TomBadge tom) {
    switch (tom) {
    case TomBadge::Primario:
        return {&AppColorsOf::primarySoft, &AppColorsOf::primaryStrong};
    case TomBadge::Aviso:
        return {&AppColorsOf::warningSoft, &AppColorsOf::warningText};
    case TomBadge::Perigo:
        return {&AppColorsOf::dangerSoft, &AppColorsOf::danger};
    case TomBadge::Sucesso:
        break;
    }
    return {&AppColorsOf::successSoft, &AppColorsOf::successText};
}

HubLinha linhaViagemHub(const Viagem& v) {
    HubLinha l;
    // Comes back through rowActivated() when the row is chosen, so it must be the trip's own id.
    l.id = v.id;
    l.row.title = QStringLiteral("Viagem ") + QString::number(v.numero);
    l.row.subtitle = viagemStatusLabel(v.status);
    l.row.trailing = QStringLiteral("Abrir →");
    l.row.trailingTones = viagemAbertaOuEmFluxo(v.status)
                              ? AppBadgeTones{&AppColorsOf::primarySoft, &AppColorsOf::primary}
                              : AppBadgeTones{&AppColorsOf::successSoft, &AppColorsOf::successText};
    l.row.activatable = true;
    return l;
}

// Long on purpose: builds the card's states (loading, error, empty, rows) in the order they stack.
HubListaCard::HubListaCard(const QString& objectName, const QString& title, const QString& subtitle,
                           const QString& emptyText, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    m_model = new AppRowListModel<HubLinha>([](const HubLinha& l) { return l.row; }, this);

    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    m_title = new QLabel(title);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_title->setFont(appFont(16, QFont::Bold));
    m_title->setWordWrap(true);
    heading->addWidget(m_title, 1);
    m_link = new AppButton(QString(), AppButton::Kind::Outlined);
    m_link->setObjectName(QStringLiteral("link"));
    m_link->setVisible(false);
    connect(m_link, &QPushButton::clicked, this, &HubListaCard::linkClicked);
    heading->addWidget(m_link, 0, Qt::AlignTop);
    layout->addLayout(heading);

    m_subtitle = new QLabel(subtitle);
    m_subtitle->setObjectName(QStringLiteral("cardSubtitle"));
    m_subtitle->setFont(appFont(13));
    m_subtitle->setWordWrap(true);
    layout->addWidget(m_subtitle);
    // Placed first: shown before it has a parent, it would open as a window of its own.
    m_subtitle->setVisible(!subtitle.isEmpty());
    layout->addSpacing(6);

    m_pages = new QWidget;
    m_stack = new QVBoxLayout(m_pages);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    m_empty = new QLabel(emptyText);
    m_empty->setObjectName(QStringLiteral("vazio"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setFont(appFont(13));
    m_empty->setContentsMargins(0, 12, 0, 12);
    m_stack->addWidget(m_empty);

    m_listPage = new QWidget;
    auto* listLayout = new QVBoxLayout(m_listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    m_rows = new AppRowList;
    m_rows->setObjectName(QStringLiteral("linhas"));
    m_rows->setRowModel(m_model);
    // Turns the list's row index into the record's id, so listeners are not tied to positions,
    // which change with setRows().
    connect(m_rows, &AppRowList::rowActivated, this,
            [this](int row) { Q_EMIT rowActivated(m_model->record(row).id); });
    listLayout->addWidget(m_rows);
    m_toggle = new BotaoAlternar;
    m_toggle->setObjectName(QStringLiteral("expandir"));
    m_toggle->setFlat(true);
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setFont(appFont(14, QFont::DemiBold));
    m_toggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The click is passed on and nothing folds here; m_expanded changes when setExpanded() is
    // called.
    connect(m_toggle, &QPushButton::clicked, this, &HubListaCard::toggleRequested);
    listLayout->addWidget(m_toggle);
    m_stack->addWidget(m_listPage);
    layout->addWidget(m_pages);
    m_cardLayout = layout;

    auto* card = AppCard::elevated(inner);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    // The widgets it colours have to exist by now; the watcher repeats it on later theme changes.
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
    mostrarPagina(m_empty);
    updateToggle();
}

void HubListaCard::mostrarPagina(QWidget* pagina) {
    // One page in a plain column, the others hidden: a hidden page takes no room, whatever its height.
    for (QWidget* p : {static_cast<QWidget*>(m_empty), m_listPage})
        p->setVisible(p == pagina);
}

void HubListaCard::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    setTextColor(m_title, c.textPrimary());
    setTextColor(m_subtitle, c.textSecondary());
    setTextColor(m_empty, c.textSecondary());
    QPalette p = m_toggle->palette();
    p.setColor(QPalette::ButtonText, c.primary());
    m_toggle->setPalette(p);
}

void HubListaCard::setTitle(const QString& title) {
    m_title->setText(title);
}

// An empty text hides the link, which is also how the card starts.
void HubListaCard::setLink(const QString& text) {
    m_link->setText(text);
    m_link->setVisible(!text.isEmpty());
}

// Puts m_pages inside a section at the place the pages had, the end of the card's column.
// estado(), refresh(), errorLabel() and errorState() consult that section from then on.
void HubListaCard::watch(ProviderContainer& container, AppAsyncMultiSection::Fill fill,
                         AppAsyncSectionBase::Options options) {
    m_cardLayout->removeWidget(m_pages);
    m_section = new AppAsyncMultiSection(container, m_pages, std::move(fill), std::move(options));
    m_section->setObjectName(QStringLiteral("secao"));
    m_cardLayout->addWidget(m_section);
}

// Does nothing on a card whose rows are set directly, without watch().
void HubListaCard::refresh() {
    if (m_section)
        m_section->refresh();
}

// The section's loading and failure come before m_estado, which records just whether the last
// setRows() had rows; a card that already holds rows can therefore still answer Carregando.
HubListaCard::Estado HubListaCard::estado() const {
    if (m_section) {
        switch (m_section->state()) {
        case AppAsyncSectionBase::State::Loading:
            return Estado::Carregando;
        case AppAsyncSectionBase::State::Error:
            return Estado::Erro;
        case AppAsyncSectionBase::State::Data:
            break;
        }
    }
    return m_estado;
}

// Null without watch(), so callers have to check.
QLabel* HubListaCard::errorLabel() const {
    return m_section ? m_section->errorLabel() : nullptr;
}

AppErrorState* HubListaCard::errorState() const {
    return m_section ? m_section->errorState() : nullptr;
}

void HubListaCard::setRows(QList<HubLinha> rows) {
    m_estado = rows.isEmpty() ? Estado::Vazio : Estado::Linhas;
    mostrarPagina(rows.isEmpty() ? static_cast<QWidget*>(m_empty) : m_listPage);
    // The limit goes in before the records, so a folded list does not briefly show its full
    // length; rows.size() must be read before the move below.
    if (m_collapsible)
        m_model->setLimit(colapso(int(rows.size()), m_expanded).visiveis);
    else
        m_model->setLimit(m_fixedLimit);
    m_model->setRecords(std::move(rows));
    // Has to follow setRecords(), because it asks the model for its count.
    updateToggle();
}

// Without m_collapsible the flag is kept but changes nothing visible; setRows() leaves it alone,
// so new rows arrive folded or unfolded as before.
void HubListaCard::setExpanded(bool expanded) {
    m_expanded = expanded;
    if (m_collapsible)
        m_model->setLimit(colapso(m_model->recordCount(), m_expanded).visiveis);
    updateToggle();
}

// colapso() gives a text when a button is wanted and none otherwise; without m_collapsible the
// button is hidden in any case.
void HubListaCard::updateToggle() {
    const std::optional<QString> botao =
        m_collapsible ? colapso(m_model->recordCount(), m_expanded).botao : std::nullopt;
    m_toggle->setVisible(botao.has_value());
    if (botao)
        m_toggle->setText(*botao);
}

#include "moc_financeiro_hub_cards.cpp"
