#pragma once
// What the personnel hub and the club member list ask of the club area: the number of manager
// and of scout candidates the season keeps on file (the hub offers a staff change only with
// one), and the grouping of member records by position line.
// Module of the club management menus; it reads the season data.
#include <cstdint>

#include "standard/menu/player/MemberRecord.h"

// Entries with a manager id in 1..678 in the three manager candidate lists (four from
// scouting, five former players, two special offers); the employed manager is not on them.
int32_t CountManagerCandidates();
// Entries with a scout id in 1..307 in the four-entry scout candidate list.
int32_t CountScoutCandidates();
// Copies up to `limit` (at most 23) of the first `count` records whose player id is valid into
// `out`, keepers first, then defenders, midfielders and forwards, each line in source order;
// `out` may be `in`. Returns the number copied.
int32_t SortMemberRecordsByPosition(MemberRecord* out, const MemberRecord* in, int32_t limit,
                                    int32_t count);
// Installs the two counts as the personnel hub's hooks, and the staff panels, the staff cards'
// set-up and the grouping as the club member list's.
void InstallPersonnelQueries();
