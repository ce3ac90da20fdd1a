#pragma once
// What the new-game start options do to the season data: the other clubs' roster ages (from
// the player master records, or generated: six players of 30..34, six of 18..22, the others
// 18..32, drawn from random stream 1) and the special players taken out of the free-agent
// pool.
// Module of the season simulation.
#include <cstdint>

// Ages for n players: six times a free place found forward (wrapping) from a drawn start gets
// 30 + draw % 5, six times 18 + draw % 5, every place still free 18 + draw % 15 (fewer when n
// is smaller). `flags` marks the places given; both arrays hold n entries.
void sim_make_random_ages(int32_t* flags, int32_t* ages, int32_t n);
// For every club id 1..237 but the own club, 226..229 and the versus clubs 230..237: each
// roster entry with a valid player id takes the age of the player's master record.
void sim_roster_ages_from_master();
// For the same clubs: the club's players (master records whose club is the club, at most 23)
// get generated ages, written into their roster entries.
void sim_roster_ages_random();
// Clears the pool entries of the player ids 13120..13598, 13854..14184 and 14264..14273, then
// compacts the pool (valid ids first, the rest cleared).
void sim_pool_remove_special_players();
