#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

// A whole line that runs its action when clicked, tinted under the pointer.
class AcertoLinhaClicavel : public QWidget {
    Q_OBJECT
public:
    AcertoLinhaClicavel(std::function<void()> acao, QColor hover, QWidget* parent = nullptr);
    void setHover(QColor hover);
    void clicar() {
        if (m_acao)
            m_acao();
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    std::function<void()> m_acao;
    QColor m_hover;
};
