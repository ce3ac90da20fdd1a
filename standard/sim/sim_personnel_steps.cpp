/*
 * Moves players between the computer clubs' rosters, the own squad, the free-agent pool, the
 * released list and the trial entries as the calendar advances. The month and season bodies chain
 * the steps, and the year end ages everyone it processes and passes leavers on to the next free
 * pool or released slot. The steps hand work to each other through sim_state() and the lists
 * beside it, mostly as flag bits and zeroed slots, so the order of calls matters: a list is filled
 * before its marks are set, and marks are removed while the list still names the players. An empty
 * slot is one whose player id is not valid.
 */
#include "standard/sim/sim_personnel_steps.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/Kernel.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_agreement.h"
#include "standard/sim/sim_commitment.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup_edit.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_loan.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_scouting.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_staff_market.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/sim_year_record.h"
#include "standard/sim/sim_youth.h"
#include "standard/sim/sim_zone.h"

namespace {

// Set on arrival for a borrowed player. The season end tests it before anything else, so he is
// sent away without being aged or losing a contract year in the squad loop.
constexpr uint32_t kOnLoanIn = 0x10000u;
constexpr uint32_t kMemberJoined = 0x20000000u;

// Stream 1: the retirement percentage of the growth type at the age.
bool retirementDraw(int player_id, int age) {
    // From 45 on the answer is fixed and no random number is used up. At 44 and below the
    // percentage decides: a row value of 0 never retires a player, 30 retires him on draws 0 to
    // 29.
    if (age > 44) {
        return true;
    }
    const uint8_t* row = sim_master_counted_row(
        26, sim_player_extension(sim_player_master(player_id))->growth_curve, 46);
    return sim_draw1(100) < row[sim_clamped_index(age, 46)];
}

// The bit sits on the roster entry, not in the list, so the ids must be read before the list is
// wiped. An id without a roster entry is skipped.
void clearListMarks(int which, uint32_t bit) {
    int slots = 0;
    ScoutListEntry* list = sim_scout_list(which, &slots);
    for (int i = 0; i < slots; ++i) {
        if (RosterEntry* e = sim_roster_entry_ptr(list[i].player_id)) {
            e->flags &= ~bit;
        }
    }
    std::memset(list, 0, sizeof(ScoutListEntry) * static_cast<size_t>(slots));
}

// Staff without contract years, or with bit 0 of state[0] already set, are left exactly as they
// are and do not even age. The bit set at the end therefore freezes the entry for later year ends.
void staffYearEnd(StaffEntry& staff, bool manager) {
    if (staff.contract_years == 0 || (staff.state[0] & 1u) != 0) {
        return;
    }
    --staff.contract_years;
    ++staff.age;
    // Stops at 255 so that the byte does not wrap back to 0.
    if (staff.state[5] < 255) {
        ++staff.state[5];
    }
    const bool special = staff.staff_id == 621 || staff.staff_id == 622;
    // Both tests see the values after this year's change. A manager of 79 turns 80 and is marked,
    // other staff are marked on turning 50, and the two special ids are marked when their years
    // drop from 2 to 1.
    if ((manager && ((special && staff.contract_years < 2) || staff.age > 79)) ||
        (!manager && staff.age > 49)) {
        staff.state[0] |= 1u;
    }
}

// Draws the new player ids into the empty pool slots from the first free one.
void poolRefill(int first_free) {
    uint8_t* block = static_cast<uint8_t*>(sim_temp_alloc());
    // Without a work block the pool stays as it is, with its free slots still empty.
    if (block == nullptr) {
        return;
    }
    int32_t* ids = nullptr;
    int n = sim_new_player_ids(block, &ids);
    FreeAgentEntry* pool = sim_state().free_agents;
    for (int slot = first_free; slot < kSimPoolSlots && n > 0; ++slot) {
        int found = -1;
        // Zero ids in the array are not usable, so the draw is repeated up to 1000 times until it
        // hits a real one.
        for (int round = 0; round < 1000 && found < 0; ++round) {
            const int k = sim_draw1(n);
            if (ids[k] != 0) {
                found = k;
            }
        }
        // No usable id came up for this slot; it stays untouched and the next slot tries again.
        if (found < 0) {
            continue;
        }
        const int id = ids[found];
        // The last id moves into the drawn place and the count shrinks, so no array element is
        // drawn twice. With n = 5 and found = 1, ids[4] moves to ids[1] and n becomes 4.
        ids[found] = ids[--n];
        std::memset(&pool[slot], 0, sizeof pool[slot]);
        pool[slot].player_id = id;
        pool[slot].age = static_cast<uint8_t>(sim_pool_age(id));
        // One to four seasons in the pool, written after the entry was zeroed. The year end counts
        // them down and marks the player as retiring when they reach 0.
        sim_pool_seasons(pool[slot]) = static_cast<uint8_t>(1 + sim_draw1(4));
    }
    sim_temp_free(block);
}

int youthIndexOf(int player_id) {
    const YouthRecord& y = sim_state().own.youth_record;
    for (int i = 0; i < kSimYouthMembers; ++i) {
        if (y.members[i].player_id == player_id) {
            return i;
        }
    }
    return -1;
}

bool agreementNames(int player_id) {
    const AgreementEntry* list = sim_agreement_list();
    for (int a = 0; a < kSimAgreementSlots; ++a) {
        if (list[a].player_id == player_id) {
            return true;
        }
    }
    return false;
}

// Candidates age; the third season as candidate or an age above 18 ends the candidacy unless
// an agreement names him.
void youthCandidatesYearEnd() {
    YouthRecord& y = sim_state().own.youth_record;
    for (int i = 0; i < kSimYouthMembers; ++i) {
        SquadMember& m = y.members[i];
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        YouthGrowthRecord& g = y.growth[i];
        // The count before this year end, so a value of 2 means the third season is now complete.
        const int count = g.seasons_as_candidate;
        m.age = static_cast<uint8_t>(m.age < 255 ? m.age + 1 : 255);
        g.seasons_as_candidate = static_cast<uint8_t>(count < 255 ? count + 1 : 255);
        // A candidate of 18 turns 19 here and drops out. One named in an agreement must stay,
        // because sim_agreements_arrive copies him from this record. Member and growth share an
        // index and are cleared together.
        if ((count >= 2 || m.age > 18) && !agreementNames(m.player_id)) {
            std::memset(&m, 0, sizeof m);
            std::memset(&g, 0, sizeof g);
        }
    }
}

// PLL, CPU and bus clock in MHz. Both thread bodies raise it at the start and lower it as their
// last act, so a new early return in either has to lower it too.
void setClock(bool raised) {
    if (raised) {
        scePowerSetClockFrequency(333, 333, 166);
    } else {
        scePowerSetClockFrequency(222, 222, 111);
    }
}

}  // namespace

