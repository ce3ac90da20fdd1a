// The season's rookies as youth candidates and their promotion to the squad.
#include <cstring>
#include <initializer_list>

#include "standard/sim/sim_agreement.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/sim_youth.h"

namespace {

// Equals the 16-byte row length of table 70, which holds one weight per class.
constexpr int kClasses = 16;
constexpr int kTargets = 5;

// Integer mean, so the fraction is cut: a sum of 59 gives 9.
int meanRating(const SquadMember& m) {
    uint8_t r[6];
    sim_member_ratings(r, m, nullptr);
    int sum = 0;
    for (uint8_t v : r) {
        sum += v;
    }
    return sum / 6;
}

int freeYouthSlot() {
    const YouthRecord& y = sim_state().own.youth_record;
    for (int i = 0; i < kSimYouthMembers; ++i) {
        if (!sim_is_valid_player_id(y.members[i].player_id)) {
            return i;
        }
    }
    return -1;
}

// Running state of one draw: the class choices are filled in first, then place() adds to the
// counters that postNotice reads.
struct Draw {
    int targets[kTargets];
    int star[2];
    int good;
    bool wide;
    int placed;
    int stars;
    int goods;
    int ratingSum;
};

bool isTarget(const Draw& d, int cls) {
    for (int t : d.targets) {
        if (t == cls) {
            return true;
        }
    }
    return false;
}

// Places the rookie into the first empty youth slot; false when none is left.
bool place(Draw& d, int player_id) {
    const int slot = freeYouthSlot();
    // A full youth record is reported before anything is changed, so the counters stay right.
    if (slot < 0) {
        return false;
    }
    YouthRecord& y = sim_state().own.youth_record;
    const PlayerMaster* p = sim_player_master(player_id);
    sim_build_member(y.members[slot], p, 16);
    YouthGrowthRecord& g = y.growth[slot];
    // The slot may still hold growth data of an earlier youth, so it is cleared before the star
    // marks are set.
    g = YouthGrowthRecord{};
    const int cls = p->exp_grade;
    if (cls == d.star[0] || cls == d.star[1]) {
        g.star_flag = 1;
        g.star_class = 2;
        ++d.stars;
    } else if (cls == d.good) {
        g.star_flag = 1;
        g.star_class = 1;
        ++d.goods;
    }
    d.ratingSum += meanRating(y.members[slot]);
    ++d.placed;
    return true;
}

// Divides by the number placed, so it may be called only when at least one rookie was placed.
// Bytes that are not written stay zero.
void postNotice(const Draw& d) {
    uint8_t notice[kSimReportSize] = {};
    const int32_t type = 22;
    const int32_t count = d.placed;
    const int32_t goods = d.goods;
    std::memcpy(notice, &type, 4);
    std::memcpy(notice + 8, &count, 4);
    // The integer mean decides: a rating sum of 29 over 3 rookies gives 9 and sets the byte, 30
    // gives 10 and does not.
    notice[12] = static_cast<uint8_t>(d.ratingSum / d.placed < 10 ? 1 : 0);
    notice[13] = static_cast<uint8_t>(d.stars > 0 ? 1 : 0);
    std::memcpy(notice + 16, &goods, 4);
    sim_report_post(notice);
}

}  // namespace

