/*
 * Fills the candidate lists of managers and scouts and prices staff. Each fill first notes who may
 * be drawn, leaving out the employed person and those on the previous list, then clears the list
 * and draws people whose level fits a window. For managers the window depends on the employed
 * scout and his regions, for scouts on the club level. Salaries come from a level table plus a
 * tenth for each renewal, and the guaranteed candidate is added last, after the drawn ones.
 */
#include "standard/sim/sim_staff_market.h"

#include <algorithm>
#include <cstring>

#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_personnel.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int kOrdinaryManagers = 621;
constexpr int kScouts = 308;

int table16(int table, int row) {
    uint16_t v = 0;
    std::memcpy(&v, sim_master_counted_row(table, row, 2), 2);
    return v;
}

int managerLevel(int id) {
    return sim_manager_master(id)->salary_class;
}

int scoutLevel(int id) {
    return sim_scout_master(id)->scout_class;
}

bool listed(const StaffCandidate* list, int n, int id) {
    for (int i = 0; i < n; ++i) {
        if (list[i].staff_id == id && list[i].years > 0) {
            return true;
        }
    }
    return false;
}

int managerSalaryOf(int id) {
    StaffEntry e;
    sim_make_manager_entry(e, id);
    return sim_manager_salary(e, 0);
}

int scoutSalaryOf(int id) {
    StaffEntry e;
    sim_make_scout_entry(e, id);
    return sim_scout_salary(e, 0);
}

// One random pick (stream 1, up to 1,000 rounds) of the ids that pass the test; -1 when none.
template <typename Ok>
int drawOne(int first, int end, Ok ok) {
    int n = 0;
    for (int id = first; id < end; ++id) {
        n += ok(id) ? 1 : 0;
    }
    // Counting first avoids 1,000 futile rounds and leaves the random stream untouched when no id
    // passes; redrawing after a miss gives all passing ids the same chance.
    if (n == 0) {
        return -1;
    }
    for (int round = 0; round < 1000; ++round) {
        const int id = first + sim_draw1(end - first);
        if (ok(id)) {
            return id;
        }
    }
    return -1;
}

}  // namespace

int sim_manager_salary(const StaffEntry& entry, int extra) {
    const int64_t b = 100LL * table16(28, managerLevel(entry.staff_id));
    // entry.state[4] counts renewals: a table value of 50 gives a base of 5000, and two renewals
    // with extra 1 make it 5000 + 1500 = 6500.
    double salary = static_cast<double>(
        b + static_cast<int64_t>(static_cast<double>(b) / 10.0 * (extra + entry.state[4])));
    // Codes of the employed scout lower the manager's salary, and the factors of several matching
    // codes multiply.
    for (int32_t code : sim_scout_master(sim_state().own.scout_staff.staff_id)->codes) {
        salary *= code == 23 ? 0.9 : code == 24 ? 0.7 : 1.0;
    }
    return sim_round10(std::min<int64_t>(static_cast<int64_t>(salary), 100000));
}

int sim_scout_salary(const StaffEntry& entry, int extra) {
    const int64_t b = 100LL * table16(29, scoutLevel(entry.staff_id));
    const int64_t salary =
        b + static_cast<int64_t>(static_cast<double>(b) / 10.0 * (extra + entry.state[4]));
    return sim_round10(std::min<int64_t>(salary, 100000));
}