void sim_free_agent_marks(bool on) {
    const ScoutListEntry* list = sim_free_agent_list();
    for (int i = 0; i < kSimFreeAgentSlots; ++i) {
        for (FreeAgentEntry& e : sim_state().free_agents) {
            // The validity test keeps an empty list slot from matching an empty pool entry, as
            // both hold the same zero id.
            if (e.player_id == list[i].player_id && sim_is_valid_player_id(e.player_id)) {
                e.flags = on ? (e.flags | kRosterFreeAgent) : (e.flags & ~kRosterFreeAgent);
            }
        }
    }
}

void sim_free_agent_list_build() {
    static constexpr int kTargets[4] = {1, 3, 3, 3};
    ScoutListEntry* list = sim_free_agent_list();
    int have[4] = {};
    for (int i = 0; i < kSimFreeAgentSlots; ++i) {
        if (sim_is_valid_player_id(list[i].player_id)) {
            ++have[sim_position_line(sim_player_master(list[i].player_id)->position) & 3];
        }
    }
    FreeAgentEntry* pool = sim_state().free_agents;
    bool taken[kSimPoolSlots] = {};
    // Tells whether a pool entry may be listed. The taken array covers players picked during this
    // call, since their pool flags do not change until later.
    auto candidate = [&](int k) {
        const FreeAgentEntry& e = pool[k];
        if (taken[k] || !sim_in_open_range(e.player_id, 0, kSimAvailabilityBytes) ||
            (e.flags & kRosterListed) != 0 || e.age >= 43) {
            return false;
        }
        const PlayerMaster* p = sim_player_master(e.player_id);
        return p->country_id == 1 || sim_is_default_division_club(p->start_club_id);
    };
    sim_reseed_step_stream();
    for (int line = 0; line < 4; ++line) {
        for (int missing = kTargets[line] - have[line]; missing > 0; --missing) {
            int chosen = -1;
            // Each suitable player has a 5 percent chance per pass, over five passes. A lone
            // candidate is thus found in about 23 percent of the tries, and the list can stay
            // short of its targets.
            for (int pass = 0; pass < 5 && chosen < 0; ++pass) {
                for (int k = 0; k < kSimPoolSlots && chosen < 0; ++k) {
                    if (candidate(k) &&
                        (sim_position_line(sim_player_master(pool[k].player_id)->position) & 3) ==
                            line &&
                        sim_draw5(100) < 5) {
                        chosen = k;
                    }
                }
            }
            int slot = -1;
            for (int i = 0; i < kSimFreeAgentSlots && slot < 0; ++i) {
                if (!sim_is_valid_player_id(list[i].player_id)) {
                    slot = i;
                }
            }
            // Ends this line only; the next line still gets its own search.
            if (chosen < 0 || slot < 0) {
                break;
            }
            taken[chosen] = true;
            list[slot] = {};
            list[slot].player_id = pool[chosen].player_id;
            list[slot].source = kSourcePool;
            list[slot].age = pool[chosen].age;
        }
    }
}

