/*
 * Supplies the scout's side of the staff change whose flow the base class runs. It names the
 * employed record, turns the candidate list into offers, and writes a choice back as a renewal or
 * a hire. Unlike the manager's change, it has a single source of candidates and no exceptions by
 * person.
 */
#include "standard/menu/club/MenuCtrl_ChangeScout.h"

#include <cstring>

#include "standard/app/TaskBase.h"
#include "standard/menu/club/MenuCtrl_ScoutCard.h"
#include "standard/menu/club/ScoutDetailScreen.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_staff_change.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int32_t kScoutIdEnd = 308;

}  // namespace

const StaffChangeCtrl::Kind MenuCtrl_ChangeScout::kKind = {287, 239, 1,   2,  420,
                                                           600, 601, 610, 12, 5};

MenuCtrl_ChangeScout::MenuCtrl_ChangeScout(TaskBase* owner, CHeap* heap)
    : StaffChangeCtrl(owner, heap, kKind) {}

// A reference to the season's own scout record, so writes through it change the club's scout.
StaffEntry& MenuCtrl_ChangeScout::Employed() const {
    return sim_state().own.scout_staff;
}

// Needs an id in range and bit 0 of the state word clear: a word of 2 allows the renewal, 3 does
// not. The word is copied out to respect alignment and aliasing.
bool MenuCtrl_ChangeScout::OffersRenewal(const StaffEntry& e) const {
    uint32_t flags = 0;
    std::memcpy(&flags, e.state, 4);
    return sim_in_open_range(e.staff_id, 0, kScoutIdEnd) && (flags & 1u) == 0;
}

void MenuCtrl_ChangeScout::RenewalOffer(int32_t* years, int32_t* salary) const {
    sim_scout_renewal_offer(years, salary);
}

void MenuCtrl_ChangeScout::AddCandidates() {
    const StaffCandidate* list = sim_scout_candidate_list();
    for (int32_t i = 0; i < kSimStaffCandidateSlots; ++i) {
        // Unfilled or out-of-range slots are passed over, so the offers can be fewer than the
        // slots.
        if (!sim_in_open_range(list[i].staff_id, 0, kScoutIdEnd)) {
            continue;
        }
        StaffEntry e;
        // The entry is made from the id first; the candidate's terms then replace its years and
        // salary, so the offer shows what this candidate asks.
        sim_make_scout_entry(e, list[i].staff_id);
        e.contract_years = static_cast<uint8_t>(list[i].years);
        e.salary = list[i].salary;
        AddOffer(e);
    }
}

// A renewal needs only the terms, as the scout is already employed. A hire also takes the id,
// copied beforehand so that the same candidate leaves the list afterwards.
void MenuCtrl_ChangeScout::Write(const StaffEntry& entry, int32_t years, bool employed) {
    if (employed) {
        sim_renew_scout(years, entry.salary);
    } else {
        const int32_t id = entry.staff_id;
        sim_hire_scout(id, years, entry.salary);
        sim_remove_scout_candidate(id);
    }
}

int32_t MenuCtrl_ChangeScout::AddCurrentPanel() {
    return Owner() != nullptr ? Owner()->AddNode<ScoutDetailPanel>(Heap()) : -1;
}

// Gives -1 without an owner, like the current scout's panel.
int32_t MenuCtrl_ChangeScout::AddCandidatePanel() {
    return Owner() != nullptr ? Owner()->AddNode<CandidateScoutPanel>(Heap()) : -1;
}

void MenuCtrl_ChangeScout::SetCard(MenuCtrl* card, const StaffEntry* entry, int32_t club) {
    // Fills the card only if it really is a scout card; otherwise the call does nothing.
    if (auto* c = dynamic_cast<MenuCtrl_ScoutCard*>(card)) {
        c->SetScout(entry, club, 1);
    }
}
