/*
 * Runs the training combination menu inside the app and checks the names it puts into the message
 * slots, its states and its closing. SetRecord writes the special training entries into the season
 * state, and the menu or SetComboNames then reads them from there. Open starts the scenes, then
 * the event people as task 4, then the menu on top. The tests that open the menu wait for it to
 * leave the top before they delete task 4.
 */
#include "standard/menu/info/MenuCtrl_TrinfoCombo.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/app/TaskEventHuman.h"
#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/menu/match/tests/MatchProgramTestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageArgSlots.h"

namespace {

class TrinfoCombo : public MatchProgramTest {
  protected:
    void SetUp() override {
        MatchProgramTest::SetUp();
        RegisterInfoMenuControllers();
    }
    // Entries (player, tier) into the training's special places, and the combination.
    static void SetRecord(int32_t type,
                          std::initializer_list<std::pair<int32_t, int32_t>> entries) {
        // All places are cleared first, so entries of an earlier case cannot be counted again. The
        // list must not be longer than the array of places.
        TrainingRecord& t = sim_state().own.training;
        for (SpecialTrainingSlot& s : t.special) {
            s = SpecialTrainingSlot{};
        }
        int32_t i = 0;
        for (const auto& [player, tier] : entries) {
            t.special[i].player_id = player;
            t.special[i].tier = tier;
            ++i;
        }
        t.combination_id = type;
    }
    // Takes the flat slot number: 3 and 4 are the slots MessageArgB fills with index 0 and 1. An
    // unset slot reads as empty text.
    static std::u16string Slot(int32_t flat) {
        const char16_t* s = MessageArgSlots::Get(flat);
        return s != nullptr ? s : u"";
    }
    // Null when task 4 is absent or of another class, so callers assert the result.
    static TaskEventHuman* People() {
        return dynamic_cast<TaskEventHuman*>(gTaskManager->GetTask(4));
    }
    MenuCtrl_TrinfoCombo* Open(AppSystem& app) {
        OpenScenes(app);
        // The event people load their persons some frames after the request.
        EXPECT_NE(gTaskManager->CreateTask(4, 0, nullptr), nullptr);
        MenuCtrl_TrinfoCombo* c = nullptr;
        PushMenu<MenuCtrl_TrinfoCombo>(c, "TRINFO_COMBO", 256 * 1024, 16);
        return c;
    }
};

TEST_F(TrinfoCombo, NamesGoToTheirSlotsByType) {
    RunInApp([&](AppSystem& app) {
        app.Frame();
        SquadRecord& squad = sim_state().own.squad;
        // The ids must match the players in SetRecord below, as ages and grades are looked up in
        // the squad.
        squad.members[0].player_id = 1;
        squad.members[1].player_id = 2;
        // Types 5 and 16 order the names by the training player: 1 swaps the order that 0 gives.
        // Type 19 goes by age, so 35 and 20 give the reverse of 20 and 35, and type 23 goes by
        // grade. Tier 2 counts just as tier 1 does; only tier 0 drops an entry.
        const struct {
            int32_t type;
            int32_t secondTier;  // 0: the second entry does not count
            int32_t trainingPlayer;
            uint8_t ages[2];
            uint8_t grades[2];
            const char16_t* b0;
            const char16_t* b1;
        } cases[] = {
            {5, 1, 0, {25, 25}, {0, 0}, u"Coran Aki", u"Daran Aki"},
            {5, 1, 1, {25, 25}, {0, 0}, u"Daran Aki", u"Coran Aki"},
            {16, 2, 2, {25, 25}, {0, 0}, u"Coran Aki", u"Daran Aki"},
            {19, 1, 0, {35, 20}, {0, 0}, u"Daran Aki", u"Coran Aki"},
            {19, 1, 0, {20, 35}, {0, 0}, u"Coran Aki", u"Daran Aki"},
            {23, 1, 0, {25, 25}, {5, 3}, u"Daran Aki", u"Coran Aki"},
            {23, 1, 0, {25, 25}, {3, 3}, u"Coran Aki", u"Daran Aki"},  // a tie: the second
            {24, 1, 0, {25, 25}, {0, 0}, u"b0", u"b1"},                // no names
            {5, 0, 0, {25, 25}, {0, 0}, u"b0", u"b1"},                 // one counted entry
        };
        for (const auto& k : cases) {
            for (int32_t i = 0; i < 2; ++i) {
                squad.members[i].age = k.ages[i];
                squad.members[i].exp_grade = k.grades[i];
            }
            SetRecord(k.type, {{1, 1}, {2, k.secondTier}});
            // Preset again for each case, so that a slot left alone shows its own marker and not a
            // name from the case before.
            MessageArgB(u"b0", 0);
            MessageArgB(u"b1", 1);
            MenuCtrl_TrinfoCombo::SetComboNames(sim_training_combo_record(), squad,
                                                k.trainingPlayer);
            EXPECT_EQ(Slot(3), k.b0) << k.type;
            EXPECT_EQ(Slot(4), k.b1) << k.type;
        }
        gTaskManager->DeleteTask(4, 0);
    });
}

TEST_F(TrinfoCombo, WithoutCountedEntriesThePersonFadesInAndOutWithoutAMessage) {
    RunInApp([&](AppSystem& app) {
        // Neither entry counts: the first has tier 0, the second has no player.
        SetRecord(3, {{1, 0}, {0, 2}});
        // Taken after the record is written, so the later comparison covers only what the menu
        // itself does.
        const auto before = SeasonDigest();
        MenuCtrl_TrinfoCombo* c = Open(app);
        ASSERT_NE(c, nullptr);
        TaskEventHuman* people = People();
        ASSERT_NE(people, nullptr);
        int32_t loadingFrames = 0;
        bool loaded = false;
        bool faded = false;
        bool shown = false;
        ASSERT_TRUE(Until(
            [&] {
                // Tested before anything else, because the menu must not be read once it has left
                // the top. The flags are gathered here, frame by frame, since each state passes
                // before the wait ends.
                if (Top() != c) {
                    return true;
                }
                loadingFrames += people->GetPersonState(0) == TaskEventHuman::kLoading ? 1 : 0;
                loaded = loaded || people->GetPersonState(0) == TaskEventHuman::kReady;
                faded = faded || c->State() == 5;
                shown = shown || c->MessageShown();
                return false;
            },
            600));
        // More than one loading frame shows that the menu waits for a person who is not ready at
        // once.
        EXPECT_GT(loadingFrames, 1);
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(faded);
        EXPECT_FALSE(shown);
        EXPECT_EQ(people->GetPersonState(0), TaskEventHuman::kNone);
        EXPECT_EQ(SeasonDigest(), before);
        gTaskManager->DeleteTask(4, 0);
    });
}

TEST_F(TrinfoCombo, ATypeAboveTwentyThreeShowsItsMessageWithoutNames) {
    RunInApp([&](AppSystem& app) {
        SetRecord(30, {{1, 1}, {2, 1}});
        MessageArgB(u"b0", 0);
        MessageArgB(u"b1", 1);
        MenuCtrl_TrinfoCombo* c = Open(app);
        ASSERT_NE(c, nullptr);
        // State 4 is the one in which the message stands until the button is pressed.
        ASSERT_TRUE(Until([&] { return c->State() == 4; }));
        EXPECT_TRUE(c->MessageShown());
        EXPECT_EQ(c->Record().type, 30);
        EXPECT_EQ(Slot(3), u"b0");
        EXPECT_EQ(Slot(4), u"b1");
        for (int n = 0; n < 40; ++n) {
            app.Frame();
        }
        SavePng("combo_report.png");
        // Any state from 5 on is accepted, as the menu may already be past the start of its fade.
        Press({"CIRCLE"}, [&] { return c->State() >= 5; });
        ASSERT_TRUE(Until([&] { return Top() != c; }));
        gTaskManager->DeleteTask(4, 0);
    });
}

}  // namespace
