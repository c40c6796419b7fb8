/*
 * Builds the page around a report: a scaffold with its top bar and bottom navigation, and one
 * column into which the caller puts the filters and the content. The subtitle is held by both the
 * scaffold and the top bar, and setSubtitle keeps the two in step.
 */
#include "features/relatorios/presentation/rel_report_frame.h"

#include "core/router/router.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_page_bars.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/widget_style.h"

#include <QVBoxLayout>

RelReportFrame::RelReportFrame(ProviderContainer& container, Router& router, const QString& title,
                               const QString& subtitle, QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new AppPageScaffold(1200);
    outer->addWidget(m_scaffold);
    Router* r = &router;
    AppPageTopBarOptions topbar;
    topbar.title = title;
    topbar.subtitle = subtitle;
    // The handler keeps the router's address, so the router must outlive the frame.
    topbar.onBack = [r] { r->go(QStringLiteral("/relatorios")); };
    m_topBar = m_scaffold->useAppTopBar(container, router, topbar);
    m_scaffold->useAppBottomNav(container, router, QStringLiteral("relatorios"));
    m_scaffold->setTitle(title);
    m_scaffold->setSubtitle(subtitle);
    auto* body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 6, 0, 0);
    m_column->setSpacing(0);
    m_scaffold->addSection(body);
    m_scaffold->addSpacing(80);
    m_scaffold->addStretch();
    new TokenContextWatcher(this, [this] { setBackgroundColor(this, AppColorsCtx::col(this).bg()); });
    // The background is set once here and again by the watcher when the theme changes.
    setBackgroundColor(this, AppColorsCtx::col(this).bg());
}

void RelReportFrame::setFiltros(QWidget* filtros) {
    // The filters go in at the top by position, so they stand above the content even if that was
    // added first.
    m_column->insertWidget(0, filtros);
    m_column->insertSpacing(1, 12);
}

void RelReportFrame::setContent(QWidget* content) {
    m_column->addWidget(content);
}

void RelReportFrame::setSubtitle(const QString& subtitle) {
    // Comparing with the scaffold alone is enough, as both subtitles start equal and change
    // together here.
    if (m_scaffold->subtitle() == subtitle)
        return;
    m_scaffold->setSubtitle(subtitle);
    if (m_topBar)
        m_topBar->setSubtitle(subtitle);
}

#include "moc_rel_report_frame.cpp"
