#pragma once
// The match core's formation view: line-up data computed for both sides (the member at each
// line-up slot and its formation point), bound to no record of the match work. Empty until it
// is computed.
#include <cstdint>

class PkbTeamState;

class PkbFormationView {
  public:
    static constexpr int32_t kSlots = 11;
    struct Slot {
        int32_t member;  // squad member 0-22; -1 none
        float point[2];  // formation point (x, z)
    };

    // Every slot of both sides empty: member -1, point {0, 0}.
    void Clear();
    // Both sides from their team states (a missing state leaves its side empty).
    void Compute(const PkbTeamState* side0, const PkbTeamState* side1);
    // A slot 0-10 of side 0 or 1; null outside.
    const Slot* GetSlot(int32_t side, int32_t slot) const;
    bool IsComputed() const { return computed_; }

  private:
    Slot slots_[2][kSlots] = {};
    bool computed_ = false;
};
