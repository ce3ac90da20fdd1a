/*
 * Moves home points step by step toward a manager's zone point and derives the in-zone flag and
 * pair distances from them. sim_zone_step moves the chosen own slots first, keeping each distance
 * from before the move, and then uses those distances to settle flags and pairs on the moved
 * points. In a full run the youth members drift too. Members away follow the manager of the club
 * they are at, by the same step function but without flags or pairs.
 */
#include "standard/sim/sim_zone.h"

#include <cmath>

#include "standard/sim/sim_event.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr uint32_t kInZone = 1u << 23;

// The result is held to the plane's edges because a 16-bit cast would wrap: 65500 plus 100 would
// land at 64, near the opposite edge.
uint16_t moved(uint16_t from, float step) {
    const float to = static_cast<float>(from) + step;
    if (to > 65535.0f) {
        return 65535;
    }
    if (to < 0.0f) {
        return 0;
    }
    return static_cast<uint16_t>(from + static_cast<int>(step));
}

void setPair(SquadRecord& squad, int a, int b, int32_t value) {
    squad.pair_distance[a][b] = value;
    squad.pair_distance[b][a] = value;
}

}  // namespace

float sim_home_point_step(SquadMember& m, int tx, int ty) {
    const float dx = static_cast<float>(tx - static_cast<int>(m.home_x));
    const float dy = static_cast<float>(ty - static_cast<int>(m.home_y));
    const float d2 = dx * dx + dy * dy;
    // A point already on the target has no direction, and the 0 answered makes sim_zone_step leave
    // its flag and pairs as they are.
    if (d2 <= 0.0f) {
        return 0.0f;
    }
    const float d = std::sqrt(d2);
    // The offset is scaled to a length of 100: a target 300 off in x and 400 in y has d 500 and
    // gives steps of 60 and 80.
    const float sx = dx / d * 100.0f;
    const float sy = dy / d * 100.0f;
    m.home_x = moved(m.home_x, sx);
    m.home_y = moved(m.home_y, sy);
    return d;
}

void sim_zone_step(bool one_member, int slot) {
    SeasonState& state = sim_state();
    SquadRecord& squad = state.own.squad;
    const ManagerMaster* manager = sim_manager_master(squad.manager.staff_id);
    int zx = 0;
    int zy = 0;
    sim_zone_point(&zx, &zy, manager->zone_cell);
    float zone = -1.0f;
    float near = -1.0f;
    // The inner limit is a third of the zone's radius. Another style class keeps -1, so its
    // members fall to the branch that clears flag and pairs.
    switch (manager->style_class) {
        case 1:
            zone = 8191.0f;
            near = 2730.3333f;
            break;
        case 2:
            zone = 24573.0f;
            near = 8191.0f;
            break;
        case 3:
            zone = 32764.0f;
            near = 10921.333f;
            break;
        default:
            break;
    }

    float dist[kSimSquadSlots] = {};
    bool processed[kSimSquadSlots] = {};
    for (int c = 0; c < kSimSquadSlots; ++c) {
        if ((one_member && c != slot) || !sim_is_valid_player_id(squad.members[c].player_id)) {
            continue;
        }
        processed[c] = true;
        SquadMember& m = squad.members[c];
        dist[c] = sim_member_is_available(m) ? sim_home_point_step(m, zx, zy) : 0.0f;
    }
    for (int e = 0; e < kSimSquadSlots; ++e) {
        SquadMember& m = squad.members[e];
        if (!processed[e] || !sim_member_is_available(m) || !(dist[e] > 0.0f)) {
            continue;
        }
        if (zone > 0.0f && dist[e] <= zone) {
            // The event is raised on entry alone; the flag suppresses it until the member has been
            // outside again.
            if ((m.flags & kInZone) == 0) {
                m.flags |= kInZone;
                sim_member_event_bit_set(e, 25);
            }
            if (dist[e] <= near) {
                // setPair fills both halves, so the lower slot of a pair decides its value: slot 3
                // inside the inner limit sets 65535 with slot 5, whatever slot 5's own distance
                // is.
                for (int h = e + 1; h < kSimSquadSlots; ++h) {
                    setPair(squad, e, h, 65535);
                }
                continue;
            }
            for (int h = e + 1; h < kSimSquadSlots; ++h) {
                const SquadMember& other = squad.members[h];
                if (!sim_is_valid_player_id(other.player_id)) {
                    continue;
                }
                setPair(squad, e, h, 0);
                const float dx = static_cast<float>(static_cast<uint16_t>(m.home_x - other.home_x));
                const float dy = static_cast<float>(static_cast<uint16_t>(m.home_y - other.home_y));
                const float q = dx * dx + dy * dy;
                if (q > 0.0f) {
                    const float r = std::sqrt(q);
                    setPair(squad, e, h, r >= 65535.0f ? 65535 : static_cast<int32_t>(r));
                }
            }
        } else {
            m.flags &= ~kInZone;
            for (int h = e + 1; h < kSimSquadSlots; ++h) {
                setPair(squad, e, h, 0);
            }
        }
    }
    if (!one_member) {
        for (SquadMember& y : state.own.youth_record.members) {
            if (sim_is_valid_player_id(y.player_id)) {
                sim_home_point_step(y, zx, zy);
            }
        }
    }
}

void sim_away_zone_step() {
    for (const AwayEntry& entry : sim_state().own.away_record.away) {
        if (!sim_is_valid_player_id(entry.player_id) || entry.steps_left == 0 ||
            !sim_is_index(entry.club_id, kSimClubIds)) {
            continue;
        }
        SquadMember* m = sim_own_member_ptr(entry.player_id);
        if (m == nullptr) {
            continue;
        }
        const ManagerMaster* manager =
            sim_manager_master(sim_club_record(entry.club_id)->manager_id);
        int x = 0;
        int y = 0;
        sim_zone_point(&x, &y, manager->zone_cell);
        sim_home_point_step(*m, x, y);
    }
}

void sim_pair_tables_clear_slot(int slot) {
    // A slot out of range is ignored here, not clamped.
    if (!sim_is_index(slot, kSimSquadSlots)) {
        return;
    }
    SquadRecord& squad = sim_state().own.squad;
    for (int i = 0; i < kSimSquadSlots; ++i) {
        squad.pair_familiarity[i][slot] = 0;
        squad.pair_distance[i][slot] = 0;
    }
}
