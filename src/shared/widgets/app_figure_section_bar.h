#pragma once

#include <QWidget>

class QLabel;

// A figures table's section bar: navy, the title in white capitals, with a gap above.
class AppFigureSectionBar : public QWidget {
    Q_OBJECT
public:
    explicit AppFigureSectionBar(const QString& title, QWidget* parent = nullptr);
    QString title() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
};
