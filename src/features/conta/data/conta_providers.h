#pragma once

#include "core/state/domain_events.h"
#include "core/state/provider.h"
#include "features/cadastros/data/conta_info.h"

// The organisation's account record of "/conta", kept while the user is signed in; read again when a
// settings write or a deletion request changes it.
extern const FutureProvider<ContaInfo> contaInfoProvider;
