#pragma once
// The potential manager: which potentials are active on which unit. Activate and End answer
// true when something changed.
#include <cstdint>

class SlgPotentialManager {
  public:
    static constexpr int32_t kMaxActive = 64;

    static SlgPotentialManager* GetInstance();
    static SlgPotentialManager* Create();
    static void Destroy();

    int Activate(const void* unit, int32_t potential);
    // `potential` -1 ends every potential of the unit.
    int End(const void* unit, int32_t potential, int32_t spare);
    int IsActive(const void* unit, int32_t potential) const;

  private:
    struct Entry {
        const void* unit;
        int32_t potential;
    };
    Entry active_[kMaxActive] = {};
    int32_t count_ = 0;
};
