/*
 * Finds a club's standing in a running competition, and a player's record within it. The result
 * lookup tries the league, cup group and knockout blocks in that order, and the first that carries
 * the id decides both the found flag and the returned byte. The player lookup turns a player id
 * into a squad or roster slot, which is the key to the competition record.
 */
#include "standard/sim/sim_club_result.h"

#include <cstring>

#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"

namespace {

// Zero marks an unused entry, so club 0 is never found.
bool inClubs(const int32_t* clubs, int n, int club) {
    for (int k = 0; k < n; ++k) {
        if (clubs[k] != 0 && clubs[k] == club) {
            return true;
        }
    }
    return false;
}

// The own club is listed under its alias or its real id.
bool sameClub(int listed, int club) {
    return listed != 0 && (listed == club || (sim_is_own_club(club) && sim_is_own_club(listed)));
}

}  // namespace

int sim_club_competition_result(CompetitionResult* out, int id, int club) {
    // Zeroed first so that each early return leaves a defined result.
    std::memset(out, 0, sizeof(*out));
    out->competition = id;
    // An unused block could hold id 0 and would match in the tests below.
    if (id == 0) {
        return 0;
    }
    // The live block that carries the id, whatever its kind.
    if (const LeagueBlock* b = sim_league_block(id); b->competition == id) {
        LeagueTable table;
        sim_league_table_of(&table, id);
        // The first matching row ends the search; row 0 is reported as place 1.
        for (int r = 0; r < 20; ++r) {
            if (sameClub(table.rows[r].club, club)) {
                out->found = 1;
                out->place = r + 1;
                break;
            }
        }
        return b->finished;
    }
    if (const CupGroupBlock* b = sim_cup_group_block(id); b->competition == id) {
        // Stops at the first group that lists the club.
        for (int g = 0; g < 4 && out->found == 0; ++g) {
            out->found = inClubs(b->clubs[g], 4, club) ? 1 : 0;
        }
        return b->finished;
    }
    if (const KnockoutBlock* b = sim_knockout_block(id); b->competition == id) {
        out->found = inClubs(b->clubs, 32, club) ? 1 : 0;
        return b->finished;
    }
    return 0;
}

const PlayerCompetitionRecord* sim_player_competition_record_of(int id, int club, int player_id) {
    // Keeps an empty slot with id 0 from being taken for a player.
    if (player_id <= 0) {
        return nullptr;
    }
    int slot = -1;
    if (sim_is_own_club(club)) {
        const SquadRecord& squad = sim_state().own.squad;
        for (int k = 0; k < kSimSquadSlots; ++k) {
            if (squad.members[k].player_id == player_id) {
                slot = k;
                break;
            }
        }
    } else if (club >= 0 && club < 238) {
        // The range test before this keeps the club number a valid roster index; other numbers
        // leave slot at -1 and give a null result.
        const ClubRoster& roster = sim_state().rosters[club];
        for (int k = 0; k < kSimSquadSlots; ++k) {
            if (roster.entries[k].player_id == player_id) {
                slot = k;
                break;
            }
        }
    }
    return slot >= 0 ? sim_player_competition_record(id, club, slot) : nullptr;
}
