#include "holders.h"

template class Provider<Alpha>;
template class Provider<std::shared_ptr<Beta>>;
template class QUILLMAR_FUTURE_FAMILY_BASE(Viagem, QString);
// Declared extern nowhere.
template class Provider<Delta>;
template class Provider<Epsilon>;
// The text of a string is no instantiation.
const char* kText = "template class Provider<Theta>;";
