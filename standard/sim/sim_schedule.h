#pragma once
// Schedule items of the own club: the 65 items' states (availability, stock, the player last
// assigned), the schedule plan that fills the stock, the two items planned per season step.
// Module of the season simulation; it uses the season data and master tables 38 and 92.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_competition.h"

constexpr int kSimScheduleItems = 65;

struct ScheduleItemState {
    uint8_t available;
    uint8_t byte1;
    uint8_t same_player;  // the last assigned player is the one before
    uint8_t spare3;
    int32_t player_id;  // the last assigned player
    uint8_t stock;
    uint8_t spare9[3];
};
static_assert(sizeof(ScheduleItemState) == 12);
static_assert(offsetof(ScheduleItemState, player_id) == 4);
static_assert(offsetof(ScheduleItemState, stock) == 8);

// Item 0..64 (clamped).
ScheduleItemState& sim_schedule_item_state(int item);
// Sets the availability byte; items outside 0..64 are ignored.
void sim_schedule_item_availability_set(int item, int available);
// Available with stock left.
bool sim_schedule_item_usable(int item);

// Clamps a loaded state's item states (availability 0..1, assigned players); fields changed.
struct SeasonState;
int sim_schedule_validate(SeasonState& state);

// The schedule plan (0..5) and its variant (0..2): plan 0 empties every item, others fill the
// stock from master table 92.
void sim_schedule_plan_set(int plan, int variant);
int sim_schedule_plan();
int sim_schedule_variant();
// A step's two planned entries: set ({item, level -1, player 0}), returned to the stock, and
// the player taking part assigned.
void sim_step_items_set(int month, int week, int half, const int32_t items[2]);
void sim_step_items_return(int month, int week, int half);
void sim_step_item_assign(int month, int week, int half, int item, int player);

// The match-day modifiers of a step's judged entries; unless a preview, books the reputation
// and popularity gains and the players' level points.
void sim_schedule_item_effects(MatchDayModifiers* out, const CalendarStep* step, int preview);
// The player of the last item 30 carried out (for its later event), and how often item 33
// was carried out.
int32_t& sim_schedule_item30_player();
int32_t& sim_schedule_item33_count();
