#pragma once
// Shared by the event handler tests: a handler run through its own row of the loaded table, and
// the queue as {type, subject} pairs.
#include <cstring>
#include <utility>
#include <vector>

#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_records.h"

using Events = std::vector<std::pair<int, int>>;

inline int32_t Handle(int type) {
    return sim_event_handler(type)(sim_event_type_master(type));
}

// {type, subject} of the queued events in slot order.
inline Events Queued() {
    Events out;
    for (const SimEvent& e : sim_event_state().queue) {
        if (e.type != 0) {
            out.emplace_back(e.type, e.subject);
        }
    }
    return out;
}

inline void ClearQueue() {
    std::memset(sim_event_state().queue, 0, sizeof sim_event_state().queue);
}
