// The shirt number setting: the assignment rules, the grid's range and the leaving question, on
// the real menu task with a scripted pad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/menu/player/MenuCtrl_SebangoSetting.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/ui/MenuScreen.h"
#include "tools/stdfixtures/PersonnelMenuFixtures.h"

namespace {

constexpr uint32_t kSlot = 3145728u;

class ShirtNumbers : public playertest::PlayerMenuTest {
  protected:
    void SetUp() override {
        playertest::WritePlayerMenuDisc();
        const std::string disc = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::personnelMenuFiles()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
    }
    // A squad of four: slots 0..3 with the numbers given (0 none).
    void RunNumbers(int32_t mode, const std::vector<int32_t>& numbers,
                    const std::function<void(MenuCtrl_SebangoSetting&)>& body, int32_t month = 0) {
        const SebangoParams params{mode, &sim_state().own.squad};
        Run<MenuCtrl_SebangoSetting>("MenuCtrl_SebangoSetting", "SEBANGO_SETTING", kSlot, &params,
                                     sizeof params, body, [&] {
                                         playertest::FillOwnSquad(4);
                                         sim_state().date.month = static_cast<uint8_t>(month);
                                         for (size_t i = 0; i < numbers.size(); ++i) {
                                             sim_state().own.squad.members[i].shirt_number =
                                                 static_cast<uint8_t>(numbers[i]);
                                         }
                                     });
    }
    static int32_t RowOf(const MenuCtrl_SebangoSetting& c, int32_t slot) {
        for (int32_t i = 0; i < c.RowCount(); ++i) {
            if (c.Row(i).slot == slot) {
                return i;
            }
        }
        return -1;
    }
    static std::vector<int32_t> Numbers() {
        std::vector<int32_t> v;
        for (int32_t i = 0; i < 4; ++i) {
            v.push_back(sim_state().own.squad.members[i].shirt_number);
        }
        return v;
    }
    static bool Waits(const MenuCtrl& c, int32_t handle) {
        MenuScreen* s = c.GetScreen(handle);
        return s != nullptr && s->GetStatus() == 3;
    }
};

// AssignNumber: the holder of the number takes the lowest free one, and the member's old
// number when he had one; his own number changes nothing.
TEST_F(ShirtNumbers, AssignNumberSwapsWithTheHolder) {
    const struct {
        const char* name;
        std::vector<int32_t> before;
        int32_t slot, number;
        std::vector<int32_t> after;
    } cases[] = {
        {"swap", {9, 7, 1, 2}, 0, 7, {7, 9, 1, 2}},
        {"own number", {9, 7, 1, 2}, 0, 9, {9, 7, 1, 2}},
        {"free number", {9, 7, 1, 2}, 0, 12, {12, 7, 1, 2}},
        {"from none", {0, 7, 1, 2}, 0, 7, {7, 3, 1, 2}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        RunNumbers(1, k.before, [&](MenuCtrl_SebangoSetting& c) {
            ASSERT_TRUE(Until([&] { return c.GetState() == 6; }));
            c.AssignNumber(RowOf(c, k.slot), k.number);
            EXPECT_EQ(Numbers(), k.after);
            for (int32_t s = 0; s < 4; ++s) {
                EXPECT_EQ(c.Row(RowOf(c, s)).number, k.after[static_cast<size_t>(s)]) << s;
                EXPECT_TRUE(sim_number_in_use(c.InUse(), k.after[static_cast<size_t>(s)]));
            }
        });
        SetUp();
    }
}

// The members without a number come first, then keepers .. attackers; the grid marks the taken
// numbers; a number chosen in the grid is written at once.
TEST_F(ShirtNumbers, GridChoiceIsWrittenAtOnce) {
    RunNumbers(1, {9, 7, 0, 10}, [&](MenuCtrl_SebangoSetting& c) {
        ASSERT_TRUE(Until([&] { return c.GetState() == 6; }));
        ASSERT_EQ(c.RowCount(), 4);
        EXPECT_EQ(c.Row(0).slot, 2);
        EXPECT_EQ(c.Row(0).number, -1);
        auto* list =
            static_cast<NumberListScreen*>(c.GetScreen(c.Handle(MenuCtrl_SebangoSetting::kList)));
        auto* grid =
            static_cast<NumberGridScreen*>(c.GetScreen(c.Handle(MenuCtrl_SebangoSetting::kGrid)));
        ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_SebangoSetting::kList)); }));
        // The plate: none for the unnumbered member; 10 two digits, 9 one.
        EXPECT_FALSE(list->PlateShown(0));
        EXPECT_EQ(list->PlaceLook(0, 2), kEmptyPlace);
        const int32_t ten = RowOf(c, 3);
        EXPECT_EQ(list->PlaceLook(ten, 1), 11 + 1);
        EXPECT_EQ(list->PlaceLook(ten, 3), 11 + 0);
        EXPECT_EQ(list->PlaceLook(ten, 2), kEmptyPlace);
        const int32_t nine = RowOf(c, 0);
        EXPECT_EQ(list->PlaceLook(nine, 2), 11 + 9);
        EXPECT_EQ(list->PlaceLook(nine, 1), kEmptyPlace);
        EXPECT_EQ(grid->GetCell(8).taken, 1);
        EXPECT_EQ(grid->GetCell(7).taken, 0);
        EXPECT_EQ(grid->DigitLook(9, 1), 23 + 1);
        EXPECT_TRUE(grid->DigitShown(9, 2));
        EXPECT_FALSE(grid->DigitShown(8, 1));
        EXPECT_EQ(grid->DigitLook(8, 0), 23 + 9);
        // The unnumbered member (row 0) takes number 2: the grid opens on cell 0.
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_SebangoSetting::kGrid)); }));
        EXPECT_EQ(c.GetScreenCursor(c.Handle(MenuCtrl_SebangoSetting::kGrid)), 0);
        Press({"RIGHT", "CIRCLE"});
        ASSERT_TRUE(Until([&] { return c.GetState() == 6; }));
        EXPECT_EQ(sim_state().own.squad.members[2].shirt_number, 2);
        EXPECT_EQ(grid->GetCell(1).taken, 1);
        EXPECT_EQ(list->GetRow(0).number, 2);
    });
}

