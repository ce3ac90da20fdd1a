/*
 * Tests scouting candidates against an order type and clears those that fail. The filter first
 * works out, for types 4 and 5, which position the own starting eleven most needs to renew, then
 * builds each candidate as a temporary squad member and runs the type's test on him. Cleared
 * candidates stay in the array with player id 0, so callers must skip them and not treat the
 * returned count as a new array length.
 */
#include "standard/sim/sim_scout_order.h"

#include <initializer_list>

#include "standard/sim/sim_appeal.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_types.h"

namespace {

constexpr int kStarters = 11;

// Playable positions (aptitude class 1 or more) and the position groups 0..8 they cover.
struct Versatility {
    // Every playable position is counted, but a group is marked once however many of its positions
    // are playable.
    int positions = 0;
    bool groups[9] = {};
    int groupsIn(int lo, int hi) const {
        int n = 0;
        for (int g = lo; g <= hi; ++g) {
            n += groups[g] ? 1 : 0;
        }
        return n;
    }
};

Versatility versatility(const SquadMember& m) {
    Versatility v;
    for (int k = 0; k < kSimPositions; ++k) {
        if (sim_member_position_aptitude(m, k) >= 1) {
            ++v.positions;
            v.groups[sim_position_group(k)] = true;
        }
    }
    return v;
}

bool hasStyle(const SquadMember& m, std::initializer_list<int> styles) {
    for (int s : styles) {
        if (sim_member_knows_style(m, s)) {
            return true;
        }
    }
    return false;
}

bool groupIn(const SquadMember& m, int lo, int hi) {
    const int g = sim_position_group(m.natural_position);
    return g >= lo && g <= hi;
}

// The registered position that types 4 (the starter past his peak with the lowest growth
// value) and 5 (the starter with the lowest rating, the later one on ties) look for; -1 none.
int starterPosition(int order_type) {
    const SquadRecord& squad = sim_state().own.squad;
    // While best is -1 the first suitable starter is taken without comparison, so the initial 0 in
    // bestValue never competes. The result is a position, not a squad slot.
    int best = -1;
    int bestValue = 0;
    for (int p = 0; p < kStarters; ++p) {
        const int slot = sim_lineup_starter_slot(squad, p);
        if (slot < 0 || slot >= kSimSquadSlots ||
            !sim_is_valid_player_id(squad.members[slot].player_id)) {
            continue;
        }
        const SquadMember& m = squad.members[slot];
        int value = 0;
        if (order_type == 4) {
            if (sim_member_growth_phase(&value, m) != 2 || (best >= 0 && value >= bestValue)) {
                continue;
            }
        } else {
            uint8_t ratings[6];
            value = sim_member_ratings(ratings, m, nullptr);
            if (best >= 0 && value > bestValue) {
                continue;
            }
        }
        best = m.natural_position;
        bestValue = value;
    }
    return best;
}

bool passes(const SquadMember& m, int type, int wanted_position) {
    // This level test comes before the type, so it applies to every order.
    if (!sim_rating_fits_level(m, sim_state().own.squad.club_level)) {
        return false;
    }
    switch (type) {
        case 1: {
            const Versatility v = versatility(m);
            // Groups 5..8 count on top of the positions: two positions sharing group 6 give 2 + 1
            // = 3 and pass, while two positions in groups 2 and 3 give only 2 and fail.
            return v.positions + v.groupsIn(5, 8) >= 3;
        }
        case 2: {
            const Versatility v = versatility(m);
            return v.positions + v.groupsIn(1, 4) >= 3;
        }
        case 3: {
            const Versatility v = versatility(m);
            // Four positions are not enough alone; they must reach both group ranges.
            return v.positions >= 4 && v.groupsIn(5, 8) > 0 && v.groupsIn(1, 4) > 0;
        }
        case 4: {
            int value = 0;
            // With no wanted position nobody passes. Type 4 replaces a starter in growth phase 2
            // with a player of the same position in phase 0.
            return wanted_position >= 0 && m.natural_position == wanted_position &&
                   sim_member_growth_phase(&value, m) == 0;
        }
        case 5:
            return wanted_position >= 0 && m.natural_position == wanted_position;
        case 6:
            return sim_player_has_trait(sim_player_master(m.player_id), 6);
        case 7:
            return m.params[9] >= 45 && m.params[10] >= 30;
        case 8:
            return groupIn(m, 7, 8) && hasStyle(m, {1, 2});
        case 9:
            return groupIn(m, 5, 8) && hasStyle(m, {3, 4, 5, 8, 9});
        case 10:
            return groupIn(m, 3, 5) && hasStyle(m, {3, 4, 5});
        // Reached by type 11 only, as the filter calls this test just for types 1..11.
        default:
            return groupIn(m, 0, 4) && hasStyle(m, {10, 11, 12, 13});
    }
}

}  // namespace

int sim_player_style_group(const PlayerMaster* master) {
    return sim_area_group(sim_player_extension(master)->home_cell);
}

int sim_scout_order_filter(PersonnelCandidate* candidates, int count, int order_type) {
    int kept = 0;
    const bool filters = order_type >= 1 && order_type <= 11;
    // Worked out once, since it depends on the own squad and not on the candidate.
    const int wanted = order_type == 4 || order_type == 5 ? starterPosition(order_type) : -1;
    for (int i = 0; i < count; ++i) {
        PersonnelCandidate& c = candidates[i];
        // Entries already cleared by an earlier filter are neither tested nor counted.
        if (c.player_id == 0) {
            continue;
        }
        if (filters) {
            // Only the id and age are carried over; the rest of the entry is zero, so the test
            // does not see the player's real roster flags.
            RosterEntry entry{};
            entry.player_id = c.player_id;
            entry.age = c.age;
            SquadMember m;
            sim_build_member_from_roster(m, c.club_id, entry);
            if (!passes(m, order_type, wanted)) {
                c.player_id = 0;
                continue;
            }
        }
        ++kept;
    }
    return kept;
}
