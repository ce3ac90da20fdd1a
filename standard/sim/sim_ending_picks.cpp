/*
 * Holds eight player picks in memory, one per scene, and works out which own squad member other
 * scenes feature. The stored picks are plain file-level state: writes outside the scene range are
 * dropped and reads there give the empty pick. The remaining queries store nothing; they read the
 * own squad, its season records and the last match result at the moment of the call.
 */
#include "standard/sim/sim_ending_picks.h"

#include <cstring>

#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int kRecordBytes = 104;
constexpr int kStarterRole = 2;

EndingStoredPick gPicks[kSimEndingStoredPicks] = {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0},
                                                  {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};

}  // namespace

EndingStoredPick sim_ending_stored_pick(int scene) {
    if (scene < 0 || scene >= kSimEndingStoredPicks) {
        return {-1, 0};
    }
    return gPicks[scene];
}

void sim_ending_store_pick(int scene, int32_t player_id, int32_t position) {
    if (scene >= 0 && scene < kSimEndingStoredPicks) {
        gPicks[scene] = {player_id, position};
    }
}

void sim_ending_picks_clear() {
    for (auto& p : gPicks) {
        p = {-1, 0};
    }
}

int sim_ending_season_byte(int slot, int k) {
    if (k < 0 || k >= kRecordBytes) {
        return 0;
    }
    return sim_own_member_stats(slot)[k];
}

int sim_ending_season_counter(int slot, int k) {
    // 104 bytes make 52 counters, so k = 51 reads bytes 102 and 103, the last pair of the record.
    if (k < 0 || k >= kRecordBytes / 2) {
        return 0;
    }
    uint16_t v = 0;
    // Copying the two bytes avoids an unaligned 16-bit read; the value comes out in the machine's
    // byte order.
    std::memcpy(&v, sim_own_member_stats(slot) + 2 * k, sizeof v);
    return v;
}

int sim_ending_choice_slot() {
    const SquadRecord& squad = sim_state().own.squad;
    int best = -1;
    // Starting at -1 lets a playable member whose counter is 0 still be chosen.
    int bestValue = -1;
    for (int slot = 0; slot < kSimSquadSlots; ++slot) {
        if (!sim_member_can_play(squad, slot)) {
            continue;
        }
        const int v = sim_ending_season_counter(slot, 0);
        if (v > bestValue) {
            best = slot;
            bestValue = v;
        }
    }
    return best < 0 ? 0 : best;
}

int sim_ending_last_starter_slot() {
    const MatchResultBlock* result = sim_event_result();
    if (result == nullptr) {
        return -1;
    }
    const MatchResultSide& side = result->sides[sim_event_own_side()];
    const SquadRecord& squad = sim_state().own.squad;
    for (const MatchResultPlayer& p : side.players) {
        if (p.role != kStarterRole) {
            continue;
        }
        // A role 2 player who is no longer in the squad does not end the search; the outer loop
        // goes on to the next one.
        for (int slot = 0; slot < kSimSquadSlots; ++slot) {
            if (squad.members[slot].player_id == p.playerId) {
                return slot;
            }
        }
    }
    return -1;
}
