/*
 * Builds a snapshot of both sides' line-ups: Compute clears it, reads each slot's member and
 * formation point from the team states, and marks it computed even when a state is null. Later
 * changes in a team state show up only after another Compute.
 */
#include "standard/pkb/model/PkbFormationView.h"

#include "standard/pkb/model/PkbTeamState.h"

void PkbFormationView::Clear() {
    for (auto& side : slots_) {
        for (Slot& s : side)
            s = {-1, {0.0f, 0.0f}};
    }
    computed_ = false;
}

void PkbFormationView::Compute(const PkbTeamState* side0, const PkbTeamState* side1) {
    Clear();
    const PkbTeamState* states[2] = {side0, side1};
    for (int32_t side = 0; side < 2; ++side) {
        if (states[side] == nullptr)
            continue;
        for (int32_t slot = 0; slot < kSlots; ++slot) {
            Slot& s = slots_[side][slot];
            const int32_t member = states[side]->GetMemberOfSlot(slot);
            // Anything outside 0..22 becomes -1, so 23 reads as no member.
            s.member = (member >= 0 && member <= 22) ? member : -1;
            states[side]->GetFormationPoint(slot, s.point);
        }
    }
    computed_ = true;
}

const PkbFormationView::Slot* PkbFormationView::GetSlot(int32_t side, int32_t slot) const {
    if ((side != 0 && side != 1) || slot < 0 || slot >= kSlots)
        return nullptr;
    return &slots_[side][slot];
}
