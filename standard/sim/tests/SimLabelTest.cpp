#include <gtest/gtest.h>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_label.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Clubs 1 (own), 9 (rival 1), 12 and 13 placed in towns of the test's choosing.
simtables::World worldWithTowns(int t1, int t9, int t12, int t13) {
    simtables::World w = simtables::defaultWorld();
    const std::pair<int, int> towns[] = {{100, 1},  {200, 8},  {325, 3},  {340, 3},
                                         {400, 26}, {401, 29}, {402, 30}, {403, 30}};
    for (const auto& [id, point] : towns) {
        w.towns.push_back({id, point});
    }
    for (simtables::Club& c : w.clubs) {
        c.town = c.id == 1 ? t1 : c.id == 9 ? t9 : c.id == 12 ? t12 : c.id == 13 ? t13 : c.town;
    }
    return w;
}

}  // namespace

TEST(SimLabel, PairingsOfTheOwnClub) {
    struct Case {
        int towns[4];
        int a, b, label;
    } cases[] = {
        {{100, 200, 0, 0}, 1, 9, 1},     // rival 1, no shared region
        {{325, 340, 0, 0}, 1, 9, 16},    // one town group: 7 + 9
        {{0, 0, 325, 340}, 12, 13, 19},  // local derby of towns 325 and 340
        {{0, 0, 400, 401}, 12, 13, 95},  // prefectures 26 and 29: the first group
        {{0, 0, 402, 403}, 12, 13, 60},  // one prefecture: 48 + 12
        {{100, 200, 0, 0}, 8, 9, 5},     // a classic wins over the rival
        {{0, 0, 100, 200}, 12, 13, 0},   // nothing in common
    };
    for (const Case& c : cases) {
        LoadedArchive archive(worldWithTowns(c.towns[0], c.towns[1], c.towns[2], c.towns[3]));
        ASSERT_EQ(archive.status, 0);
        sim_state().own.club_record = *sim_club_record(1);
        sim_state().rival_club_id = 9;
        EXPECT_EQ(sim_match_label(c.a, c.b, sim_club_record(c.a), sim_club_record(c.b)), c.label)
            << c.a << " " << c.b;
    }
}

TEST(SimLabel, AFixtureOfTheOwnClubUnderEitherIdHasItsLabel) {
    LoadedArchive archive(worldWithTowns(100, 200, 325, 340));
    sim_state().own.club_record = *sim_club_record(1);
    sim_state().rival_club_id = 9;
    struct Case {
        int home, away, label;
    } cases[] = {
        {kSimOwnClubAlias, 9, 1},  // the alias
        {9, 1, 1},                 // the own club's real id, away
        {12, 13, 0},               // a derby of two other clubs is not the own club's
    };
    for (const Case& c : cases) {
        FixtureRecord f{};
        f.home = c.home;
        f.away = c.away;
        EXPECT_EQ(sim_fixture_label(&f), c.label) << c.home << " " << c.away;
    }
}

TEST(SimLabel, VenueRules) {
    LoadedArchive archive(worldWithTowns(325, 340, 400, 401));
    sim_state().own.club_record = *sim_club_record(1);
    const int32_t home[1] = {12};
    const int32_t away[1] = {13};
    MatchVenue v;
    // The national cup's final (venue rule 4) is at the neutral ground.
    sim_match_venue(&v, 5, 1, home, away);
    EXPECT_EQ(v.kind, 1);
    EXPECT_EQ(v.town, 1350);
    EXPECT_EQ(v.stadium, 10);
    // Its earlier rounds at the home club's town.
    sim_match_venue(&v, 5, 0, home, away);
    EXPECT_EQ(v.kind, 3);
    EXPECT_EQ(v.town, 400);
    EXPECT_EQ(v.population, 10000);  // size class 0: the least catchment
    const int32_t own[1] = {1};
    sim_match_venue(&v, 5, 0, own, away);
    EXPECT_EQ(v.kind, 2);
    EXPECT_EQ(v.own_hosts, 1);
    EXPECT_EQ(v.capacity, sim_own_stadium_capacity());
}
