/*
 * Walks the squad once to average its stronger members and adds that to the club level.
 */
#include "standard/sim/sim_club_level_total.h"

#include "standard/sim/sim_ids.h"

namespace {

int clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

SimClubLevelTotal sim_club_level_total(const SquadRecord& squad) {
    SimClubLevelTotal t{};
    // The club level as the squad record keeps it.
    t.club = clamp(squad.club_level, 0, 15);
    int sum = 0;
    int n = 0;
    for (const SquadMember& m : squad.members) {
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        const int level = sim_member_level(m);
        if (level > 3) {
            sum += level;
            ++n;
        }
    }
    // Levels 9, 8 and 2 give 17 / 2 = 8, since 2 is not counted and the fraction is dropped. The
    // test on n prevents a division by zero.
    t.members = n > 0 ? clamp(sum / n, 0, 15) : 0;
    t.total = clamp(t.club + t.members, 0, 32);
    return t;
}
