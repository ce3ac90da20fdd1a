/*
 * Opens the camp controller on a menu slot of its own and plays through choosing, viewing and
 * refusal with pad input. The set-up block carries the mode, the domestic switch, the camp to view
 * and a pointer to result_, through which the controller reports its answer. The simulation state
 * supplies the open camps and the funds, so it has to be filled before the controller is opened.
 * Tests wait for a state or for the controller to leave the top of the menu stack before they read
 * the answer.
 */
#include "standard/menu/club/MenuCtrl_Camp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/club/CampPhotoView.h"
#include "standard/menu/club/CampPlaceListScreen.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/tests/ClubMenuTestSupport.h"
#include "standard/menu/player/NationListScreen.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

class CampTest : public ClubMenuTest {
  protected:
    void SetUp() override {
        RegisterClubMenuControllers();
        WriteCampDisc();
    }
    // The defaults are written just before the body runs, so a test changes open_bits or funds
    // inside its body and before Open.
    void Run(const std::function<void()>& body) {
        RunHeld([&] {
            // Camps 1 to 5 are open (camp 0 stands for no camp).
            sim_state().own.camp.open_bits = 0x3Eu;
            sim_state().own.funds = 1000000;
            body();
        });
    }
    // Opens a slot, creates the controller by name on the slot's heap, pushes it and commits the
    // push. Mode 0 lets the player choose from the domestic or overseas camps; mode 1 shows the
    // camp given as view.
    MenuCtrl_Camp* Open(int32_t mode, int32_t domestic, int32_t view = 0) {
        const int32_t slot = menu_->OpenMenuSlot("CAMP", 0x200000, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        // EXPECT_NE records the failure but goes on, so this return keeps the null slot from being
        // used below.
        if (s == nullptr) {
            return nullptr;
        }
        CampSetupBlock block;
        block.mode = mode;
        block.domestic = domestic;
        // The controller writes through this pointer into the fixture, so result_ has to live as
        // long as the controller does.
        block.result = &result_;
        block.campToView = view;
        MenuCtrl* ctrl = CreateMenuCtrl("MenuCtrl_Camp", menu_, &block, sizeof block, &s->heap);
        auto* camp = dynamic_cast<MenuCtrl_Camp*>(ctrl);
        EXPECT_NE(camp, nullptr);
        EXPECT_TRUE(menu_->PushScreen(ctrl, 39, 0, slot));
        menu_->CommitTransition();
        return camp;
    }
    bool Shown(MenuCtrl_Camp* c, int32_t handle) const {
        return !c->TestScreenFlags(handle, MenuScreen::kFlagHidden);
    }
    // The state alone is not enough: the photo view must also have reached status 3 before its
    // contents and the cursor are tested.
    bool Settled(MenuCtrl_Camp* c, int32_t state) {
        return Until([&] { return c->GetState() == state; }) &&
               Until([&] { return c->IsScreenStatus(c->PhotoHandle(), 3); });
    }

    int32_t result_ = -1;
};

TEST_F(CampTest, DomesticCampsByPlaceAndThePanelFollowsTheCursor) {
    Run([&] {
        MenuCtrl_Camp* c = Open(0, 1);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(Settled(c, MenuCtrl_Camp::kChoosing));
        // The five open camps split into 1 and 2 for the domestic list and 3, 4 and 5 for the
        // overseas one.
        ASSERT_EQ(c->CampCount(), 2);
        EXPECT_EQ(c->Camp(0), 1);
        EXPECT_EQ(c->Camp(1), 2);
        EXPECT_EQ(c->ActiveList(), 0);
        EXPECT_TRUE(Shown(c, c->PlaceListHandle()));
        EXPECT_FALSE(Shown(c, c->NationListHandle()));
        auto* places = static_cast<CampPlaceListScreen*>(c->GetScreen(c->PlaceListHandle()));
        ASSERT_EQ(places->RowCount(), 2);
        EXPECT_EQ(places->Place(0), 41);
        EXPECT_EQ(places->Place(1), 42);
        EXPECT_EQ(places->GetTitle(), 286);
        // Every row under the home country's flag.
        EXPECT_EQ(places->RowFlagCountry(0), 1);
        EXPECT_EQ(places->RowFlagCountry(1), 1);
        CampPhotoView* photo = c->Photo();
        EXPECT_EQ(photo->GetCamp(), 1);
        EXPECT_EQ(std::u16string(photo->Text(2)), SysMsgTable13Text(41));
        // Camp 1: ratings 1, 12 (shown as 9), 3 and 5.
        EXPECT_EQ(photo->RatingAnimation(0), 23);
        EXPECT_EQ(photo->RatingAnimation(1), 27);
        // Rating 3 gives 24 here and rating 2 gives 24 for camp 2 below, so an animation number
        // alone does not tell the rating.
        EXPECT_EQ(photo->RatingAnimation(2), 24);
        EXPECT_EQ(photo->RatingAnimation(3), 31);
        EXPECT_EQ(c->GuideIndex(), 102);
        Press({"DOWN"});
        EXPECT_EQ(photo->GetCamp(), 2);
        EXPECT_EQ(std::u16string(photo->Text(2)), SysMsgTable13Text(42));
        // Camp 2: ratings 2, 4, 3 and 5.
        EXPECT_EQ(photo->RatingAnimation(0), 24);
        EXPECT_EQ(photo->RatingAnimation(1), 25);
        EXPECT_EQ(photo->PhotoCamp(), 2);
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return !OnTop(c); }));
        // The answer is the camp number, not the row: row 1 holds camp 2. It is read once the
        // controller is off the top.
        EXPECT_EQ(result_, 2);
    });
}

