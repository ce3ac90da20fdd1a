/*
 * Fills the own scout's domestic and foreign lists with players from computer clubs and keeps the
 * matching roster marks, regional knowledge and notice in step. A report gathers eligible players
 * who fit the scout order, then draws from them at random, accepting those whose level grade falls
 * in a window set by the scout, the region and luck. The month step wraps both reports: marks are
 * removed through the old lists before these are overwritten, and set again through the new ones.
 * Candidates live in a temporary block that is freed before each function returns.
 */
#include "standard/sim/sim_scouting.h"

#include <algorithm>
#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_scout_order.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

namespace {

// Sets or clears one flag on the roster entries of the players now in the list, so it has to run
// before the list changes if old marks are to go.
void marks(int which, uint32_t bit, bool on) {
    int slots = 0;
    const ScoutListEntry* list = sim_scout_list(which, &slots);
    for (int i = 0; i < slots; ++i) {
        if (RosterEntry* e = sim_roster_entry_ptr(list[i].player_id);
            e != nullptr && sim_is_valid_player_id(list[i].player_id)) {
            e->flags = on ? (e->flags | bit) : (e->flags & ~bit);
        }
    }
}

bool hasCode(const ScoutMaster* scout, int code) {
    return std::find(scout->codes, scout->codes + 8, code) != scout->codes + 8;
}

// Every eligible roster player of the domestic (country 1) or the foreign computer clubs: a
// valid id, not listed, younger than 43; club 228 only while it takes part.
template <typename Visit>
void forEachEligible(bool domestic, Visit visit) {
    const SeasonState& s = sim_state();
    for (int club = 0; club < kSimClubIds; ++club) {
        if (!sim_is_ai_club(club) || (club == 228 && s.extra_club_flag == 0) ||
            (sim_club_record(club)->country_id == 1) != domestic) {
            continue;
        }
        for (const RosterEntry& e : s.rosters[club].entries) {
            if (sim_is_valid_player_id(e.player_id) && (e.flags & kRosterListed) == 0 &&
                e.age < 43) {
                visit(club, e);
            }
        }
    }
}

}  // namespace

ScoutOrder& sim_scout_order(int slot) {
    // The orders are kept as raw bytes in the own club's block; this check ties the block's size
    // to exactly three orders.
    static_assert(sizeof(OwnClubBlock::personnel_records_24) == sizeof(ScoutOrder) * 3);
    return reinterpret_cast<ScoutOrder*>(
        sim_state().own.personnel_records_24)[sim_clamped_index(slot, 3)];
}

void sim_scout_order_set(const ScoutOrder& order, int slot) {
    // Out of range slots are dropped here, because the accessor would redirect them to a valid
    // slot and overwrite its order.
    if (slot >= 0 && slot < 3) {
        sim_scout_order(slot) = order;
    }
}

int sim_scout_random_player(int32_t* out_player, int32_t* out_club, bool domestic) {
    *out_player = 0;
    *out_club = 0;
    auto* candidates = static_cast<PersonnelCandidate*>(sim_temp_alloc());
    if (candidates == nullptr) {
        return 0;
    }
    int n = 0;
    forEachEligible(domestic, [&](int club, const RosterEntry& e) {
        candidates[n++] = {e.player_id, static_cast<uint16_t>(club), kSourceRoster, e.age};
    });
    const ScoutMaster* scout = sim_scout_master(sim_state().own.scout_staff.staff_id);
    const int low = scout->scout_class;
    // Class 1 gives grades 1..5, class 4 gives 4..6 and class 12 gives 12..13.
    const int high = low > 2 ? std::min(low + 2, 13) : 5;
    int found = 0;
    // The n > 0 test also protects the remainder below from a zero divisor. Players are drawn with
    // replacement, so a rejected one can use up several rounds.
    for (int round = 0; round < 1000 && n > 0 && found == 0; ++round) {
        const PersonnelCandidate& c =
            candidates[static_cast<int>((RandomStreams::Next(1) & 0xffffu) % n)];
        const int region = sim_country_region(sim_club_record(c.club_id)->country_id);
        const int grade = sim_player_master(c.player_id)->exp_grade;
        if (sim_region_scouting_level(region) > 0 && grade >= low && grade <= high) {
            *out_player = c.player_id;
            *out_club = c.club_id;
            found = 1;
        }
    }
    sim_temp_free(candidates);
    return found;
}

