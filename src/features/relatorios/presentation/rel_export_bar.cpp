/*
 * Offers a report's PDF to users with the permission for it. render() runs when the watched access
 * or the tokens change; it shows or hides the button and gives it its colours and export action
 * anew. The path, file name and query are plain members that the action reads on a press, so their
 * setters need no render.
 */
#include "features/relatorios/presentation/rel_export_bar.h"

#include "core/http/http_client_provider.h"
#include "core/state/consumer.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_theme.h"
#include "design/tokens/theme_context.h"
#include "features/cadastros/data/acesso_usuario.h"
#include "shared/pdf/document_io.h"
#include "shared/pdf/pdf_exporter.h"
#include "shared/widgets/app_async_action_button.h"
#include "shared/widgets/app_icons.h"

#include <QPointer>
#include <QVBoxLayout>

RelExportBar::RelExportBar(ProviderContainer& container, AppPermissionTarget target, QString path,
                           QString fileName, QWidget* parent)
    : QWidget(parent), m_container(container), m_target(std::move(target)), m_path(std::move(path)),
      m_fileName(std::move(fileName)) {
    setObjectName(QStringLiteral("exportarBarra"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    AppAsyncActionButtonOptions o;
    o.label = QStringLiteral("Exportar PDF");
    o.busyLabel = QStringLiteral("Gerando...");
    o.icon = appIcon(AppGlyph::Document);
    o.verticalInset = 12;
    o.iconSize = 16;
    o.fontSize = 13;
    m_button = new AppAsyncActionButton(o);
    m_button->setObjectName(QStringLiteral("exportar"));
    l->addWidget(m_button);
    new TokenContextWatcher(this, [this] { render(); });
    m_consumer = new Consumer(container, this, [this] { render(); });
    // render() uses m_consumer, so it first runs here, once the pointer is set.
    m_consumer->rebuildNow();
}

void RelExportBar::setQuery(QList<std::pair<QString, QString>> query) {
    m_query = std::move(query);
}

// A bar without permission asks for no room, so the layout around it keeps no blank strip for the
// hidden button.
QSize RelExportBar::sizeHint() const {
    return m_allowed ? QWidget::sizeHint() : QSize(0, 0);
}

QSize RelExportBar::minimumSizeHint() const {
    return m_allowed ? QWidget::minimumSizeHint() : QSize(0, 0);
}

void RelExportBar::render() {
    // A document is not offered on a map that may be stale: while it reloads the role's defaults decide.
    m_allowed = acessoAtual(*m_consumer, MapaEmRecarga::Descartar).pode(m_target);
    m_button->setVisible(m_allowed);
    // Both size hints depend on m_allowed, so the layout has to be told to ask again.
    updateGeometry();

    const AppColorsOf c = AppColorsCtx::col(this);
    // Starts from the button's current options, so the label, icon and sizes from the constructor
    // stay.
    AppAsyncActionButtonOptions o = m_button->options();
    o.fill = c.primary();
    o.border = c.primary();
    o.foreground = AppThemeColors::of(c.isDark()).onPrimary;
    // The action reads what is current when pressed: the client of that moment and the last query set.
    QPointer<RelExportBar> self(this);
    ProviderContainer* container = &m_container;
    o.action = [self, container]() -> QCoro::Task<void> {
        // The bar may be gone by the time the action runs; the guarded pointer is then null and
        // nothing is read through it.
        if (!self)
            co_return;
        const auto client = container->read(httpClientProvider);
        const DocumentServices io = container->read(documentServicesProvider);
        co_await exportarPdf(self.data(), client, self->m_path, self->m_fileName, self->m_query, io);
    };
    m_button->setOptions(o);
}

#include "moc_rel_export_bar.cpp"
