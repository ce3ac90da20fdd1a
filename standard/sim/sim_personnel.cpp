/*
 * Builds the personnel part of a new game from the master tables and holds small helpers that work
 * on the same season state. The new-game step goes in a fixed order: clear the club rosters, deal
 * the players out by start club, reorder the clubs, then fill the pool, the free-agent list and
 * the released list. The remaining functions do not call one another; they change the own club
 * block, the current history record or the arrays handed to them in place. Where a draw decides a
 * value, the order of the loops also decides who gets which draw.
 */
#include "standard/sim/sim_personnel.h"

#include <cstring>

#include "platform/kernel/Kernel.h"
#include "standard/core/ByteOrder.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_schedule.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_works.h"

namespace {

constexpr int kSlots = 27;

// The three club loops of the new-game step must skip the same ids: a club that is not cleared in
// the first must not be filled or reordered in the later ones.
bool setUpOrOwn(int club) {
    return club == kSimOwnClubAlias || club == 228 || club == 229;
}

}  // namespace

void sim_personnel_new_game_step() {
    // Raised for the long table walks below and lowered again on the last line; an early return
    // added in between would leave the clock high.
    scePowerSetClockFrequency(333, 333, 166);
    SeasonState& s = sim_state();
    // Entries used so far per club, which is also the index of the club's next free entry.
    int filled[kSimClubIds] = {};
    for (int club = 1; club < kSimClubIds; ++club) {
        if (setUpOrOwn(club) || sim_is_versus_club(club)) {
            continue;
        }
        ClubRoster& roster = s.rosters[club];
        std::memset(&roster, 0, sizeof roster);
        const ClubRecord* record = sim_club_record(club);
        roster.club_id = club;
        roster.club_kind = 3;
        roster.club_level = record->level;
        roster.manager_id = record->manager_id;
    }
    // The players of each club's start roster, by their registered club in id order; shirt
    // numbers are resolved entry by entry.
    const int players = sim_master_count(1);
    for (int id = 1; id <= players && id <= 14319; ++id) {
        const PlayerMaster* p = sim_player_master(id);
        const int club = p->start_club_id;
        // The order of the tests matters: the range test excludes both ends, so club 0 is out, and
        // it comes before filled[club] is read, which keeps the index inside the array. A row
        // whose stored id differs from its row number is passed over, and a club that is full
        // takes nobody more.
        if (p->player_id != id || p->roster_flag == 0 || !sim_in_open_range(club, 0, kSimClubIds) ||
            setUpOrOwn(club) || sim_is_versus_club(club) || filled[club] >= kSimSquadSlots) {
            continue;
        }
        ClubRoster& roster = s.rosters[club];
        const int entry = filled[club]++;
        sim_make_roster_entry(roster.entries[entry], p);
        // Set after the entry is made, so that the drawn length is the one that stands. There is
        // one draw per player taken, so skipping or reordering players shifts the lengths of those
        // after them.
        roster.entries[entry].contract_years_left = static_cast<uint8_t>(1 + sim_draw1(4));
        sim_roster_assign_numbers(roster, entry);
    }
    // A loop of its own, because a club's players are spread over the whole id range and its
    // roster is complete only when all rows have been read.
    for (int club = 1; club < kSimClubIds; ++club) {
        if (!setUpOrOwn(club) && !sim_is_versus_club(club)) {
            sim_roster_reorder(club);
        }
    }
    sim_new_game_pool();
    scePowerSetClockFrequency(222, 222, 111);
}

