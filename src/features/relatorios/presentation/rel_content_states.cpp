/*
 * Switches a report between its loading, failure, hint and data pages. The constructor puts the
 * hint and the report's widget in one inner page, both hidden; watch() then wraps that page in a
 * section over the providers, whose fill calls showHint() or showData(). The section decides
 * between loading, failure and content, while m_shown remembers which content was chosen last, so
 * shown() has to combine the two.
 */
#include "features/relatorios/presentation/rel_content_states.h"

#include "features/relatorios/presentation/rel_empty_hint.h"
#include "shared/widgets/app_error_state.h"

#include <QVBoxLayout>

RelContentStates::RelContentStates(QWidget* data, QWidget* parent) : QWidget(parent), m_data(data) {
    setObjectName(QStringLiteral("conteudo"));
    // One page shows at a time; hidden ones take no room, so a short hint never keeps the height of a long
    // report shown before it.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_inner = new QWidget;
    auto* inner = new QVBoxLayout(m_inner);
    inner->setContentsMargins(0, 0, 0, 0);
    m_hint = new RelEmptyHint;
    inner->addWidget(m_hint);
    inner->addWidget(m_data);
    m_hint->hide();
    m_data->hide();
    m_layout->addWidget(m_inner);
}

AppAsyncSectionBase::Options RelContentStates::keepShown() {
    AppAsyncSectionBase::Options options;
    options.whileReloading = AppAsyncSectionBase::WhileReloading::KeepData;
    options.afterFailedReload = AppAsyncSectionBase::AfterFailedReload::KeepData;
    return options;
}

void RelContentStates::watch(ProviderContainer& container, AppAsyncMultiSection::Fill fill,
                             AppAsyncSectionBase::Options options) {
    // The inner page leaves this layout first because the section is handed it as its content and
    // takes its place here.
    m_layout->removeWidget(m_inner);
    m_section = new AppAsyncMultiSection(container, m_inner, std::move(fill), std::move(options));
    m_section->setObjectName(QStringLiteral("secao"));
    m_layout->addWidget(m_section);
    connect(m_section, &AppAsyncSectionBase::rendered, this, &RelContentStates::rendered);
    // The section filled once while it was being built, before the connection above, so that first
    // fill is announced by hand.
    Q_EMIT rendered();
}

void RelContentStates::refresh() {
    if (m_section)
        m_section->refresh();
}

// The section's loading and error states win; in its data state, or before watch(), the last page
// chosen counts, which is Loading until a fill picks one.
RelContentStates::Shown RelContentStates::shown() const {
    if (m_section) {
        switch (m_section->state()) {
        case AppAsyncSectionBase::State::Loading:
            return Shown::Loading;
        case AppAsyncSectionBase::State::Error:
            return Shown::Error;
        case AppAsyncSectionBase::State::Data:
            break;
        }
    }
    return m_shown;
}

AppErrorState* RelContentStates::error() const {
    return m_section ? m_section->errorState() : nullptr;
}

void RelContentStates::showInner(Shown shown) {
    m_shown = shown;
    m_hint->setVisible(shown == Shown::Hint);
    m_data->setVisible(shown == Shown::Data);
}

void RelContentStates::showHint(AppGlyph glyph, const QString& title, const QString& subtitle) {
    m_hint->set(glyph, title, subtitle);
    showInner(Shown::Hint);
}

void RelContentStates::showData() {
    showInner(Shown::Data);
}

#include "moc_rel_content_states.cpp"
