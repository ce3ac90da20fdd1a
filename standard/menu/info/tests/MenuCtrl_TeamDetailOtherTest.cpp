#include "standard/menu/info/MenuCtrl_TeamDetailOther.h"

#include <gtest/gtest.h>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/info/ClubCommentScreen.h"
#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/TeamDetailOtherScreen.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/menu/match/tests/MatchProgramTestSupport.h"
#include "standard/sim/sim_state.h"

namespace {

class HoldCtrl : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void Start() override { started = true; }
    int32_t Update() override { return started ? 2 : 1; }
    bool started = false;
};

class TeamDetailOtherTest : public MatchProgramTest {
  protected:
    void SetUp() override {
        MatchProgramTest::SetUp();
        RegisterInfoMenuControllers();
    }
    void Begin(AppSystem& app) {
        OpenScenes(app);
        PushMenu<HoldCtrl>(hold_, "HOLD", 0x10000, 39);
        ASSERT_TRUE(Until([&] { return hold_->started; }));
    }
    MenuCtrl_TeamDetailOther* Open(const TeamDetailOtherParams& p) {
        const int32_t slot = menu_->OpenMenuSlot("TEAMDETAILOTHER", 512 * 1024, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return nullptr;
        }
        MenuCtrl* ctrl = CreateMenuCtrl("MenuCtrl_TeamDetailOther", menu_, &p, sizeof p, &s->heap);
        auto* detail = dynamic_cast<MenuCtrl_TeamDetailOther*>(ctrl);
        EXPECT_NE(detail, nullptr);
        EXPECT_TRUE(menu_->PushScreen(ctrl, 39, 0, slot));
        menu_->CommitTransition();
        EXPECT_TRUE(Until([&] { return detail != nullptr && detail->GetState() == 1; }));
        Until([] { return false; }, 20);
        return detail;
    }
    HoldCtrl* hold_ = nullptr;
};

TEST_F(TeamDetailOtherTest, StartOpensTheCommentOfTheThreeClubsThatHaveOne) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        struct Case {
            int32_t club;
            int32_t comment;  // -1: start does nothing
        };
        const Case cases[] = {{37, 101}, {38, 102}, {39, 100}, {36, -1}, {40, -1}, {5, -1}};
        for (const Case& k : cases) {
            SCOPED_TRACE(k.club);
            sim_state().own.club_bytes[k.club] = 130;  // two marks of three
            MenuCtrl_TeamDetailOther* d = Open({k.club, 1, 0, 0});
            ASSERT_NE(d, nullptr);
            ASSERT_NE(d->Detail(), nullptr);
            EXPECT_EQ(d->Detail()->Club(), k.club);
            const int32_t marks[3] = {d->Detail()->MarkAnimation(0), d->Detail()->MarkAnimation(1),
                                      d->Detail()->MarkAnimation(2)};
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
