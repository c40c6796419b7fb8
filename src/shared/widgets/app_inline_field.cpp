#include "shared/widgets/app_inline_field.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QPlainTextEdit>

AppInlineField::AppInlineField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::editingFinished, this, &AppInlineField::commit);
}

void AppInlineField::fill(const QString& valor) {
    if (valor == m_valor)
        return;
    if (hasUnsentText()) {
        // The user's typing stays; the value it will be compared with on commit is the stored one now.
        m_valor = valor;
        return;
    }
    reset(valor);
}

void AppInlineField::reset(const QString& valor) {
    m_valor = valor;
    if (text() != valor)
        setText(valor);
}

void AppInlineField::commit() {
    // Qt finishes the edit of a field that loses the focus because it is being hidden: nothing was meant.
    if (!isVisible() || !hasUnsentText())
        return;
    m_valor = text();
    Q_EMIT committed(m_valor);
}

void AppInlineField::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QLineEdit::keyPressEvent(event);
    if (enter && hasAcceptableInput())
        focusNextField();
}

void AppInlineField::focusNextField() {
    QWidget* scope = m_scope ? m_scope : window();
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        const bool campo = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                           qobject_cast<QPlainTextEdit*>(w);
        if (!campo || !w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (auto* l = qobject_cast<QLineEdit*>(w); l && l->isReadOnly())
            continue;
        if (!scope->isAncestorOf(w))
            continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
}

#include "moc_app_inline_field.cpp"
