/*
 * Checks the small helpers that the simulation builds on: range tests and clamps, pair sorting,
 * value classes, id spaces, options and map positions. Most cases sit on a boundary or just beyond
 * it, because the helpers answer bad input with a limit or a neutral value and do not fail. The
 * range and class helpers are called with plain values, while the id and option tests first clear
 * the shared global state and then set the few fields they need.
 */
#include <gtest/gtest.h>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"

namespace {

TEST(SimRange, OpenRangeAndClamps) {
    // Both ends are excluded, so -1..23 admits 0 to 22, and 0..14320 rejects 0 as well as 14320.
    const struct {
        int value, lo, hi;
        bool inside;
    } open[] = {{-1, -1, 23, false},    {23, -1, 23, false},  {0, -1, 23, true},
                {22, -1, 23, true},     {0, 0, 14320, false}, {14320, 0, 14320, false},
                {14319, 0, 14320, true}};
    for (const auto& c : open) {
        EXPECT_EQ(sim_in_open_range(c.value, c.lo, c.hi), c.inside) << c.value;
    }
    // The lower limit is included and the upper one is not: 46 in 16..46 becomes 45. In the last
    // case the limits are reversed, and 5 becomes the lower limit 9.
    const struct {
        int value, lo, hi, expect;
    } ranges[] = {{15, 16, 46, 16}, {16, 16, 46, 16},   {46, 16, 46, 45}, {45, 16, 46, 45},
                  {-1, 0, 238, 0},  {238, 0, 238, 237}, {5, 9, 3, 9}};
    for (const auto& c : ranges) {
        int v = c.value;
        sim_clamp_range(v, c.lo, c.hi);
        EXPECT_EQ(v, c.expect) << c.value << " in " << c.lo << ".." << c.hi;
    }
    // Clamps to 0..count - 1. With a count of 0 the result is -1, so a caller must not use it as
    // an index into an empty list.
    const struct {
        int value, count, expect;
    } indexes[] = {{-5, 11, 0}, {11, 11, 10}, {10, 11, 10}, {3, 0, -1}};
    for (const auto& c : indexes) {
        int v = c.value;
        sim_clamp_index(v, c.count);
        EXPECT_EQ(v, c.expect) << c.value << " of " << c.count;
    }
    EXPECT_TRUE(sim_is_index(0, 1));
    EXPECT_FALSE(sim_is_index(1, 1));
}

TEST(SimRange, PairSortsOrderByKey) {
    // The key 5 occurs twice. Only the order of the keys is checked, so nothing is promised about
    // which of the equal pairs comes first.
    SimValuePair pairs[] = {{0, 5}, {1, -2}, {2, 9}, {3, 5}, {4, 0}};
    sim_sort_pairs_descending(pairs, 5);
    const int32_t down[] = {9, 5, 5, 0, -2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pairs[i].key, down[i]);
    sim_sort_pairs_ascending(pairs, 5);
    const int32_t up[] = {-2, 0, 5, 5, 9};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pairs[i].key, up[i]);
    // The lowest key, -2, was given to id 1, so this shows that ids move together with their keys.
    EXPECT_EQ(pairs[0].id, 1);
    SimValuePair one[] = {{7, 1}};
    sim_sort_pairs_ascending(one, 1);
    sim_sort_pairs_descending(one, 0);
    EXPECT_EQ(one[0].id, 7);
}

TEST(SimClasses, LevelAgeValueAndRounding) {
    // From 24 on, each level adds one class until 19, where it stops: 31 and 40 both give 19.
    // Negative levels count as 0.
    const struct {
        int level, cls;
    } levels[] = {{23, 11}, {24, 12}, {30, 18}, {31, 19}, {40, 19}, {-5, 0}, {0, 0}, {3, 1}};
    for (const auto& c : levels)
        EXPECT_EQ(sim_level_class(c.level), c.cls) << c.level;

    // Halves round up, so 15 gives 20 and 25 gives 30; negative values become 0.
    const struct { int value, ten; } tens[] = {{15, 20}, {14, 10}, {-3, 0}, {0, 0}, {25, 30}};
    for (const auto& c : tens)
        EXPECT_EQ(sim_round_to_ten(c.value), c.ten) << c.value;
    // A step of 0 returns the value unchanged, so there is no division by zero.
    EXPECT_EQ(sim_round_to(7, 0), 7);
    EXPECT_EQ(sim_round_to(-7, 5), 0);

    EXPECT_EQ(sim_age_class(15), 0);
    EXPECT_EQ(sim_age_class(22), 1);
    EXPECT_EQ(sim_age_class(32), 2);
    EXPECT_EQ(sim_age_class(50), 2);
    // Any amount above zero counts as at least 1. Otherwise the result is rounded down, so 19999
    // gives 1 and 20000 gives 2.
    EXPECT_EQ(sim_in_ten_thousands(1), 1);
    EXPECT_EQ(sim_in_ten_thousands(19999), 1);
    EXPECT_EQ(sim_in_ten_thousands(20000), 2);
    EXPECT_EQ(sim_in_ten_thousands(0), 0);
    EXPECT_EQ(sim_value_class4(39), 0);
    EXPECT_EQ(sim_value_class4(80), 3);
    EXPECT_EQ(sim_quarter_class(300), 3);
    EXPECT_EQ(sim_level16(-1), 0);
    EXPECT_EQ(sim_level16(0x10000), 15);
    EXPECT_EQ(sim_per_fifth(4, 10), 0);
    EXPECT_EQ(sim_per_fifth(50, 25), 2);
    EXPECT_FLOAT_EQ(sim_tenths(150), 10.0f);

    SquadMember m{};
    m.level_points = 0xf000;
    m.flags = 0x20;
    EXPECT_EQ(sim_member_level(m), 15);  // the sum counts as 0xfffe
    // One level is 0x1000 points, so this gives exactly 1; the capped 0xfffe above is just short
    // of 16 levels and gives 15.
    m.level_points = 0x1000;
    m.flags = 0;
    EXPECT_EQ(sim_member_level(m), 1);
}

