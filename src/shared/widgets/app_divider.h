#pragma once

#include <QWidget>

// The thin rule between the parts of a card, in the theme's divider colour.
class AppDivider : public QWidget {
    Q_OBJECT
public:
    explicit AppDivider(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {0, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
