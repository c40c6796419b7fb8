/*
 * Compiles the holder types that provider.h declares extern; dropping one here can leave its users
 * unable to link.
 */
#include "core/state/provider.h"

template class Provider<bool>;
template class Provider<int>;
template class Provider<QString>;
template class Provider<std::optional<QString>>;
template class Provider<std::optional<int>>;
template class FutureProvider<bool>;
template class FutureProvider<double>;
template class FutureProvider<std::optional<QString>>;
// Covers the family only; its members' createElement comes from FutureProvider<double> above.
template class QUILLMAR_FUTURE_FAMILY_BASE(double, QString);
