#pragma once

#include <QString>
#include <functional>

class AppTextField;

// The "Qtd" field of a fish count: numeric keyboard, digits only (any other keystroke is refused), at most 5
// characters, one centred line and no counter. `onEdited` hears the user's edits.
AppTextField* novoCampoQuantidade(std::function<void(const QString&)> onEdited);
