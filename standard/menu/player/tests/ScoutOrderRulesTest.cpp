// The scout orders' editing rules: the rows of each scout's tab, the popup presets of an order
// and what each popup's decision, the region map and the keyword list do to an order.
#include <gtest/gtest.h>

#include <vector>

#include "standard/menu/player/ScoutOrderRules.h"

namespace {

using namespace scout_order;

bool Same(const ScoutOrder& a, const ScoutOrder& b) {
    return a.filter == b.filter && a.region == b.region && a.position == b.position &&
           a.style_group == b.style_group && a.age_class == b.age_class &&
           a.order_type == b.order_type;
}

TEST(ScoutOrderRules, EachScoutsTabOffersItsRows) {
    const std::vector<std::vector<int32_t>> rows = {
        {0, 1, 2, 4, 5, 6},     // scout 0: no region row
        {0, 1, 2, 3, 4, 5, 6},  // scout 1: all five conditions
        {2, 3, 5, 6},           // scout 2: area and region
    };
    for (int32_t s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(CellCount(s), static_cast<int32_t>(rows[s].size()));
        for (size_t cell = 0; cell < rows[s].size(); ++cell) {
            EXPECT_EQ(RowOfCell(s, static_cast<int32_t>(cell)), rows[s][cell]);
        }
        EXPECT_EQ(RowOfCell(s, -1), -1);
        EXPECT_EQ(RowOfCell(s, static_cast<int32_t>(rows[s].size())), -1);
    }
    EXPECT_EQ(CellCount(3), 0);
    EXPECT_EQ(RowOfCell(-1, 0), -1);
    EXPECT_EQ(RowOfCell(3, 0), -1);
    // Only scout 1's region map refuses area 1.
    EXPECT_FALSE(RegionRefusesArea1(0));
    EXPECT_TRUE(RegionRefusesArea1(1));
    EXPECT_FALSE(RegionRefusesArea1(2));
}

TEST(ScoutOrderRules, AnOrderPresetsThePopups) {
    struct Case {
        ScoutOrder order;
        int32_t age, mask, positionCursor, area, keywordRow;
    };
    const Case cases[] = {
        // No condition: every popup on its clear cell, the keyword list without a row.
        {{0, 5, 0x7, 3, 2, 4}, 3, 0, 23, 5, -1},
        // Every condition on.
        {{0x1f, 5, 0x406, 3, 2, 4}, 2, 0x406, 22, 3, 3},
        {{0x08, 0, 0, 0, 0, 0}, 0, 0, 23, 5, -1},
        {{0x04, 0, 0, 0, 0, 0}, 3, 0, 23, 0, -1},
        {{0x10, 0, 0, 0, 0, 11}, 3, 0, 23, 5, 10},
        // A keyword the list does not hold marks no row.
        {{0x10, 0, 0, 0, 0, 0}, 3, 0, 23, 5, -1},
        {{0x10, 0, 0, 0, 0, 12}, 3, 0, 23, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order.filter);
        const Presets p = PresetsOf(c.order);
        EXPECT_EQ(p.ageCursor, c.age);
        EXPECT_EQ(p.positionMask, c.mask);
        EXPECT_EQ(p.positionCursor, c.positionCursor);
        EXPECT_EQ(p.areaCursor, c.area);
        EXPECT_EQ(p.keywordRow, c.keywordRow);
    }
}

TEST(ScoutOrderRules, PopupDecisionsChangeTheOrder) {
    const ScoutOrder start{0x1f, 7, 0x30, 2, 1, 5};
    struct Case {
        const char* what;
        int32_t row, d, c, mask;
        Outcome outcome;
        ScoutOrder after;
    };
    const Case cases[] = {
        {"no decision yet", 0, -1, 0, 0, Outcome::Stay, start},
        {"positions OK", 0, 22, 22, 0x1c00, Outcome::Close, {0x1f, 7, 0x1c00, 2, 1, 5}},
        {"positions OK, none on", 0, 22, 22, 0, Outcome::Close, {0x1d, 7, 0, 2, 1, 5}},
        {"positions clear", 0, 23, 23, 0x1, Outcome::Close, {0x1d, 7, 0x30, 2, 1, 5}},
        {"positions cancel", 0, 24, 3, 0x1, Outcome::Close, start},
        {"positions toggle", 0, 5, 5, 0x1, Outcome::Stay, start},
        {"age class 2", 1, 2, 2, 0, Outcome::Close, {0x1f, 7, 0x30, 2, 2, 5}},
        {"age clear", 1, 3, 3, 0, Outcome::Close, {0x17, 7, 0x30, 2, 1, 5}},
        {"age cancel", 1, 4, 0, 0, Outcome::Close, start},
        {"area 4", 2, 4, 4, 0, Outcome::Close, {0x1f, 7, 0x30, 4, 1, 5}},
        {"area 0", 2, 0, 0, 0, Outcome::Close, {0x1f, 7, 0x30, 0, 1, 5}},
        {"area clear", 2, 5, 5, 0, Outcome::Close, {0x1b, 7, 0x30, 2, 1, 5}},
        {"area cancel", 2, 6, 1, 0, Outcome::Close, start},
        {"region map", 3, 0, 0, 0, Outcome::OpenRegionMap, start},
        {"region clear", 3, 1, 1, 0, Outcome::Close, {0x1e, 7, 0x30, 2, 1, 5}},
        {"region cancel", 3, 2, 1, 0, Outcome::Close, start},
        {"keyword list", 4, 0, 0, 0, Outcome::OpenKeywordList, start},
        {"keyword clear", 4, 1, 1, 0, Outcome::Close, {0x0f, 7, 0x30, 2, 1, 0}},
        {"keyword cancel", 4, 2, 1, 0, Outcome::Close, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScoutOrder o = start;
        EXPECT_EQ(ApplyPopup(o, c.row, c.d, c.c, c.mask), c.outcome);
        EXPECT_TRUE(Same(o, c.after));
    }
    // Conditions off: a positions OK with toggles turns the condition on.
    ScoutOrder o{};
    EXPECT_EQ(ApplyPopup(o, 0, 22, 22, 0x2), Outcome::Close);
    EXPECT_TRUE(Same(o, ScoutOrder{0x02, 0, 0x2, 0, 0, 0}));
}

TEST(ScoutOrderRules, RegionMapAndKeywordListAnswers) {
    ScoutOrder o{0x01, 4, 0, 0, 0, 0};
    ApplyRegion(o, 0);  // the map cancelled
    EXPECT_TRUE(Same(o, ScoutOrder{0, 0, 0, 0, 0, 0}));
    ApplyRegion(o, 14);
    EXPECT_TRUE(Same(o, ScoutOrder{0x01, 14, 0, 0, 0, 0}));

    ApplyKeywordRow(o, 10000);  // the list's cancel value
    EXPECT_TRUE(Same(o, ScoutOrder{0x01, 14, 0, 0, 0, 0}));
    ApplyKeywordRow(o, 11);  // past the eleven keywords
    EXPECT_TRUE(Same(o, ScoutOrder{0x01, 14, 0, 0, 0, 0}));
    ApplyKeywordRow(o, 0);
    EXPECT_TRUE(Same(o, ScoutOrder{0x11, 14, 0, 0, 0, 1}));
    ApplyKeywordRow(o, 10);
    EXPECT_TRUE(Same(o, ScoutOrder{0x11, 14, 0, 0, 0, 11}));
}

}  // namespace