void sim_trial_sign_won() {
    for (int i = 0; i < kSimTrialEntries; ++i) {
        TrialEntry& t = sim_trial_entry(i);
        if (!sim_is_valid_player_id(t.player_id)) {
            continue;
        }
        // The entry itself stays in the trial block, which the month body clears one month later.
        if (sim_is_ai_club(t.winner) && !sim_is_own_club(t.winner)) {
            sim_roster_sign(sim_state().rosters[t.winner], t.player_id, kSourceTrial, t.age, 0);
            sim_roster_reorder(t.winner);
        } else if (t.club_count > 0 && t.winner == 0) {
            // Nobody won this player, so the clubs after him get bit 0 back and can court someone
            // again. The losers of a decided trial were already freed in sim_trial_interest_step.
            for (int c = 0; c < t.club_count && c < 6; ++c) {
                if (sim_is_ai_club(t.clubs[c])) {
                    sim_state().rosters[t.clubs[c]].roster_flags &= ~1u;
                }
            }
        }
    }
}

// Filters the new player ids by region, then draws from them at random until the limit, the trial
// slots or 1000 rounds are used up. A player passes when his grade lies in a window that depends
// on the scout and on how well his region is scouted.
int sim_trial_invite(int round_flag, int limit, int unfiltered) {
    uint8_t* block = static_cast<uint8_t*>(sim_temp_alloc());
    if (block == nullptr) {
        // The same answer as when nobody fits, so the season body goes on to its fallback calls.
        return 0;
    }
    int32_t* ids = nullptr;
    int n = sim_new_player_ids(block, &ids);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const int region = sim_country_region(sim_player_master(ids[i])->country_id);
        // Region 1 is open in both rounds; another region needs scouting level 3 and the round
        // flag, unless the filter is off.
        if (unfiltered != 0 || region == 1 ||
            (round_flag != 0 && sim_region_scouting_level(region) == 3)) {
            ids[kept++] = ids[i];
        }
    }
    n = kept;
    sim_reseed_step_stream();
    // This replaces the caller's limit, even the limit of 1 in the last fallback call.
    if (round_flag == 0 && sim_own_scout_has_code(25)) {
        limit = 7;
    }
    const int threshold = sim_own_scout_has_code(26) ? 12 : 3;
    int bonus = 0;
    int firstChance = 0;
    if (round_flag != 0 && sim_own_scout_has_code(27) && sim_scout_event_test(16)) {
        bonus = 4;
        // No draw reaches 100, so with this event every pick of the first pass keeps the full
        // window.
        firstChance = 100;
    }
    const int scout = sim_scout_master(sim_state().own.scout_staff.staff_id)->scout_class;
    int invited = 0;
    bool full = false;
    // Picks are made with replacement, so one pass over n draws may miss some ids and hit others
    // twice. Further rounds give the missed ones a chance.
    for (int round = 0; round < 1000 && invited < limit && !full && n > 0; ++round) {
        for (int k = 0; k < n && invited < limit && !full; ++k) {
            const int pick = sim_draw5(n);
            const int id = ids[pick];
            if (id == 0) {
                continue;
            }
            const PlayerMaster* p = sim_player_master(id);
            const int t = std::min(sim_region_scouting_level(sim_country_region(p->country_id)), 3);
            // The window is the lowest accepted grade before clamping. Scout class 8, region level
            // 2 and no bonus give 2 + 8 - 2 = 8, which accepts grades 8 to 10.
            int window = scout / 4 + 4 * t + bonus - 2;
            const int d = sim_draw5(100);
            // Without the event the full window survives only on a draw below the threshold, 3 or
            // 12 percent. Otherwise region and bonus drop out, and scout class 8 gives 0, which
            // accepts grades 0 to 6.
            if (d >= (round == 0 ? firstChance : 0) && d >= threshold) {
                window = scout / 4 - 2;
            }
            // The lower bound is held within 0 to 10 and the upper one never falls below 6, so a
            // weak scout still finds players.
            if (p->exp_grade < std::min(std::max(window, 0), 10) ||
                p->exp_grade > std::max(window + 2, 6)) {
                continue;
            }
            int slot = -1;
            for (int i = 0; i < kSimTrialEntries && slot < 0; ++i) {
                if (!sim_is_valid_player_id(sim_trial_entry(i).player_id)) {
                    slot = i;
                }
            }
            if (slot < 0) {
                // The flag stops the outer loop as well; the break alone would leave just the
                // inner one.
                full = true;
                break;
            }
            TrialEntry& e = sim_trial_entry(slot);
            e = {};
            e.player_id = id;
            e.age = static_cast<uint8_t>((RandomStreams::Next(5) & 1u) != 0 ? 22 : 18);
            e.round_flag = static_cast<uint8_t>(round_flag != 0 ? 1 : 0);
            // A throwaway member, built to get the six ratings at the drawn age. Their mean gives
            // the grade: a sum of 186 is a mean of 31 and grade 2.
            SquadMember m;
            sim_build_member(m, p, e.age);
            uint8_t ratings[6];
            sim_member_ratings(ratings, m, nullptr);
            int sum = 0;
            for (uint8_t r : ratings) {
                sum += r;
            }
            const int mean = sum / 6;
            e.grade = static_cast<uint8_t>(mean >= 40 ? 3 : mean >= 30 ? 2 : mean >= 20 ? 1 : 0);
            // Grade 3 is confirmed in 81 percent of the cases, grade 2 in 31, lower grades never.
            // Unconfirmed players interest default-division clubs only.
            e.confirmed = static_cast<uint8_t>((e.grade == 3 && sim_draw5(100) < 81) ||
                                               (e.grade == 2 && sim_draw5(100) < 31));
            ++sim_trial_count();
            // A zero id is passed over by later picks, so nobody is invited twice from the same
            // array element.
            ids[pick] = 0;
            ++invited;
        }
    }
    sim_temp_free(block);
    return invited;
}

