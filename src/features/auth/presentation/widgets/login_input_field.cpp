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
    setObjectName(objectName + QStringLiteral("-box"));
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(4);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    label_ = new QLabel(label, this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(objectName);
    edit_->setFrame(false);
    edit_->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // No autocorrection, no suggestions: user names and passwords are not words.
    edit_->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    edit_->installEventFilter(this);
    column->addWidget(label_);
    column->addWidget(edit_);
    row->addLayout(column, 1);
    buttons_ = new QHBoxLayout;
    buttons_->setSpacing(2);
    row->addLayout(buttons_);
    restyle();
}

QString LoginInputField::label() const {
    return label_->text();
}
QString LoginInputField::text() const {
    return edit_->text();
}
void LoginInputField::setText(const QString& text) {
    edit_->setText(text);
}
void LoginInputField::clear() {
    edit_->clear();
}

void LoginInputField::setHidden(bool hidden) {
    edit_->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
}

bool LoginInputField::isTextHidden() const {
    return edit_->echoMode() == QLineEdit::Password;
}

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
    b->setFocusPolicy(Qt::TabFocus);
    buttons_->addWidget(b);
    return b;
}

bool LoginInputField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Q_EMIT submitted();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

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
