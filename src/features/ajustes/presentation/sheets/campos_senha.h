#pragma once

#include "shared/widgets/app_text_field.h"

class QLabel;

// The password fields and their error line, as the user and PIN sheets show them.
namespace campos_senha {

// A password field: hidden while typed, with its own eye button; no suggestions or input-method memory.
AppTextFieldOptions opcoes();
// Hides what is typed in a field made with opcoes() until its eye button is pressed.
void ocultar(AppTextField* f);
// The line under the fields: hidden until an error shows, in the danger colour.
QLabel* linhaDeErro();
// Shows `texto` on the line, or hides it when empty.
void mostrarErro(QLabel* l, const QString& texto);

} // namespace campos_senha
