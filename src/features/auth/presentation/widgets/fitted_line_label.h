#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// One line that never wraps: the font shrinks until the text fits the width.
class FittedLineLabel : public QWidget {
    Q_OBJECT
public:
    FittedLineLabel(QString text, QColor color, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
};
