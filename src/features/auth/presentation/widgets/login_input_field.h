#pragma once

#include <QFrame>
#include <QIcon>

class QLabel;
class QLineEdit;
class QHBoxLayout;
class QToolButton;

// A rounded box on the dark backdrop holding a text field under its small label, with icon buttons
// at its right end. Hidden text is drawn with "•"; no autocorrection or suggestions; pt-BR input.
class LoginInputField : public QFrame {
    Q_OBJECT
public:
    LoginInputField(const QString& label, const QString& objectName, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QString label() const;
    QString text() const;
    void setText(const QString& text);
    void clear();
    void setHidden(bool hidden);
    bool isTextHidden() const;

    // An icon button with a tooltip, appended at the right end.
    QToolButton* addIconButton(const QIcon& icon, const QString& tooltip, const QString& objectName);

Q_SIGNALS:
    void submitted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restyle();

    QLabel* m_label;
    QLineEdit* m_edit;
    QHBoxLayout* m_buttons;
};
