#pragma once

#include "features/ajustes/presentation/ajustes_menu.h"

#include <QString>
#include <QWidget>
#include <optional>

// A settings menu card: the title only (narrow), or the title with an icon, a count pill, the description
// and the bullet lines (wide). A click opens the item.
class AjusteMenuCard final : public QWidget {
    Q_OBJECT
public:
    AjusteMenuCard(AjusteMenuItem item, bool desktop, std::optional<QString> contagem,
                   QWidget* parent = nullptr);
    const AjusteMenuItem& item() const { return m_item; }
    std::optional<QString> contagem() const { return m_contagem; }
    // The grid's fill: its face (narrow or wide) and its count now.
    void preencher(bool desktop, std::optional<QString> contagem);
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    AjusteMenuItem m_item;
    bool m_desktop;
    std::optional<QString> m_contagem;
    bool m_hover = false;
};
