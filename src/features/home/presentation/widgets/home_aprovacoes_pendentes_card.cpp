/*
 * Builds the collapsible approvals card and keeps its pill, empty text and rows in step with the
 * section placed in it. The setters store what they are given and call render(), which derives
 * visibility from the expanded flag, the item count and the section's state; setCountUnknown()
 * instead writes straight to the pill. Rows are pulled through a stored callback when they are
 * first needed, not when the items arrive. User actions leave as signals: toggled from the footer,
 * and rowActivated with the item's approval info.
 */
#include "features/home/presentation/widgets/home_aprovacoes_pendentes_card.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_async_section.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_card_footer_button.h"
#include "shared/widgets/app_row_list.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/app_wrapped_label.h"
#include "shared/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

AppListRow linhaDaLista(const LinhaAprovacao& l) {
    AppListRow r;
    r.title = l.titulo;
    r.subtitle = l.detalhe;
    r.trailing = l.valor;
    r.trailingPill = false;
    // The tones are pointers to AppColorsOf members, not colours, so the row carries no colour of
    // a particular theme.
    r.trailingTones = {.fill = &AppColorsOf::surfaceMuted, .text = &AppColorsOf::danger};
    r.trailingBadge = l.acao;
    r.trailingBadgeTones = {.fill = &AppColorsOf::warningSoft, .text = &AppColorsOf::warningText};
    r.activatable = true;
    return r;
}

} // namespace

// Long on purpose: builds the card's header, body and footer in the order they show.
HomeAprovacoesPendentesCard::HomeAprovacoesPendentesCard(const QString& titulo, const QString& vazio,
                                                         QWidget* parent)
    : QWidget(parent) {
    auto* w = new QWidget;
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto* header = new QHBoxLayout;
    m_title = new AppWrappedLabel(titulo);
    m_title->setObjectName(QStringLiteral("aprovacoesTitulo"));
    m_title->setFont(appFont(11.5, QFont::Bold));
    m_title->setWordWrap(true);
    m_pill = new QLabel(QStringLiteral("0"));
    m_pill->setObjectName(QStringLiteral("aprovacoesContagem"));
    m_pill->setFont(appFont(11.5, QFont::Bold));
    m_pill->setAlignment(Qt::AlignCenter);
    m_pill->setMinimumWidth(26);
    m_pill->setContentsMargins(8, 2, 8, 2);
    header->addWidget(m_title, 1);
    header->addWidget(m_pill, 0, Qt::AlignVCenter);
    col->addLayout(header);
    // An empty slot between header and footer, which setSection() fills later.
    m_status = new QVBoxLayout;
    m_status->setContentsMargins(0, 0, 0, 0);
    col->addLayout(m_status);

    // Built without a parent and not added to the card's own layout: the section takes it through
    // body() and so brings it into m_status.
    m_body = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 10, 0, 0);
    m_bodyLayout->setSpacing(0);
    m_empty = new AppWrappedLabel(vazio);
    m_empty->setObjectName(QStringLiteral("aprovacoesVazio"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setFont(appFont(13));
    m_bodyLayout->addWidget(m_empty);

    // Owned by the card until its section takes it: a section whose list is loaded when it opens never
    // asks for its loading look.
    m_loadingView = new QWidget(this);
    m_loadingView->hide();
    auto* carregando = new QVBoxLayout(m_loadingView);
    carregando->setContentsMargins(0, 10, 0, 0);
    m_spinner = new AppSpinner(24);
    m_spinner->setObjectName(QStringLiteral("carregando"));
    carregando->addWidget(m_spinner, 0, Qt::AlignHCenter);

    m_footer = new AppCardFooterButton(QStringLiteral("Ver pendências"), AppGlyph::ChevronDown);
    col->addWidget(m_footer);
    auto* externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 12, 0, 0);
    externo->addWidget(AppCard::alert(w, QMargins(16, 14, 16, 14)));
    // A click only announces the wish to toggle. The card changes nothing by itself, so the
    // listener has to answer with setExpanded().
    connect(m_footer, &AppCardFooterButton::clicked, this, &HomeAprovacoesPendentesCard::toggled);
    restyle();
    new TokenContextWatcher(this, [this] { restyle(); });
    // Puts the new card in its collapsed state with a count of 0; no section is needed yet, since
    // isFailed() is false without one.
    render();
}

QWidget* HomeAprovacoesPendentesCard::takeLoadingView() {
    return m_loadingView;
}

void HomeAprovacoesPendentesCard::setSection(AppAsyncSectionBase* section) {
    // Stored before render() runs, because isFailed() reads the section's state through it. The
    // connection repeats the render whenever the section has drawn itself, so the pill also
    // follows a failure or a recovery that no setter announced.
    m_section = section;
    m_status->addWidget(section);
    connect(section, &AppAsyncSectionBase::rendered, this, [this] { render(); });
    render();
}

// Keeps the callback and marks the rows stale without calling it. Since it may run much later, at
// the first expansion, what it captures must stay valid until it is replaced or the card is gone.
void HomeAprovacoesPendentesCard::setItems(int count, std::function<QList<LinhaAprovacao>()> rows) {
    m_count = count;
    m_rows = std::move(rows);
    m_rowsStale = true;
    render();
}

