#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class ProviderContainer;
class QPushButton;
class Router;

// The page of "/sem-permissao": the profile may not open the screen asked for. "Voltar" goes to the first
// route the role and the permission map allow. The refused location ("from") is not read or shown.
class PermissionDeniedScreen : public QWidget {
    Q_OBJECT
public:
    PermissionDeniedScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    QPushButton* voltarButton() const { return m_voltar; }

    // "Voltar"'s lookup; completes once it has navigated, or found the screen no longer shown.
    static QCoro::Task<void> goToAllowedRoute(QPointer<PermissionDeniedScreen> self,
                                              ProviderContainer* container, QPointer<Router> router);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ProviderContainer& m_container;
    Router& m_router;
    QPushButton* m_voltar = nullptr;
};
