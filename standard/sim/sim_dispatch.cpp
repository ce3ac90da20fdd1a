/*
 * Runs the handlers of one phase by walking the event-type table in row order and looking each
 * matching type up in the active handler table. That is the program's own, built on first use,
 * unless sim_set_event_handlers put another in place.
 */
#include "standard/sim/sim_dispatch.h"

#include <array>

#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_records.h"

namespace {

// Null selects programHandlers. The table is borrowed, not copied, so it must outlive its use and
// hold kSimEventTypes entries.
const SimEventHandler* gHandlers = nullptr;

const SimEventHandler* programHandlers() {
    static const std::array<SimEventHandler, kSimEventTypes> table = [] {
        std::array<SimEventHandler, kSimEventTypes> t{};
        // Filled first, so types the two fills leave out still have a callable handler.
        t.fill(sim_event_handler_none);
        sim_event_handlers_fill_0_329(t.data());
        sim_event_handlers_fill_330_613(t.data());
        return t;
    }();
    return table.data();
}

}  // namespace

int32_t sim_event_handler_none(const EventTypeMaster*) {
    return 0;
}

SimEventHandler sim_event_handler(int type) {
    if (type < 0 || type >= kSimEventTypes) {
        return sim_event_handler_none;
    }
    return (gHandlers != nullptr ? gHandlers : programHandlers())[type];
}

void sim_set_event_handlers(const SimEventHandler* table) {
    gHandlers = table;
}

void sim_event_dispatch(int phase) {
    // A shorter table stops at its own rows rather than repeating its last one.
    int rows = sim_master_count(90);
    if (rows > kSimEventTypes) {
        rows = kSimEventTypes;
    }
    for (int i = 0; i < rows; ++i) {
        const EventTypeMaster* record = sim_event_type_master(i);
        if (record->phase != phase) {
            continue;
        }
        // Unsigned, so a negative id fails the same range test.
        const uint32_t type = static_cast<uint32_t>(record->type_id);
        if (type >= static_cast<uint32_t>(kSimEventTypes)) {
            continue;
        }
        const SimEventHandler handler = sim_event_handler(static_cast<int>(type));
        if (handler != nullptr) {
            handler(record);
        }
    }
}
