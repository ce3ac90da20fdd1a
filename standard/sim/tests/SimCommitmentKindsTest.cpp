// Commitment kinds: offer conditions with their levels and the achievement grades, as one table
// over scripted seasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "standard/sim/sim_commitment.h"
#include "standard/sim/sim_commitment_kinds.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_year_record.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

constexpr int kOwn = 226;

struct Club : SeasonWorld {
    Club() {
        sim_set_archive_slot(5, &missionWord);
        sim_state().own.squad.club_id = kOwn;
        sim_state().div2[0] = kOwn;
        sim_state().own.supporter_figure = 50000;
        sim_history_record_ago(0)->division = 2;
        sim_history_record_ago(1)->division = 2;
    }
    ~Club() { sim_set_archive_slot(5, nullptr); }
    uint32_t missionWord = 0;
};

SeasonHistoryRecord& Ago(int n) {
    return *sim_history_record_ago(n);
}

// Offered with the level, or -1 when not offered.
int Offered(int kind) {
    CommitmentCandidate r;
    return sim_commitment_offer(&r, kind) != 0 ? r.level : -1;
}

// A season that ended promoted (flag 0x40) with manager 5 and scout 6 named by the
// commitment, and the given staff now at the club.
void StaffSeason(int manager, int scout) {
    Ago(0).flags |= 0x40;
    Ago(0).season_words[4] = 5;
    Ago(0).season_words[5] = 6;
    sim_state().own.squad.manager.staff_id = manager;
    sim_state().own.scout_staff.staff_id = scout;
}

// The grade of a kind as the running commitment at a level.
int Grade(int kind, int level) {
    int32_t* b = Ago(0).season_words;
    b[0] = kind;
    b[1] = level;
    return sim_commitment_grade(kind);
}

