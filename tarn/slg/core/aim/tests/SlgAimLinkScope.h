#pragma once
// Hooks a test installs for its own scope: each is put back to none (as a test process starts)
// when the scope ends, also when an assertion ends the test early.
#include "tarn/slg/battle/SlgAimTargetSearch.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/aim/SlgAim.h"
#include "tarn/slg/unit/SlgUnitSystem.h"

namespace aimtest {

// The aim's link (SlgAimLink): the boot server hook and the target search's hooks.
class ScopedAimLink {
  public:
    ScopedAimLink() { SlgAimLink(); }
    ~ScopedAimLink() {
        SlgSetBootServerHook(nullptr);
        SlgAimSetSearchHooks(nullptr);
    }
    ScopedAimLink(const ScopedAimLink&) = delete;
    ScopedAimLink& operator=(const ScopedAimLink&) = delete;
};

// The units' potential hooks (SlgUnitPotentialLink).
class ScopedPotentialLink {
  public:
    ScopedPotentialLink() { SlgUnitPotentialLink(); }
    ~ScopedPotentialLink() { SlgPotentialSetHooks(nullptr); }
    ScopedPotentialLink(const ScopedPotentialLink&) = delete;
    ScopedPotentialLink& operator=(const ScopedPotentialLink&) = delete;
};

}  // namespace aimtest
