/*
 * Opens the detail of another team as a menu of its own and checks its three marks and the START
 * button. START leads from state 1 to a comment in state 4 for three clubs and does nothing for
 * the rest. One test runs through all cases in the same app, so each case has to close its menu
 * before the next one opens.
 */
#include "standard/menu/info/MenuCtrl_TeamDetailOther.h"

#include <gtest/gtest.h>

#include "standard/menu/info/ClubCommentScreen.h"
#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/TeamDetailOtherScreen.h"
#include "standard/menu/info/tests/InformationTestSupport.h"
#include "standard/sim/sim_state.h"

namespace {

class TeamDetailOtherTest : public InformationTest {
  protected:
    void SetUp() override {
        InformationTest::SetUp();
        RegisterInfoMenuControllers();
    }
    // A menu of its own (pushed without keeping the entry below).
    MenuCtrl_TeamDetailOther* Open(const TeamDetailOtherParams& p) {
        // The parameters travel as an address and a size. Reach is only an EXPECT, so a failure
        // still returns d and the caller has to check it.
        auto* d = Push<MenuCtrl_TeamDetailOther>("TEAMDETAILOTHER", 512, "MenuCtrl_TeamDetailOther",
                                                 &p, sizeof p);
        EXPECT_TRUE(Reach(d, 1));
        return d;
    }
};

TEST_F(TeamDetailOtherTest, StartOpensTheCommentOfTheThreeClubsThatHaveOne) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        struct Case {
            int32_t club;
            int32_t comment;  // -1: start does nothing
        };
        // Clubs 36 and 40 border the range from both sides. The message does not rise with the
        // club number: 39 has the first one, 100.
        const Case cases[] = {{37, 101}, {38, 102}, {39, 100}, {36, -1}, {40, -1}, {5, -1}};
        for (const Case& k : cases) {
            SCOPED_TRACE(k.club);
            // Set before the menu opens, so that the detail finds it when it works out the marks.
            sim_state().own.club_bytes[k.club] = 130;  // two marks of three
            MenuCtrl_TeamDetailOther* d = Open({k.club, 1, 0, 0});
            ASSERT_NE(d, nullptr);
            ASSERT_NE(d->Detail(), nullptr);
            EXPECT_EQ(d->Detail()->Club(), k.club);
            const int32_t marks[3] = {d->Detail()->MarkAnimation(0), d->Detail()->MarkAnimation(1),
                                      d->Detail()->MarkAnimation(2)};
            // Marks fill from the first: 0x4c is a set mark, 0x4d an unset one.
            EXPECT_EQ(marks[0], 0x4c);
            EXPECT_EQ(marks[1], 0x4c);
            EXPECT_EQ(marks[2], 0x4d);
            EXPECT_TRUE(d->TestScreenFlags(d->CommentHandle(), 1));
            Press({"START"});
            if (k.comment < 0) {
                EXPECT_EQ(d->GetState(), 1);
                EXPECT_TRUE(d->TestScreenFlags(d->CommentHandle(), 1));
            } else {
                EXPECT_EQ(d->GetState(), 4);
                EXPECT_FALSE(d->TestScreenFlags(d->CommentHandle(), 1));
                EXPECT_EQ(d->Comment()->ShownMessage(), k.comment);
                // Flag 4 is on the detail exactly while the comment is open. CIRCLE then closes
                // the comment alone, whereas the same button in state 1 pops the menu.
                EXPECT_TRUE(d->TestScreenFlags(d->DetailHandle(), 4));
                Press({"CIRCLE"});
                EXPECT_EQ(d->GetState(), 1);
                EXPECT_FALSE(d->TestScreenFlags(d->DetailHandle(), 4));
            }
            // A decision on the detail pops the menu of its own.
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return Top() == hold_; }));
        }
    });
}

}  // namespace
