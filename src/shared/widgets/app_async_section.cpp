#include "shared/widgets/app_async_section.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/app_typography.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_place_keeper.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/widget_style.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The index just after a part of the section's column, the top without one: the looks made late go in the
// place they would have had from the start (heading, loading look, error, content).
int placeAfter(QVBoxLayout* layout, QWidget* part) {
    return part ? layout->indexOf(part) + 1 : 0;
}

// The kit's centred spinner: every section loads with the same look.
QWidget* buildLoadingIndicator() {
    return AppSpinner::centred(QStringLiteral("carregando"));
}

// A section filled while its page was still being shown could leave a box above it at the height of its
// earlier state: a card cut short around its rows until the next resize. Each widget up the chain drops
// the size its parent's layout keeps for it, and each layout is asked to run again (Qt folds the requests
// of one widget into one).
void remedirAcima(QWidget* conteudo) {
    for (QWidget* w = conteudo; w; w = w->parentWidget()) {
        w->updateGeometry();
        if (QLayout* layout = w->layout()) {
            layout->invalidate();
            QCoreApplication::postEvent(w, new QEvent(QEvent::LayoutRequest));
        }
        if (w->isWindow())
            break;
    }
}

} // namespace

AppAsyncSectionBase::State AppAsyncSectionBase::stateFor(bool loading, bool hasValue, bool hasError,
                                                         const Options& options) {
    if (loading) {
        const bool keep = hasValue && options.whileReloading == WhileReloading::KeepData;
        return keep ? State::Data : State::Loading;
    }
    if (hasError) {
        const bool keep = hasValue && options.afterFailedReload == AfterFailedReload::KeepData;
        return keep ? State::Data : State::Error;
    }
    return hasValue ? State::Data : State::Loading;
}