void HomeAprovacoesPendentesCard::setCountUnknown() {
    // This text lasts only while the section is in its error state; in any other state the next
    // render() writes the number back.
    m_pill->setText(QStringLiteral("—"));
}

void HomeAprovacoesPendentesCard::setExpanded(bool expanded) {
    if (m_expanded != expanded) {
        m_expanded = expanded;
        m_footer->setLabel(expanded ? QStringLiteral("Recolher") : QStringLiteral("Ver pendências"),
                           expanded ? AppGlyph::ChevronUp : AppGlyph::ChevronDown);
    }
    // Runs even when the flag didn't change, so a repeated call still refreshes the card.
    render();
}

bool HomeAprovacoesPendentesCard::isLoading() const {
    return m_section && m_section->state() == AppAsyncSectionBase::State::Loading;
}

bool HomeAprovacoesPendentesCard::isFailed() const {
    return m_section && m_section->state() == AppAsyncSectionBase::State::Error;
}

QString HomeAprovacoesPendentesCard::title() const {
    return m_title->text();
}

QString HomeAprovacoesPendentesCard::countText() const {
    return m_pill->text();
}

QString HomeAprovacoesPendentesCard::bodyState() const {
    // The order of the tests matters. Failure wins even over a collapsed card, and loading wins
    // over earlier rows: expanded with 5 items and a section loading again, the answer is
    // "carregando", not "linhas".
    if (isFailed())
        return QStringLiteral("falha");
    if (!m_expanded)
        return QStringLiteral("recolhido");
    if (isLoading())
        return QStringLiteral("carregando");
    return m_count == 0 ? QStringLiteral("vazio") : QStringLiteral("linhas");
}

void HomeAprovacoesPendentesCard::render() {
    // After a failure the pill is left alone, otherwise the last count would overwrite the "—" of
    // setCountUnknown().
    if (!isFailed())
        m_pill->setText(QString::number(m_count));
    // Collapsed, the body and the loading page take no room at all.
    m_spinner->setVisible(m_expanded);
    m_loadingView->layout()->setContentsMargins(0, m_expanded ? 10 : 0, 0, 0);
    m_bodyLayout->setContentsMargins(0, m_expanded ? 10 : 0, 0, 0);
    m_empty->setVisible(m_expanded && m_count == 0);
    const bool linhas = m_expanded && m_count > 0;
    if (linhas && !m_list) {
        m_model = new AppRowListModel<LinhaAprovacao>(linhaDaLista, this);
        m_model->setSameRow([](const LinhaAprovacao& a, const LinhaAprovacao& b) { return a == b; });
        m_list = new AppRowList;
        m_list->setObjectName(QStringLiteral("linhasAprovacao"));
        m_list->setRowModel(m_model);
        connect(m_list, &AppRowList::rowActivated, this, [this](int row) {
            // The row number is checked against the model before the record is read, so a number
            // outside the current rows emits nothing.
            if (m_model && row >= 0 && row < m_model->rowCount())
                Q_EMIT rowActivated(m_model->record(row).info);
        });
        // Index 0 puts the list above the empty text, which has been in this layout since
        // construction.
        m_bodyLayout->insertWidget(0, m_list);
    }
    // New items on a collapsed card leave the flag set, so the callback runs at the next
    // expansion. Toggling again without new items reuses the records already in the model.
    if (linhas && m_rowsStale && m_rows) {
        m_rowsStale = false;
        // The row the user was on stays current through a reload: the same item when it still waits (its
        // figures may have changed), else the one now at its place.
        const QModelIndex antes = m_list->currentIndex();
        // Has to be read before setRecords() replaces the records, as the old row number may name
        // another item afterwards.
        const QString item = antes.isValid() ? m_model->record(antes.row()).info.itemId() : QString();
        m_model->setRecords(m_rows(), true);
        // Steps in only when the reload left the list without a current row; one that is still
        // valid is not moved.
        if (antes.isValid() && m_model->rowCount() > 0 && !m_list->currentIndex().isValid()) {
            // The fallback is the old place, clamped to the new end: from row 4 with 3 rows left
            // it becomes row 2. If the loop finds the old item, say at row 1, that row wins.
            int atual = std::min(antes.row(), m_model->rowCount() - 1);
            for (int i = 0; i < m_model->rowCount(); ++i)
                if (m_model->record(i).info.itemId() == item) {
                    atual = i;
                    break;
                }
            m_list->setCurrentIndex(m_model->index(atual, 0));
        }
    }
    // The list is hidden rather than deleted, so its records and current row are still there at
    // the next expansion.
    if (m_list)
        m_list->setVisible(linhas);
}

void HomeAprovacoesPendentesCard::restyle() {
    const AppColorsOf c = AppColorsCtx::col(this);
    setTextColor(m_title, c.warningText());
    setTextColor(m_empty, c.warningText());
    // The selector names the pill's object name, so renaming the object in the constructor would
    // lose this style. HexArgb keeps the alpha of both colours.
    m_pill->setStyleSheet(
        QStringLiteral("QLabel#aprovacoesContagem { background: %1; color: %2; border-radius: 10px; }")
            .arg(c.warningSoft().name(QColor::HexArgb), c.warningText().name(QColor::HexArgb)));
}

#include "moc_home_aprovacoes_pendentes_card.cpp"
