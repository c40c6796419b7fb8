#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;

// The placeholder of an empty list: a large icon and the message in the muted colour, and an optional hint
// under them in smaller secondary text, all centred.
class AppEmptyState : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 48;

    AppEmptyState(QIcon icon, QString message, QString hint = {}, QWidget* parent = nullptr);

    QString message() const;
    QIcon icon() const { return m_icon; }
    void setMessage(const QString& message);
    // An empty hint hides the line.
    void setHint(const QString& hint);
    QString hint() const;
    bool hasHint() const;

private:
    void restyle();
    void addHint(class QVBoxLayout* layout, const QString& hint);

    QIcon m_icon;
    QLabel* m_iconLabel;
    QLabel* m_message;
    QLabel* m_hint = nullptr;
};
