#pragma once
// The season event queue of 64 records that the hub and the menus turn into screens, the bit
// sets per member, squad, game and event type with their step-by-step life, the story chains
// and the wait counters. Everything lives in the season state's event state.
// Module of the season data; it uses the master records, the season state and squad queries.
#include <cstdint>

#include "standard/sim/sim_types.h"

SimEventState& sim_event_state();

// Queue.
void sim_post_event(const SimEvent& event);
// Clears the buffer (64 records) and copies every queued event of the category into it, in
// slot order; category 6 stops at 16 records.
void sim_collect_events(int32_t* count, SimEvent* buffer, int category);
void sim_purge_events_cat6();
void sim_purge_events_cat1_9();
// End of a season step: the current bits become the previous ones, the member and game bits
// and the step scratch are cleared, and the events of categories 2-5, 7 and 8 are retired.
void sim_step_end_events();
int sim_event_category(int type);

// Bit sets. Tests answer the masked word (nonzero when set).
void sim_member_event_bit_set(int slot, int n);
uint32_t sim_member_event_bit(int slot, int n);
// By player id: a player outside the own squad reads as slot 0, and a write for him changes
// nothing (it would land on another member).
void sim_member_event_bit_set_of_player(int player_id, int n);
uint32_t sim_member_event_bit_of_player(int player_id, int n);
uint32_t sim_prev_member_event_bit(int slot, int n);
uint32_t sim_prev_member_event_bit_of_player(int player_id, int n);
void sim_game_event_bit_set(int n);
uint32_t sim_game_event_bit(int n);
uint32_t sim_prev_game_event_bit(int n);
void sim_squad_event_bit_set(int n);
uint32_t sim_squad_event_bit(int n);
void sim_event_flag_set(int type);
uint32_t sim_event_flag_test(int type);
void sim_event_flag_clear(int type);

// Story chains (k 0..33, n 0..31).
SimStoryRecord* sim_story_record(int k);
bool sim_story_active(int k);
bool sim_story_has_steps(int k);
bool sim_story_step_done(int k, int n);
bool sim_story_step_done_ever(int k, int n);
void sim_story_begin(int k, int n);
void sim_story_advance(int k, int n);
void sim_story_finish(int k, int n);
void sim_story_abort(int k);
void sim_story_month_tick();
void sim_story_season_tick();

// Clamps the queue's types, the story steps and the wait counters of a loaded or received
// state; the number of fields changed.
int sim_event_state_validate(SimEventState& events);
