/*
 * Draws a boat's trips as a card with a title above either a list page or an empty placeholder.
 * Callers hand setViagens a list already filtered and sorted; the model turns each trip into a row
 * through the builder set in the constructor. That builder reads m_admin, and the row limit
 * follows m_expanded, so both must be current before records go in. Clicks leave as signals: a row
 * sends its trip's id, while the toggle only asks, and nothing expands until the owner calls
 * setExpanded.
 */
#include "features/viagens/presentation/viagens_card.h"

#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_divider.h"
#include "shared/widgets/app_empty_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/widget_style.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

// Each tone is a pointer to a member of AppColorsOf, not a colour, so the result depends on no
// theme until it is applied to one.
AppBadgeTones tonesDaClasse(StatusCor cor) {
    switch (cor) {
    case StatusCor::Teal:
        return {&AppColorsOf::primarySoft, &AppColorsOf::primary};
    case StatusCor::Laranja:
        return {&AppColorsOf::warningSurface, &AppColorsOf::warning};
    case StatusCor::Verde:
        return {&AppColorsOf::successSurface, &AppColorsOf::success};
    case StatusCor::Neutra:
        break;
    }
    // Neutra leaves the switch to arrive here, as would a value outside the enum.
    return {&AppColorsOf::surfaceMuted, &AppColorsOf::textSecondary};
}

ViagensCard::ViagensCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("viagensCard"));
    m_model = new AppRowListModel<Viagem>(
        [this](const Viagem& v) {
            // One answer drives both the arrow and activatable, so they cannot disagree. For a
            // settled trip that was not imported, an administrator gets the arrow and other
            // readers do not.
            const bool abre = viagemRowClicavel(v, m_admin);
            AppListRow row;
            row.title = QStringLiteral("Viagem ") + QString::number(v.numero);
            if (v.importada)
                row.tag = QStringLiteral("Histórico");
            row.subtitle = viagemDetalheInfo(v);
            row.trailing = viagemStatusLabel(v.status) + (abre ? QStringLiteral(" →") : QString());
            row.trailingTones = tonesDaClasse(corDoStatus(v.status));
            row.activatable = abre;
            return row;
        },
        this);
    // What the row shows of a trip; a reload that leaves these alone keeps the row's height.
    m_model->setSameRow([](const Viagem& a, const Viagem& b) {
        // These are the trip members the row is built from; one newly shown in the builder must be
        // compared here too.
        return a.numero == b.numero && a.importada == b.importada && a.status == b.status &&
               a.dataSaida == b.dataSaida && a.dataRetorno == b.dataRetorno && a.observacoes == b.observacoes;
    });

    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_title = new QLabel(QStringLiteral("Viagens"));
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_title->setFont(appFont(16, QFont::Bold));
    layout->addWidget(m_title);

    m_listPage = new QWidget;
    auto* listLayout = new QVBoxLayout(m_listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    m_rows = new AppRowList;
    m_rows->setObjectName(QStringLiteral("viagens"));
    m_rows->setRowModel(m_model);
    // The index is looked up when the signal arrives, so the id comes from the records the model
    // holds at that moment.
    connect(m_rows, &AppRowList::rowActivated, this,
            [this](int row) { Q_EMIT abrir(m_model->record(row).id); });
    listLayout->addWidget(m_rows);
    m_toggleDivider = new AppDivider;
    listLayout->addWidget(m_toggleDivider);
    m_toggle = new QPushButton;
    m_toggle->setObjectName(QStringLiteral("expandir"));
    m_toggle->setFlat(true);
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setFont(appFont(14, QFont::DemiBold));
    connect(m_toggle, &QPushButton::clicked, this, &ViagensCard::toggleRequested);
    listLayout->addWidget(m_toggle);

    m_empty = new AppEmptyState(appIcon(AppGlyph::Sailboat), QStringLiteral("Nenhuma viagem registrada"));
    m_empty->setObjectName(QStringLiteral("vazio"));

    auto* pages = new QWidget;
    m_stack = new QStackedLayout(pages);
    // A stacked layout starts on the first page added, so isShowingEmptyState is false until
    // setViagens has run with no trips.
    m_stack->addWidget(m_listPage);
    m_stack->addWidget(m_empty);
    layout->addWidget(pages);

    auto* card = AppCard::elevated(inner);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    // Reads m_title and m_toggle, so it can run only after both are created.
    const auto restyle = [this] {
        const AppColorsOf c = AppColorsCtx::col(this);
        setTextColor(m_title, c.textPrimary());
        QPalette p = m_toggle->palette();
        p.setColor(QPalette::ButtonText, c.primary());
        m_toggle->setPalette(p);
    };
    restyle();
    new TokenContextWatcher(this, restyle);
    updateToggle();
}

QList<Viagem> ViagensCard::setViagens(const std::optional<BarcoRef>& barco, QList<Viagem> viagens,
                                      bool admin) {
    m_title->setText(barco ? QStringLiteral("Viagens do ") + barco->nome : QStringLiteral("Viagens"));
    m_empty->setHint(barco ? QStringLiteral("Não há viagens para ") + barco->nome + QLatin1Char('.')
                           : QStringLiteral("Nenhuma viagem registrada."));
    // Must be compared before m_admin is overwritten. The row comparison sees only trip members,
    // so a change of reader has to reach the model through this flag.
    const bool mesmaVista = admin == m_admin; // who reads decides which rows open (their " →")
    m_admin = admin;
    // The emptiness test has to come before the list is moved into the model below.
    m_stack->setCurrentWidget(viagens.isEmpty() ? static_cast<QWidget*>(m_empty) : m_listPage);
    // The limit first, so the reset lays out only the rows that show.
    m_model->setLimit(m_expanded ? std::nullopt : std::optional<int>(kViagensVisiveisRecolhido));
    // The replaced trips go back to the caller, which can then choose where they are freed.
    QList<Viagem> antes = m_model->setRecords(std::move(viagens), mesmaVista);
    updateToggle();
    return antes;
}

void ViagensCard::setExpanded(bool expanded) {
    m_expanded = expanded;
    m_model->setLimit(expanded ? std::nullopt : std::optional<int>(kViagensVisiveisRecolhido));
    updateToggle();
}

bool ViagensCard::isShowingEmptyState() const {
    return m_stack->currentWidget() == m_empty;
}

void ViagensCard::updateToggle() {
    const int total = int(m_model->records().size());
    const bool shown = total > kViagensVisiveisRecolhido;
    // With 8 trips the collapsed text is "Expandir mais 5". With three or fewer the number would
    // be zero or negative, but the button is then hidden.
    m_toggle->setText(m_expanded ? QStringLiteral("Recolher")
                                 : QStringLiteral("Expandir mais ") +
                                       QString::number(total - kViagensVisiveisRecolhido));
    m_toggle->setVisible(shown);
    m_toggleDivider->setVisible(shown);
}

#include "moc_viagens_card.cpp"
