#pragma once

#include <QString>
#include <QWidget>

class ProviderContainer;
class QLabel;
class Router;

// The navy bar across the top of the desktop content: search, start page, "Atualizar dados", sign-out and
// who is signed in.
class ShellIdentityBar : public QWidget {
    Q_OBJECT
public:
    ShellIdentityBar(ProviderContainer& container, Router& router, QWidget* parent);
    QString nameText() const;
    QString roleText() const;
    QString initialsText() const;
    void refreshIdentity();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ProviderContainer& m_container;
    Router& m_router;
    QLabel* m_name;
    QLabel* m_role;
    QString m_initials;
    QWidget* m_avatar;
};
