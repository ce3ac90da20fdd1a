/*
 * Changes the employed manager or scout in place: both are entries in the season state, and
 * renewals and hires write straight into them. An offer only computes terms, so the entry stays as
 * it is until the matching renewal is called with them. Hiring does not touch the candidate lists;
 * taking the hired person out of them is a separate call. The order inside a manager's hire
 * matters, since the flags depend on the outgoing person and the events follow the new entry.
 */
#include "standard/sim/sim_staff_change.h"

#include <cstring>

#include "standard/sim/sim_commitment.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_personnel.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_staff_market.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_year_record.h"

namespace {

constexpr int kFormerSlots = 5;
constexpr int kSpecialSlots = 2;
constexpr int kRenewalCount = 4;  // byte of the entry's state
constexpr int kAppointment = 5;

StaffEntry& manager() {
    return sim_state().own.squad.manager;
}

StaffEntry& scout() {
    return sim_state().own.scout_staff;
}

void renew(StaffEntry& e, int years, int32_t salary) {
    e.salary = salary;
    e.contract_years = static_cast<uint8_t>(years);
    // The count is one byte and stops at 255; wrapping to 0 would lose the salary steps that the
    // salary functions derive from it.
    if (e.state[kRenewalCount] < 255) {
        ++e.state[kRenewalCount];
    }
}

// Clears the first entry of the id (and its age); true when one was.
bool clearFirst(StaffCandidate* list, int n, int id, int32_t* ages) {
    for (int i = 0; i < n; ++i) {
        // Cleared entries carry id 0, so only ids above 0 may match.
        if (list[i].staff_id == id && id > 0) {
            list[i] = StaffCandidate{};
            if (ages != nullptr) {
                ages[i] = 0;
            }
            return true;
        }
    }
    return false;
}

}  // namespace

bool sim_is_manager_621() {
    return manager().staff_id == 621;
}

bool sim_is_manager_622() {
    return manager().staff_id == 622;
}

void sim_manager_renewal_offer(int32_t* years, int32_t* salary) {
    *salary = sim_manager_salary(manager(), 1);
    *years = 1 + sim_draw1(3);
}

void sim_scout_renewal_offer(int32_t* years, int32_t* salary) {
    *salary = sim_scout_salary(scout(), 1);
    *years = 1 + sim_draw1(3);
}

void sim_renew_manager(int years, int32_t salary) {
    renew(manager(), years, salary);
    sim_year_record().last_renewed_manager = manager().staff_id;
    sim_commitment_check(3);
}

void sim_renew_scout(int years, int32_t salary) {
    renew(scout(), years, salary);
}

void sim_hire_manager(int id, int years, int32_t salary) {
    // Both tests read the outgoing manager's id, so they must run before the entry is rebuilt
    // below.
    if (sim_is_manager_621()) {
        sim_game_flag_set(33);
    }
    if (sim_is_manager_622()) {
        sim_game_flag_set(36);
    }
    StaffEntry& e = manager();
    sim_make_manager_entry(e, id);
    e.contract_years = static_cast<uint8_t>(years);
    e.salary = salary;
    e.state[kAppointment] = 0;
    sim_event_dispatch(28);
    // The entry already holds the new manager here, so his country selects the region.
    sim_region_knowledge_add(sim_country_region(sim_manager_master(e.staff_id)->country_id), 4);
    sim_event_flag_set(44);
    sim_event_dispatch(4);
}

void sim_hire_scout(int id, int years, int32_t salary) {
    StaffEntry& e = scout();
    sim_make_scout_entry(e, id);
    e.contract_years = static_cast<uint8_t>(years);
    e.salary = salary;
    e.state[kAppointment] = 0;
}

void sim_remove_manager_candidate(int id) {
    clearFirst(sim_manager_candidate_list(), kSimStaffCandidateSlots, id, nullptr);
    StaffCandidate former[kFormerSlots];
    static_assert(sizeof former == sizeof(OwnClubBlock::staff_candidates));
    std::memcpy(former, sim_state().own.staff_candidates, sizeof former);
    // The entries are cleared in a typed local copy, which is written back only on a hit, while
    // the age at the same index is cleared directly in the state.
    if (clearFirst(former, kFormerSlots, id, sim_state().own.staff_candidate_ages)) {
        std::memcpy(sim_state().own.staff_candidates, former, sizeof former);
    }
    clearFirst(sim_special_manager_offers(), kSpecialSlots, id, nullptr);
}

void sim_remove_scout_candidate(int id) {
    clearFirst(sim_scout_candidate_list(), kSimStaffCandidateSlots, id, nullptr);
}
