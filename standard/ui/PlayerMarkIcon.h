#pragma once
// PlayerMarkIcon: the picture number of the status mark shown next to a squad member: his
// status, then his peak, slump and tiredness, then his condition class in the table of his
// mood.
// Module of the screen framework; it uses the season's member records.
#include <cstdint>

struct SquadMember;

// The mark of `player` (the all-zero member for none). `unused` is not read; `ignoreFlags`
// skips the peak, slump and tiredness marks. `checkLineup` asks for the out mark of a member
// whose line-up word is 4: the member record carries no such word, so it is logged once and
// not applied.
int32_t PlayerMarkIcon(const SquadMember* player, int32_t unused, int32_t ignoreFlags,
                       int32_t checkLineup);