int sim_rookies_draw() {
    // Restarts stream 5 from the step index and seed, so the draws below do not depend on how far
    // the stream had been used before.
    sim_reseed_step_stream();
    Draw d{};
    // Minus one marks a class as not found, because 0 is a real class.
    d.star[0] = d.star[1] = d.good = -1;
    int e = 0;
    for (int id : {30, 32, 33}) {
        e += sim_clubhouse_facility_built(id) ? 1 : 0;
    }
    d.wide = sim_clubhouse_facility_built(31);
    e += d.wide ? 1 : 0;
    // Each built facility moves the window of possible rows up by eight: none gives rows 0..7, one
    // gives 7..14, three give 23..30. With all four the base is 31, and the cap below keeps it
    // there.
    const int base = 8 * e - 1 < 0 ? 0 : 8 * e - 1;
    const int row = base + sim_draw5(8);
    const uint8_t* weights = sim_table70_row(row < 31 ? row : 31);
    // The two highest classes that weigh anything are the star classes, the third the good one.
    int found = 0;
    for (int c = kClasses - 1; c >= 0 && found < 3; --c) {
        if (weights[c] != 0) {
            (found < 2 ? d.star[found] : d.good) = c;
            ++found;
        }
    }
    for (int& target : d.targets) {
        target = 0;
        int total = 100;
        for (int c = 0; c < kClasses; ++c) {
            if (weights[c] != 0 && weights[c] >= sim_draw5(total)) {
                target = c;
                break;
            }
            // The total shrinks by each class passed over, so later weights count against what is
            // left. The floor of 1 keeps the bound valid; the draw is then 0 and the next class
            // with a weight is taken.
            total = total - weights[c] > 1 ? total - weights[c] : 1;
        }
    }

    uint8_t* block = static_cast<uint8_t*>(sim_temp_alloc());
    if (block == nullptr) {
        return 0;
    }
    int32_t* ids = nullptr;
    // The ids lie inside the work block, so it must stay allocated until the last rookie has been
    // placed.
    const int all = sim_new_player_ids(block, &ids);
    const int scoutCountry =
        sim_own_scout_has_code(29)
            ? sim_scout_master(sim_state().own.scout_staff.staff_id)->country_id
            : -1;
    const int managerCountry =
        sim_scout_event_test(2)
            ? sim_manager_master(sim_state().own.squad.manager.staff_id)->country_id
            : -1;
    int n = 0;
    for (int i = 0; i < all; ++i) {
        const PlayerMaster* p = sim_player_master(ids[i]);
        const int country = p->country_id;
        const bool home =
            d.wide || country == 1 || country == scoutCountry || country == managerCountry;
        if (home && isTarget(d, p->exp_grade)) {
            // Filters in place: n never runs ahead of i, so no unread id is overwritten.
            ids[n++] = ids[i];
        }
    }
    const int limit = d.wide ? 3 : 5;
    bool room = true;
    // First pass: at most one rookie per target class, from country 1 only. The try limit ends the
    // search when no candidate fits.
    for (int t = 0; t < kTargets && d.placed < limit && room && n > 0; ++t) {
        for (int round = 0; round < 1000; ++round) {
            const int k = sim_draw5(n);
            const PlayerMaster* p = sim_player_master(ids[k]);
            if (ids[k] != 0 && p->exp_grade == d.targets[t] && p->country_id == 1) {
                room = place(d, ids[k]);
                // Zero marks the id as used, so a later draw cannot place the same rookie twice.
                ids[k] = 0;
                break;
            }
        }
    }
    if (d.wide && room && n > 0) {
        // The wide pass takes any filtered country and aims for one more rookie, or two when the
        // first pass placed none: 3 placed gives a goal of 4.
        const int goal = d.placed == 0 ? 2 : d.placed + 1;
        for (int round = 0; round < 1000 && d.placed < goal && room; ++round) {
            const int k = sim_draw5(n);
            if (ids[k] != 0 && isTarget(d, sim_player_master(ids[k])->exp_grade)) {
                room = place(d, ids[k]);
                ids[k] = 0;
            }
        }
    }
    sim_temp_free(block);
    if (d.placed > 0) {
        postNotice(d);
    }
    return d.placed;
}

// Lists slot indices, not player ids, so the caller's array needs room for kSimYouthMembers
// entries. With the weakest squad member at 40, a youth needs a mean of 25; with an empty squad
// every valid youth qualifies.
int sim_youth_promotable(int32_t* out15) {
    int weakest = -1;
    for (const SquadMember& m : sim_state().own.squad.members) {
        if (sim_is_valid_player_id(m.player_id)) {
            const int r = meanRating(m);
            weakest = weakest < 0 || r < weakest ? r : weakest;
        }
    }
    const YouthRecord& y = sim_state().own.youth_record;
    int n = 0;
    for (int i = 0; i < kSimYouthMembers; ++i) {
        if (sim_is_valid_player_id(y.members[i].player_id) &&
            (weakest < 0 || meanRating(y.members[i]) >= weakest - 15)) {
            out15[n++] = i;
        }
    }
    return n;
}

int sim_youth_promote(int index) {
    const int i = index < 0 ? 0 : index >= kSimYouthMembers ? kSimYouthMembers - 1 : index;
    YouthRecord& y = sim_state().own.youth_record;
    const SquadMember& m = y.members[i];
    if (!sim_is_valid_player_id(m.player_id) ||
        (y.growth[i].candidate_flags & kSimYouthPromotionAgreed) != 0 ||
        sim_agreements_fit(nullptr, sim_player_master(m.player_id))) {
        return 0;
    }
    AgreementEntry g{};
    g.player_id = m.player_id;
    g.source = kSourceYouth;
    g.age = m.age;
    g.years = 1;
    g.salary = 480;
    if (sim_agreement_add(g) < 0) {
        return 0;
    }
    // Set only after the agreement was stored, so a failed attempt can be repeated while a
    // successful one cannot be made twice.
    y.growth[i].candidate_flags |= kSimYouthPromotionAgreed;
    return 1;
}
