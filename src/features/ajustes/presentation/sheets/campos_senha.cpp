/*
 * Supplies the parts of a password field and its error line. A field is set up in two steps:
 * opcoes() gives the options that carry the eye button, then ocultar() masks the field built from
 * them and wires that button.
 */
#include "features/ajustes/presentation/sheets/campos_senha.h"

#include "design/tokens/app_colors.h"
#include "shared/widgets/text_token.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace campos_senha {

AppTextFieldOptions opcoes() {
    AppTextFieldOptions o;
    auto* olho = new QToolButton;
    olho->setObjectName(QStringLiteral("olho"));
    olho->setCheckable(true);
    olho->setText(QStringLiteral("Mostrar"));
    olho->setToolTip(QStringLiteral("Mostrar/ocultar"));
    olho->setAutoRaise(true);
    o.suffixButton = olho;
    o.counterText = QString();
    return o;
}

void ocultar(AppTextField* f) {
    QLineEdit* line = f->lineEdit();
    line->setEchoMode(QLineEdit::Password);
    line->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                              Qt::ImhNoAutoUppercase);
    // The button is found by the object name given in opcoes(); a field without it simply stays
    // masked. With the field as context, the connection ends when the field is destroyed.
    if (auto* olho = f->findChild<QToolButton*>(QStringLiteral("olho")))
        QObject::connect(olho, &QToolButton::toggled, f, [line, olho](bool mostrar) {
            line->setEchoMode(mostrar ? QLineEdit::Normal : QLineEdit::Password);
            olho->setText(mostrar ? QStringLiteral("Ocultar") : QStringLiteral("Mostrar"));
        });
}

QLabel* linhaDeErro() {
    auto* l = new QLabel;
    l->setObjectName(QStringLiteral("erro"));
    l->setWordWrap(true);
    setTextToken(l, &AppColorsOf::danger);
    l->hide();
    return l;
}

// An empty text hides the line, so a caller clears an error by passing one.
void mostrarErro(QLabel* l, const QString& texto) {
    l->setText(texto);
    l->setVisible(!texto.isEmpty());
}

} // namespace campos_senha