void sim_manager_candidates(int guaranteed) {
    SeasonState& s = sim_state();
    StaffCandidate* list = sim_manager_candidate_list();
    bool pool[kOrdinaryManagers];
    const int own = s.own.squad.manager.staff_id;
    for (int id = 0; id < kOrdinaryManagers; ++id) {
        // The old list has to be read before it is cleared below, or its candidates could return
        // at once.
        pool[id] = id != own && !listed(list, kSimStaffCandidateSlots, id);
    }
    std::memset(list, 0, sizeof(StaffCandidate) * kSimStaffCandidateSlots);
    sim_reseed_step_stream();
    // One drawn place is given up for the guaranteed candidate, so the total aimed at stays 4 or
    // 2.
    const int target = (sim_own_scout_has_code(20) ? 4 : 2) - (guaranteed != 0 ? 1 : 0);
    const int threshold = sim_own_scout_has_code(21) ? 12 : 3;
    int bonus = 0;
    int firstChance = 0;
    if (sim_own_scout_has_code(22) && sim_scout_event_test(8)) {
        bonus = 4;
        firstChance = 100;
    }
    const int scout = scoutLevel(s.own.scout_staff.staff_id);
    int count = 0;
    for (int round = 0; round < 1000 && count < target; ++round) {
        for (int k = 0; k < kOrdinaryManagers && count < target; ++k) {
            const int id = sim_draw5(kOrdinaryManagers);
            if (!pool[id]) {
                continue;
            }
            const ManagerMaster* m = sim_manager_master(id);
            const int u = std::min(sim_region_scouting_level(sim_country_region(m->country_id)), 3);
            // With scout level 8, region level 2 and no bonus the window is 2 + 8 - 2 = 8, which
            // accepts levels 8 to 10; the fallback window below is then 0 and accepts levels 0 to
            // 6.
            int window = scout / 4 + 4 * u + bonus - 2;
            const int d = sim_draw5(100);
            // The region's share and the bonus count only for draws below 3, or below 12 with code
            // 21, except that a firstChance of 100 keeps them for the whole first round.
            if (d >= (round == 0 ? firstChance : 0) && d >= threshold) {
                window = scout / 4 - 2;
            }
            const int level = managerLevel(id);
            if (level >= std::min(std::max(window, 0), 10) && level <= std::max(window + 2, 6)) {
                list[count++] = {id, 1 + sim_draw5(3), managerSalaryOf(id)};
                pool[id] = false;
            }
        }
    }
    StaffCandidate* special = sim_special_manager_offers();
    std::memset(special, 0, sizeof(StaffCandidate) * 2);
    // Flags 33 and 36 are set by sim_hire_manager when 621 or 622 is replaced, so a manager who
    // has left is not offered again.
    if (sim_game_flag_test(32) && !sim_game_flag_test(33) && own != 621) {
        special[0] = {621, 5, 0};
    }
    if (sim_game_flag_test(22) && !sim_game_flag_test(36) && own != 622) {
        special[1] = {622, 5, 0};
    }
    if (guaranteed != 0) {
        const int id = drawOne(0, kOrdinaryManagers, [&](int m) {
            // Only people on the new list are excluded, so a level 0 person from the previous list
            // may come back.
            return managerLevel(m) == 0 && m != own && !listed(list, count, m);
        });
        if (id >= 0) {
            list[count] = {id, 1 + sim_draw1(3), 0};
        }
    }
}

void sim_scout_candidates(int guaranteed) {
    SeasonState& s = sim_state();
    StaffCandidate* list = sim_scout_candidate_list();
    bool pool[kScouts];
    const int own = s.own.scout_staff.staff_id;
    for (int id = 0; id < kScouts; ++id) {
        pool[id] = id != own && !listed(list, kSimStaffCandidateSlots, id);
    }
    std::memset(list, 0, sizeof(StaffCandidate) * kSimStaffCandidateSlots);
    const int e = std::min(s.own.squad.club_level / 2, 15);
    // Club level 16 gives e = 8 and scout levels 4 to 10; at the cap of e = 15 the window is 10 to
    // 15.
    const int low = e < 4 ? 1 : e <= 14 ? e - 4 : 10;
    const int high = e < 14 ? e + 2 : 15;
    int count = 0;
    for (int pick = 0; pick < 3; ++pick) {
        const int id = drawOne(0, kScouts, [&](int c) {
            return pool[c] && scoutLevel(c) >= low && scoutLevel(c) <= high;
        });
        if (id < 0) {
            break;
        }
        list[count++] = {id, 1 + sim_draw1(3), scoutSalaryOf(id)};
        pool[id] = false;
    }
    if (guaranteed != 0) {
        const int id = drawOne(0, kScouts, [&](int c) {
            return scoutLevel(c) == 0 && c != own && !listed(list, count, c);
        });
        if (id >= 0) {
            list[count] = {id, 1 + sim_draw1(3), 0};
        }
    }
}

void sim_staff_candidate_lists_clear() {
    std::memset(sim_manager_candidate_list(), 0, sizeof(StaffCandidate) * 4);
    std::memset(sim_scout_candidate_list(), 0, sizeof(StaffCandidate) * 4);
}
