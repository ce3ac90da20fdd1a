#pragma once
// What the new-game set-up needs of the personnel share of the season simulation: the
// personnel lists and every club's live roster of a new game, a club's and the own squad's
// personnel data after their rosters are written, the redistribution of a new roster's ages,
// the club and country relations, the season objectives and the club's plan and item lists.
// Module of the season data; it uses the squads, the master records and the history ring.
#include <cstdint>

#include "standard/sim/sim_types.h"

// Every club's live roster from the master rows (the start-roster players by their registered
// club, in id order, 1 to 4 contract years, shirt numbers resolved, the club reordered), the
// set-up and own clubs excepted; then the pool; runs with the processor clock raised.
void sim_personnel_new_game_step();
// The new game's pool: the first 20 rows of table 12 as pool entries marked 0x200 and free-agent
// list entries, then the rows of table 11 up to 500 (an id once only), each with an age drawn by
// growth type and the row's seasons; table 13 fills the released list row by row.
void sim_new_game_pool();
// A club's roster order list: its filled entries in roster order, -1 after them.
void sim_personnel_club_step(int club);
// The squad's members marked as the squad's own (no pending move), for the own squad (-1).
void sim_personnel_squad_step(SquadRecord& squad, int slot);
// Deals the noted ages out again among the marked players, in an order drawn from stream 1.
void sim_ages_redistribute(const uint8_t* marks, uint8_t* ages, int count);
// The 238 club relation bytes and the 15 country relation bytes to 64.
void sim_relations_new_game_init();
// The season objective kind (0..5) and index (0..2) of the current history record.
void sim_objective_set(int kind, int index);
// When the record's first two words are both non-zero, they and the next three become the
// current history record's objective words.
void sim_objective_setup(const int32_t* record6);
// Adds a plan / an item to the first free of the club's 27 slots (force: whatever its unlock
// state); nothing when all are taken.
void sim_plan_item_add(int plan, int force);
void sim_item_list_add(int item, int force);
// Byte 10 of the plan records named by the 27 construction plan slots, summed.
int sim_planned_space_sum();
// The contract length (0..5) and the salary a member asks for (sim_contract.h).
int sim_member_wished_years(const SquadMember& member);
int sim_member_wished_salary(const SquadMember& member, int level, int years, int performance);
// The manager's salary with the extra renewal steps (sim_staff_market.cpp).
int sim_manager_salary(const StaffEntry& entry, int extra);
// The youth members, in order, whose overall rating is at most 15 below that of some available
// own member: their player ids into the 15 entries (zeroed first); answers their number.
int sim_youth_ready_list(int32_t* out15);
