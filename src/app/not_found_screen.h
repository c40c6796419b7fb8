#pragma once

#include "core/router/router.h"

#include <QWidget>

class QPushButton;

// The page of a location that matches no route, or of a failed navigation. It sits inside the shell (its
// sidebar, identity bar and narrow bars stay reachable) and "Voltar" leaves it: to the page before when there
// is one, else to the first screen the signed-in user may open.
class NotFoundScreen : public QWidget {
    Q_OBJECT
public:
    explicit NotFoundScreen(const RouteContext& context, QWidget* parent = nullptr);
    QPushButton* voltarButton() const { return m_voltar; }
    // Where "Voltar" goes when there is no page before: the landing route of the role and the permission
    // map as last read (the role's defaults while it is not there).
    static QString landingRoute(ProviderContainer& container);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_voltar = nullptr;
};
