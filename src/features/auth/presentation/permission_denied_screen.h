#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class ProviderContainer;
class QPushButton;

// The page of "/sem-permissao": the profile may not open the screen asked for. "Voltar" goes to the first
// route the role and the permission map allow. The refused location ("from") is not read or shown.
class PermissionDeniedScreen : public QWidget {
    Q_OBJECT
public:
    explicit PermissionDeniedScreen(ProviderContainer& container, QWidget* parent = nullptr);

    QPushButton* voltarButton() const { return voltar_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<void> goToAllowedRoute(QPointer<PermissionDeniedScreen> self,
                                              ProviderContainer* container);

    ProviderContainer& container_;
    QPushButton* voltar_ = nullptr;
};
