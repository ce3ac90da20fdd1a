// The own scout's skills that lower a transfer amount or a salary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Scout k of master table 3 (308 rows of 60 bytes: id, then the eight skill codes at byte 28)
// carries the codes of case k.
constexpr std::initializer_list<int32_t> kCodes[] = {
    {}, {4}, {9}, {10}, {13}, {15}, {1, 2, 3, 16, 17}, {5, 12},
};

simtables::World ScoutWorld() {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable t{60, {}};
    for (int32_t id = 0; id < 308; ++id) {
        std::vector<uint8_t> row(60, 0);
        std::memcpy(row.data(), &id, 4);
        if (id < static_cast<int32_t>(std::size(kCodes))) {
            int at = 28;
            for (int32_t code : kCodes[id]) {
                std::memcpy(row.data() + at, &code, 4);
                at += 4;
            }
        }
        t.rows.push_back(row);
    }
    w.raw[3] = t;
    return w;
}

TEST(SimContract, ScoutDiscountBySkillTransferAndAgeClass) {
    const LoadedArchive archive(ScoutWorld());
    ASSERT_EQ(archive.status, kSimArchiveOk);
    struct Case {
        int scout;
        bool transfer;
        int age;
        bool applies;
    } cases[] = {
        {0, true, 25, false}, {0, false, 25, false},                         // no skill
        {1, true, 30, true},  {1, false, 30, false}, {2, true, 18, true},    // 4, 9
        {3, false, 21, true}, {3, false, 22, false}, {3, true, 21, false},   // 10: under 22
        {4, false, 32, true}, {4, false, 31, false},                         // 13: from 32
        {5, false, 40, true}, {5, false, 16, true},  {5, true, 25, false},   // 15: any age
        {6, true, 25, false}, {6, false, 20, false},                         // others
        {7, true, 20, true},  {7, false, 33, true},  {7, false, 25, false},  // 5 and 12
    };
    for (const Case& c : cases) {
        sim_state().own.scout_staff.staff_id = c.scout;
        EXPECT_EQ(sim_scout_discount_applies(c.transfer, c.age), c.applies)
            << "scout " << c.scout << (c.transfer ? " transfer" : " salary") << " age " << c.age;
    }
}

// The promise asked for a new contract: the kinds open to the player (5 a senior forward of
// class 9 or more, 6 a senior keeper or defender above class 8, 7 in the first division, 8
// always), one drawn by (step word + id) mod their count, and its value from his base demand
// S: kind 5 max(S / 40, 100) / 10, kind 6 max(S / 16, 100) / 10, kind 7 100, kind 8 5 while no
// league match is to come.
TEST(SimContract, PromiseDemandKindsAndValues) {
    const LoadedArchive archive(simtables::defaultWorld());
    ASSERT_EQ(archive.status, kSimArchiveOk);
    int id = 1;
    while (sim_player_master(id)->player_id != id) {
        ++id;
    }
    struct Case {
        int age, grade, position;
        bool first_division;
        int pick;  // index into the kinds open, in the order 5, 6, 7, 8
        int kind;
    } cases[] = {
        {24, 12, 11, false, 0, 8},  // too young for 5
        {25, 9, 11, false, 0, 5},  {25, 9, 11, false, 1, 8}, {25, 8, 12, false, 0, 8},
        {30, 9, 0, false, 0, 6},   {30, 9, 2, false, 1, 8},  {30, 8, 2, false, 0, 8},
        {30, 9, 5, false, 0, 8},  // a midfielder asks neither 5 nor 6
        {20, 5, 5, true, 0, 7},    {20, 5, 5, true, 1, 8},   {28, 12, 10, true, 1, 7},
        {28, 12, 10, true, 2, 8},
    };
    for (const Case& c : cases) {
        SeasonState& s = sim_state();
        s.own.squad.club_id = kSimOwnClubAlias;
        s.div1[0] = c.first_division ? kSimOwnClubAlias : 0;
        SquadMember m{};
        sim_build_member_from_master(m, sim_player_master(id));
        m.age = static_cast<uint8_t>(c.age);
        m.exp_grade = static_cast<uint8_t>(c.grade);
        m.position = c.position;
        const int open = 1 + (c.first_division ? 1 : 0) +
                         (c.age >= 25 && c.grade >= 9 && c.position >= 10 ? 1 : 0) +
                         (c.age >= 25 && c.grade >= 9 && c.position <= 3 ? 1 : 0);
        s.step_seed = static_cast<uint32_t>((c.pick - id % open + open) % open);
        const int64_t base = sim_salary_demand(m, s.own.squad.club_level,
                                               sim_contract_years_wanted(m), false, false);
        int32_t out[3] = {9, 9, 9};
        sim_promise_demand(out, m);
        const int32_t value =
            c.kind == 5   ? static_cast<int32_t>(std::max<int64_t>(base / 40, 100) / 10)
            : c.kind == 6 ? static_cast<int32_t>(std::max<int64_t>(base / 16, 100) / 10)
            : c.kind == 7 ? 100
                          : 5;
        EXPECT_EQ(out[0], c.kind) << c.age << " " << c.grade << " " << c.position << " " << c.pick;
        EXPECT_EQ(out[1], value) << c.kind;
        EXPECT_EQ(out[2], 0);
    }

    // Kind 8 with league matches to come: W = the rounds the own division holds less the own
    // club's matches played in it (another pair's played match does not count).
    SeasonState& s = sim_state();
    s.div1[0] = 0;
    auto* block = reinterpret_cast<LeagueBlock*>(s.league_blocks);
    block->competition = 2;
    block->clubs[0] = kSimOwnClubAlias;
    block->clubs[1] = 5;
    block->clubs[2] = 6;
    const int rounds = sim_league_round_count(block);
    ASSERT_GE(rounds, 2);
    *sim_league_fixture(block, 0, 0) = FixtureRecord{};
    sim_league_fixture(block, 0, 0)->home = kSimOwnClubAlias;
    sim_league_fixture(block, 0, 0)->away = 5;
    sim_league_fixture(block, 0, 0)->outcome = 2;
    sim_league_fixture(block, 1, 0)->home = 5;
    sim_league_fixture(block, 1, 0)->away = 6;
    sim_league_fixture(block, 1, 0)->outcome = 1;
    SquadMember m{};
    sim_build_member_from_master(m, sim_player_master(id));
    m.age = 20;
    const int64_t base =
        sim_salary_demand(m, s.own.squad.club_level, sim_contract_years_wanted(m), false, false);
    ASSERT_GT(base / 2 / (rounds - 1), 50);  // the case measures W, not the floor
    int32_t out[3] = {};
    sim_promise_demand(out, m);
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(out[1], static_cast<int32_t>(std::max<int64_t>(base / 2 / (rounds - 1), 50) / 10));
    std::memset(block, 0, sizeof *block);
}

}  // namespace
