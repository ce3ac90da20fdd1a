#include "standard/sim/sim_staff.h"

#include <cstring>

#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"

namespace {

void Count(int32_t out[5], const void* master, int32_t first, int32_t ids,
           int32_t (*classOf)(int)) {
    for (int32_t k = 0; k < 5; ++k) {
        out[k] = 0;
    }
    if (master == nullptr) {
        return;
    }
    const auto* r = static_cast<const uint8_t*>(master);
    for (int32_t i = 0; i < 8; ++i) {
        int32_t id = 0;
        std::memcpy(&id, r + first + 4 * i, 4);
        if (id != 0) {
            ++out[sim_clamped_index(classOf(sim_clamped_index(id, ids)), 5)];
        }
    }
}

}  // namespace

void sim_manager_skill_counts(int32_t out[5], const ManagerMaster* master) {
    Count(out, master, 44, 47, &sim_table32_value);
}

void sim_scout_skill_counts(int32_t out[5], const ScoutMaster* master) {
    Count(out, master, 28, 30, &sim_table33_value);
}
