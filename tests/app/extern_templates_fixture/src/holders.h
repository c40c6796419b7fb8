#pragma once

// Matches its instantiation.
extern template class Provider<Alpha>;
// Matches although spaced and broken differently.
extern template class Provider<std::shared_ptr< Beta > >;
extern template class QUILLMAR_FUTURE_FAMILY_BASE(Viagem,
                                                  QString);
// Instantiated nowhere.
extern template class Provider<Gamma>;
// Instantiated twice.
extern template class Provider<Epsilon>;
// A comment is no declaration: extern template class Provider<Zeta>;
/* nor is this one:
extern template class Provider<Eta>;
*/
