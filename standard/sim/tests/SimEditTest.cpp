#include <gtest/gtest.h>

#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_club.h"
#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_office.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_tactic.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

TEST(SimEdit, SettersClampAndTheOwnRecordAnswersItsIds) {
    LoadedArchive archive;
    EditPlayerRecord r{};
    const struct { int height, want; } heights[] = {{149, 150}, {150, 150}, {202, 202}, {203, 202}};
    for (const auto& c : heights) {
        sim_edit_set_height(r, c.height);
        EXPECT_EQ(r.height_cm, c.want) << c.height;
    }
    sim_edit_set_age(r, 15);
    EXPECT_EQ(r.age, 16);
    sim_edit_set_age(r, 46);
    EXPECT_EQ(r.age, 45);
    const int32_t levels[13] = {0, 1, 2, 3, -1, 0, 0, 0, 0, 0, 0, 0, 0};
    sim_edit_set_aptitudes(r, levels);
    const uint8_t want[5] = {0, 40, 60, 80, 80};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.extension.base_params[28 + i], want[i]) << i;
    }
    // A full 18-unit name keeps its terminator.
    uint16_t name[20];
    for (int i = 0; i < 20; ++i) {
        name[i] = static_cast<uint16_t>('a' + i);
    }
    sim_edit_set_name(r, name);
    EXPECT_EQ(r.name[16], 'a' + 16);
    EXPECT_EQ(r.name[17], 0);
    sim_edit_set_name(r, nullptr);
    EXPECT_EQ(r.name[0], 'a');

    SeasonState& s = sim_state();
    EXPECT_EQ(sim_edit_player_master(55532), &s.own.edit_player);
    EXPECT_EQ(sim_edit_player_master(0xffff), &s.own.edit_player);
    EXPECT_EQ(sim_edit_player_master(55535), &s.own.edit_player_2);
    EXPECT_EQ(sim_edit_player_master(0xfffd), &s.own.edit_player);  // no versus block
}

TEST(SimEdit, BudgetOfAMeanOfHundredIsZero) {
    LoadedArchive archive;
    uint8_t base[55];
    const struct {
        int value, age;
        int lo, hi;
    } cases[] = {
        {100, 25, 0, 0},   // c = 0: no budget
        {101, 25, 0, 4},   // c = trunc(-55 x 0.1) = -5
        {90, 25, 0, 54},   // c = trunc(550 x 0.1) = 55
        {90, 18, 0, 439},  // c = trunc(550 x 0.8) = 440
    };
    for (const auto& c : cases) {
        std::memset(base, c.value, sizeof base);
        RandomStreams::Seed(1, 77);
        const int budget = sim_edit_random_budget(base, c.age);
        EXPECT_GE(budget, c.lo) << c.value;
        EXPECT_LE(budget, c.hi) << c.value;
        // The draw is made whatever the budget.
        RandomStreams::Seed(1, 77);
        RandomStreams::Next(1);
        const uint32_t next = RandomStreams::Next(1);
        RandomStreams::Seed(1, 77);
        sim_edit_random_budget(base, c.age);
        EXPECT_EQ(RandomStreams::Next(1), next);
    }
}

// The growth draw gives each type with its row's chance: a type of no chance never comes up
// (a walk that took type i when its chance was at least the draw gave each such type about one
// draw in a hundred); a row of one type always gives it, a row above 100 gives 0.
TEST(SimEdit, GrowthDrawNeverGivesATypeOfNoChance) {
    simtables::World w = simtables::defaultWorld();
    w.raw[79] = {
        8, {{30, 0, 20, 0, 50, 0, 0, 0}, {0, 0, 0, 0, 0, 100, 0, 0}, {0, 0, 0, 60, 60, 0, 0, 0}}};
    const LoadedArchive archive(w);
    ASSERT_EQ(archive.status, kSimArchiveOk);
    RandomStreams::Seed(1, 5);
    int counts[8] = {};
    for (int i = 0; i < 4000; ++i) {
        ++counts[sim_edit_random_growth_curve(18)];
    }
    for (int type : {1, 3, 5, 6, 7}) {
        EXPECT_EQ(counts[type], 0) << type;
    }
    // 30, 20 and 50 in a hundred, within a few points.
    EXPECT_NEAR(counts[0], 1200, 150);
    EXPECT_NEAR(counts[2], 800, 150);
    EXPECT_NEAR(counts[4], 2000, 150);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(sim_edit_random_growth_curve(24), 5);
        ASSERT_EQ(sim_edit_random_growth_curve(40), 0);
    }
}