// An answer of 99 (number 100) keeps the grid open; cancel returns to the list.
TEST_F(ShirtNumbers, NumberOneHundredKeepsTheGridOpen) {
    RunNumbers(1, {9, 7, 1, 2}, [&](MenuCtrl_SebangoSetting& c) {
        const int32_t g = c.Handle(MenuCtrl_SebangoSetting::kGrid);
        ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_SebangoSetting::kList)); }));
        Press({"CIRCLE"});
        ASSERT_TRUE(Until([&] { return Waits(c, g); }));
        auto* grid = static_cast<NumberGridScreen*>(c.GetScreen(g));
        grid->decided = 99;
        grid->phase = 2;
        ASSERT_TRUE(Until([&] { return c.GetState() == 10; }));
        EXPECT_TRUE(Until([&] { return Waits(c, g); }));
        EXPECT_EQ(c.GetState(), 10);
        EXPECT_EQ(Numbers(), (std::vector<int32_t>{9, 7, 1, 2}));
        Press({"CROSS"});
        EXPECT_TRUE(Until([&] { return c.GetState() == 6; }));
    });
}

// Leaving: with a member without a number the question is 29, otherwise 28; yes leaves, no
// returns to the list. Mode 0 begins with the secretary's introduction.
TEST_F(ShirtNumbers, LeavingAsksFirst) {
    for (bool unnumbered : {true, false}) {
        SCOPED_TRACE(unnumbered);
        // The introduction says 100 in the season's first month, 110 in a later one.
        const int32_t intro = unnumbered ? 100 : 110;
        RunNumbers(
            0, {9, unnumbered ? 0 : 7, 1, 2},
            [&](MenuCtrl_SebangoSetting& c) {
                const int32_t list = c.Handle(MenuCtrl_SebangoSetting::kList);
                const int32_t prompt = c.Handle(MenuCtrl_SebangoSetting::kPrompt);
                ASSERT_TRUE(Until([&] { return c.GetState() == 2; }));
                EXPECT_EQ(c.GetMessageWindow()->GetMessage().messageId, intro);
                for (int32_t n = 0; n < 6 && c.GetState() == 2; ++n) {
                    Press({"CIRCLE"});
                }
                ASSERT_TRUE(Until([&] { return Waits(c, list); })) << c.GetState();
                EXPECT_EQ(c.GetMessageWindow()->GetMessage().messageId, intro + 1);
                // Cancel only moves to the end row; deciding it asks.
                Press({"CROSS"});
                EXPECT_EQ(c.GetState(), 6);
                Press({"CIRCLE"});
                ASSERT_TRUE(Until([&] { return Waits(c, prompt); }));
                EXPECT_EQ(c.PromptMessage(), unnumbered ? 29 : 28);
                Press({"RIGHT", "CIRCLE"});
                ASSERT_TRUE(Until([&] { return Waits(c, list); }));
                Press({"CROSS", "CIRCLE"});
                ASSERT_TRUE(Until([&] { return Waits(c, prompt); }));
                Press({"CIRCLE"});
                EXPECT_TRUE(Until([&] { return gTaskManager->GetTask(1) == nullptr; }));
            },
            unnumbered ? 0 : 4);
        SetUp();
    }
}

}  // namespace
