#pragma once
// The own club as the story events see it: its number and the own-club flag, set when the
// career took over an existing club (the number is then that club's), clear for a club founded
// in the new game.
// Module of the season simulation; it uses the season state.
#include <cstdint>

// The own club's number (its club id).
int32_t sim_own_club_number();
// The own-club flag: a valid club id other than the founded club's (226).
bool sim_own_club_flag();
