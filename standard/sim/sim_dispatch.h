#pragma once
// The event dispatcher: a run of one dispatch phase calls, in the row order of the event-type
// table, the handler of every event type whose row names that phase.
// Module of the season simulation; it uses the master records.
#include <cstdint>

#include "standard/sim/sim_types.h"

// A handler gets the event-type row that selected it; nonzero when its event fired.
using SimEventHandler = int32_t (*)(const EventTypeMaster* record);

void sim_event_dispatch(int phase);

// The handler of each of the 614 types (sim_event_handlers.h fills the program's own). Types
// without a handler answer 0 and change nothing.
SimEventHandler sim_event_handler(int type);
// Replaces the handler table (614 entries); null restores the program's own.
void sim_set_event_handlers(const SimEventHandler* table);
int32_t sim_event_handler_none(const EventTypeMaster* record);
