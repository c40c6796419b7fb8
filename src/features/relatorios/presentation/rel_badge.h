#pragma once

#include <QColor>
#include <QLabel>

// A label on a rounded fill: the count on a dark card, a position, "parcial".
class RelBadge final : public QLabel {
public:
    RelBadge(const QString& text, qreal size, int raio, QWidget* parent = nullptr);
    void setCores(const QColor& fundo, const QColor& texto);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_fundo;
    int m_raio;
};
