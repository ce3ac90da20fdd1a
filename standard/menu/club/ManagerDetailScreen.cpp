/*
 * Supplies the manager-specific side of the shared staff panel. The layout goes to the base at
 * construction, and the base then reaches skill counts and names through the overridden hooks; the
 * two derived panels differ only in mode and photo slot.
 */
#include "standard/menu/club/ManagerDetailScreen.h"

#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_staff.h"
#include "standard/sys/MessageTexts.h"

const StaffDetailScreen::Layout ManagerDetailScreen::kLayout = {kPack, 679, 121, {6, 7}, {127, 128},
                                                                126,   124, 125, 2,      4};

ManagerDetailScreen::ManagerDetailScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t mode)
    : StaffDetailScreen(owner, id, heap, mode, kLayout) {}

void ManagerDetailScreen::CountSkills(const StaffEntry& entry, int32_t out[5]) {
    sim_manager_skill_counts(out, sim_manager_master_of(entry));
}

const char16_t* ManagerDetailScreen::NameOf(int32_t id) {
    return SysMsgTable6Text(id);
}

ManagerDetailPanel::ManagerDetailPanel(TaskBase* owner, int32_t id, CHeap* heap)
    : ManagerDetailScreen(owner, id, heap, 0) {
    SetPhotoSlot(0);
}

// Mode and photo slot are both 1 here and both 0 in ManagerDetailPanel.
CandidateManagerPanel::CandidateManagerPanel(TaskBase* owner, int32_t id, CHeap* heap)
    : ManagerDetailScreen(owner, id, heap, 1) {
    SetPhotoSlot(1);
}
