#pragma once

#include <QLineEdit>

// A field that shows a stored value and saves by itself what is typed over it: on Enter or on leaving it,
// once per edit, only when its text differs from the value it shows, and never because it was hidden (a
// page switched away or a part of the form folded). Enter also takes the focus to the next field.
//
// Filled again on every change of the stored value, it keeps what the user typed: text that differs from
// the last value shown is the user's, unsent, and no fill replaces it; the value the user committed counts
// as shown, so the stored answer (normalised, or restored after a failure) takes its place.
class AppInlineField final : public QLineEdit {
    Q_OBJECT
public:
    explicit AppInlineField(QWidget* parent = nullptr);

    // Shows `valor` unless the field holds unsent typing; the same value again changes nothing.
    void fill(const QString& valor);
    // Shows `valor` whatever the field holds: it now stands for another record.
    void reset(const QString& valor);
    bool hasUnsentText() const { return text() != m_valor; }
    // Where Enter looks for the next field (default: the window).
    void setNextFieldScope(QWidget* scope) { m_scope = scope; }

Q_SIGNALS:
    void committed(const QString& texto);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void commit();
    void focusNextField();

    QString m_valor;
    QWidget* m_scope = nullptr;
};
