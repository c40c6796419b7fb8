#pragma once

#include "core/state/lifetime.h"

// A write on the settings screen: the registers other screens pick from, the boats, the crews, the
// settlement configuration and the permission maps are read again. Names the boat it touched, if any;
// the boat-keyed holders drop every member either way.
inline constexpr LifetimeEvent cadastrosAlterados = LifetimeEvent::write("cadastros");

inline Lifetime cadastrosLifetime() {
    return Lifetime::perUser().on(cadastrosAlterados);
}
