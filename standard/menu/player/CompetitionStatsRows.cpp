/*
 * Builds the rows of the competition table from the player entries and the season records, and
 * formats the rating. A row is taken as soon as the player id is valid; its values are filled only
 * when the club's result and the player's own record both allow it, so otherwise the player stays
 * listed with zeros.
 */
#include "standard/menu/player/CompetitionStatsRows.h"

#include <algorithm>
#include <cstring>

#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/ui/TextFormat.h"

int32_t BuildCompetitionStatsRows(CompetitionStatsRow out[kCompetitionStatsMaxRows],
                                  const PlayerListEntry* entries, int32_t count, int32_t id) {
    std::memset(out, 0, sizeof(CompetitionStatsRow) * kCompetitionStatsMaxRows);
    if (entries == nullptr) {
        return 0;
    }
    // The clamp applies before invalid ids are skipped, so those still count towards the 23
    // entries read. A negative count becomes 0.
    const int32_t n = std::clamp(count, 0, kCompetitionStatsMaxRows);
    int32_t rows = 0;
    for (int32_t i = 0; i < n; ++i) {
        const PlayerListEntry& e = entries[i];
        if (!sim_is_valid_player_id(e.member.player_id)) {
            continue;
        }
        CompetitionStatsRow& row = out[rows++];
        row.playerId = e.member.player_id;
        row.line = sim_position_line(e.member.position);
        CompetitionResult result;
        if (sim_club_competition_result(&result, id, e.club_id) != 0) {
            continue;
        }
        const PlayerCompetitionRecord* r =
            sim_player_competition_record_of(id, e.club_id, e.member.player_id);
        if (r == nullptr) {
            continue;
        }
        row.values[0] = r->matches;
        row.values[1] = r->rating;
        row.values[2] = r->goals;
        row.values[3] = r->assists;
        // One number holds two columns: 0x83 gives 3 from the low seven bits and 1 from the bit
        // above.
        row.values[4] = r->discipline & 0x7f;
        row.values[5] = r->discipline >> 7;
    }
    return rows;
}

void FormatCompetitionRating(char16_t* out, size_t capacity, const CompetitionStatsRow& row) {
    if (row.values[0] != 0) {
        // Converting before the division keeps the decimal: 73 gives 7.3, not 7.
        FormatOneDecimal(out, capacity, static_cast<float>(row.values[1]) / 10.0f);
    } else {
        FormatUnitWord31(out, capacity);
    }
}
