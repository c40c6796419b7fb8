#pragma once

#include "shared/widgets/app_async_action_button.h"

#include <QWidget>

// A card's document row: "PDF" and "Exportar" side by side, of equal width. A button without an action is
// shown disabled; while the dashboard runs a document (`setOcupado`) neither offers anything, the one that
// started it keeps its spinner.
class HomePdfExportRow : public QWidget {
    Q_OBJECT
public:
    explicit HomePdfExportRow(QWidget* parent = nullptr);
    AppAsyncActionButton* pdf() const { return m_pdf; }
    AppAsyncActionButton* exportar() const { return m_exportar; }

    // What the two buttons do for the figures shown now; none: nothing to print yet.
    void setActions(AsyncAction onPdf, AsyncAction onExport);
    void setOcupado(bool ocupado);

private:
    void apply();

    AppAsyncActionButton* m_pdf;
    AppAsyncActionButton* m_exportar;
    AsyncAction m_onPdf;
    AsyncAction m_onExport;
    bool m_ocupado = false;
};
