#pragma once
// Shared set-up of the match menu tests: a season over the default world (its competition
// masters loaded), builders of live competition blocks and fixtures, and a digest of the whole
// season state to show that a view leaves it as it was.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/sdk/Md5.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimTestSupport.h"

inline std::array<uint8_t, 16> SeasonDigest() {
    std::array<uint8_t, 16> d{};
    sceMd5Digest(&sim_state(), sizeof(SeasonState), d.data());
    return d;
}

inline FixtureRecord MatchFixture(int step, int home, int away, int homeGoals, int awayGoals,
                                  int outcome = 0) {
    FixtureRecord f{};
    f.step = static_cast<uint8_t>(step);
    f.home = home;
    f.away = away;
    f.home_goals[0] = static_cast<uint8_t>(homeGoals);
    f.away_goals[0] = static_cast<uint8_t>(awayGoals);
    f.outcome = outcome;
    return f;
}

inline StandingsRow Standing(int club, int w, int l, int d, int gf = 0, int ga = 0) {
    return StandingsRow{club, w, l, d, gf, ga};
}

// A season over the default world (competitions 1 and 2 leagues, 3 cup groups, 4 an 8-club
// two-legged knockout, 5 a 32-club knockout).
class MatchSeason : public ::testing::Test {
  protected:
    LoadedArchive archive_;

    // Knockout block 0 as competition `id` with `clubs` clubs drawn 1.. in tie order.
    KnockoutBlock& Knockout(int id, int clubs) {
        KnockoutBlock& k = *sim_knockout_block_at(0);
        std::memset(&k, 0, sizeof k);
        k.competition = id;
        for (int i = 0; i < clubs && i < 32; ++i) {
            k.clubs[i] = i + 1;
        }
        for (int t = 0; t < clubs / 2 && t < 62; ++t) {
            k.fixtures[t].home = 2 * t + 1;
            k.fixtures[t].away = 2 * t + 2;
        }
        return k;
    }
};