TEST_F(CampTest, OverseasCampsByCountryKeepAFlagTheyShare) {
    Run([&] {
        MenuCtrl_Camp* c = Open(0, 0);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(Settled(c, MenuCtrl_Camp::kChoosing));
        ASSERT_EQ(c->CampCount(), 3);
        EXPECT_EQ(c->ActiveList(), 1);
        EXPECT_FALSE(Shown(c, c->PlaceListHandle()));
        EXPECT_TRUE(Shown(c, c->NationListHandle()));
        auto* nations = static_cast<NationListScreen*>(c->GetScreen(c->NationListHandle()));
        ASSERT_EQ(nations->RowCount(), 3);
        EXPECT_EQ(nations->Nation(0), 7);
        EXPECT_EQ(nations->Nation(2), 8);
        EXPECT_EQ(nations->RowFlagCountry(2), 8);
        CampPhotoView* photo = c->Photo();
        EXPECT_EQ(photo->GetCamp(), 3);
        // Opening the screen may already have asked for a flag, so the checks below compare with
        // this count and not with zero.
        const int32_t requests = photo->FlagRequests();
        Press({"DOWN"});
        EXPECT_EQ(photo->GetCamp(), 4);
        // Camps 3 and 4 share country 7: no new flag.
        EXPECT_EQ(photo->FlagRequests(), requests);
        Press({"DOWN"});
        EXPECT_EQ(photo->GetCamp(), 5);
        EXPECT_EQ(photo->FlagRequests(), requests + 1);
        EXPECT_EQ(photo->FlagCountry(), 8);
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return !OnTop(c); }));
        // Cancel writes 0, the number that stands for no camp, which differs from the -1 that
        // result_ started with.
        EXPECT_EQ(result_, 0);
    });
}

TEST_F(CampTest, FundsBelowTheCostRefuseTheCamp) {
    struct Case {
        int32_t funds;
        bool taken;
    };
    // Camp 1 costs 11,000.
    const Case cases[] = {{10999, false}, {11000, true}};
    Run([&] {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.funds);
            // Reset for each pass, so that -1 after the press proves the refusal wrote nothing.
            result_ = -1;
            sim_state().own.funds = k.funds;
            MenuCtrl_Camp* c = Open(0, 1);
            ASSERT_NE(c, nullptr);
            ASSERT_TRUE(Settled(c, MenuCtrl_Camp::kChoosing));
            Press({"CIRCLE"});
            // A fixed run of frames serves both cases: a refusal leaves the controller where it
            // is, so there is no departure to wait for.
            for (int n = 0; n < 20; ++n) {
                app_->Frame();
            }
            if (k.taken) {
                EXPECT_FALSE(OnTop(c));
                EXPECT_EQ(result_, 1);
                // The pass that takes the camp has already closed the screen; the steps below
                // dismiss a screen that is still open.
                continue;
            }
            EXPECT_TRUE(OnTop(c));
            EXPECT_EQ(result_, -1);
            EXPECT_EQ(c->GetState(), MenuCtrl_Camp::kChoosing);
            ASSERT_NE(c->GetMessageWindow(), nullptr);
            EXPECT_EQ(c->GetMessageWindow()->GetMessage().messageId, 104);
            // After a refusal the player is still choosing, so cancel is needed to close the
            // screen before the next pass opens another.
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return !OnTop(c); }));
            EXPECT_EQ(result_, 0);
            // The pop commits once the camp screen has closed.
            ASSERT_TRUE(Until([&] { return menu_->Entry(menu_->Top())->controller == hold_; }));
            for (int n = 0; n < 10; ++n) {
                app_->Frame();
            }
        }
    });
}

TEST_F(CampTest, ViewingAnswersOnlyToCancel) {
    Run([&] {
        result_ = -1;
        // Mode 1 with camp 4; neither list is shown, and the photo takes its camp from the block
        // instead of from a cursor.
        MenuCtrl_Camp* c = Open(1, 0, 4);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(Settled(c, MenuCtrl_Camp::kViewing));
        EXPECT_FALSE(Shown(c, c->PlaceListHandle()));
        EXPECT_FALSE(Shown(c, c->NationListHandle()));
        EXPECT_EQ(c->Photo()->GetCamp(), 4);
        EXPECT_EQ(c->GuideIndex(), 105);
        Press({"CIRCLE", "SQUARE", "TRIANGLE"});
        EXPECT_TRUE(OnTop(c));
        EXPECT_EQ(c->GetState(), MenuCtrl_Camp::kViewing);
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return !OnTop(c); }));
        // Viewing leaves the result untouched, unlike cancel while choosing, which writes 0.
        EXPECT_EQ(result_, -1);
    });
}

TEST_F(CampTest, NoCampOfferedClosesWithNone) {
    Run([&] {
        // Clears the camps that Run has just opened; with nothing to list, the controller closes
        // without a button press and answers 0.
        sim_state().own.camp.open_bits = 0;
        result_ = -1;
        MenuCtrl_Camp* c = Open(0, 1);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(Until([&] { return !OnTop(c); }));
        EXPECT_EQ(result_, 0);
    });
}

}  // namespace