// Works in two passes: the clubs already courting gain interest first, then new clubs join at 0. A
// club that joins now makes its first gain in the next call.
void sim_trial_interest_step(int week) {
    SeasonState& s = sim_state();
    for (int i = 0; i < kSimTrialEntries; ++i) {
        TrialEntry& t = sim_trial_entry(i);
        if (!sim_is_valid_player_id(t.player_id) || t.club_count == 0 || t.winner != 0) {
            continue;
        }
        // Clubs gain in the order they joined and the loop ends at the first to reach 100, so an
        // earlier club beats a later one in the same step.
        for (int c = 0; c < t.club_count && c < 6 && t.winner == 0; ++c) {
            if (t.interest[c] < 100) {
                // A gain is at most 64, so a club needs at least two steps to win.
                t.interest[c] = static_cast<uint8_t>(std::min(100, t.interest[c] + sim_draw1(65)));
            }
            if (t.interest[c] >= 100) {
                t.winner = t.clubs[c];
            }
        }
        if (t.winner != 0) {
            for (int c = 0; c < t.club_count && c < 6; ++c) {
                // The losing clubs get bit 0 back and may court another player in the pass below;
                // the winner keeps its bit.
                if (t.clubs[c] != t.winner && sim_is_ai_club(t.clubs[c])) {
                    s.rosters[t.clubs[c]].roster_flags &= ~1u;
                }
            }
        }
    }
    for (int i = 0; i < kSimTrialEntries; ++i) {
        TrialEntry& t = sim_trial_entry(i);
        // At week 0 the players invited with the round flag are left out, so the season body's
        // call raises interest just in the others.
        if (!sim_is_valid_player_id(t.player_id) || t.club_count >= 6 || t.winner != 0 ||
            (week <= 0 && t.round_flag != 0)) {
            continue;
        }
        for (int club = 0; club < kSimClubIds && t.club_count < 6; ++club) {
            ClubRoster& r = s.rosters[club];
            // Bit 0 limits a club to one trial player at a time. The draw accepts 21 percent of
            // clubs at grade 0 and 81 percent at grade 3, and a club of level 16 to 23 wants at
            // least grade 2. The draw comes late in the test, so clubs ruled out earlier use up no
            // random number.
            if (!sim_is_ai_club(club) || (club == 228 && s.extra_club_flag == 0) ||
                (r.roster_flags & 1u) != 0 ||
                (t.confirmed == 0 && !sim_is_default_division_club(club)) ||
                sim_draw1(100) > 20 * t.grade + 20 || r.club_level / 8 > t.grade) {
                continue;
            }
            t.clubs[t.club_count] = club;
            t.interest[t.club_count] = 0;
            ++t.club_count;
            r.roster_flags |= 1u;
        }
    }
}

