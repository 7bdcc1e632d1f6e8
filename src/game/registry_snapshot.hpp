#pragma once
#include "game/g.hpp"

namespace game {

// Every slot of the registry as it stood when taken, made from the registry's own slot list.
// Whoever fills G for a while (a test, a tool's headless run) takes one first and puts the
// registry back with restore() when done.
struct RegistrySnapshot {
#define ZLM_G_SNAPSHOT_FIELD(type, name) decltype(G::name) name = G::name;
    ZLM_G_SLOTS(ZLM_G_SNAPSHOT_FIELD)
#undef ZLM_G_SNAPSHOT_FIELD

    // The registry's start values: every long-lived slot's null service, no runner. An owner
    // that goes puts these back in the slots that still point at its objects.
    static const RegistrySnapshot& initial();

    void restore() const {
#define ZLM_G_SNAPSHOT_RESTORE(type, name) G::name = name;
        ZLM_G_SLOTS(ZLM_G_SNAPSHOT_RESTORE)
#undef ZLM_G_SNAPSHOT_RESTORE
    }
};

}
