#pragma once
// The text match: plays a fixture without the 3D engine from the two squads (eighteen time
// slots of chances and substitutions, extra time and a shoot-out where the tie rules allow
// them, injuries and cards at the end), rates every player and fills the match result block.
// Module of the season data; it uses the squad queries, the tie rules and random stream 1.
#include <cstdint>

#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_types.h"

// Plays the match and fills the block; nothing happens for a null block. Writes the match
// states and positions of the two squads' members.
void sim_textmatch_play(MatchResultBlock* block, SquadRecord* home, SquadRecord* away,
                        const uint8_t* rules, int second_leg, int other_home, int other_away);
// Whether the last match played extra time and a shoot-out (the block's own bytes stay 0 for the
// fixture processing, which takes these); 0 after a reset.
bool sim_textmatch_played_extra_time();
bool sim_textmatch_played_shootout();
// Clears the work record and loads the tuning tables.
void sim_textmatch_reset();
// Where the text match's draws come from: random stream 1, or the given source (null restores
// the stream). A draw is the low 16 bits of one value.
void sim_textmatch_set_draw_source(uint32_t (*source)());
