// Season queries that the event handlers of types 330..613 ask and no other module answers yet.
#include <cstring>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_label.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"

namespace {

// Compares by content, so a copy of a fixture still matches its original. Step, home and away
// together identify a match; a null on either side never matches, not even another null.
bool same_match(const FixtureRecord* a, const FixtureRecord* b) {
    return a != nullptr && b != nullptr && a->step == b->step && a->home == b->home &&
           a->away == b->away;
}

// The roster players a scouting search may report: other clubs of the country side.
bool scoutable_club(int club, int home) {
    if (club < 1 || club > 237 || sim_is_own_club(club) || club == 227 || club == 228 ||
        club == 229 || sim_is_versus_club(club)) {
        return false;
    }
    // With home at 1 only clubs of country 1 pass; any other value selects the clubs of all other
    // countries.
    return (sim_club_record(club)->country_id == 1) == (home == 1);
}

}  // namespace

// Gives every eligible player the same chance, whatever the size of his club, by counting first
// and then walking to the drawn one. Both passes must apply the same filters in the same order.
// The entry is cleared up front, so a return of 0 leaves it empty.
int sim_scout_find_player(ScoutListEntry* entry, int home) {
    std::memset(entry, 0, sizeof *entry);
    int count = 0;
    for (int c = 1; c <= 237; ++c) {
        if (!scoutable_club(c, home)) {
            continue;
        }
        for (const RosterEntry& e : sim_state().rosters[c].entries) {
            count += sim_is_valid_player_id(e.player_id) ? 1 : 0;
        }
    }
    // Leaves before the draw, which would otherwise be asked to choose from nothing.
    if (count == 0) {
        return 0;
    }
    int pick = sim_event_draw(count);
    for (int c = 1; c <= 237; ++c) {
        if (!scoutable_club(c, home)) {
            continue;
        }
        for (const RosterEntry& e : sim_state().rosters[c].entries) {
            // pick drops only on valid players, thanks to the order of the two tests. With pick at
            // 2, two valid players are passed and the third is reported.
            if (sim_is_valid_player_id(e.player_id) && pick-- == 0) {
                entry->player_id = e.player_id;
                entry->club_id = static_cast<uint16_t>(c);
                entry->age = e.age;
                return 1;
            }
        }
    }
    return 0;
}

int sim_sign_player_for_club(int32_t* out5, int club, int level, int home_only) {
    // The caller must provide five values. Only the first three are filled on success; the last
    // two stay 0, and on failure all five do.
    std::memset(out5, 0, 5 * sizeof(int32_t));
    PersonnelCandidate signed_player{};
    if (sim_ai_sign_random_player(&signed_player, club, level, home_only == 1 ? 1 : 0) == 0) {
        return 0;
    }
    out5[0] = signed_player.player_id;
    out5[1] = club;
    out5[2] = signed_player.age;
    return 1;
}

bool sim_is_league_home_side(int competition, const FixtureRecord* fixture, int side) {
    return side == 0 && sim_is_league_fixture(competition, fixture);
}

bool sim_is_league_fixture(int competition, const FixtureRecord* fixture) {
    if (fixture == nullptr) {
        return false;
    }
    LeagueBlock* block = sim_league_block(competition);
    // The block must carry the requested competition number, otherwise its fixtures belong to
    // another league and must not be matched.
    if (block == nullptr || block->competition != competition) {
        return false;
    }
    for (const FixtureRecord& f : block->fixtures) {
        if (same_match(&f, fixture)) {
            return true;
        }
    }
    return false;
}

bool sim_is_first_match_day(int competition, const FixtureRecord* fixture) {
    if (fixture == nullptr) {
        return false;
    }
    // Each format keeps its opening matches elsewhere: ten fixtures in round 0 of a league, two in
    // each of four groups for a group cup. Every other format is looked up as a knockout, where
    // only fixture (0, 0, 0) counts.
    if (sim_competition_format(competition) == kSimFormatLeague) {
        LeagueBlock* block = sim_league_block(competition);
        // The null check sits in the loop condition, so a missing block skips the loop and gives
        // false.
        for (int k = 0; block != nullptr && k < 10; ++k) {
            if (same_match(sim_league_fixture(block, 0, k), fixture)) {
                return true;
            }
        }
        return false;
    }
    if (sim_competition_format(competition) == kSimFormatCupGroups) {
        CupGroupBlock* block = sim_cup_group_block(competition);
        for (int g = 0; block != nullptr && g < 4; ++g) {
            for (int k = 0; k < 2; ++k) {
                if (same_match(sim_cup_group_fixture(block, 0, g, k), fixture)) {
                    return true;
                }
            }
        }
        return false;
    }
    KnockoutBlock* block = sim_knockout_block(competition);
    return block != nullptr && same_match(sim_knockout_fixture(block, 0, 0, 0), fixture);
}

float sim_supporter_ratio() {
    // Both operands are converted before dividing, so 15000 over 20000 gives 0.75 where integers
    // would give 0.
    return static_cast<float>(sim_state().own.supporter_figure) /
           static_cast<float>(sim_own_stadium_capacity());
}

// Adds a club part and a squad part, each including the bonus and capped at 15, so the sum stays
// at 30 or below. Fame 40950 with bonus 2 gives 10 + 2 = 12; levels 5, 6 and 8 average to 6, plus
// 2 makes 8, for a total of 20.
int sim_club_attention_total() {
    const OwnClubBlock& o = sim_state().own;
    const int bonus = o.attention_bonus;
    int club = o.fame_points / 4095 + bonus;
    club = club > 15 ? 15 : club;
    int sum = 0;
    int count = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (sim_squad_slot_empty(o.squad, s)) {
            continue;
        }
        const int level = sim_member_level(o.squad.members[s]);
        // Members of level 3 or lower count in neither sum nor count, so they do not pull the
        // average down. If nobody qualifies, the squad part is the bonus alone.
        if (level > 3) {
            sum += level;
            ++count;
        }
    }
    int squad = (count > 0 ? sum / count : 0) + bonus;
    squad = squad > 15 ? 15 : squad;
    return sim_clamped_range(club + squad, 0, 33);
}

// Season 0 is the running one and has its own accessor. A missing record or a competition outside
// the 24 result rows gives 0, the same answer as a stored place of 0.
int sim_history_place(int seasons_back, int competition) {
    const SeasonHistoryRecord* h =
        seasons_back == 0
            ? reinterpret_cast<const SeasonHistoryRecord*>(sim_current_history_record())
            : sim_history_record_ago(seasons_back);
    return h != nullptr && sim_is_index(competition, 24) ? h->results[competition][0] : 0;
}

// True only while the end notice is listed; a title from an earlier season has to be looked up
// through sim_history_place().
bool sim_event_competition_won(int competition) {
    for (int i = 0; i < sim_competition_end_notice_count(); ++i) {
        const CompetitionEndNotice* n = sim_competition_end_notice(i);
        if (n != nullptr && n->competition == competition && n->took_part != 0 && n->place == 1) {
            return true;
        }
    }
    return false;
}