TEST(SimEdit, DefaultsGradeAndPackage) {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    s.own.squad.club_id = 226;
    SquadMember m;
    EditPlayerRecord& r = s.own.edit_player;
    sim_edit_player_clear(m, r);
    EXPECT_EQ(r.extension_offset, 60);
    sim_edit_set_age(r, 20);
    sim_edit_set_position(r, 7);
    uint8_t current[55];
    uint8_t base[55];
    std::memset(base, 60, sizeof base);
    std::memset(current, 60, sizeof current);
    sim_edit_set_params(m, r, current, base);
    sim_edit_player_defaults(m, r);
    EXPECT_EQ(r.player_id, 0xffff);
    EXPECT_EQ(r.byte_25, 50);
    EXPECT_EQ(m.position, 7);
    EXPECT_GE(m.exp_grade, 2);
    EXPECT_LE(m.exp_grade, 12);
    EXPECT_EQ(r.exp_grade, m.exp_grade);
    EXPECT_EQ(m.level_points, m.exp_grade / 2);

    m.flags = 0xff;
    m.fatigue = 9;
    static EditPlayerPackage package;
    sim_build_edit_player_package(package, m, nullptr);
    EXPECT_EQ(package.member.flags, 0u);
    EXPECT_EQ(package.member.fatigue, 0);
    EXPECT_EQ(package.record.player_id, 0xffff);
}

TEST(SimClub, ColourFamiliesAndRivalFloors) {
    const struct {
        int colour, family;
    } colours[] = {{0, 0},   {6, 0},   {7, 1},   {76, 10}, {77, 11},
                   {78, 11}, {79, 12}, {81, 12}, {82, 13}, {83, 13}};
    for (const auto& c : colours) {
        EXPECT_EQ(sim_color_family(c.colour), c.family) << c.colour;
    }
    LoadedArchive archive;
    SeasonState& s = sim_state();
    s.rival_club_id = 12;
    s.rival_club_2 = 14;
    s.own.squad.club_level = 20;
    s.rosters[12].club_level = 25;
    s.rosters[14].club_level = 3;
    sim_rival_levels_apply();
    EXPECT_EQ(s.rosters[12].club_level, 13);
    EXPECT_EQ(s.rosters[14].club_level, 3);
    s.own.squad.club_level = 30;
    sim_rival1_stage2();
    EXPECT_EQ(s.rosters[12].club_level, 31);
    sim_rival2_on();
    EXPECT_EQ(s.rosters[14].club_level, 22);
    s.rosters[14].club_level = 5;
    sim_rival2_off();
    EXPECT_EQ(s.rosters[14].club_level, 5);
}

// Combination rows: tier, template, styles, parameters, settings.
struct Row {
    int tier;
    int templ = 36;
    int setting0 = 0;  // condition code on setting 0
    int styleCode = -1;
    int styles[3] = {};
    int param = 55;  // a parameter whose starters' mean must reach `least` (55: none)
    int least = 0;
};

simtables::World worldWithRows(const std::vector<std::pair<int, Row>>& rows) {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable t;
    t.row_size = 208;
    t.rows.assign(42, std::vector<uint8_t>(208, 0));
    auto put = [](std::vector<uint8_t>& b, int at, int32_t v) { std::memcpy(&b[at], &v, 4); };
    // Every row fails on setting 0 unless given: code 1 wants 0, the tactic holds 4.
    for (auto& b : t.rows) {
        put(b, 0, 1);
        put(b, 4, 36);
        put(b, 184, 1);
        for (int i = 0; i < 4; ++i)
            put(b, 164 + 4 * i, 55);
    }
    for (const auto& [index, row] : rows) {
        std::vector<uint8_t>& b = t.rows[index];
        put(b, 0, row.tier);
        put(b, 4, row.templ);
        put(b, 184, row.setting0);
        put(b, 164, row.param);
        b[180] = static_cast<uint8_t>(row.least);
        if (row.styleCode >= 0) {
            for (int q = 0; q < 3; ++q)
                put(b, 8 + 12 * row.styleCode + 4 * q, row.styles[q]);
        }
    }
    w.raw[84] = t;
    return w;
}

class SimTacticCombination : public ::testing::Test {
  protected:
    SquadRecord squad{};
    void buildSquad() {
        FillRosterFromMaster(1);
        sim_build_squad(1, &squad);
        TacticRecord& t = sim_active_tactic(squad);
        std::memset(t.settings, 4, sizeof t.settings);
        for (SquadMember& m : squad.members) {
            m.status = 0;
            m.flags = 0;
            m.play_style_index = 0;
            m.play_styles[0] = 0;
        }
    }
    // Gives the starters at the first `count` places of a position code a play style.
    void giveStyle(int code, int style, int count) {
        for (int k = 0; k < 11 && count > 0; ++k) {
            if (sim_starter_position_code(squad, k) == code) {
                squad.members[sim_active_lineup(squad).starters[k]].play_styles[0] = style;
                --count;
            }
        }
    }
};