void sim_new_game_pool() {
    SeasonState& s = sim_state();
    std::memset(s.free_agents, 0, sizeof s.free_agents);
    ScoutListEntry* list = sim_free_agent_list();
    std::memset(list, 0, sizeof(ScoutListEntry) * kSimFreeAgentSlots);
    ReleasedEntry* released = sim_released_list();
    std::memset(released, 0, sizeof(ReleasedEntry) * kSimReleasedSlots);
    int pooled = 0;
    int listed = 0;
    // Looks only at the entries filled so far. The count is shared by both table passes, so an id
    // in both tables is found the second time.
    auto inPool = [&s, &pooled](int id) {
        for (int k = 0; k < pooled; ++k) {
            if (s.free_agents[k].player_id == id) {
                return true;
            }
        }
        return false;
    };
    // Rows {player id, seasons left} of a table into the pool; the free agents (table 12) also
    // into the free-agent list, marked.
    auto fromTable = [&](int table, int most, bool freeAgents) {
        const int rows = sim_master_count(table);
        // The limit counts rows read, not players taken: with a limit of 20 and two rows skipped,
        // 18 entries are added and row 20 is still not read.
        for (int r = 0; r < rows && r < most && pooled < kSimPoolSlots; ++r) {
            const uint8_t* row = sim_master_counted_row(table, r, 8);
            const int id = LeI32(row);
            // Ids 0 and kSimPlayerRows are both refused, as the range test excludes its ends.
            if (!sim_in_open_range(id, 0, kSimPlayerRows) || inPool(id)) {
                continue;
            }
            FreeAgentEntry& e = s.free_agents[pooled++];
            e.player_id = id;
            e.age = static_cast<uint8_t>(sim_pool_age(id));
            sim_pool_seasons(e) = row[4];
            if (freeAgents) {
                e.flags = kRosterFreeAgent;
                // Needs no bound of its own: only the table 12 pass gets here, and it reads no
                // more rows than the list has slots.
                ScoutListEntry& f = list[listed++];
                f.player_id = id;
                f.source = kSourcePool;
                f.age = e.age;
            }
        }
    };
    // Table 12 goes first, so a player named in both tables keeps his free-agent mark and the
    // seasons of that row.
    fromTable(12, kSimFreeAgentSlots, true);
    fromTable(11, kSimPoolSlots, false);
    const int rows = sim_master_count(13);
    for (int r = 0; r < rows && r < kSimReleasedSlots; ++r) {
        const uint8_t* row = sim_master_counted_row(13, r, 8);
        const int id = LeI32(row);
        // Unlike the pool, this list is not packed: row r goes to slot r, and a row with a bad id
        // leaves its slot zeroed.
        if (sim_in_open_range(id, 0, kSimPlayerRows)) {
            released[r].player_id = id;
            released[r].seasons_left = row[4];
        }
    }
}

void sim_personnel_club_step(int club) {
    if (!sim_in_open_range(club, 0, kSimClubIds)) {
        return;
    }
    ClubRoster& roster = sim_state().rosters[club];
    int n = 0;
    for (int k = 0; k < kSimSquadSlots; ++k) {
        roster.order[k] = -1;
    }
    // Entries need not be contiguous: with players in entries 0, 2 and 3 the list begins 0, 2, 3
    // and the rest stays -1.
    for (int k = 0; k < kSimSquadSlots; ++k) {
        if (sim_is_valid_player_id(roster.entries[k].player_id)) {
            roster.order[n++] = k;
        }
    }
}

// A negative slot takes in the whole squad, any other value just that member; slots without a
// valid player are left as they are.
void sim_personnel_squad_step(SquadRecord& squad, int slot) {
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if ((slot < 0 || slot == s) && sim_is_valid_player_id(squad.members[s].player_id)) {
            squad.members[s].match_state = 0;
        }
    }
}

void sim_ages_redistribute(const uint8_t* marks, uint8_t* ages, int count) {
    // The upper end is exclusive, so count ends up between 0 and kSimSquadSlots, which is what the
    // two local arrays can hold.
    count = sim_clamped_range(count, 0, kSimSquadSlots + 1);
    int idx[kSimSquadSlots];
    uint8_t noted[kSimSquadSlots];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (marks[i] != 0) {
            idx[n] = i;
            noted[n] = ages[i];
            ++n;
        }
    }
    // Shuffles from the top down, swapping each place with one at or below it. Ages 20, 25, 30
    // with draws 7 and 4: 7 % 3 = 1 gives 20, 30, 25, then 4 % 2 = 0 gives 30, 20, 25. The same
    // ages come out as went in, and with fewer than two marked players nothing is drawn.
    for (int i = n - 1; i > 0; --i) {
        const int j =
            static_cast<int>((RandomStreams::Next(1) & 0xffffu) % static_cast<uint32_t>(i + 1));
        const uint8_t t = noted[i];
        noted[i] = noted[j];
        noted[j] = t;
    }
    for (int i = 0; i < n; ++i) {
        ages[idx[i]] = noted[i];
    }
}