// Each agreement is matched to the place the player comes from, he is moved into a free squad
// slot, and the agreed terms are then laid over whatever was copied.
void sim_agreements_arrive() {
    sim_event_dispatch(16);
    SeasonState& s = sim_state();
    SquadRecord& squad = s.own.squad;
    AgreementEntry* list = sim_agreement_list();
    for (int a = 0; a < kSimAgreementSlots; ++a) {
        AgreementEntry& g = list[a];
        // A player for whom there is no room keeps his agreement, and the next call tries again.
        if (!sim_is_valid_player_id(g.player_id) ||
            !sim_squad_has_room(nullptr, sim_player_master(g.player_id), 0, 0)) {
            continue;
        }
        int slot = 0;
        // Depends on the room check just made, as the search simply runs on to the first empty
        // slot.
        while (sim_is_valid_player_id(squad.members[slot].player_id)) {
            ++slot;
        }
        SquadMember& m = squad.members[slot];
        const RosterEntry* fromRoster = nullptr;
        if (g.source == kSourceRoster) {
            fromRoster = sim_club_roster_entry(g.source_club, g.player_id);
            // An entry for a different player counts as not found; the member is then built from
            // the master data further down.
            fromRoster = fromRoster->player_id == g.player_id ? fromRoster : nullptr;
        }
        FreeAgentEntry* fromPool = nullptr;
        for (FreeAgentEntry& e : s.free_agents) {
            if (g.source == kSourcePool && e.player_id == g.player_id) {
                fromPool = &e;
            }
        }
        const int youth = g.source == kSourceYouth ? youthIndexOf(g.player_id) : -1;
        SquadMember* image = g.source == kSourceEdit ? sim_edit_member_image(g.player_id) : nullptr;
        if (image != nullptr && image->player_id != g.player_id) {
            image = nullptr;
        }
        if (image != nullptr) {
            m = *image;
            // The source is wiped after the copy so that the player does not exist in two places.
            std::memset(image, 0, sizeof *image);
        } else if (youth >= 0) {
            YouthRecord& y = s.own.youth_record;
            m = y.members[youth];
            std::memset(&y.members[youth], 0, sizeof y.members[youth]);
            std::memset(&y.growth[youth], 0, sizeof y.growth[youth]);
        } else if (fromRoster != nullptr) {
            // The member has to be built before the release, because fromRoster points into the
            // roster that the release changes.
            sim_build_member_from_roster(m, g.source_club, *fromRoster);
            sim_roster_release(g.source_club, g.player_id, 1, 0);
            sim_roster_reorder(g.source_club);
            // A loan keeps the built flags and adds its own; a permanent signing starts from a
            // single fixed flag.
            m.flags = g.loan != 0 ? (m.flags | kOnLoanIn) : 0x400000u;
            if (g.loan != 0) {
                // The loan table runs parallel to the squad slots, so the parent club is stored
                // under the member's slot.
                sim_loan_table()[slot] = {g.player_id, g.source_club};
            } else {
                sim_season_signing_add(g.player_id, g.source_club);
            }
        } else if (fromPool != nullptr) {
            sim_build_member_from_pool(m, *fromPool);
            std::memset(fromPool, 0, sizeof *fromPool);
            sim_drop_from_lists(g.player_id);
        } else {
            // No source entry was found, so the master data supplies the member. An agreement age
            // of 0 means none was stored, and the start age is used.
            sim_build_member(m, sim_player_master(g.player_id),
                             g.age != 0 ? g.age : sim_player_master(g.player_id)->start_age);
        }
        m.contract_years_left = g.years;
        m.contract_years = g.years;
        m.salary = g.salary;
        // Multiplied in 64 bits and capped to fit the field: 1,000,000,000 a year for 3 years is
        // stored as 2,147,483,647.
        m.contract_total =
            static_cast<int32_t>(std::min<int64_t>(int64_t{g.salary} * g.years, 0x7fffffff));
        m.target_kind = g.promise[0];
        m.target_value = static_cast<uint8_t>(g.promise[1]);
        if (g.age != 0) {
            m.age = g.age;
        }
        m.flags &= ~(kRosterAgreed | kRosterFreeAgent | kRosterScoutForeign | kRosterScoutDomestic);
        // History, statistics and personal record belong to the slot, so what the previous holder
        // left there must go before the newcomer uses it.
        std::memset(&sim_history_record_ago(0)->entries[slot], 0, sizeof(SeasonHistoryEntry));
        sim_history_record_ago(0)->entries[slot].player_id = g.player_id;
        std::memset(sim_own_member_stats(slot), 0, 104);
        std::memset(sim_personal_record(slot), 0, 200);
        sim_lineup_add_member(squad, slot);
        sim_lineup_order_add(squad, slot);
        sim_setpiece_add(squad, slot);
        sim_squad_assign_numbers(squad, slot);
        m.flags |= kMemberJoined;
        sim_year_record().last_joined = g.player_id;
        // Cleared last, since the lines above still read the player id and terms through g.
        std::memset(&g, 0, sizeof g);
        sim_commitment_check(1);
    }
    sim_event_dispatch(38);
}

