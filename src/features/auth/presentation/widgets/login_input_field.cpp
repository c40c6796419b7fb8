/*
 * Builds the login form's boxed text field from a label, a line edit and a row of icon buttons,
 * all painted by one style sheet set on the box. The constructor creates the child widgets and
 * then styles them; buttons join the row later, as callers add them. Text and masking live in the
 * line edit itself, so the accessors read and write it directly and keep no copy. Enter pressed in
 * the edit is caught by the box's event filter and leaves as submitted().
 */
#include "features/auth/presentation/widgets/login_input_field.h"

#include "design/tokens/app_fixed_colors.h"
#include "features/auth/presentation/widgets/brand_backdrop.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

LoginInputField::LoginInputField(const QString& label, const QString& objectName, QWidget* parent)
    : QFrame(parent) {
    // The plain name is kept for the line edit, so a search by object name finds the input:
    // "senha" names the edit and "senha-box" the frame.
    setObjectName(objectName + QStringLiteral("-box"));
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(4);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    m_label = new QLabel(label, this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(objectName);
    m_edit->setFrame(false);
    m_edit->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // No autocorrection, no suggestions: user names and passwords are not words.
    m_edit->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    // eventFilter depends on this: it lets the box see the edit's key presses before the edit
    // handles them.
    m_edit->installEventFilter(this);
    column->addWidget(m_label);
    column->addWidget(m_edit);
    // Stretch 1 gives the spare width to the text column; the buttons keep their own size at the
    // right.
    row->addLayout(column, 1);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(2);
    row->addLayout(m_buttons);
    restyle();
}

QString LoginInputField::label() const {
    return m_label->text();
}
QString LoginInputField::text() const {
    return m_edit->text();
}
void LoginInputField::setText(const QString& text) {
    m_edit->setText(text);
}
void LoginInputField::clear() {
    m_edit->clear();
}

// Shares its name with QWidget::setHidden, which is not virtual. Called on a LoginInputField it
// masks the characters and the box stays on screen; called through a QWidget pointer it hides the
// whole box.
void LoginInputField::setHidden(bool hidden) {
    m_edit->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
}

bool LoginInputField::isTextHidden() const {
    return m_edit->echoMode() == QLineEdit::Password;
}

// The button is a child of the box, which deletes it; the caller gets the pointer to connect its
// click. The tooltip doubles as the accessible name, since the button shows an icon and no text.
QToolButton* LoginInputField::addIconButton(const QIcon& icon, const QString& tooltip,
                                            const QString& objectName) {
    auto* b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setIcon(icon);
    b->setIconSize(QSize(20, 20));
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, while a mouse click leaves the focus and the caret in the text
    // field.
    b->setFocusPolicy(Qt::TabFocus);
    m_buttons->addWidget(b);
    return b;
}

bool LoginInputField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the keypad's. Returning true ends the event
        // here, so the edit does not handle the key and its own returnPressed is not emitted.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Q_EMIT submitted();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

// The arguments fill %1 to %7 in order, in a single pass, so a new colour goes at the end or
// shifts the numbers. The box is selected by its class name because QLabel is a QFrame too, and a
// QFrame rule would frame the label as well. Character 8226 is the bullet drawn for masked text.
void LoginInputField::restyle() {
    const QString text = BrandBackdrop::kText.name();
    const QString soft = BrandBackdrop::kTextSoft.name();
    const QString focus = appCss(AppFixed::kBackdropFocus);
    setStyleSheet(QStringLiteral("LoginInputField { background: %3; border: 1px solid "
                                 "%4; border-radius: 14px; }"
                                 "LoginInputField:focus-within { border-color: %5; }"
                                 "QLabel { color: %2; font-size: 8pt; background: transparent; }"
                                 "QLineEdit { color: %1; background: transparent; font-size: 11pt; "
                                 "lineedit-password-character: 8226; selection-background-color: %6; }"
                                 "QToolButton { border: none; padding: 6px; border-radius: 8px; }"
                                 "QToolButton:hover { background: %7; }"
                                 "QToolButton:focus { border: 2px solid %5; }")
                      .arg(text, soft, appCss(AppFixed::kWhite8), appCss(AppFixed::kWhite22), focus,
                           appCss(AppFixed::kBackdropSelection), appCss(AppFixed::kWhite12Field)));
}

#include "moc_login_input_field.cpp"