AppAsyncSectionBase::AppAsyncSectionBase(QWidget* content, Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_layout(new QVBoxLayout(this)), m_content(content) {
    // Only the page in force takes room: a long content does not make the indicator or the error as tall.
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (m_options.stateHeading) {
        m_heading = m_options.stateHeading();
        m_layout->addWidget(m_heading);
        setVisibleLaidOutLater(m_heading, m_options.shows != Shows::ContentOnly);
    }

    content->setParent(this);
    m_layout->addWidget(content);
    content->hide();
    // A reload that hides the content for the loading look gives the focus and the page's scroll back when
    // the content returns.
    new AppPlaceKeeper(this, content);
}

std::function<QWidget*()> AppAsyncSectionBase::captionedSpinner(const QString& caption) {
    return [caption]() -> QWidget* {
        QWidget* indicator = buildLoadingIndicator();
        if (caption.isEmpty())
            return indicator;
        auto* label = new QLabel(caption);
        label->setObjectName(QStringLiteral("carregandoLegenda"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFont(appFont(14));
        // The spinner and its caption stay together in the middle of the indicator's room.
        if (auto* box = qobject_cast<QVBoxLayout*>(indicator->layout())) {
            box->setSpacing(12);
            box->insertStretch(0, 1);
            if (auto* spinner = indicator->findChild<AppSpinner*>())
                box->setAlignment(spinner, Qt::AlignHCenter);
            box->addWidget(label);
            box->addStretch(1);
        }
        auto restyleCaption = [label] { setTextColor(label, AppColorsCtx::col(label).textSecondary()); };
        restyleCaption();
        new TokenContextWatcher(label, restyleCaption);
        return indicator;
    };
}

QWidget* AppAsyncSectionBase::loadingIndicator() const {
    if (m_loading)
        return m_loading;
    auto* self = const_cast<AppAsyncSectionBase*>(this);
    m_loading = m_options.loadingView ? m_options.loadingView() : buildLoadingIndicator();
    m_loading->hide();
    // In its place under the heading, as if it had been there from the start.
    self->m_layout->insertWidget(placeAfter(m_layout, m_heading), m_loading);
    return m_loading;
}

QLabel* AppAsyncSectionBase::loadingCaption() const {
    return loadingIndicator()->findChild<QLabel*>(QStringLiteral("carregandoLegenda"));
}

void AppAsyncSectionBase::start(ProviderContainer& container) {
    m_consumer = new Consumer(container, this, [this] { render(); });
    m_consumer->rebuildNow();
}

QString AppAsyncSectionBase::errorText() const {
    return m_state == State::Error ? errorLabel()->text() : QString();
}

AppErrorState* AppAsyncSectionBase::errorState() const {
    if (m_errorBox)
        return m_errorBox;
    auto* self = const_cast<AppAsyncSectionBase*>(this);
    m_errorBox = new AppErrorState(m_options.onRetry ? std::function<void()>([self] {
        if (self->m_options.onRetry)
            self->m_options.onRetry();
    })
                                                     : std::function<void()>());
    m_errorBox->hide();
    // In its place between the loading look and the content, as if it had been there from the start.
    m_layout->insertWidget(placeAfter(m_layout, m_loading ? m_loading : m_heading), m_errorBox);
    if (m_options.failureLook) {
        QWidget* look = m_options.failureLook(m_errorBox);
        if (look && look != m_errorBox) {
            // The part's own look stands where the error state would, which stays hidden.
            m_failureLook = look;
            m_failureLook->hide();
            m_layout->insertWidget(placeAfter(m_layout, m_errorBox), m_failureLook);
        }
    }
    return m_errorBox;
}

QLabel* AppAsyncSectionBase::errorLabel() const {
    return errorState()->label();
}

QPushButton* AppAsyncSectionBase::retryButton() const {
    return errorState()->retryButton();
}

void AppAsyncSectionBase::refresh() {
    if (!m_consumer)
        return;
    m_refreshing = true;
    m_consumer->rebuildNow();
    m_refreshing = false;
}

void AppAsyncSectionBase::showState(State state, const QString& error, const std::exception_ptr& failure,
                                    const QString& title) {
    m_state = state;
    if (state == State::Error) {
        // The holder keeps the failure's text form ("Exception: …", a transport's own words): the user reads
        // its user text, by the one rule every failure shown goes through.
        const QString text = AppErrorState::failureText(failure, error);
        AppErrorState* box = errorState();
        box->setTitle(title);
        box->setText(m_options.errorText ? m_options.errorText(text, failureInfoOf(failure)) : text);
    }
    const bool showsLoading = state == State::Loading && m_options.shows != Shows::ContentOnly;
    const bool showsFailure = state == State::Error && m_options.shows == Shows::LoadingAndError;
    if (m_heading)
        setVisibleLaidOutLater(m_heading, showsLoading || showsFailure);
    // The loading look is made the first time it shows, or the first time code asks for it: a section whose
    // holder is loaded when it opens never builds it.
    if (showsLoading)
        loadingIndicator();
    if (m_loading)
        setVisibleLaidOutLater(m_loading, showsLoading);
    if (m_errorBox)
        setVisibleLaidOutLater(m_errorBox, showsFailure && !m_failureLook);
    if (m_failureLook)
        setVisibleLaidOutLater(m_failureLook, showsFailure);
    const bool contentShown = state == State::Data || (state == State::Error && m_options.contentUnderError);
    const bool contentWasShown = !m_content->isHidden();
    AppPlaceKeeper* place = AppPlaceKeeper::of(m_content);
    if (place && contentWasShown && !contentShown && isVisible())
        place->keep();
    setVisibleLaidOutLater(m_content, contentShown);
    if (place && contentShown && !contentWasShown)
        place->giveBack();
    if (state != State::Data && m_options.placeholder)
        m_options.placeholder(state);
    // A section not shown yet takes no room: the pass that shows it measures it. Asked to measure again
    // from there, every box up to the window laid the page out once more after it was shown.
    if (isVisible())
        remedirAcima(m_content);
    Q_EMIT rendered(state);
}

AppAsyncSectionBase::State AppAsyncMultiSection::combine(const std::vector<State>& holders) {
    bool loading = false;
    for (State s : holders) {
        // A failure is final until retried: showing a spinner for the others would hide it.
        if (s == State::Error)
            return State::Error;
        loading = loading || s == State::Loading;
    }
    return loading ? State::Loading : State::Data;
}

void AppAsyncSources::add(bool loading, bool hasValue, bool hasError, const QString& error,
                          const QString& title, const std::exception_ptr& failure,
                          std::function<void()> refresh) {
    const auto one = AppAsyncSectionBase::stateFor(loading, hasValue, hasError, m_options);
    if (one == AppAsyncSectionBase::State::Error) {
        if (m_failed.empty()) {
            m_error = error;
            m_errorTitle = title;
            m_failure = failure;
        }
        m_failed.push_back(std::move(refresh));
    }
    m_state = AppAsyncMultiSection::combine({m_state, one});
}

void AppAsyncSources::account(bool complete, const std::vector<Failure>& failures) {
    std::optional<AppAsyncSectionBase::State> one;
    if (!failures.empty()) {
        if (m_failed.empty()) {
            m_error = failures.front().text;
            m_errorTitle.clear();
            m_failure = {};
        }
        for (const Failure& f : failures)
            m_failed.push_back(f.retry);
        one = AppAsyncSectionBase::State::Error;
    } else {
        one = complete ? AppAsyncSectionBase::State::Data : AppAsyncSectionBase::State::Loading;
    }
    m_state = AppAsyncMultiSection::combine({m_state, *one});
}

QString AppAsyncSources::failureText(const std::exception_ptr& failure, const QString& fallback) {
    return userTextOf(failure, fallback);
}

AppAsyncSectionBase::Options AppAsyncMultiSection::withRetry(Options options, AppAsyncMultiSection* self) {
    options.onRetry = [self, then = std::move(options.onRetry)] {
        self->retryFailed();
        if (then)
            then();
    };
    return options;
}

AppAsyncMultiSection::AppAsyncMultiSection(ProviderContainer& container, QWidget* content, Fill fill,
                                           Options options, QWidget* parent)
    : AppAsyncSectionBase(content, withRetry(std::move(options), this), parent), m_fill(std::move(fill)) {
    start(container);
}

void AppAsyncMultiSection::retryFailed() {
    // Invalidating schedules a render that replaces the list: run from a copy.
    const auto failed = m_failed;
    for (const auto& refresh : failed)
        refresh();
}

void AppAsyncMultiSection::render() {
    AppAsyncSources sources(consumer(), options());
    if (m_fill)
        m_fill(sources);
    m_failed = std::move(sources.m_failed);
    showState(sources.state(), sources.m_error, sources.m_failure, sources.m_errorTitle);
}

#include "moc_app_async_section.cpp"