void sim_personnel_month_body() {
    setClock(true);
    SeasonState& s = sim_state();
    const int month = s.date.month;
    sim_agreements_arrive();
    // Month 0 is left out here; the season body does its own filling with argument 1, except in
    // the first season.
    if (month > 0) {
        sim_ai_squads_fill(0);
    }
    // Won players are signed in month 1 and the block is emptied in month 2. Clearing it earlier
    // would lose the winners.
    if (month == 1) {
        sim_trial_sign_won();
    } else if (month == 2) {
        sim_trial_block_clear();
    }
    sim_offers_make();
    if (month == 0 || month == 4 || month == 8) {
        sim_free_agent_list_build();
        sim_free_agent_marks(true);
    }
    sim_zone_step(false, 0);
    setClock(false);
}

void sim_personnel_season_body() {
    setClock(true);
    const bool first = sim_is_first_season();
    if (!first) {
        sim_ai_squads_fill(1);
        sim_offers_make();
    }
    sim_scout_month_step();
    const int month = sim_state().date.month;
    if (month == 0 || month == 4 || month == 8) {
        sim_free_agent_list_build();
        sim_free_agent_marks(true);
    }
    sim_manager_candidates(1);
    sim_scout_candidates(1);
    // First round: three scouted players, then three from any region, then a single one. Each
    // fallback runs only if the call before it invited nobody.
    int invited = sim_trial_invite(1, 3, 0);
    if (invited == 0) {
        invited = sim_trial_invite(1, 3, 1);
    }
    if (invited == 0) {
        invited = sim_trial_invite(1, 1, 1);
    }
    // The first round brings at most 3, so the second aims at 4 to 7 and both together at seven.
    const int second = 7 - invited;
    if (sim_trial_invite(0, second, 0) == 0 && sim_trial_invite(0, second, 1) == 0) {
        sim_trial_invite(0, 1, 1);
    }
    if (!first) {
        sim_trial_interest_step(0);
    }
    sim_rookies_draw();
    setClock(false);
}

