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
    // Evaluates the acting unit's potentials for a timing code; 1 when one fired. The
    // evaluator comes with the potential rules (none installed: nothing fires).
    using Evaluator = int (*)(int32_t timing, int32_t value);
    static void SetEvaluator(Evaluator evaluator);
    int Trigger(int32_t timing, int32_t value);
    // The automatic invocation switch (on at creation).
    void SetAutoInvocation(int on) { autoInvocation_ = on; }
    int GetAutoInvocation() const { return autoInvocation_; }

  private:
    struct Entry {
        const void* unit;
        int32_t potential;
    };
    Entry active_[kMaxActive] = {};
    int32_t count_ = 0;
    int autoInvocation_ = 1;
};
