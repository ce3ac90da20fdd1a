#pragma once
// What the award ceremony says of an honoured own member: the 55 comment categories of what
// kind of player he has been for the club, judged from his career record, and the pick of one
// that fits; with the career record's upkeep (seasons with the club, titles, level rises).
// Module of the season data; it uses the squads, the master records and the member statistics.
#include <cstdint>

constexpr int kSimAwardComments = 55;

// 1 with a category 0..54 written for an own member of at least 5 seasons with the club who
// meets some criterion (the same category for him throughout one step), else 0 and nothing
// written.
int sim_award_comment_pick(int* category, int player);
// Whether criterion c (0..54) holds for the member in own slot `slot`.
bool sim_award_comment_holds(int c, int slot);

// The career record's upkeep: one more season with the club for every own member at each
// season start after the first; a title for every own member when the own club wins a
// competition (a league or a competition of grade 3 or more counts as major, competition 7 also
// on its own); a level rise of an own slot.
void sim_career_season_start();
void sim_career_title(int competition);
void sim_career_level_up(int slot);