void sim_personnel_month_end() {
    sim_loan_returns();
    sim_event_dispatch(5);
    sim_manager_candidates(0);
    sim_scout_candidates(0);
}

void sim_personnel_week_step() {
    const int week = sim_state().date.week;
    // Runs twice a month, in weeks 0 and 2, despite the name of the step.
    if (week == 0 || week == 2) {
        sim_scout_month_step();
    }
    sim_offer_countdown();
}

void sim_personnel_week_end() {
    for (SquadMember& m : sim_state().own.squad.members) {
        if (sim_is_valid_player_id(m.player_id) && m.target_kind == 4 && m.target_counter < 24) {
            ++m.target_counter;
        }
    }
    if (sim_state().date.month == 0) {
        sim_trial_interest_step(sim_state().date.week);
    }
}

void sim_personnel_year_end() {
    SeasonState& s = sim_state();
    // The scouting and free-agent marks go first, while the lists still name their players and
    // nobody has left a roster or the pool.
    clearListMarks(0, kRosterScoutDomestic);
    clearListMarks(1, kRosterScoutForeign);
    clearListMarks(2, kRosterScoutDomestic);
    clearListMarks(3, kRosterScoutForeign);
    sim_free_agent_marks(false);
    std::memset(sim_free_agent_list(), 0, sizeof(ScoutListEntry) * kSimFreeAgentSlots);
    sim_staff_candidate_lists_clear();

    ReleasedEntry* released = sim_released_list();
    for (int i = 0; i < kSimReleasedSlots; ++i) {
        // The countdown sits behind the validity test, so empty slots are not decremented.
        if (sim_is_valid_player_id(released[i].player_id) && --released[i].seasons_left == 0) {
            std::memset(&released[i], 0, sizeof released[i]);
        }
    }
    // From here on r is the next free released slot. It keeps counting past the end of the list,
    // and the comparison with kSimReleasedSlots then turns further players away.
    int r = sim_released_list_compact();

    static constexpr uint32_t kHeld = kRosterRequested | kRosterAgreed | kRosterExchange;
    for (FreeAgentEntry& e : s.free_agents) {
        // Pool players tied to a request, agreement or exchange are passed over whole: they
        // neither age nor leave, so an agreement can still find them.
        if (!sim_is_valid_player_id(e.player_id) || (e.flags & kHeld) != 0) {
            continue;
        }
        ++e.age;
        uint8_t& seasons = sim_pool_seasons(e);
        if (seasons > 0) {
            --seasons;
        }
        // Retirement takes two year ends. The mark set below is acted on here a year later, so the
        // player stays available for one more season.
        if ((e.flags & kRosterRetiring) != 0) {
            const int id = e.player_id;
            sim_drop_from_lists(id);
            if (r < kSimReleasedSlots) {
                sim_released_put(id, 1 + sim_draw1(4), r);
            }
            ++r;
            std::memset(&e, 0, sizeof e);
        } else if (e.age > 44 || seasons == 0) {
            e.flags |= kRosterRetiring;
        }
    }
    // Compacted after the retirements, so p is the next free pool slot for the players whose
    // contracts end below.
    int p = sim_pool_compact();

    for (int club = 0; club < kSimClubIds; ++club) {
        ClubRoster& roster = s.rosters[club];
        if (sim_is_own_club(club) || sim_is_versus_club(club)) {
            continue;
        }
        bool changed = false;
        for (RosterEntry& e : roster.entries) {
            if (!sim_is_valid_player_id(e.player_id)) {
                continue;
            }
            ++e.age;
            // Retirement is tested before the contract, so a marked player whose contract has also
            // ended goes to the released list and not to the pool.
            if ((e.flags & kRosterRetiring) != 0) {
                sim_roster_release(club, e.player_id, r < kSimReleasedSlots ? 4 : 1, r);
                ++r;
                changed = true;
                continue;
            }
            // This loop does not count the years down; it acts on a count that is already 0.
            if (e.contract_years_left == 0) {
                sim_roster_release(club, e.player_id, p < kSimPoolSlots ? 2 : 1, p);
                ++p;
                changed = true;
                continue;
            }
            if (retirementDraw(e.player_id, e.age)) {
                e.flags |= kRosterRetiring;
            }
        }
        if (changed) {
            // Reordered once after the loop, because moving entries during it could skip a player
            // or age him twice.
            sim_roster_reorder(club);
        }
    }

    SquadRecord& squad = s.own.squad;
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        SquadMember& m = squad.members[slot];
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        if ((m.flags & kOnLoanIn) != 0) {
            // A player on loan never stays over a season end: he goes back to his parent
            // club; without a known owner to the pool rather than out of the game.
            if (sim_loan_parent_club(m.player_id) != 0) {
                sim_end_loan(m.player_id);
            } else {
                sim_member_depart(m.player_id, 2, p);
            }
            continue;
        }
        ++m.age;
        if (m.contract_years_left > 0) {
            // The own squad's contracts run down here and are tested in the same pass, so a player
            // with 1 year left leaves at this year end.
            --m.contract_years_left;
        }
        if ((m.flags & kRosterRetiring) != 0) {
            sim_member_depart(m.player_id, r < kSimReleasedSlots ? 4 : 1, r);
            ++r;
            continue;
        }
        if (m.contract_years_left == 0) {
            sim_member_depart(m.player_id, p < kSimPoolSlots ? 2 : 1, p);
            ++p;
            continue;
        }
        // Drawn with the new age: a player who has just turned 45 is marked for certain and leaves
        // at the next year end.
        if (retirementDraw(m.player_id, m.age)) {
            m.flags |= kRosterRetiring;
        }
    }

    for (int which = 0; which < 2; ++which) {
        PersonnelRequest& req = sim_request(which);
        if (sim_is_valid_player_id(req.player_id) && req.age < 255) {
            ++req.age;
        }
    }
    AgreementEntry* agreements = sim_agreement_list();
    for (int a = 0; a < kSimAgreementSlots; ++a) {
        // Age 0 means no age was stored and has to stay 0, or the arrival would take it for a real
        // age.
        if (sim_is_valid_player_id(agreements[a].player_id) && agreements[a].age != 0 &&
            agreements[a].age < 255) {
            ++agreements[a].age;
        }
    }
    youthCandidatesYearEnd();

    staffYearEnd(squad.manager, true);
    staffYearEnd(s.own.scout_staff, false);
    // Comes last, because the clubs and the own squad have released players into the pool by now;
    // new ids go only into the slots left after them.
    poolRefill(sim_pool_compact());
}
