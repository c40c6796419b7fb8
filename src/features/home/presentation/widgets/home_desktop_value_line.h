#pragma once

#include <QWidget>

class AppFitLabel;
class QLabel;

// A side panel's figure: the value large and bold (scaled down to fit), then its caption, on one baseline.
class HomeDesktopValueLine : public QWidget {
    Q_OBJECT
public:
    HomeDesktopValueLine(const QString& caption, const QString& value, QWidget* parent = nullptr);
    void setValue(const QString& value);
    void setCaption(const QString& caption);
    QString value() const;
    QString caption() const;

private:
    AppFitLabel* m_value;
    QLabel* m_caption;
};
