/*
 * Adapts the general staff panel to scouts by supplying the layout, the skill counts and the name
 * lookup. The two panel classes at the end differ just in the mode and photo slot they pass on.
 */
#include "standard/menu/club/ScoutDetailScreen.h"

#include "standard/sim/sim_staff.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"

const StaffDetailScreen::Layout ScoutDetailScreen::kLayout = {kPack, 308, 198, {5, 6}, {204, 205},
                                                              203,   201, 202, 3,      5};

ScoutDetailScreen::ScoutDetailScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t mode)
    : StaffDetailScreen(owner, id, heap, mode, kLayout) {}

void ScoutDetailScreen::CountSkills(const StaffEntry& entry, int32_t out[5]) {
    sim_scout_skill_counts(out, sim_scout_master_of(&entry));
}

const char16_t* ScoutDetailScreen::NameOf(int32_t id) {
    return SysMsgTable7Text(id);
}

// Mode 0 goes with photo slot 0, while the candidate panel pairs mode 1 with slot 1, so the two
// panels do not ask for the same photo slot.
ScoutDetailPanel::ScoutDetailPanel(TaskBase* owner, int32_t id, CHeap* heap)
    : ScoutDetailScreen(owner, id, heap, 0) {
    SetPhotoSlot(0);
}

CandidateScoutPanel::CandidateScoutPanel(TaskBase* owner, int32_t id, CHeap* heap)
    : ScoutDetailScreen(owner, id, heap, 1) {
    SetPhotoSlot(1);
}