int sim_scout_report(int* out_best_class, bool domestic) {
    SeasonState& s = sim_state();
    int slots = 0;
    ScoutListEntry* list = sim_scout_list(domestic ? 0 : 1, &slots);
    auto* candidates = static_cast<PersonnelCandidate*>(sim_temp_alloc());
    *out_best_class = 0;
    if (candidates == nullptr) {
        // Without working memory the old list is still emptied, so no stale report remains.
        std::memset(list, 0, sizeof(ScoutListEntry) * static_cast<size_t>(slots));
        return 0;
    }
    const ScoutOrder& order = sim_scout_order(domestic ? 0 : 1);
    int n = 0;
    forEachEligible(domestic, [&](int club, const RosterEntry& e) {
        const int country = sim_club_record(club)->country_id;
        if ((order.filter & 1) != 0 && sim_country_region(country) != order.region) {
            return;
        }
        bool inList = false;
        for (int i = 0; i < slots; ++i) {
            // Compares with the previous report, which is why the list is wiped only after
            // gathering: a player is not reported twice running.
            inList = inList || list[i].player_id == e.player_id;
        }
        const PlayerMaster* p = sim_player_master(e.player_id);
        if (inList || ((order.filter & 4) != 0 && sim_player_style_group(p) != order.style_group) ||
            ((order.filter & 2) != 0 &&
             !sim_player_position_fits(p, static_cast<uint32_t>(order.position))) ||
            ((order.filter & 8) != 0 && sim_age_class(e.age) != order.age_class)) {
            return;
        }
        candidates[n++] = {e.player_id, static_cast<uint16_t>(club), kSourceRoster, e.age};
    });
    if ((order.filter & 0x10) != 0) {
        // Failing candidates get id 0 in place; n stays as it was and the draw loop skips them.
        sim_scout_order_filter(candidates, n, order.order_type);
    }
    std::memset(list, 0, sizeof(ScoutListEntry) * static_cast<size_t>(slots));
    sim_reseed_step_stream();
    const ScoutMaster* scout = sim_scout_master(s.own.scout_staff.staff_id);
    const int limit = hasCode(scout, 1) ? 8 : 5;
    // The chance in 100 that a draw uses the wide window: 12 with code 2, otherwise 3.
    const int threshold = hasCode(scout, 2) ? 12 : 3;
    int bonus = 0;
    int firstChance = 0;
    if (hasCode(scout, 3) && sim_scout_event_test(4)) {
        bonus = 4;
        // Makes every draw of the first round use the wide window, as draws from 100 stay below
        // 100.
        firstChance = 100;
    }
    if ((order.filter & 8) != 0 && ((hasCode(scout, 6) && order.age_class == 0) ||
                                    (hasCode(scout, 7) && order.age_class == 2))) {
        // Replaces a bonus of 4 from the event above; the two do not add up.
        bonus = 2;
    }
    const int levelBonus = hasCode(scout, 8) ? 1 : 0;
    const int b = scout->scout_class;
    int count = 0;
    int lastClub = -1;
    for (int round = 0; round < 1000 && count < limit && n > 0; ++round) {
        for (int k = 0; k < n && count < limit; ++k) {
            const int pick = sim_draw5(n);
            PersonnelCandidate& c = candidates[pick];
            // The last club changes only when a player is accepted, so neighbouring entries never
            // share a club. If one club alone is left, the loop runs out its rounds.
            if (c.player_id == 0 || c.club_id == lastClub) {
                continue;
            }
            const int country = sim_club_record(c.club_id)->country_id;
            const int u =
                std::min(sim_region_scouting_level(sim_country_region(country)) + levelBonus, 3);
            const PlayerMaster* p = sim_player_master(c.player_id);
            const int line = sim_position_line(p->position) & 3;
            const int e =
                (order.filter & 2) != 0 ? sim_value_class4(scout->position_levels[line]) : 0;
            const int d = sim_draw5(100);
            // Lowest grade the scout looks for. With bonus 0, u 2, e 1 and class 6 it is 0 + 2 + 1
            // + 3 - 2 = 4 at home and 0 + 1 + 1 + 8 - 2 = 8 abroad.
            int window = domestic ? bonus + u + e + b / 2 - 2 : bonus + e + b / 4 + 4 * u - 2;
            // Most draws fall back to a window without bonus or region level: the same figures
            // then give 2 at home and 0 abroad.
            if (d >= (round == 0 ? firstChance : 0) && d >= threshold) {
                window = domestic ? e + b / 2 - 2 : e + b / 4 - 2;
            }
            // The lower bound is held to 0..10 and the upper is at least 6, so window 2 accepts
            // grades 2..6 and window 8 accepts 8..10.
            if (p->exp_grade < std::min(std::max(window, 0), 10) ||
                p->exp_grade > std::max(window + 2, 6)) {
                continue;
            }
            const RosterEntry* entry = sim_club_roster_entry(c.club_id, c.player_id);
            ScoutListEntry& out = list[count++];
            out = {};
            out.player_id = c.player_id;
            out.club_id = c.club_id;
            out.source = kSourceRoster;
            out.age = c.age;
            // A starter gets kind 2 whatever his age; others get 1 below age 22 and 3 from 22 on.
            // Kind 1 keeps the fee of 0 set by the reset above.
            out.deal_kind = (entry->flags & kRosterStarter) != 0 ? 2 : c.age < 22 ? 1 : 3;
            if (out.deal_kind != 1) {
                SquadMember m;
                sim_build_member_from_roster(m, c.club_id, *entry);
                out.fee = sim_fee_rounded(m, s.rosters[c.club_id].club_level);
            }
            *out_best_class = std::max<int>(*out_best_class, p->exp_grade);
            lastClub = c.club_id;
            // Keeps the player from being drawn again in this report.
            c.player_id = 0;
        }
    }
    sim_temp_free(candidates);
    return count;
}

