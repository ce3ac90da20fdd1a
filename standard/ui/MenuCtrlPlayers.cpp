/*
 * Keeps the entries with a valid player id and groups them by the line of their position, working
 * directly in the output array: a forward compaction, then a stable insertion sort.
 */
#include <cstring>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/PlayerListEntry.h"

namespace {

int32_t LineOf(const PlayerListEntry& e) {
    return sim_position_line(e.member.position);
}

}  // namespace

int32_t MenuCtrl::SortPlayersByPosition(PlayerListEntry* out, const PlayerListEntry* in,
                                        int32_t count) {
    if (out == nullptr || in == nullptr || count <= 0) {
        return 0;
    }
    // Entries past the fiftieth are not looked at, even when invalid ones before them leave room.
    count = count > 50 ? 50 : count;
    // The valid entries in input order (moving forwards, so `out` may be `in`), then a stable
    // insertion by line.
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!sim_is_valid_player_id(in[i].member.player_id)) {
            continue;
        }
        if (&out[n] != &in[i]) {
            std::memmove(&out[n], &in[i], sizeof(PlayerListEntry));
        }
        ++n;
    }
    for (int32_t i = 1; i < n; ++i) {
        const int32_t line = LineOf(out[i]);
        int32_t j = i;
        while (j > 0 && LineOf(out[j - 1]) > line) {
            --j;
        }
        if (j != i) {
            PlayerListEntry held;
            std::memcpy(&held, &out[i], sizeof held);
            std::memmove(&out[j + 1], &out[j],
                         sizeof(PlayerListEntry) * static_cast<size_t>(i - j));
            std::memcpy(&out[j], &held, sizeof held);
        }
    }
    return n;
}
