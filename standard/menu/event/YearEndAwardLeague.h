#pragma once
// What the award announcement and the award ceremony share: one league's block of the season's
// award record (its two or three winners and its best eleven), the members the winners are
// shown with, their comment variants and the year-end message placeholders (A the league, B the
// person, C his club, D his position line), and the own club's honour.
// Module of the event and report menus; it uses the award record, the squads, the master
// records and the message placeholders.
#include <cstdint>

#include "standard/sim/sim_best_eleven.h"
#include "standard/sim/sim_types.h"
#include "standard/sim/sim_year_awards.h"

struct AwardLeague {
    int32_t kind = 0;
    int32_t winners = 0;         // 3 for the first division, else 2
    AwardWinner winner[3] = {};  // the first, second and (first division) third award
    BestElevenBlock eleven = {};
};

// The block of league kind `kind`: 2 the second division's, 7, 8 and 9 their own, any other the
// first division's. A null record reads as an empty block.
AwardLeague ReadAwardLeague(const AwardRecord* record, int32_t kind);
// The season's award record the year-end mission holds; null (said once) outside it.
const AwardRecord* YearEndAwards();

// The member a winner is shown with: the own squad's for the own club, else one built from
// the club's roster entry (only the player id when he has none).
void AwardMember(SquadMember* out, int32_t club, int32_t player);
// The comment variant of the player's master record, read through the offset in its last word;
// -1 when that offset does not land inside the master table (no comment is shown).
int32_t AwardCommentVariant(int32_t player);

// A0: the league kind's name (system table 12).
void SetAwardLeagueArg(int32_t kind);
// Bn and Cn: the person's name and his club's name.
void SetAwardWinnerArgs(int32_t slot, int32_t player, int32_t club);
// Bn, Cn and Dn: as above, with the position line of the player in his club's squad.
void SetAwardPlayerArgs(int32_t slot, int32_t player, int32_t club);
