#pragma once
// Component 24: applies the teams' tactical settings to their players. The effect application
// itself is not in place yet: ApplyTactics counts its calls so callers can be followed.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"

class PkbTacticsService : public PkbComponent {
  public:
    static constexpr int32_t kId = 24;

    virtual void OnMatchStart() {}
    virtual void OnFrame() {}
    // Both sides' tactics, side 0 first.
    virtual void ApplyTactics() { ++applyCount_; }
    int32_t GetApplyCount() const { return applyCount_; }

  private:
    int32_t applyCount_ = 0;
};
