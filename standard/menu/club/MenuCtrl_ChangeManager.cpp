/*
 * Supplies the manager's side of the staff change whose flow the base class runs: which record is
 * employed, which offers exist, how a choice is written and which panels and card show it. Offers
 * come from three sources that are brought into one StaffEntry form. Renewals and hires end in
 * different season calls.
 */
#include "standard/menu/club/MenuCtrl_ChangeManager.h"

#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/menu/club/ManagerDetailScreen.h"
#include "standard/menu/club/MenuCtrl_ManagerCard.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_staff_change.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int32_t kManagerIdEnd = 679;
constexpr int32_t kFormerSlots = 5;
constexpr int32_t kSpecialSlots = 2;

// Flag bit 0 of an entry (the word at +12): no renewal offered.
bool NoRenewal(const StaffEntry& e) {
    // The state bytes are copied into a word, since reading them through a cast pointer could
    // break alignment and aliasing rules. A word of 5 has bit 0 set and blocks the renewal; 4 does
    // not.
    uint32_t flags = 0;
    std::memcpy(&flags, e.state, 4);
    return (flags & 1u) != 0;
}

}  // namespace

const StaffChangeCtrl::Kind MenuCtrl_ChangeManager::kKind = {275, 204, 0,   3,  410,
                                                             500, 501, 510, 11, 12};

MenuCtrl_ChangeManager::MenuCtrl_ChangeManager(TaskBase* owner, CHeap* heap)
    : StaffChangeCtrl(owner, heap, kKind) {}

// Returns the season's own record by reference, not a copy, so a change made through it alters the
// club's manager.
StaffEntry& MenuCtrl_ChangeManager::Employed() const {
    return sim_state().own.squad.manager;
}

// Each condition must hold: a manager id in range, bit 0 clear, and neither of the two special
// manager checks true.
bool MenuCtrl_ChangeManager::OffersRenewal(const StaffEntry& e) const {
    return sim_in_open_range(e.staff_id, 0, kManagerIdEnd) && !NoRenewal(e) &&
           !sim_is_manager_621() && !sim_is_manager_622();
}

void MenuCtrl_ChangeManager::RenewalOffer(int32_t* years, int32_t* salary) const {
    sim_manager_renewal_offer(years, salary);
}

void MenuCtrl_ChangeManager::AddCandidates() {
    // Slots whose id fails the range check are skipped, so empty ones add no offer. A null age
    // keeps the one sim_make_manager_entry set; years and salary come from the candidate, and
    // years must fit a byte.
    auto add = [&](const StaffCandidate& c, const int32_t* age) {
        if (!sim_in_open_range(c.staff_id, 0, kManagerIdEnd)) {
            return;
        }
        StaffEntry e;
        sim_make_manager_entry(e, c.staff_id);
        e.contract_years = static_cast<uint8_t>(c.years);
        e.salary = c.salary;
        if (age != nullptr) {
            e.age = static_cast<uint8_t>(*age);
        }
        AddOffer(e);
    };
    const StaffCandidate* scouting = sim_manager_candidate_list();
    for (int32_t i = 0; i < kSimStaffCandidateSlots; ++i) {
        add(scouting[i], nullptr);
    }
    StaffCandidate former[kFormerSlots];
    // The copy below is bytewise, so this stops the build if five candidates no longer match the
    // season block's size.
    static_assert(sizeof former == sizeof(OwnClubBlock::staff_candidates));
    std::memcpy(former, sim_state().own.staff_candidates, sizeof former);
    // The ages are kept in a separate array with the same index, so the two must stay in step.
    for (int32_t i = 0; i < kFormerSlots; ++i) {
        add(former[i], &sim_state().own.staff_candidate_ages[i]);
    }
    const StaffCandidate* special = sim_special_manager_offers();
    for (int32_t i = 0; i < kSpecialSlots; ++i) {
        add(special[i], nullptr);
    }
}

void MenuCtrl_ChangeManager::Write(const StaffEntry& entry, int32_t years, bool employed) {
    if (employed) {
        sim_renew_manager(years, entry.salary);
    } else {
        // The id is copied before the hire, so the removal uses the same id whatever the hire does
        // to the record behind the reference. Removing the candidate keeps a hired manager from
        // being offered again.
        const int32_t id = entry.staff_id;
        sim_hire_manager(id, years, entry.salary);
        sim_remove_manager_candidate(id);
    }
}

// Returns the new panel's handle, or -1 when there is no owner to add it to.
int32_t MenuCtrl_ChangeManager::AddCurrentPanel() {
    return Owner() != nullptr ? Owner()->AddNode<ManagerDetailPanel>(Heap()) : -1;
}

int32_t MenuCtrl_ChangeManager::AddCandidatePanel() {
    return Owner() != nullptr ? Owner()->AddNode<CandidateManagerPanel>(Heap()) : -1;
}

void MenuCtrl_ChangeManager::SetCard(MenuCtrl* card, const StaffEntry* entry, int32_t club) {
    // The base passes a general menu pointer; a null card or one of another type is ignored.
    if (auto* c = dynamic_cast<MenuCtrl_ManagerCard*>(card)) {
        c->SetManager(entry, club, 1);
    }
}

bool MenuCtrl_ChangeManager::OnStart() {
    // The order menu receives the value 2 through a pointer and its size.
    const int32_t block = 2;
    OpenMenu("SCOUT_ORDER", 3072u * 1024u, "MenuCtrl_ScoutOrder", &block, sizeof block);
    return true;
}
