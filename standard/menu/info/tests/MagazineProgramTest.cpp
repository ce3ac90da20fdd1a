/*
 * Walks the magazine menu from cover to index to article and back by button presses, checking its
 * state number, guide number and child count on the way. The date has to be set before the menu is
 * pushed, because the set of child pages depends on the month. A digest of the season taken before
 * the push and compared after leaving shows that reading the magazine changes nothing in it.
 */
#include "standard/menu/info/MenuCtrl_Magazine.h"

#include <gtest/gtest.h>

#include "standard/app/MagazineGlobals.h"
#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/MagazinePages.h"
#include "standard/menu/info/MagazineScreens.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/menu/match/tests/MatchProgramTestSupport.h"

namespace {

class MagazineProgram : public MatchProgramTest {
  protected:
    void SetUp() override {
        MatchProgramTest::SetUp();
        RegisterInfoMenuControllers();
    }
    // Keeps the step in line with the other date fields: eight steps to a month and two to a week.
    // Month 8 week 0 gives 64, month 9 week 1 gives 74.
    static void SetDate(int year, int month, int week) {
        SeasonDate& d = sim_state().date;
        d.year_index = static_cast<uint16_t>(year);
        d.month = static_cast<uint8_t>(month);
        d.week = static_cast<uint8_t>(week);
        d.half = 0;
        d.step = static_cast<uint8_t>(month * 8 + week * 2);
    }
    // A handle without a screen counts as not open, so this can be polled before the screen
    // exists.
    bool Open(MenuCtrl_Magazine* c, int32_t handle) {
        MenuScreen* s = c->GetScreen(handle);
        return s != nullptr && s->GetStatus() == 3;
    }
};

TEST_F(MagazineProgram, CoverIndexAPageAndLeaving) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        SetDate(1, 8, 0);  // month 8 week 0: feature 15 and nine regular candidates
        // Taken after SetDate, so that the test's own change of date cannot show up as a
        // difference at the end.
        const auto before = SeasonDigest();
        MenuCtrl_Magazine* c = nullptr;
        PushMenu<MenuCtrl_Magazine>(c, "MAGAZINE", 7 * 1024 * 1024, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(gMagazineOpen, 1);
        EXPECT_EQ(c->ChildCount(), 13);  // no month-end ranking page before month 9
        ASSERT_TRUE(Until([&] { return c->State() == 1 && Open(c, c->CoverHandle()); }));
        EXPECT_EQ(c->Guide(), 800);
        for (int n = 0; n < 10; ++n) {
            app.Frame();
        }
        SavePng("magazine_cover.png");
        Press({"CIRCLE"}, [&] { return c->State() == 3; });
        ASSERT_TRUE(Until([&] { return c->State() == 3 && Open(c, c->GridHandle()); }));
        auto* grid = dynamic_cast<IndexGridScreen*>(c->GetScreen(c->GridHandle()));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->Cells(), c->Issue().count);
        // The index guide follows the issue's feature: a feature type of 15 asks for guide 915.
        EXPECT_EQ(c->Guide(), 900 + c->Issue().featureType);
        for (int n = 0; n < 10; ++n) {
            app.Frame();
        }
        SavePng("magazine_index.png");
        // The feature (a competition report) runs its page; leaving it returns to the index.
        Press({"CIRCLE"}, [&] { return c->State() == 6; });
        ASSERT_TRUE(Until([&] { return c->State() == 6; }));
        EXPECT_NE(gMagazineCurrentArticle, nullptr);
        EXPECT_NE(c->GetActiveChild(), nullptr);
        for (int n = 0; n < 30; ++n) {
            app.Frame();
        }
        Press({"CIRCLE"}, [&] { return c->State() == 3; });
        ASSERT_TRUE(Until([&] { return c->State() == 3; }));
        ASSERT_TRUE(Until([&] { return Open(c, c->GridHandle()); }));
        // Cancel at the index leaves the magazine.
        Press({"CROSS"}, [&] { return Top() != c; });
        // Only the pointer is compared here. Once the menu has left the stack, c must not be
        // dereferenced, so the checks that follow read globals.
        ASSERT_TRUE(Until([&] { return Top() != c; }));
        EXPECT_EQ(gMagazineOpen, 0);
        EXPECT_EQ(gMagazineCurrentArticle, nullptr);
        EXPECT_EQ(SeasonDigest(), before);
    });
}

TEST_F(MagazineProgram, TheRankingPageExistsFromMonthNine) {
    RunInApp([&](AppSystem& app) {
        OpenScenes(app);
        SetDate(1, 9, 1);
        MenuCtrl_Magazine* c = nullptr;
        PushMenu<MenuCtrl_Magazine>(c, "MAGAZINE", 7 * 1024 * 1024, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->ChildCount(), 14);
        // The extra page is appended last, at index 13, so the thirteen pages present in month 8
        // keep their indices.
        EXPECT_NE(dynamic_cast<MenuCtrl_MagazineRankingPage*>(c->GetChild(13)), nullptr);
        ASSERT_TRUE(Until([&] { return c->State() == 1 && Open(c, c->CoverHandle()); }));
        // Any answer but enter at the cover leaves.
        Press({"CROSS"}, [&] { return Top() != c; });
        ASSERT_TRUE(Until([&] { return Top() != c; }));
    });
}

}  // namespace
