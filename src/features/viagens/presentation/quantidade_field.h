#pragma once

#include <QString>
#include <functional>

class AppTextField;

// The width of the field in the production and conference lines, so their counts line up.
constexpr int kLarguraCampoQuantidade = 64;

// The "Qtd" field of a fish count: numeric keyboard, digits only (any other keystroke is refused), at most 5
// characters, one centred line and no counter. `onEdited` hears the user's edits.
AppTextField* novoCampoQuantidade(std::function<void(const QString&)> onEdited);
