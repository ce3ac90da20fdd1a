/*
 * Drives the player selection from its list through the yes/no prompt to the save menu. A probe
 * registered under the save menu's name takes the place of the real one and records what it is
 * handed. The point under test is the path of the choice: a list row is turned back into a squad
 * index, since empty slots are left out of the list, and the hand-over waits until the photo of
 * slot 0 is finished.
 */
#include "standard/menu/info/MenuCtrl_MeikanSelect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/RenderTextureHumanPhoto.h"
#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/tests/InformationTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

// The save menu the hand-over opens: keeps its parameter block and whether the photo of slot 0
// was made by then.
struct SaveProbe : public MenuCtrl {
    using MenuCtrl::MenuCtrl;
    // Copies at most the five words that params holds. A shorter block leaves the remaining words
    // at the zeros set in SetUp.
    void Setup(const void* block, uint32_t size) {
        ++made;
        std::memcpy(params, block, size < sizeof params ? size : sizeof params);
        // Sampled at the moment of the hand-over. Asking later would prove nothing, as the photo
        // could have been finished in between.
        photoDone =
            gRenderTextureHumanPhoto != nullptr && gRenderTextureHumanPhoto->IsSlotPending(0) == 0;
    }
    int32_t Update() override { return 2; }
    // Static, because the menu system creates the probe and the tests hold no pointer to it. The
    // values outlive each test, so SetUp has to reset them.
    static inline int32_t made = 0;
    static inline int32_t params[5] = {};
    static inline bool photoDone = false;
};

class MeikanSelect : public InformationTest {
  protected:
    void SetUp() override {
        InformationTest::SetUp();
        RegisterInfoMenuControllers();
        // Without this registration the hand-over would not reach the probe, so a failure stops
        // the test here.
        ASSERT_TRUE(RegisterMenuController<SaveProbe>("MenuCtrl_SettingSave"));
        SaveProbe::made = 0;
        std::memset(SaveProbe::params, 0, sizeof SaveProbe::params);
    }
    // A full squad of players 100..122, then slots 1 and 4 emptied.
    static void ThinSquad() {
        for (int32_t slot = 0; slot < 23; ++slot) {
            sim_state().own.squad.members[slot].player_id = 100 + slot;
        }
        for (int32_t slot : {1, 4}) {
            sim_state().own.squad.members[slot].player_id = 0;
        }
    }
    MenuCtrl_MeikanSelect* Open() {
        auto* c = Push<MenuCtrl_MeikanSelect>("MEIKAN_SELECT", 1664, "MenuCtrl_MeikanSelect");
        EXPECT_TRUE(Reach(c, 2));
        return c;
    }
    // The pauses between presses let the list take each DOWN as a step of its own, and the last
    // one gives the prompt time to open before the caller presses again. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void Choose(MenuCtrl_MeikanSelect* c, int32_t downs) {
        for (int32_t i = 0; i < downs; ++i) {
            Press({"DOWN"});
            Until([] { return false; }, 6);
        }
        Press({"CIRCLE"}, [&] { return c->GetState() != 2; });
        ASSERT_TRUE(Until([&] { return c->GetState() == 7; }));
        Until([] { return false; }, 20);
    }
    const char* TopSlot() const {
        const MenuStackEntry* e = menu_->Current();
        return e != nullptr ? menu_->GetMenuSlot(e->slot)->name : "";
    }
};

TEST_F(MeikanSelect, RowsSkipEmptySlotsAndKeepTheirSquadIndex) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        ThinSquad();
        PlayerListEntry rows[23];
        int32_t index[23];
        const int32_t n = MenuCtrl_MeikanSelect::BuildRows(rows, index);
        ASSERT_EQ(n, 21);
        // With slots 1 and 4 empty, rows 0 to 3 stand for slots 0, 2, 3 and 5, and 21 of 23 rows
        // remain.
        const int32_t first[4] = {0, 2, 3, 5};
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(index[i], first[i]) << i;
            EXPECT_EQ(rows[i].member.player_id, sim_state().own.squad.members[first[i]].player_id);
        }
    });
}

TEST_F(MeikanSelect, YesHandsTheSquadIndexToTheSaveMenuOnceThePhotoIsMade) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        ThinSquad();
        const auto before = SeasonDigest();
        MenuCtrl_MeikanSelect* c = Open();
        ASSERT_NE(c, nullptr);
        ASSERT_NE(gRenderTextureHumanPhoto, nullptr);
        // Row 2 is squad slot 3.
        Choose(c, 2);
        EXPECT_EQ(c->ChosenRow(), 2);
        // Flag 1 is clear while the prompt is up and set again once the menu is back at the list.
        EXPECT_FALSE(c->TestScreenFlags(c->PromptHandle(), 1));
        SavePng("meikan_select_prompt.png");
        Press({"CIRCLE"}, [&] { return c->GetState() != 7; });
        // Another photo for slot 0 once the screens have closed: the hand-over waits for it.
        ASSERT_TRUE(Until([&] { return c->GetState() == 9 && c->AreScreensStatus(6); }));
        // Asked for only after the menu has reached state 9 with its screens closed, just before
        // the hand-over. The check that the slot is pending makes sure there is really something
        // to wait for.
        gRenderTextureHumanPhoto->RequestPlayerPhoto(0, 150);
        ASSERT_EQ(gRenderTextureHumanPhoto->IsSlotPending(0), 1);
        ASSERT_TRUE(Until([&] { return SaveProbe::made == 1; }));
        EXPECT_TRUE(SaveProbe::photoDone);
        EXPECT_STREQ(TopSlot(), "SETSAVE");
        // The fourth word is the squad index 3, not the chosen row 2; mixing the two up would save
        // another player's photo.
        const int32_t want[5] = {0, 5, 0, 3, 0};
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(SaveProbe::params[i], want[i]) << i;
        }
        EXPECT_EQ(SeasonDigest(), before);
    });
}

TEST_F(MeikanSelect, NoReturnsToTheListAndCancelPopsWithoutAHandOver) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        ThinSquad();
        MenuCtrl_MeikanSelect* c = Open();
        ASSERT_NE(c, nullptr);
        Choose(c, 1);
        Press({"RIGHT"});  // the prompt's "no"
        Until([] { return false; }, 6);
        Press({"CIRCLE"}, [&] { return c->GetState() != 7; });
        ASSERT_TRUE(Until([&] { return c->GetState() == 2; }));
        Until([] { return false; }, 20);
        // The cursor is still on the row chosen before the prompt, so answering no does not lose
        // the place in the list.
        EXPECT_EQ(c->GetScreenCursor(c->ListHandle()), 1);
        EXPECT_TRUE(c->TestScreenFlags(c->PromptHandle(), 1));
        Press({"CROSS"}, [&] { return c->GetState() != 2; });
        ASSERT_TRUE(Until([&] { return Top() == hold_; }));
        EXPECT_TRUE(c == nullptr || SaveProbe::made == 0);
        EXPECT_EQ(SaveProbe::made, 0);
    });
}

}  // namespace
