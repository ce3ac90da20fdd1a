/*
 * Checks the page that lists the players' conditions and shows a talk with a picture. Conditions
 * come from two places, the squad members' targets and the personal records, so the tests clear
 * both before setting their own. State 2 is the popup, 6 the list and 10 the detail of a row; with
 * no conditions the list cannot be entered. A separate test covers the talk kind tables without
 * starting the application.
 */
#include "standard/menu/info/MenuCtrl_InformationPlecon.h"

#include <gtest/gtest.h>

#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/PhotoTalkScreen.h"
#include "standard/menu/info/tests/InformationTestSupport.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/CmnMenuScreenBase.h"

namespace {

TEST(PhotoTalk, TalkKindsOutsideTheTableLeaveThePictureEmpty) {
    // {kind, picture animation (-1 none), message entry of box 1}
    const int32_t cases[][3] = {{0, 13, 7},  {1, 13, 7}, {2, 14, 8},  {3, 15, 9},     {4, 16, 10},
                                {5, 17, 11}, {6, -1, 7}, {-1, -1, 7}, {100000, -1, 7}};
    // Kinds 0 and 1 share animation 13, and from 2 to 5 the animation is the kind plus 12, so 5
    // gives 17. Anything outside 0 to 5 gives no picture and falls back to message entry 7.
    for (const auto& k : cases) {
        SCOPED_TRACE(k[0]);
        EXPECT_EQ(PhotoTalkScreen::KindAnimation(k[0]), k[1]);
        EXPECT_EQ(PhotoTalkScreen::KindEntry(k[0]), k[2]);
    }
    // The photo number is not shifted by a fixed amount: 2 gives 3, but 10 gives 9.
    EXPECT_EQ(PhotoTalkScreen::PhotoAnimation(2), 3);
    EXPECT_EQ(PhotoTalkScreen::PhotoAnimation(10), 9);
}

class InformationPlecon : public InformationTest {
  protected:
    void SetUp() override {
        InformationTest::SetUp();
        RegisterInfoMenuControllers();
        RegisterPlayerMenuControllers();
    }
    MenuCtrl_InformationPlecon* Open() {
        auto* c = Push<MenuCtrl_InformationPlecon>("INFORMATION_PLECON", 5 * 1024,
                                                   "MenuCtrl_InformationPlecon");
        EXPECT_TRUE(Reach(c, 2));
        return c;
    }
    // Empties both sources of conditions, so that RecordCount() depends only on what a test adds
    // afterwards. In each of the 23 personal records the 36 bytes from offset 96 are zeroed.
    static void ClearConditions() {
        for (SquadMember& m : sim_state().own.squad.members) {
            m.target_kind = 0;
        }
        for (int place = 0; place < 23; ++place) {
            std::memset(sim_personal_record(place) + 96, 0, 36);
        }
    }
};

TEST_F(InformationPlecon, WithoutConditionsTheListRowIsLockedAndReopensThePopup) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        ClearConditions();
        const auto before = SeasonDigest();
        MenuCtrl_InformationPlecon* c = Open();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->RecordCount(), 0);
        auto* popup = dynamic_cast<CmnMenuScreenBase*>(c->GetScreen(c->PopupHandle()));
        ASSERT_NE(popup, nullptr);
        // Row 1 of the popup is the list, and the value 1 marks it as locked.
        EXPECT_EQ(popup->GetRowValue(1), 1);
        EXPECT_TRUE(c->TestScreenFlags(c->ListHandle(), 1));
        EXPECT_EQ(c->LastMessage(), 120);
        Press({"DOWN"});
        EXPECT_EQ(c->LastMessage(), 121);
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 2));
        // The flag is unchanged after the decision, so the locked row led back to the popup
        // without opening the list.
        EXPECT_TRUE(c->TestScreenFlags(c->ListHandle(), 1));
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return Top() == hold_; }));
        EXPECT_EQ(SeasonDigest(), before);
    });
}

TEST_F(InformationPlecon, TheListOpensEachConditionsDetailAndReturns) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        ClearConditions();
        // The first condition is a target of the squad member, the second the word at offset 96 of
        // personal record 0. One from each source makes the two records expected below.
        SquadMember& m = sim_state().own.squad.members[0];
        m.player_id = 1;
        m.position = 0;
        m.target_kind = 2;
        m.target_value = 3;
        const int32_t kind = 4;
        std::memcpy(sim_personal_record(0) + 96, &kind, 4);
        // A talk kind outside 0..5 from the season data.
        int32_t talk[2] = {3, 9};
        // Both words are written in one copy of 8 bytes. The view must use the 9: the 3 would give
        // animation 15 and entry 9, not the -1 and 7 checked below.
        std::memcpy(reinterpret_cast<uint8_t*>(sim_history_record_ago(0)) + 856, talk, 8);
        const auto before = SeasonDigest();
        MenuCtrl_InformationPlecon* c = Open();
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->RecordCount(), 2);
        auto* view = dynamic_cast<PhotoTalkScreen*>(c->GetScreen(c->TalkHandle()));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->ShownKindAnimation(), -1);
        EXPECT_EQ(view->ShownKindEntry(), 7);
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 6));
        Press({"DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(c, 10));
        // The list opens on row 0, so one step down makes the detail show the second condition.
        EXPECT_EQ(c->DetailRow(), 1);
        // Deciding in the detail returns to the list, and cancel then goes back one level at a
        // time.
        Press({"CIRCLE"});
        ASSERT_TRUE(Reach(c, 6));
        Press({"CROSS"});
        ASSERT_TRUE(Reach(c, 2));
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return Top() == hold_; }));
        EXPECT_EQ(SeasonDigest(), before);
    });
}

}  // namespace