TEST(SimCommitmentKindsTest, OffersAndGradesOverScriptedSeasons) {
    struct Case {
        const char* what;
        void (*season)();
        int kind;
        int level;  // offered level, -1 not offered; 0 skips the offer check
        int grade_level;
        int grade;  // -1 skips the grade check
    };
    const Case cases[] = {
        // A lower-league club counts as D = 2: kinds 1 and 8 are offered (L = 0: levels 5, 5).
        {"lower league, kind 1",
         [] {
             sim_state().div2[0] = 0;
             sim_state().regional_a[0] = kOwn;
         },
         1, 5, 5, -1},
        {"lower league, kind 8",
         [] {
             sim_state().div2[0] = 0;
             sim_state().regional_a[0] = kOwn;
         },
         8, 5, 5, -1},
        // Kinds 1 and 8 are achieved only through a second-division result.
        {"kind 8 by the second division", [] { Ago(0).results[2][0] = 1; }, 8, 0, 5, 4},
        {"kind 8 without it", [] { Ago(0).results[7][0] = 1; }, 8, 0, 5, 0},
        // Stay up: achieved while flag 0x10000 stays clear, whatever the position.
        {"kind 5 kept", [] { Ago(0).results[1][0] = 17; }, 5, 0, 4, 4},
        {"kind 5 missed", [] { Ago(0).flags |= 0x10000; }, 5, 0, 4, 0},
        // 85 league goals conceded: all four of 34..37 at level 5; their targets are 70, 60, 40
        // and 20 goals conceded (scale C: level 5 gives 4).
        {"34 offered", [] { Ago(1).blocks[1][7] = 85; }, 34, 5, 5, -1},
        {"35 offered", [] { Ago(1).blocks[1][7] = 85; }, 35, 5, 5, -1},
        {"36 offered", [] { Ago(1).blocks[1][7] = 85; }, 36, 5, 5, -1},
        {"37 offered", [] { Ago(1).blocks[1][7] = 85; }, 37, 5, 5, -1},
        {"34 at 70 conceded", [] { Ago(0).blocks[1][7] = 70; }, 34, 0, 5, 4},
        {"35 at 61 conceded", [] { Ago(0).blocks[1][7] = 61; }, 35, 0, 5, 0},
        {"36 at 40 conceded", [] { Ago(0).blocks[1][7] = 40; }, 36, 0, 5, 4},
        {"37 at 20 conceded", [] { Ago(0).blocks[1][7] = 20; }, 37, 0, 5, 4},
        {"37 at 21 conceded", [] { Ago(0).blocks[1][7] = 21; }, 37, 0, 5, 0},
        // Kind 24 needs competition 11 won in both seasons.
        {"kind 24 both", [] { Ago(0).results[11][0] = Ago(1).results[11][0] = 1; }, 24, 0, 5, 4},
        {"kind 24 only now", [] { Ago(0).results[11][0] = 1; }, 24, 0, 5, 0},
        // Kind 125: both staff replaced and flag 0x40; keeping either fails it.
        {"kind 125 both replaced", [] { StaffSeason(7, 8); }, 125, 0, 4, 3},
        {"kind 125 manager kept", [] { StaffSeason(5, 8); }, 125, 0, 4, 0},
        {"kind 125 scout kept", [] { StaffSeason(7, 6); }, 125, 0, 4, 0},
        // Supporters: 199,700 block kind 136; a change of exactly 300 achieves it.
        {"kind 136 at 199,699", [] { sim_state().own.supporter_figure = 199699; }, 136, 3, 3, -1},
        {"kind 136 at 199,700", [] { sim_state().own.supporter_figure = 199700; }, 136, -1, 3, -1},
        {"kind 136 by 300",
         [] {
             const int32_t change = 300;
             std::memcpy(reinterpret_cast<uint8_t*>(&Ago(0)) + 884, &change, 4);
         },
         136, 0, 3, 2},
        {"kind 136 by 299",
         [] {
             const int32_t change = 299;
             std::memcpy(reinterpret_cast<uint8_t*>(&Ago(0)) + 884, &change, 4);
         },
         136, 0, 3, 0},
        // A check that needs the last joined player grades 0 for an invalid id.
        {"kind 45, invalid last joined", [] { sim_year_record().last_joined = 20000; }, 45, 0, 5,
         0},
        {"kind 46, no last joined", [] {}, 46, 0, 3, 0},
        // A level the offer never assigns grades 0 in its scale (level 2 of scale A).
        {"kind 4 at level 2", [] { Ago(0).results[1][0] = 1; }, 4, 0, 2, 0},
        {"kind 4 at level 5", [] { Ago(0).results[1][0] = 1; }, 4, 0, 5, 4},
        // Never offered.
        {"kind 0", [] {}, 0, -1, 1, 0},
        {"kind 133", [] {}, 133, -1, 4, 0},
        {"kind 80 (tier c)", [] {}, 80, -1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Club club;
        c.season();
        if (c.level != 0) {
            EXPECT_EQ(Offered(c.kind), c.level);
        }
        if (c.grade >= 0) {
            EXPECT_EQ(Grade(c.kind, c.grade_level), c.grade);
        }
    }
}

// Kinds 117..122 name a scouted player (domestic clubs for 117..119, foreign for 120..122) as
// their target at level 5, and are achieved when he is the last to join.
TEST(SimCommitmentKindsTest, ScoutedTargets) {
    Club club;
    sim_make_scout_entry(sim_state().own.scout_staff, 1);
    std::memset(sim_state().own.step_bytes, 64, sizeof sim_state().own.step_bytes);
    CommitmentCandidate r{};
    for (int k = 117; k <= 122; ++k) {
        EXPECT_EQ(sim_commitment_offer(&r, k), 0) << "no rosters, " << k;
    }
    for (int id = 1; id < kSimClubIds; ++id) {
        if (sim_is_ai_club(id)) {
            FillRosterFromMaster(id);
        }
    }
    const struct {
        int level;
        std::vector<int> open;  // kinds whose level range holds
    } levels[] = {{0, {117, 120}}, {15, {118, 119, 121, 122}}, {25, {119, 122}}};
    int offered = 0;
    for (const auto& l : levels) {
        sim_state().own.squad.club_level = static_cast<uint8_t>(l.level);
        for (int k = 117; k <= 122; ++k) {
            SCOPED_TRACE(k);
            r = {};
            const bool open = std::find(l.open.begin(), l.open.end(), k) != l.open.end();
            if (sim_commitment_offer(&r, k) == 0) {
                continue;  // out of its level range, or no target found
            }
            ++offered;
            EXPECT_TRUE(open) << l.level;
            EXPECT_EQ(r.level, 5);
            EXPECT_EQ(sim_club_record(r.club_id)->country_id == 1, k < 120);
            EXPECT_EQ(sim_club_roster_entry(r.club_id, r.player_id)->player_id, r.player_id);
            sim_commitment_set(r);
            sim_year_record().last_joined = r.player_id + 1;
            EXPECT_EQ(sim_commitment_grade(k), 0);
            sim_year_record().last_joined = r.player_id;
            EXPECT_EQ(sim_commitment_grade(k), 4);
        }
    }
    EXPECT_GT(offered, 0);
}

TEST(SimCommitmentKindsTest, ScalesAndTheCheck) {
    // Scale rows A..F by level 1..5, from the table; other levels 0.
    const int scales[6][5] = {{1, 0, 2, 3, 4}, {1, 2, 3, 4, 0}, {0, 0, 2, 3, 4},
                              {0, 1, 2, 3, 4}, {1, 0, 2, 0, 4}, {0, 0, 1, 2, 3}};
    for (int s = 0; s < 6; ++s) {
        for (int l = 1; l <= 5; ++l) {
            EXPECT_EQ(sim_commitment_scale(s, l), scales[s][l - 1]) << s << " " << l;
        }
        EXPECT_EQ(sim_commitment_scale(s, 0), 0);
        EXPECT_EQ(sim_commitment_scale(s, 6), 0);
    }
    // A grade once given is kept at a later check of the same timing.
    Club club;
    sim_commitment_set({136, 3, 0, 0, 0, 0});
    const int32_t change = 300;
    std::memcpy(reinterpret_cast<uint8_t*>(&Ago(0)) + 884, &change, 4);
    sim_commitment_check(0);
    EXPECT_EQ(Ago(0).season_words[2], 2);
    const int32_t none = 0;
    std::memcpy(reinterpret_cast<uint8_t*>(&Ago(0)) + 884, &none, 4);
    sim_commitment_check(0);
    EXPECT_EQ(Ago(0).season_words[2], 2);
    // The draw offers kinds over the sample world and repeats within the step.
    CommitmentCandidate a[5];
    CommitmentCandidate b[5];
    const int n = sim_commitment_draw(a);
    EXPECT_GT(n, 0);
    EXPECT_EQ(sim_commitment_draw(b), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(a[i].index, b[i].index);
        EXPECT_GE(a[i].level, 1);
        EXPECT_LE(a[i].level, 5);
    }
}

}  // namespace
