/*
 * Checks the character collection menu, first its fixed cell tables and then the running
 * controller, driven by key presses. Each program test sets who has been met in the season's event
 * state, opens the menu and waits for state 2, where the grid takes input. Choosing a met person
 * leads to state 6 with the card shown, while an unmet one falls back to state 2. The people task
 * in slot 4 has to exist before the controller is pushed, and each test deletes it at the end.
 */
#include "standard/menu/info/MenuCtrl_InformationCharaColle.h"

#include <gtest/gtest.h>

#include "standard/app/TaskEventHuman.h"
#include "standard/app/TaskManager.h"
#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/tests/InformationTestSupport.h"
#include "standard/sim/sim_collection.h"
#include "standard/sim/sim_state.h"

namespace {

TEST(CharaColleCard, CellsMapToGroupsMessagesAndPeople) {
    // {cell, group, message id, person kind, variant}
    const int32_t cases[][5] = {{0, 0, 10, 0, 0},  {1, 0, 11, 0, 5},   {5, 0, 15, 0, 1},
                                {6, 1, 20, 12, 0}, {7, 1, 21, 13, 0},  {8, 2, 30, 4, 0},
                                {9, 2, 31, 8, 0},  {10, 3, 40, 15, 0}, {12, 3, 42, 10, 0},
                                {13, 4, 90, 6, 0}, {14, 4, 91, 5, 0},  {15, -1, -1, 0, 0},
                                {-1, -1, -1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(CharaColleScreen::CellGroup(c[0]), c[1]);
        EXPECT_EQ(CharaColleScreen::CellMessage(c[0]), c[2]);
        // Both start at -1, so the expected zeros for cells 15 and -1 prove that CellPerson writes
        // its outputs even outside the grid.
        int32_t kind = -1;
        int32_t variant = -1;
        MenuCtrl_InformationCharaColle::CellPerson(c[0], kind, variant);
        EXPECT_EQ(kind, c[3]);
        EXPECT_EQ(variant, c[4]);
    }
}

class CharacterCollection : public InformationTest {
  protected:
    void SetUp() override {
        InformationTest::SetUp();
        RegisterInfoMenuControllers();
    }
    // Returns the controller once it is waited into state 2. The checks are EXPECT because ASSERT
    // cannot be used in a function that returns a value; the callers assert the pointer.
    MenuCtrl_InformationCharaColle* Open(AppSystem& app) {
        Begin(app);
        // The event people load their persons some frames after the request.
        EXPECT_NE(gTaskManager->CreateTask(4, 0, nullptr), nullptr);
        auto* c = Push<MenuCtrl_InformationCharaColle>("INFORMATION_CHARACOLLE", 2 * 1024,
                                                       "MenuCtrl_InformationCharaColle");
        EXPECT_TRUE(Reach(c, 2));
        return c;
    }
    // Null when slot 4 is empty or holds another kind of task.
    static TaskEventHuman* People() {
        return dynamic_cast<TaskEventHuman*>(gTaskManager->GetTask(4));
    }
};

TEST_F(CharacterCollection, NobodyMetOnlyReopensTheGridAndTheLastCellIsOutOfReach) {
    RunInApp([&](AppSystem& app) {
        sim_state().event_state.character_met = 0;
        MenuCtrl_InformationCharaColle* c = Open(app);
        ASSERT_NE(c, nullptr);
        CharaColleGridScreen* g = c->Grid();
        ASSERT_NE(g, nullptr);
        for (int32_t i = 0; i < 15; ++i) {
            // Unmet cells sit six apart: cell 0 at 20, cell 1 at 26, cell 14 at 104. A met cell
            // shows one less, so cell 1 becomes 25 in the next test.
            EXPECT_EQ(g->CellAnimation(i), 20 + 6 * i) << i;
        }
        EXPECT_EQ(c->LastHelp(), 160);
        // Right and down over the whole grid: never cell 15.
        for (const char* b : {"RIGHT", "RIGHT", "RIGHT", "DOWN", "DOWN", "DOWN", "DOWN", "RIGHT",
                              "RIGHT", "RIGHT", "RIGHT"}) {
            Press({b});
            // The condition is never true, so this simply lets six frames pass for the cursor to
            // move.
            Until([] { return false; }, 6);
            EXPECT_NE(c->GetScreenCursor(c->GridHandle()), 15) << b;
        }
        // The press first waits for state 2 to be left; otherwise the wait below could succeed at
        // once, before the key had any effect.
        Press({"CIRCLE"}, [&] { return c->GetState() != 2; });
        ASSERT_TRUE(Until([&] { return c->GetState() == 2; }));
        EXPECT_EQ(c->PersonSetups(), 0);
        EXPECT_TRUE(c->TestScreenFlags(c->CardHandle(), 1));
        EXPECT_EQ(c->HelpSends(), 1);
        Press({"CROSS"}, [&] { return c->GetState() != 2; });
        ASSERT_TRUE(Until([&] { return Top() == hold_; }));
        gTaskManager->DeleteTask(4, 0);
    });
}

TEST_F(CharacterCollection, AMetPersonShowsTheCardAndReloadsEachTime) {
    RunInApp([&](AppSystem& app) {
        sim_state().event_state.character_met = 0;
        sim_character_flag_set(2);  // cell 1, the second secretary
        // Taken after the met flag is set, so the comparison at the end covers only what browsing
        // the menu changes.
        const auto before = SeasonDigest();
        MenuCtrl_InformationCharaColle* c = Open(app);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Grid()->CellAnimation(1), 25);
        EXPECT_EQ(c->Grid()->CellAnimation(0), 20);
        Press({"RIGHT"});
        ASSERT_TRUE(Until([&] { return c->GetScreenCursor(c->GridHandle()) == 1; }));
        // The second round picks the same person again; the setup count must rise to 2, which
        // shows that the card is not reused. Help sends go 2, 3, then 4, 5.
        for (int32_t round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            Press({"CIRCLE"}, [&] { return c->GetState() != 2; });
            ASSERT_TRUE(Until([&] { return c->GetState() == 6; }));
            EXPECT_EQ(c->PersonSetups(), round);
            ASSERT_NE(People(), nullptr);
            EXPECT_EQ(People()->GetMode(), 5);
            EXPECT_EQ(People()->GetPersonState(0), TaskEventHuman::kReady);
            EXPECT_EQ(c->Card()->Shown(), 1);
            EXPECT_FALSE(c->TestScreenFlags(c->CardHandle(), 1));
            ASSERT_TRUE(Until([&] { return c->LastHelp() == 161; }));
            // Help lines: 160, then 161 per card, 160 again per return, each sent once.
            EXPECT_EQ(c->HelpSends(), 2 * round);
            // An action every 60 frames.
            ASSERT_TRUE(Until([&] { return c->LastAction() >= 0; }, 70));
            EXPECT_LE(c->LastAction(), 5);
            if (round == 1) {
                Until([] { return false; }, 20);
                SavePng("chara_colle_card.png");
            }
            Press({"CIRCLE"}, [&] { return c->GetState() != 6; });
            ASSERT_TRUE(Until([&] { return c->GetState() == 2 && c->LastHelp() == 160; }));
            EXPECT_TRUE(c->TestScreenFlags(c->CardHandle(), 1));
            EXPECT_EQ(c->HelpSends(), 2 * round + 1);
        }
        Press({"CROSS"}, [&] { return c->GetState() != 2; });
        ASSERT_TRUE(Until([&] { return Top() == hold_; }));
        EXPECT_EQ(SeasonDigest(), before);
        gTaskManager->DeleteTask(4, 0);
    });
}

}  // namespace
