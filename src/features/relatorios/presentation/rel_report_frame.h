#pragma once

#include <QWidget>

class AppPageScaffold;
class AppPageTopBar;
class ProviderContainer;
class QVBoxLayout;
class Router;

// The shape of every report screen: the narrow top bar (title, subtitle, back to the menu replacing the
// current location) and bottom navigation, a column at most 1200 wide holding the filter card, 12 of space,
// the content, and room at the end above the bottom navigation.
class RelReportFrame : public QWidget {
    Q_OBJECT
public:
    RelReportFrame(ProviderContainer& container, Router& router, const QString& title,
                   const QString& subtitle, QWidget* parent = nullptr);
    void setFiltros(QWidget* filtros);
    void setContent(QWidget* content);
    AppPageScaffold* scaffold() const { return m_scaffold; }
    // A subtitle that follows the filters, in the narrow top bar and the wide heading alike.
    void setSubtitle(const QString& subtitle);

private:
    AppPageScaffold* m_scaffold;
    AppPageTopBar* m_topBar = nullptr;
    QVBoxLayout* m_column;
};
