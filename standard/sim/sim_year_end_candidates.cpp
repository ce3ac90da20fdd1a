/*
 * Picks the year-end talk and hall of fame candidates, both filtered by Leaving before the staff
 * or award check sees a player id, and scans the player history for free hall of fame places.
 */
#include "standard/sim/sim_year_end_candidates.h"

#include "standard/sim/sim_award_comment.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"

namespace {

constexpr uint32_t kRetireFlag = 0x8000;

bool Leaving(const SquadMember& m) {
    return sim_is_valid_player_id(m.player_id) && (m.flags & kRetireFlag) != 0;
}

}  // namespace

bool sim_year_end_talk_candidate(const SquadMember& member) {
    return Leaving(member) && sim_staff_candidate_possible(member.player_id, member.age);
}

bool sim_hall_of_fame_candidate(const SquadMember& member, int* condition) {
    int c = 0;
    if (!Leaving(member) || sim_award_comment_pick(&c, member.player_id) == 0) {
        return false;
    }
    // The condition is written on success alone, so a caller's value stays as it was when the
    // answer is false.
    if (condition != nullptr) {
        *condition = c;
    }
    return true;
}

int sim_hall_of_fame_free_places() {
    int n = 0;
    uint8_t entry[24];
    for (int i = 0; i < kSimHallOfFamePlaces; ++i) {
        n += sim_player_history_read(entry, i) ? 0 : 1;
    }
    return n;
}

int sim_hall_of_fame_first_free() {
    uint8_t entry[24];
    for (int i = 0; i < kSimHallOfFamePlaces; ++i) {
        if (!sim_player_history_read(entry, i)) {
            return i;
        }
    }
    return -1;
}
