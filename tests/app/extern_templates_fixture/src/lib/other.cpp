/*
 * Instantiates `Provider<Epsilon>` a second time, after the one in holders.cpp.
 */
#include "../holders.h"

template class Provider<Epsilon>;
