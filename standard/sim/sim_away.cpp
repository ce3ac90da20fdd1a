/*
 * Applies a stay at another club to an own member's parameter values, rates him against that
 * club's players of his line, and keeps one mark bit per club. The training reads its weights from
 * the club's policy and from the member's position group. The mark test combines the stored bit
 * with the relation state, and the listing uses that test, so a set bit alone does not put a club
 * on the list.
 */
#include "standard/sim/sim_away.h"

#include <algorithm>

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_camp.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_training.h"

namespace {

constexpr int kMarkedCap = 37;

// Averages six ratings with the fraction dropped, so a sum of 407 gives 67. The squad is null for
// members built from another club's roster.
int meanRating(const SquadMember& m, const SquadRecord* squad) {
    uint8_t r[6];
    sim_member_ratings(r, m, squad);
    int sum = 0;
    for (uint8_t v : r) {
        sum += v;
    }
    return sum / 6;
}

uint32_t* markWord(int club_id) {
    return &sim_state().own.away_record.club_marks[club_id / 32];
}

}  // namespace

void sim_club_training_apply(const AwayEntry& entry) {
    SquadMember* m = sim_own_member_ptr(entry.player_id);
    if (m == nullptr) {
        return;
    }
    const ClubRecord* c = sim_club_record(entry.club_id);
    const uint8_t* a = sim_training_weights(c->training_policy);
    const uint8_t* b = sim_position_weights(sim_position_group(m->natural_position));
    const int periods = entry.periods * 8;
    const float share = static_cast<float>(entry.percentage) / 100.0f;
    for (int i = 0; i < kSimParams; ++i) {
        // An aptitude parameter at 39 or below gains nothing from the stay.
        if (sim_is_aptitude_param(i) && m->params[i] <= 39) {
            continue;
        }
        // Summed in 64 bits so that a large gain is capped at INT32_MAX below instead of
        // overflowing.
        int64_t v = m->param_values[i];
        v += static_cast<int64_t>(a[i]) * c->loan_training_factor * periods;
        // The product is cut to a whole number before the periods multiply it. With weight 3,
        // factor 5, a share of 0.5 and 2 entry periods, 7.5 becomes 7 and the gain is 7 * 16 =
        // 112, not 120.
        v += static_cast<int64_t>(static_cast<float>(b[i] * c->loan_training_factor_2) * share) *
             periods;
        m->param_values[i] = static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX));
    }
    sim_member_values_normalise(*m);
}

int sim_member_line_rank_class(int player_id, int club_id) {
    const SquadRecord& squad = sim_state().own.squad;
    const SquadMember& m = sim_squad_member_by_player(squad, player_id);
    const int line = sim_position_line(m.natural_position);
    const int r = meanRating(m, &squad);
    const ClubRoster& roster = sim_state().rosters[sim_clamped_index(club_id, kSimClubIds)];
    int sum = 0;
    int count = 0;
    for (const RosterEntry& e : roster.entries) {
        if (!sim_is_valid_player_id(e.player_id) ||
            sim_position_line(sim_player_master(e.player_id)->position) != line) {
            continue;
        }
        // A full temporary member is built so that both sides are rated by the same function.
        SquadMember temp{};
        sim_build_member_from_roster(temp, club_id, e);
        sum += meanRating(temp, nullptr);
        ++count;
    }
    // With nobody of his line at the club, the mean is his own rating and the result is 50.
    const int mean = count == 0 ? r : sum / count;
    const int diff = mean - r;
    // A higher result means he stands better against them: a mean of 60 against his 75 gives -15
    // and so 70. Differences of exactly -10, 10 and 20 give 50, 30 and 10.
    return diff < -20 ? 90 : diff < -10 ? 70 : diff < 10 ? 50 : diff < 20 ? 30 : 10;
}

void sim_club_mark_set(int club_id) {
    if (sim_is_index(club_id, 256)) {
        *markWord(club_id) |= 1u << (club_id % 32);
    }
}

void sim_club_mark_clear(int club_id) {
    if (sim_is_index(club_id, 256)) {
        *markWord(club_id) &= ~(1u << (club_id % 32));
    }
}

bool sim_club_mark_test(int club_id) {
    const int r = sim_club_relation_state(club_id);
    const bool marked =
        sim_is_index(club_id, 256) && (*markWord(club_id) & (1u << (club_id % 32))) != 0;
    // Relation state 3 counts without a mark, and state 0 cancels one that is set.
    return r == 3 || (marked && r != 0);
}

int sim_club_list_marked(int32_t* out, int key) {
    std::fill(out, out + 36, 0);
    const int rows = sim_master_count(103);
    int n = 0;
    for (int i = 0; i < rows && n < kMarkedCap; ++i) {
        const uint8_t* row = sim_master_row(103, i, 8);
        const int club = LeI32(row + 4);
        // A row holds the key and then the club id, and matches are listed in table order.
        if (LeI32(row) == key && !sim_is_own_club(club) && sim_club_mark_test(club)) {
            out[n++] = club;
        }
    }
    return n;
}
