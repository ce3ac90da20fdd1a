#pragma once
// The scout orders' player tests: the order types 1..11 over a candidate list, the rating a
// player needs for the own club's level and a player's style group.
// Module of the season simulation; it uses the rosters, the own squad and the master records.
#include <cstdint>

struct PersonnelCandidate;
struct PlayerMaster;

// True when a mean sub-rating reaches what the own club's level asks (nobody from level 32 on).
bool sim_rating_fits_own_level(int mean_rating);
// The style group 0..4 of a player: the table-5 row holding his home cell.
int sim_player_style_group(const PlayerMaster* master);
// Clears (player id 0) the candidates that fail order type 1..11, each built as a member at
// his age; a type outside 1..11 clears nothing. Answers the candidates kept.
int sim_scout_order_filter(PersonnelCandidate* candidates, int count, int order_type);
