/*
 * Closes the month for the own squad: it reviews the concerns of the eligible members, then raises
 * the recorded parameter peaks. The review snapshots the concern bits, runs one check per kind of
 * concern and compares both states to announce members newly concerned. A check sets its bits and
 * notes the details in the member's promise, or clears its bits. The checks read the season and
 * personal records, so the review advances the months in the squad and wipes part of the personal
 * records only afterwards.
 */
#include "standard/sim/sim_month_end_squad.h"

#include <cstring>
#include <initializer_list>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_distinction.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int kMonthsInSquad = 30;  // 16-bit count of the member's season record
constexpr uint32_t kPlayer = 0x1;
constexpr uint32_t kManager = 0x2;
constexpr uint32_t kPay = 0x4;
constexpr uint32_t kTime = 0x38;
constexpr uint32_t kFacility = 0x80;

SquadRecord& squad() {
    return sim_state().own.squad;
}

int monthsInSquad(int slot) {
    return LeU16(sim_own_member_stats(slot) + kMonthsInSquad);
}

// The month count rises at the end of the review, so a player starting at 0 is first checked in
// his fifth review, when it reads 4. A member who fails here is passed over by the checks and
// keeps the concern bits he had.
bool eligible(int slot) {
    return sim_member_can_play(squad(), slot) &&
           (sim_personal(slot).concerns & kSimConcernClosed) == 0 && monthsInSquad(slot) >= 4;
}

void clearConcern(int slot, uint32_t mask) {
    sim_member_concern_clear(squad().members[slot].player_id, mask);
}

int kindOf(int player_id) {
    return sim_player_extension(sim_player_master(player_id))->player_kind;
}

int relationClass(int row_kind, int entry_kind) {
    const int rows = sim_master_count(83);
    const uint8_t* row = sim_table83_row(sim_clamped_index(row_kind, rows > 0 ? rows : 1));
    return sim_is_index(entry_kind, 5) ? static_cast<int>(LeI32(row + 4 * entry_kind)) : -1;
}

int distance(int ax, int ay, int bx, int by) {
    return (ax > bx ? ax - bx : bx - ax) + (ay > by ? ay - by : by - ay);
}

void playerConcern(int i) {
    const SquadMember& m = squad().members[i];
    // Indexed by relation class. Each limit is one below a multiple of 16383, the grid step of
    // managerConcern, so homes 4, 6, 7, 3 or 2 steps apart already exceed it.
    constexpr int kLimits[5] = {65531, 98297, 114680, 49148, 32765};
    int best = 1;
    int choice = 0;
    for (int j = 0; j < kSimSquadSlots; ++j) {
        if (j == i || !sim_member_can_play(squad(), j)) {
            continue;
        }
        const SquadMember& o = squad().members[j];
        const int c = relationClass(kindOf(m.player_id), kindOf(o.player_id));
        if (!sim_is_index(c, 5)) {
            continue;
        }
        const int d = distance(m.home_x, m.home_y, o.home_x, o.home_y);
        const int p = c + 2;
        // As p is at least 2 and best starts at 1, a class 0 mate can be chosen too. The highest
        // class wins whatever the distance, and a tie keeps the lower slot.
        if (d > kLimits[c] && p > best) {
            best = p;
            choice = o.player_id;
        }
    }
    PersonalRecord& r = sim_personal(i);
    if (sim_is_valid_player_id(choice)) {
        r.promise.player_id = choice;
        r.concerns |= kPlayer;
    } else {
        clearConcern(i, kPlayer);
    }
}

void managerConcern(int i) {
    const SquadMember& m = squad().members[i];
    const StaffEntry& manager = squad().manager;
    // The cell number splits into column and row of a grid five wide: cell 7 is column 2, row 1,
    // at (32766, 16383).
    const int k = sim_manager_master(manager.staff_id)->zone_cell;
    const int cx = (k % 5) * 16383;
    const int cy = (k / 5) * 16383;
    if (distance(m.home_x, m.home_y, cx, cy) > 65531) {
        sim_personal(i).promise.manager_id = manager.staff_id;
        sim_personal(i).concerns |= kManager;
    } else {
        clearConcern(i, kManager);
    }
}

// Byte 5 over the larger of bytes 4 and 5: 10 and 8 give 0.8. Two zeros give 0, which falls under
// the 0.2 limit of payConcern.
float entryRatio(int slot) {
    const uint8_t* e = sim_season_entry(slot, 0);
    return sim_ratio(e[4], e[5]);
}

