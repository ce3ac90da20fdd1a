/*
 * Checks the table logic behind the unit detail screen without building a screen: which tabs a
 * subject has, how stepping moves between them, and which pages and lists belong to a tab. A
 * subject is a vehicle flag, a record word and a mission number, and the answers are worked out
 * from these. The tab gives the pages for the current mode bits, and a page in turn gives its
 * list, mark and mode bit. The expected values are literal ids, so renumbering a page means
 * changing them here too.
 */
#include <gtest/gtest.h>

#include "tarn/if/menu/BmIfUnitDetailTabs.h"

namespace {

// The fields are the vehicle flag, the record word and the mission, in that order.
BmIfTabSubject character(int32_t word, int32_t mission) {
    return {false, word, mission};
}
BmIfTabSubject vehicle(int32_t word, int32_t mission) {
    return {true, word, mission};
}

// The cases sit on the limits: a character's second tab needs mission 251 and is there for word
// 104 but not 105, and a vehicle's fourth tab is there for word 3 but not 4.
TEST(BmIfUnitDetailTabs, EachKindHasItsTabsByMissionAndRecordWord) {
    struct Case {
        BmIfTabSubject subject;
        bool tabs[4];
    } cases[] = {
        {character(5, 250), {true, false, false, false}},
        {character(5, 251), {true, true, false, false}},
        {character(104, 251), {true, true, false, false}},
        {character(105, 251), {true, false, false, false}},
        {character(0, 251), {true, false, false, false}},
        {vehicle(1, 251), {true, true, true, true}},
        {vehicle(3, 251), {true, true, true, true}},
        {vehicle(4, 251), {true, true, true, false}},
        {vehicle(2, 7), {true, true, true, false}},
    };
    for (const Case& c : cases)
        for (int32_t t = 0; t < 4; ++t)
            EXPECT_EQ(BmIfTabAvailable(c.subject, t), c.tabs[t])
                << "vehicle " << c.subject.vehicle << " word " << c.subject.recordWord
                << " mission " << c.subject.missionId << " tab " << t;
    // Tab numbers outside 0 to 3 are answered with false.
    EXPECT_FALSE(BmIfTabAvailable(vehicle(1, 251), 4));
    EXPECT_FALSE(BmIfTabAvailable(vehicle(1, 251), -1));
}

TEST(BmIfUnitDetailTabs, TheShouldersStepAroundTheAvailableTabs) {
    // A character outside mission 251 has one tab: the shoulders stay on it.
    EXPECT_EQ(BmIfTabStep(character(5, 1), 0, -1), 0);
    EXPECT_EQ(BmIfTabStep(character(5, 1), 0, +1), 0);
    // Left from tab 0 of a vehicle: tab 3 in mission 251 with record word 1..3, else tab 2.
    EXPECT_EQ(BmIfTabStep(vehicle(2, 251), 0, -1), 3);
    // Record word 9 has no tab 3, so left from 0 wraps to 2, and right from 2 skips 3 and lands on
    // 0.
    EXPECT_EQ(BmIfTabStep(vehicle(9, 251), 0, -1), 2);
    EXPECT_EQ(BmIfTabStep(vehicle(2, 1), 0, -1), 2);
    EXPECT_EQ(BmIfTabStep(vehicle(9, 251), 2, +1), 0);
    EXPECT_EQ(BmIfTabStep(character(5, 251), 1, +1), 0);
    // An unavailable tab falls back to the first available one.
    EXPECT_EQ(BmIfTabOrFirst(character(5, 1), 1), 0);
    EXPECT_EQ(BmIfTabOrFirst(vehicle(2, 251), 3), 3);
    EXPECT_EQ(BmIfTabCount(character(5, 1)), 1);
    EXPECT_EQ(BmIfTabCount(vehicle(2, 251)), 4);
}

TEST(BmIfUnitDetailTabs, PageIdsByIndex) {
    // Index 0 holds -1, the same answer as for an index outside the table, so -1 means no page.
    const int32_t ids[] = {-1, 24, 51, 123, 129, 150, 177, 184, 216, 233, 265};
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(BmIfUnitDetailPageId(i), ids[i]) << i;
    EXPECT_EQ(BmIfUnitDetailPageId(11), -1);
    EXPECT_EQ(BmIfUnitDetailPageId(-1), -1);
}

TEST(BmIfUnitDetailTabs, EachTabAndModeShowsItsPages) {
    // Edit mode is an addition to detail mode, so its value carries both bits.
    const uint32_t none = 0, detail = kBmIfDetailMode, edit = kBmIfDetailMode | kBmIfEditMode;
    struct Case {
        BmIfTabSubject subject;
        int32_t tab;
        uint32_t modes;
        int32_t left, right;
        bool arrows;
    } cases[] = {
        {character(5, 1), 0, none, 24, 129, false},
        {character(5, 251), 0, none, 24, 129, true},
        {character(5, 251), 0, detail, 51, 129, true},
        {character(5, 251), 0, edit, 51, 250, false},
        {character(5, 251), 1, none, 24, 150, true},
        {character(5, 251), 1, detail, 123, 150, true},
        {character(5, 251), 1, edit, 51, 258, false},
        {character(5, 251), 2, detail, 123, 177, true},
        {character(5, 251), 3, none, 265, -1, true},
        {vehicle(9, 1), 0, detail, 24, 184, true},
        {vehicle(9, 1), 1, none, 24, 216, true},
        {vehicle(9, 1), 1, detail, 51, 216, true},
        {vehicle(9, 1), 2, detail, 51, 233, true},
        {vehicle(2, 251), 3, detail, 123, 150, true},
        {vehicle(2, 251), 3, edit, 51, 258, false},
    };
    // Pages are looked up without checking that the tab is available: character(5, 251) gets 123
    // and 177 for tab 2, a tab the first test finds missing. Edit mode turns the arrows off, and
    // so does having a single tab.
    for (const Case& c : cases) {
        const BmIfTabPages p = BmIfTabPagesFor(c.subject, c.tab, c.modes);
        EXPECT_EQ(p.left, c.left) << "tab " << c.tab << " modes " << c.modes;
        EXPECT_EQ(p.right, c.right) << "tab " << c.tab << " modes " << c.modes;
        EXPECT_EQ(p.arrows, c.arrows) << "tab " << c.tab << " modes " << c.modes;
    }
}

// In these cases a list's id is its page's id plus one, as 130 for page 129, but the mark has no
// such fixed distance. Page 184 has no list and answers -1, -1 and no mode bit, just as page -1
// does.
TEST(BmIfUnitDetailTabs, EachListPageHasItsListMarkAndModeBit) {
    struct Case {
        int32_t page, list, mark;
        uint32_t bit;
    } cases[] = {
        {129, 130, 149, kBmIfDetailMode},
        {150, 151, 176, kBmIfDetailMode},
        {177, 178, 179, kBmIfDetailMode},
        {216, 217, 232, kBmIfDetailMode},
        {233, 234, 249, kBmIfDetailMode},
        {250, 251, 255, kBmIfEditMode},
        {258, 259, 263, kBmIfEditMode},
        {184, -1, -1, 0u},
        {-1, -1, -1, 0u},
    };
    for (const Case& c : cases) {
        const BmIfPageSection s = BmIfPageSectionOf(c.page);
        EXPECT_EQ(s.list, c.list) << c.page;
        EXPECT_EQ(s.mark, c.mark) << c.page;
        EXPECT_EQ(s.modeBit, c.bit) << c.page;
    }
}

}  // namespace