void sim_relations_new_game_init() {
    OwnClubBlock& o = sim_state().own;
    std::memset(o.club_bytes, 64, sizeof(o.club_bytes));
    // sim_region_scouting_level divides these bytes by 64, so 64 starts each region at level 1,
    // the floor that sim_region_knowledge_add then holds.
    std::memset(o.step_bytes, 64, sizeof(o.step_bytes));
    for (int item = 0; item < kSimScheduleItems; ++item) {
        sim_schedule_item_availability_set(item, sim_master38_entry(item)[8]);
    }
}

void sim_objective_set(int kind, int index) {
    SeasonHistoryRecord* c = sim_history_record_ago(0);
    // Out-of-range values are pulled to the nearest end: kind 9 is stored as 5, index -1 as 0.
    c->season_words[0] = sim_clamped_range(kind, 0, 6);
    c->season_words[1] = sim_clamped_range(index, 0, 3);
}

void sim_objective_setup(const int32_t* record6) {
    if (record6[0] == 0 || record6[1] == 0) {
        return;
    }
    SeasonHistoryRecord* c = sim_history_record_ago(0);
    // Reads five words, so the caller's record must be at least that long; they are stored as
    // given, without clamping.
    std::memcpy(c->season_words, record6, 5 * sizeof(int32_t));
}

void sim_plan_item_add(int plan, int force) {
    // Id 0 marks a free slot, so it cannot be added itself. With force 0 the call does nothing.
    if (force == 0 || plan == 0) {
        return;
    }
    // Only a free slot is looked for, so a plan that already has one takes a second on the next
    // call.
    for (int i = 0; i < kSlots; ++i) {
        if (sim_works().stadium[i].item_id == 0) {
            sim_works().stadium[i].item_id = plan;
            return;
        }
    }
}

void sim_item_list_add(int item, int force) {
    if (force == 0 || item == 0) {
        return;
    }
    // The same first-free walk as for the plans, but through the facility slot accessors.
    for (int i = 0; i < kSlots; ++i) {
        if (sim_facility_slot_id(i) == 0) {
            sim_facility_slot_set(i, item, 0);
            return;
        }
    }
}

int sim_planned_space_sum() {
    return sim_stadium_facility_grade_sum();
}

int sim_member_wished_years(const SquadMember& member) {
    return sim_contract_years_wanted(member);
}

int sim_member_wished_salary(const SquadMember& member, int level, int years, int performance) {
    return sim_salary_demand(member, level, years, performance != 0, false);
}

int sim_youth_ready_list(int32_t* out15) {
    std::memset(out15, 0, sizeof(int32_t) * kSimYouthMembers);
    const SquadRecord& squad = sim_state().own.squad;
    uint8_t ratings[6];
    // Lowest rating among the available own members, -1 until the first is rated. With 70, 62 and
    // 80 it ends at 62, so a youth member rated 47 is listed and one rated 46 is not.
    int least = -1;
    for (const SquadMember& m : squad.members) {
        if (sim_is_valid_player_id(m.player_id) && sim_member_is_available(m)) {
            const int r = sim_member_ratings(ratings, m, &squad);
            least = least < 0 || r < least ? r : least;
        }
    }
    int count = 0;
    // With no available member there is nothing to measure against, and the caller gets an empty,
    // zeroed list.
    if (least < 0) {
        return 0;
    }
    for (const SquadMember& y : sim_state().own.youth_record.members) {
        if (sim_is_valid_player_id(y.player_id) &&
            sim_member_ratings(ratings, y, &squad) >= least - 15) {
            out15[count++] = y.player_id;
        }
    }
    return count;
}