TEST_F(SimTacticCombination, RowsTiersAndStyles) {
    {
        LoadedArchive archive{worldWithRows({})};
        buildSquad();
        EXPECT_EQ(sim_tactic_combination(squad), 1);
    }
    {
        // Two tier-3 rows and a tier-2 row after them: the later tier-3 row wins.
        LoadedArchive archive{worldWithRows({{5, {3}}, {9, {3}}, {12, {2}}})};
        buildSquad();
        EXPECT_EQ(sim_tactic_combination(squad), 9);
        // The playing style the team screens name is that combination.
        EXPECT_EQ(sim_team_style(squad), 9);
    }
    {
        // A row asking for the same style twice at one position code needs two starters.
        const int code = 5;  // two places of the manager's first template
        Row twice{5};
        twice.styleCode = code;
        twice.styles[0] = 7;
        twice.styles[1] = 7;
        LoadedArchive archive{worldWithRows({{4, {3}}, {6, twice}})};
        buildSquad();
        giveStyle(code, 7, 1);
        EXPECT_EQ(sim_tactic_combination(squad), 4);
        giveStyle(code, 7, 2);
        EXPECT_EQ(sim_tactic_combination(squad), 6);
    }
    {
        // Rows asking the starters' means of parameters 10 (every member 50) and 11 (every
        // member 20): a mean below the row's least fails it, one equal to it passes.
        Row low{3};
        low.param = 10;
        low.least = 40;
        Row high = low;
        high.least = 60;
        Row equal = low;
        equal.least = 50;
        Row other{3};
        other.param = 11;
        other.least = 30;
        LoadedArchive archive{worldWithRows({{5, low}, {9, high}, {12, equal}, {15, other}})};
        buildSquad();
        for (SquadMember& m : squad.members) {
            m.params[10] = 50;
            m.params[11] = 20;
        }
        EXPECT_EQ(sim_tactic_combination(squad), 12);
        // Each call asks the squad as it is now.
        for (SquadMember& m : squad.members) {
            m.params[10] = 30;
            m.params[11] = 30;
        }
        EXPECT_EQ(sim_tactic_combination(squad), 15);
    }
}

TEST(SimVersusImage, ValidatedImageBuildsWithinBounds) {
    LoadedArchive archive;
    FillRosterFromMaster(1);
    static VersusBlock block{};
    sim_archive_versus_block() = &block;
    VersusSideImage& image = block.sides[0];
    sim_build_squad(1, &image.squad);
    image.squad.active_lineup = 7;
    for (LineupSet& set : image.squad.lineups) {
        set.active_tactic = 9;
        set.starters[2] = 40;
        set.bench[3] = -9;
        set.order_lists[1][0] = 99;
        for (TacticRecord& t : set.tactics) {
            t.place_map[3] = 40;
            t.entries[4].position = 77;
            t.entries[4].row = 200;
            t.settings[1] = 9;
        }
    }
    image.squad.members[0].play_style_index = 12;
    image.edit_player.extension_offset = 100000;
    image.edit_player.name[17] = 'x';
    EXPECT_GT(sim_versus_image_validate(image), 0);
    EXPECT_EQ(image.squad.active_lineup, 1);
    const LineupSet& set = image.squad.lineups[1];
    EXPECT_EQ(set.active_tactic, 2);
    EXPECT_EQ(set.starters[2], 22);
    EXPECT_EQ(set.bench[3], -1);
    EXPECT_EQ(set.tactics[2].place_map[3], 10);
    EXPECT_EQ(set.tactics[2].entries[4].position, 12);
    EXPECT_EQ(set.tactics[2].settings[1], 4);
    EXPECT_EQ(image.squad.members[0].play_style_index, 4);
    EXPECT_EQ(image.edit_player.extension_offset, 60);
    EXPECT_EQ(image.edit_player.name[17], 0);
    EXPECT_EQ(sim_versus_image_validate(image), 0);

    SquadRecord built;
    sim_build_squad(230, &built);
    EXPECT_EQ(built.club_id, image.squad.club_id);
    for (int k = 0; k < 11; ++k) {
        EXPECT_LE(sim_starter_position_code(built, k), 12);
        sim_lineup_starter_member(built, k);
    }
    sim_tactic_combination(built);
    sim_archive_versus_block() = nullptr;
}

}  // namespace
