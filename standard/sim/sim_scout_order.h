#pragma once
// The scout orders' player tests: the order types 1..11 over a candidate list and a player's
// style group.
// Module of the season simulation; it uses the rosters, the own squad and the master records.
#include <cstdint>

struct PersonnelCandidate;
struct PlayerMaster;

// The style group 0..4 of a player: the table-5 row holding his home cell.
int sim_player_style_group(const PlayerMaster* master);
// Clears (player id 0) the candidates that fail order type 1..11, each built as a member at
// his age who must first reach the rating of the own club's level (sim_rating_fits_level); a
// type outside 1..11 clears nothing. Answers the candidates kept.
int sim_scout_order_filter(PersonnelCandidate* candidates, int count, int order_type);