TEST(SimIds, ClubAndPlayerIdSpaces) {
    sim_state_clear();
    // After the clear the own club record holds id 0, yet 0 must not pass as the own club.
    EXPECT_FALSE(sim_is_own_club(0));
    EXPECT_TRUE(sim_is_own_club(226));
    // From here the own club answers to two ids, the fixed 226 and the 12 of its record, and
    // neither may count as another club.
    sim_state().own.club_record.club_id = 12;
    EXPECT_TRUE(sim_is_own_club(12));
    for (int id : {0, 12, 226, 227, 230, 233, 237})
        EXPECT_FALSE(sim_is_other_club(id)) << id;
    for (int id : {1, 228, 229})
        EXPECT_TRUE(sim_is_other_club(id)) << id;
    EXPECT_EQ(sim_versus_side_of_club(230), 0);
    EXPECT_EQ(sim_versus_side_of_club(235), 0);
    EXPECT_EQ(sim_versus_side_of_club(231), 1);
    EXPECT_FALSE(sim_is_edit_player_id(0x10000));
    EXPECT_TRUE(sim_is_edit_player_id(0xfffd));
    EXPECT_FALSE(sim_is_edit_player_with_face_id(55536));
    EXPECT_EQ(sim_edit_player_side(55533), 1);
    EXPECT_EQ(sim_edit_player_side(0xfffe), 0);
    EXPECT_EQ(sim_default_div2_index(226), 18);
    EXPECT_EQ(sim_default_div1_index(99), 0);
    EXPECT_EQ(sim_league_kind_index(1), 0);
    EXPECT_EQ(sim_league_kind_index(9), 4);

    // Later lists win: second division over first, regional C over B over A.
    SeasonState& s = sim_state();
    s.div1[3] = 12;
    EXPECT_EQ(sim_own_club_division(), 1);
    // The lists are filled with 12 in one place and 226 in another, so the lookups have to
    // recognise both ids.
    s.div2[0] = 226;
    EXPECT_EQ(sim_own_club_division(), 2);
    EXPECT_EQ(sim_own_club_lower_league(), 0);
    s.regional_a[1] = 12;
    s.regional_c[4] = 226;
    EXPECT_EQ(sim_own_club_lower_league(), 9);
}

TEST(SimIds, OptionsCountersAndAreas) {
    sim_state_clear();
    // Index and value are both clamped: 12 becomes the last option, 9, and 5 becomes 2. Reading
    // index 100 ends at the same option.
    sim_option_set(12, 5);
    EXPECT_EQ(sim_state().options[9], 2);
    EXPECT_EQ(sim_option_get(100), 2);
    // The call that reaches 25 still answers false. Only an add that finds the counter already
    // full answers true, and it leaves the value at 25.
    sim_state().capped_counter = 24;
    EXPECT_FALSE(sim_capped_counter_add());
    EXPECT_EQ(sim_capped_counter(), 25);
    EXPECT_TRUE(sim_capped_counter_add());
    EXPECT_EQ(sim_capped_counter(), 25);
    EXPECT_TRUE(sim_capped_counter_full());

    // Left uninitialised, so the 0 behind the nine listed areas has to be written by the call
    // itself.
    int32_t areas[48];
    EXPECT_EQ(sim_areas_of_region(areas, 3), 9);
    EXPECT_EQ(areas[0], 15);
    EXPECT_EQ(areas[8], 23);
    EXPECT_EQ(areas[9], 0);
    EXPECT_EQ(sim_areas_of_region(areas, 1), 7);  // area 0 is never listed

    int x = -1, y = -1;
    // The grid has five cells per row, so cell 24 is column 4 of row 4. Cell 30 would be row 6 and
    // is held on row 4.
    sim_zone_point(&x, &y, 24);
    EXPECT_EQ(x, 4 * 0x3fff);
    EXPECT_EQ(y, 4 * 0x3fff);
    sim_zone_point(&x, &y, 30);  // rows beyond the grid stay on its last row
    EXPECT_EQ(y, 4 * 0x3fff);
    // r = 0: dx = dy = -8191; the x of cell 0 would leave 0..0xffff and stays.
    sim_zone_point_jittered(&x, &y, 5, 0);
    EXPECT_EQ(x, 0);
    // Cell 5 is column 0 of row 1. Its y of 16383 - 8191 = 8192 is within range and is moved,
    // although x was not: each axis is decided separately.
    EXPECT_EQ(y, 0x3fff - 8191);
    EXPECT_TRUE(sim_place_within(3, 3, true));
    EXPECT_FALSE(sim_place_within(3, 3, false));
    EXPECT_FALSE(sim_place_beyond(0, 0, true));
}

TEST(SimIds, IdListsNeedTheirBlocks) {
    sim_state_clear();
    // Marker values show that the call leaves both outputs untouched when the block is absent, so
    // callers must initialise them.
    int count = -7;
    int32_t* list = nullptr;
    sim_club_list_of_country_group(&count, &list, 1);
    EXPECT_EQ(count, -7);
    EXPECT_EQ(list, nullptr);
}

}  // namespace
