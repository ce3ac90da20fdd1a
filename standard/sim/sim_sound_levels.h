#pragma once
// The match sound settings: the in-match music and effect volume levels (0 unset, 1..7;
// default 4) that the sound system reads for in-match music and effects.
// Module of the season data; it uses nothing beyond the standard library.
#include <cstdint>

int sim_match_music_level();
int sim_match_effect_level();
void sim_match_music_level_set(int level);
void sim_match_effect_level_set(int level);
