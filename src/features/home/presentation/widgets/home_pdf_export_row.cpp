/*
 * Shows two equal-width buttons, PDF and export, whose actions come from outside and which are
 * blocked together while the row is busy. setActions() and setOcupado() store their input, and
 * apply() turns it into the buttons' options.
 */
#include "features/home/presentation/widgets/home_pdf_export_row.h"

#include "design/tokens/app_colors.h"
#include "design/tokens/theme_context.h"
#include "shared/widgets/app_icons.h"

#include <QHBoxLayout>

namespace {

// A compact button in the surfaceRaised fill.
AppAsyncActionButton* botao(AppGlyph icon, const QString& label, const QString& busyLabel, const QString& nome) {
    auto* b = new AppAsyncActionButton({.label = label,
                                        .icon = appIcon(icon),
                                        .busyLabel = busyLabel,
                                        .enabled = false,
                                        .verticalInset = 8,
                                        .iconSize = 14,
                                        .fontSize = 12});
    b->setObjectName(nome);
    const auto restyle = [b] {
        // Starts from the button's current options and changes the colours alone, so a theme
        // change keeps the action and enabled state set by apply().
        AppAsyncActionButtonOptions o = b->options();
        const AppColorsOf c = AppColorsCtx::col(b);
        o.fill = c.surfaceRaised();
        o.foreground = c.textPrimary();
        o.border = c.divider();
        b->setOptions(std::move(o));
    };
    new TokenContextWatcher(b, restyle);
    restyle();
    return b;
}

} // namespace

HomePdfExportRow::HomePdfExportRow(QWidget* parent)
    : QWidget(parent),
      m_pdf(botao(AppGlyph::Document, QStringLiteral("PDF"), QStringLiteral("Gerando..."), QStringLiteral("pdf"))),
      m_exportar(botao(AppGlyph::Download, QStringLiteral("Exportar"), QStringLiteral("Exportando..."),
                       QStringLiteral("exportar"))) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addWidget(m_pdf, 1);
    h->addWidget(m_exportar, 1);
}

void HomePdfExportRow::setActions(AsyncAction onPdf, AsyncAction onExport) {
    m_onPdf = std::move(onPdf);
    m_onExport = std::move(onExport);
    apply();
}

void HomePdfExportRow::setOcupado(bool ocupado) {
    // An unchanged flag returns early, so the buttons' options aren't set again for nothing.
    if (ocupado == m_ocupado)
        return;
    m_ocupado = ocupado;
    apply();
}

void HomePdfExportRow::apply() {
    const std::pair<AppAsyncActionButton*, const AsyncAction*> pares[] = {{m_pdf, &m_onPdf},
                                                                         {m_exportar, &m_onExport}};
    for (const auto& [b, acao] : pares) {
        AppAsyncActionButtonOptions o = b->options();
        // While busy both buttons get an empty action, whichever of them started the work. The
        // originals stay in m_onPdf and m_onExport, so clearing the busy flag restores them
        // without another setActions().
        o.action = m_ocupado ? AsyncAction() : *acao;
        // An empty action converts to false, so a button is enabled exactly when it has something
        // to run; passing an empty onExport disables that button alone.
        o.enabled = bool(o.action);
        b->setOptions(std::move(o));
    }
}

#include "moc_home_pdf_export_row.cpp"