void sim_scout_month_step() {
    marks(0, kRosterScoutDomestic, false);
    marks(1, kRosterScoutForeign, false);
    int bestDomestic = 0;
    int bestForeign = 0;
    const int domestic = sim_scout_report(&bestDomestic, true);
    marks(0, kRosterScoutDomestic, true);
    const int foreign = sim_scout_report(&bestForeign, false);
    marks(1, kRosterScoutForeign, true);
    // Lists 2 and 3 carry the same two flags and are handled last, so a player on both list 0 and
    // list 2 ends without the domestic mark.
    marks(2, kRosterScoutDomestic, false);
    marks(3, kRosterScoutForeign, false);
    const int regionA = sim_scout_order(0).region;
    const int regionB = sim_scout_order(1).region;
    for (int r = 1; r < 15; ++r) {
        // The regions of both orders gain 1 and all others from 1 to 14 lose 1, whether or not the
        // order's region filter is on. Naming the same region twice still gains only 1.
        sim_region_knowledge_add(r, r == regionA || r == regionB ? 1 : -1);
    }
    if (sim_state().date.month != 0) {
        uint8_t notice[kSimReportSize] = {};
        const int32_t type = 6;
        // The type fills bytes 0..3, copied bytewise into the buffer; counts follow at 8 and 9 and
        // best grades at 10 and 11, domestic first.
        std::memcpy(notice, &type, 4);
        notice[8] = static_cast<uint8_t>(domestic);
        notice[9] = static_cast<uint8_t>(foreign);
        notice[10] = static_cast<uint8_t>(bestDomestic);
        notice[11] = static_cast<uint8_t>(bestForeign);
        sim_report_post(notice);
    }
}
