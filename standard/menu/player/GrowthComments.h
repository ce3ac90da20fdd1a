#pragma once
// The comments of the growth lists ("GROWLIST_COMPE", "GROWTH_LIST"): message ids of file 358
// for a player's competition, camp, selection and award season.
// Module of the player menus.
#include <cstdint>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_types.h"

struct AwardRecord;

namespace growth_comment {

constexpr int32_t kMessageFile = 358;
constexpr int32_t kDefault = 10000;
constexpr int32_t kNone = 99999;

// The award players of a league competition: D the best eleven's designated player, A and B
// the tops of rankings 1 and 2, C the top of ranking 3 (competition 1 only). 0: none.
struct AwardPlayers {
    int32_t d;
    int32_t a;
    int32_t b;
    int32_t c;
};

// Appearance threshold in tenths below which the player "hardly played".
constexpr int32_t kCompeteThreshold = 5;  // GROWLIST_COMPE mode 0
constexpr int32_t kKindThreshold = 9;     // GROWTH_LIST kind 3

// Competition comment 13000-13004 from the player's record and the competition's matches
// played m. `awards` (may be null) is tested first. With m 0 the ratios are undefined: only
// the rating rule applies.
int32_t CompetitionComment(const PlayerCompetitionRecord& record, int32_t matches, int32_t playerId,
                           const AwardPlayers* awards, int32_t threshold);

// Matches played so far by competition `id`: its league, cup group or knockout block by kind
// 2, 3 or 4; 0 for other kinds or a competition without a live block.
int32_t CompetitionMatches(int32_t id);

// The award players of league competition `competition` from its rankings and best eleven;
// all 0 for a competition that is no league.
AwardPlayers FindAwardWinners(int32_t competition);

// Award comment 14000-14005: designated player, winner C, A, B, other best-eleven member,
// anyone else.
int32_t AwardComment(int32_t playerId, const AwardPlayers& awards, const int32_t eleven[11]);

// The season awards of league kind `kind` in an award record (the blocks of kinds 9, 8, 7 and
// 1; any other kind reads the first block): D the best eleven's designated player, A and B the
// winners, C the first division's third winner, and the eleven's player ids in `eleven`. A null
// record gives none.
AwardPlayers SeasonAwardPlayers(const AwardRecord* record, int32_t kind, int32_t eleven[11]);
// The award record of the running mission (the year end's); null, said once, when the running
// mission keeps none.
const AwardRecord* CurrentSeasonAwards();

// Camp comment from the camp's master record (null: no camp, 99999).
int32_t CampComment(const CampMaster* camp);

// Selection comment for category 0..8.
inline int32_t SelectionComment(int32_t category) {
    return 12000 + category;
}

}  // namespace growth_comment
