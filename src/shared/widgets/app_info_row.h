#pragma once

#include "design/tokens/app_colors.h"

#include <QWidget>

class QLabel;

// One line: the label in the secondary colour takes the width the value leaves; the value sits at the right
// at its natural width, semi-bold, in the given token colour (textPrimary when none).
class AppInfoRow : public QWidget {
    Q_OBJECT
public:
    AppInfoRow(QString label, QString value, AppColorToken valueColor = nullptr, QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const;
    QColor valueColor() const;

private:
    void restyle();

    AppColorToken m_valueColor;
    QLabel* m_label;
    QLabel* m_value;
};
