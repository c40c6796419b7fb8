#pragma once

#include "core/state/provider.h"
#include "features/cadastros/data/conta_info.h"

// A deletion of the organisation was asked for or cancelled: the account record is read again.
inline constexpr LifetimeEvent contaExclusaoAlterada = LifetimeEvent::write("conta-exclusao");

// The organisation's account record of "/conta", kept while the user is signed in; read again when a
// settings write or a deletion request changes it.
extern const FutureProvider<ContaInfo> contaInfoProvider;