// A member paid under 70 percent of his wished salary is compared in three places, up to the first
// hit: a mate two grades lower earning more than the wish, a personnel list entry with a high
// offer, and a little-used mate paid at least as much. With a wish of 1000, a salary of 690 opens
// the search and 700 does not.
void payConcern(int i) {
    const SquadMember& m = squad().members[i];
    const int years = sim_member_wished_years(m);
    const int wished = sim_member_wished_salary(m, squad().club_level, years, 0);
    bool arises = false;
    if (wished > 0 && static_cast<float>(m.salary) / static_cast<float>(wished) < 0.7f) {
        for (int j = 0; j < kSimSquadSlots && !arises; ++j) {
            const SquadMember& o = squad().members[j];
            arises = j != i && sim_member_can_play(squad(), j) && o.exp_grade + 2 <= m.exp_grade &&
                     o.salary > wished;
        }
        const uint8_t* list = sim_state().own.personnel_list;
        for (int e = 0; e < 8 && !arises; ++e) {
            const uint8_t* entry = list + 44 * e;
            const int id = LeI32(entry);
            const int kind = entry[4];
            if (!sim_is_valid_player_id(id) || (kind != 16 && kind != 2)) {
                continue;
            }
            SquadMember other;
            if (kind == 16) {
                const int club = sim_clamped_range(LeI32(entry + 12), 0, kSimClubIds);
                sim_build_member_from_roster(other, club, *sim_club_roster_entry(club, id));
            } else {
                FreeAgentEntry agent{};
                agent.player_id = id;
                agent.age = sim_player_master(id)->start_age;
                sim_build_member_from_pool(other, agent);
            }
            const int offer = LeI32(entry + 20);
            const int gap = other.exp_grade - m.exp_grade;
            // For a salary of 500 an offer of 1000 is enough, if the grades differ by at most 2.
            arises = offer >= 2 * m.salary && gap <= 2 && gap >= -2;
        }
        if (!arises && entryRatio(i) >= 0.8f) {
            for (int j = 0; j < kSimSquadSlots && !arises; ++j) {
                arises = j != i && sim_member_can_play(squad(), j) && entryRatio(j) <= 0.2f &&
                         squad().members[j].salary >= m.salary;
            }
        }
    }
    PersonalRecord& r = sim_personal(i);
    if (arises) {
        r.promise.wished_salary = wished;
        r.promise.wished_years = years;
        r.concerns |= kPay;
    } else {
        clearConcern(i, kPay);
    }
}

int growthValue(const SquadMember& m) {
    int g = 0;
    sim_member_growth_phase(&g, m);
    return g;
}

void timeConcern(int i) {
    const SquadMember& m = squad().members[i];
    PersonalRecord& r = sim_personal(i);
    const int g = growthValue(m);
    uint32_t hits = 0;
    if (g >= 3) {
        // Comparing with limit times count avoids a division by 0: at g 4 and month_count_d 3, a
        // month_total_b of 89 hits and 90 does not. From g 5 on, month_count_b must also be 0.
        if (g <= 4 && r.month_total_b < 30 * r.month_count_d) {
            r.promise.time_kind = 2;
            hits |= 0x8;
        } else if (g >= 5 && g <= 7 && r.month_count_b == 0 &&
                   r.month_total_b < 45 * r.month_count_d) {
            r.promise.time_kind = 3;
            hits |= 0x8;
        } else if (g >= 8 && r.month_count_b == 0 && r.month_total_b < 60 * r.month_count_d) {
            r.promise.time_kind = 4;
            hits |= 0x8;
        }
        const bool newcomer =
            (sim_age_class(m.age) == 1 && (m.flags & 0x400000u) != 0) || (m.flags & 0x10000u) != 0;
        if (newcomer) {
            // These limits lie 15 below those of the first test. For the same g both tests store
            // the same time_kind, so neither spoils the other's result.
            const int limit = g <= 4 ? 15 : g <= 7 ? 30 : 45;
            if (r.month_total_a < limit * r.month_count_c) {
                r.promise.time_kind = g <= 4 ? 2 : g <= 7 ? 3 : 4;
                hits |= 0x20;
            }
        }
    }
    // A hit only adds bits: an earlier 0x8 stays when just 0x20 hits now. Without a hit the whole
    // mask goes, 0x10 included, which is not set here.
    if (hits != 0) {
        r.concerns |= hits;
    } else {
        clearConcern(i, kTime);
    }
}

int facilityKind(int grade, int money, int h, int line, int space) {
    if (h < 1) {
        h = 1;
    }
    const int column = line <= 1 ? 0 : line == 2 ? 1 : 2;
    const int base = column == 0 ? 11 : column == 1 ? 6 : 1;
    int kinds;
    const int* need;
    static const int kLow[1][3] = {{4, 4, 4}};
    static const int kMid[3][3] = {{11, 11, 11}, {8, 8, 8}, {4, 4, 4}};
    static const int kTop[5][3] = {{15, 14, 14}, {13, 12, 12}, {11, 11, 11}, {8, 8, 8}, {4, 4, 4}};
    if (grade >= 11 && money >= 440000) {
        kinds = 5;
        need = kTop[0];
    } else if (grade >= 7 && grade <= 10 && money >= 280000) {
        kinds = 3;
        need = kMid[0];
    } else if (grade >= 4 && grade <= 6 && money >= 160000) {
        kinds = 1;
        need = kLow[0];
    } else {
        return 0;
    }
    if (h > kinds || space < need[3 * (h - 1) + column]) {
        return 0;
    }
    return base + h - 1;
}

