/*
 * Feeds match results and pairings to the end-of-match and pre-match panels and reads back the
 * panel, animations and logo they picked. One panel object takes several results in a row, so the
 * tests also cover going from a longer display back to a shorter one. Both end-of-match variants
 * must give the same answers, whereas the two pre-match variants differ in whether they show a
 * logo. The panels have to reach status 3 before they are given a match.
 */
#include "standard/menu/club/MatchDayPanels.h"

#include <gtest/gtest.h>

#include <vector>

#include "standard/menu/club/tests/ClubScreenTestSupport.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "tools/stdfixtures/MatchPackFixtures.h"
#include "tools/stdfixtures/ScheduleFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

class MatchDayPanelsTest : public ClubScreenTest {
  protected:
    void SetUp() override {
        ClubScreenTest::SetUp();
        AddLoadedFile(171, stdfix::gameEndPack(), true);
        AddLoadedFile(169, stdfix::gameBeforePack(), true);
    }
};

// Makes a fixture between teams 5 and 6. Both goal lists must hold four periods, since they are
// indexed without a check. In flags, 2 stands for extra time and 4 for a shoot-out.
FixtureRecord Fixture(std::vector<uint8_t> home, uint8_t homeShootOut, std::vector<uint8_t> away,
                      uint8_t awayShootOut, uint8_t flags) {
    FixtureRecord f{};
    f.outcome = 2;
    f.home = 5;
    f.away = 6;
    for (int32_t p = 0; p < 4; ++p) {
        f.home_goals[p] = home[static_cast<size_t>(p)];
        f.away_goals[p] = away[static_cast<size_t>(p)];
    }
    f.home_shootout = homeShootOut;
    f.away_shootout = awayShootOut;
    f.flags = flags;
    return f;
}

TEST_F(MatchDayPanelsTest, ThePanelFollowsTheFlagsAndCountsShowAtMostNine) {
    // Animations are an offset plus the count shown, 31 for a total and 43 for a digit. In normal
    // time, 2 and 1 at home read 45 and 44, and their total of 3 reads 34. Normal time shows two
    // periods a side, extra time four, and a shoot-out adds a fifth digit.
    struct Case {
        const char* what;
        FixtureRecord fixture;
        int32_t panel;
        int32_t totals[2];
        std::vector<int32_t> digits;  // home periods (and shoot-out), then away
    };
    const Case cases[] = {
        {"normal time",
         Fixture({2, 1, 0, 0}, 0, {0, 1, 0, 0}, 0, 0),
         GameEndPanel::kNormalTime,
         {34, 32},
         {45, 44, 43, 44}},
        {"extra time",
         Fixture({1, 0, 0, 1}, 0, {0, 1, 0, 0}, 0, 2),
         GameEndPanel::kExtraTime,
         {33, 32},
         {44, 43, 43, 44, 43, 44, 43, 43}},
        // The shoot-out goals are the fifth digit and count in no total.
        {"shoot-out",
         Fixture({1, 0, 0, 0}, 5, {0, 1, 0, 0}, 4, 6),
         GameEndPanel::kShootOut,
         {32, 32},
         {44, 43, 43, 43, 48, 43, 44, 43, 43, 47}},
        // A shoot-out flag without extra time shows normal time.
        {"shoot-out flag alone",
         Fixture({1, 0, 0, 0}, 3, {0, 0, 0, 0}, 2, 4),
         GameEndPanel::kNormalTime,
         {32, 31},
         {44, 43, 43, 43}},
        // Ten or more in a period or in total shows 9.
        {"big numbers",
         Fixture({12, 3, 0, 0}, 0, {4, 5, 0, 0}, 0, 0),
         GameEndPanel::kNormalTime,
         {40, 40},
         {52, 46, 47, 48}},
    };
    for (GameEndPanel* panel : {static_cast<GameEndPanel*>(Make<GameEndPanelA>()),
                                static_cast<GameEndPanel*>(Make<GameEndPanelB>())}) {
        Start(*panel);
        ASSERT_TRUE(Until(*panel, 3));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            panel->SetResult(7, c.fixture);
            EXPECT_EQ(panel->ShownPanel(), c.panel);
            EXPECT_EQ(panel->TotalAnimation(0), c.totals[0]);
            EXPECT_EQ(panel->TotalAnimation(1), c.totals[1]);
            std::vector<int32_t> digits;
            // The digit count belongs to the last result: it falls from ten to four when the
            // shoot-out case is followed by normal time, and no old digit may remain.
            for (int32_t k = 0; k < panel->DigitCount(); ++k) {
                digits.push_back(panel->DigitAnimation(k));
            }
            EXPECT_EQ(digits, c.digits);
            EXPECT_EQ(panel->IsReady(), 1);
        }
        Free(panel);
    }
}

// The sum wraps first and is capped at 9 afterwards: 200 + 60 = 260 gives total 4 and digit 4,
// while 5 + 5 gives total 10 and digit 9.
TEST(GameEndPanel, DigitsAndTotals) {
    struct Case {
        uint8_t goals[4];
        int32_t total, digit;
    };
    // A total is taken modulo 256 before it shows.
    const Case cases[] = {{{0, 0, 0, 0}, 0, 0},
                          {{3, 4, 1, 1}, 9, 9},
                          {{5, 5, 0, 0}, 10, 9},
                          {{200, 56, 0, 0}, 0, 0},
                          {{200, 60, 0, 0}, 4, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameEndPanel::Total(c.goals), c.total);
        EXPECT_EQ(GameEndPanel::Digit(GameEndPanel::Total(c.goals)), c.digit);
    }
}

TEST_F(MatchDayPanelsTest, PreMatchLogosReadZeroOutsideTheirArchive) {
    struct Case {
        int32_t competition, logo;
    };
    // Panel A asks for the competition's logo; ids outside 0..23 read logo 0.
    const Case cases[] = {{7, 7}, {0, 0}, {23, 23}, {24, 0}, {200, 0}, {-3, 0}};
    GameBeforePanelA* a = Make<GameBeforePanelA>();
    GameBeforePanelB* b = Make<GameBeforePanelB>();
    Start(*a);
    Start(*b);
    ASSERT_TRUE(Until(*a, 3));
    ASSERT_TRUE(Until(*b, 3));
    for (const Case& c : cases) {
        a->SetMatch(c.competition, 5, 6);
        // Each request registers the emblems again: their frames draw the new textures.
        for (int32_t side = 0; side < 2; ++side) {
            // The binding is used on the next line, so a null one has to end the test here.
            ASSERT_NE(a->EmblemBinding(side), nullptr);
            EXPECT_EQ(a->EmblemBinding(side)->GetImage(), a->Emblem(side).GetTextureId());
        }
        // An id outside the archive changes the logo alone; the teams are kept as given.
        EXPECT_EQ(a->LogoShown(), c.logo) << c.competition;
        EXPECT_EQ(a->Home(), 5);
        EXPECT_EQ(a->Away(), 6);
        // Panel B shows no logo.
        b->SetMatch(c.competition, 5, 6);
        // -1 means no logo at all, as opposed to logo 0, which panel A falls back to.
        EXPECT_EQ(b->LogoShown(), -1);
        EXPECT_EQ(b->IsReady(), 1);
    }
    Free(a);
    Free(b);
}

}  // namespace
