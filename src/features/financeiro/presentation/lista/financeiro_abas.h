#pragma once

#include "shared/widgets/app_scroll_area.h"

#include <QList>
#include <QString>
#include <utility>

class QPushButton;

// The row of tabs over a finance list: pill buttons in one row that scrolls sideways in narrow windows; the
// current one is checked. Each button is named "tab" followed by its id.
class FinanceiroAbas : public AppScrollArea {
    Q_OBJECT
public:
    FinanceiroAbas(const QList<std::pair<int, QString>>& abas, QWidget* parent = nullptr);

    void setAtual(int id);
    QList<QPushButton*> botoes() const { return m_botoes; }

Q_SIGNALS:
    void escolhida(int id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    void ajustarAltura();

    QWidget* m_abas;
    QList<QPushButton*> m_botoes;
    QList<int> m_ids;
};
