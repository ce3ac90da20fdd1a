#pragma once
// Away training of a member who spends a period at another club, the rating comparison with a
// club's players of the member's line, and the marked clubs with their listing.
// Module of the season simulation; it uses the season data, training and the relations.
#include <cstdint>

#include "standard/sim/sim_types.h"

void sim_club_training_apply(const AwayEntry& entry);
// 90, 70, 50, 30 or 10: how the club's players of the member's line rate against him.
int sim_member_line_rank_class(int player_id, int club_id);
void sim_club_mark_set(int club_id);
void sim_club_mark_clear(int club_id);
bool sim_club_mark_test(int club_id);
// Fills `out` (room for 37 ids) with the marked clubs of table 103 rows of `key`.
int sim_club_list_marked(int32_t* out, int key);