void facilityConcerns() {
    int e[10] = {};
    for (int slot = 0; slot < kSimFacilitySlots; ++slot) {
        const int id = sim_facility_slot_id(slot);
        if (id == 0 || sim_facility_ready(id) == 0) {
            continue;
        }
        const uint8_t* row = sim_table37_row(id);
        for (int k = 0; k < 10; ++k) {
            e[k] += row[11 + k];
        }
    }
    const OwnClubBlock& o = sim_state().own;
    const int space = sim_master_row(54, o.club_value_b, 40)[7] - sim_planned_space_sum();
    for (int i = 0; i < kSimSquadSlots; ++i) {
        if (!eligible(i)) {
            continue;
        }
        const SquadMember& m = squad().members[i];
        const int line = sim_position_line(m.position);
        int h;
        if (line == 0 || line == 1) {
            h = e[0] + e[2] + e[3];
        } else if (line == 2) {
            h = e[0] + e[4] + e[6];
        } else if (line == 3) {
            h = e[0] + e[1] + e[5];
        } else {
            clearConcern(i, kFacility);
            continue;
        }
        const int kind = facilityKind(m.exp_grade, o.funds, h, line, space);
        PersonalRecord& r = sim_personal(i);
        if (kind != 0) {
            r.promise.facility_kind = kind;
            // Keeps h as summed, before facilityKind lifts it to 1, so a kind can go with a sum of
            // 0.
            r.promise.facility_sum = static_cast<uint8_t>(h);
            r.concerns |= kFacility;
        } else {
            clearConcern(i, kFacility);
        }
    }
}

}  // namespace

int sim_monthly_concerns_review() {
    for (int i = 0; i < kSimSquadSlots; ++i) {
        PersonalRecord& r = sim_personal(i);
        if (sim_member_can_play(squad(), i) && (r.concerns & kSimConcernLinked) != 0) {
            // The sixth review with the link closes the member's concerns, and the counter is held
            // at 6. The flag is set before the checks, so eligible already leaves him out this
            // time.
            if (++r.link_months > 5) {
                r.link_months = 6;
                r.concerns |= kSimConcernClosed;
            }
        }
    }
    uint32_t before[kSimSquadSlots];
    for (int i = 0; i < kSimSquadSlots; ++i) {
        before[i] = sim_personal(i).concerns;
    }
    for (void (*concern)(int) : {playerConcern, managerConcern, payConcern, timeConcern}) {
        for (int i = 0; i < kSimSquadSlots; ++i) {
            if (eligible(i)) {
                concern(i);
            }
        }
    }
    facilityConcerns();
    for (int i = 0; i < kSimSquadSlots; ++i) {
        PersonalRecord& r = sim_personal(i);
        // Only the step from no concern to at least one counts; a member who had one and gains
        // another gets neither event bit nor mark.
        if (sim_member_can_play(squad(), i) && (before[i] & kSimConcernMask) == 0 &&
            (r.concerns & kSimConcernMask) != 0) {
            sim_member_event_bit_set(i, 26);
            r.season_marks |= 0x200u;
        }
    }
    for (int i = 0; i < kSimSquadSlots; ++i) {
        if (sim_is_valid_player_id(squad().members[i].player_id)) {
            uint8_t* stats = sim_own_member_stats(i);
            const int months = LeU16(stats + kMonthsInSquad);
            // Held at 65535, since wrapping to 0 would make a long-standing member fail the
            // four-month test again.
            const uint16_t next = static_cast<uint16_t>(months < 0xffff ? months + 1 : months);
            std::memcpy(stats + kMonthsInSquad, &next, 2);
        }
    }
    for (int i = 0; i < kSimSquadSlots; ++i) {
        // Bytes 4 to 35 of every slot's personal record, empty slots included, are zeroed after
        // the checks and before event 25 goes out.
        std::memset(reinterpret_cast<uint8_t*>(&sim_personal(i)) + 4, 0, 32);
    }
    sim_event_dispatch(25);
    return 0;
}

void sim_month_end_squad() {
    sim_monthly_concerns_review();
    SeasonState& s = sim_state();
    if (s.date.month == 0) {
        sim_staff_candidates_clear();
    }
    s.own.scout_event_word = 0;
    for (int i = 0; i < kSimSquadSlots; ++i) {
        const SquadMember& m = squad().members[i];
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        // The 55 peaks start at byte 32, right behind the 16-bit month count at 30. A parameter
        // that has dropped leaves its peak as it was.
        uint8_t* best = sim_own_member_stats(i) + 32;
        for (int p = 0; p < 55; ++p) {
            best[p] = best[p] > m.params[p] ? best[p] : m.params[p];
        }
    }
    int32_t& months = s.event_state.handler_words[4];
    if (months < 479952) {
        ++months;
    }
}
