// The youth menu (promotion, marks, the list's order and rows) and the retirement
// announcements, on the real menu task with a scripted pad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/MenuCtrl_Retire.h"
#include "standard/menu/player/MenuCtrl_YouthMenu.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/sim/sim_agreement.h"
#include "standard/sim/sim_funds.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_records.h"
#include "standard/ui/MenuScreen.h"
#include "tools/stdfixtures/PersonnelMenuFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace {

constexpr uint32_t kYouthSlot = 4718592u;
constexpr uint32_t kRetireSlot = 2097152u;

struct Youth {
    int32_t age;
    int32_t position;
    int32_t points = 500;
};

// The youth team: the sample players from the 40th on.
void SetYouth(const std::vector<Youth>& team) {
    YouthRecord& y = sim_state().own.youth_record;
    std::memset(static_cast<void*>(&y), 0, sizeof y);
    for (size_t i = 0; i < team.size(); ++i) {
        SquadMember& m = y.members[i];
        m.player_id = playertest::PlayerIds()[40 + i];
        m.age = static_cast<uint8_t>(team[i].age);
        m.position = team[i].position;
        m.natural_position = m.position;
        y.growth[i].points_gained = static_cast<uint16_t>(team[i].points);
    }
}

class YouthMenu : public playertest::PlayerMenuTest {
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
    // The youth menu on a squad of 20 (room for three more) and the given youth team.
    void RunYouth(const std::vector<Youth>& team, const std::function<void()>& before,
                  const std::function<void(MenuCtrl_YouthMenu&)>& body) {
        Run<MenuCtrl_YouthMenu>("MenuCtrl_YouthMenu", "YOUTH_MENU", kYouthSlot, nullptr, 0, body,
                                [&] {
                                    playertest::FillOwnSquad(20);
                                    SetYouth(team);
                                    if (before) {
                                        before();
                                    }
                                });
    }
    static YouthListScreen* List(const MenuCtrl_YouthMenu& c) {
        return static_cast<YouthListScreen*>(c.GetScreen(c.Handle(MenuCtrl_YouthMenu::kList)));
    }
    static bool Waits(const MenuCtrl& c, int32_t handle) {
        MenuScreen* s = c.GetScreen(handle);
        return s != nullptr && s->GetStatus() == 3;
    }
    // From the mode menu into mode `mode` (0..2), the list waiting.
    void EnterMode(MenuCtrl_YouthMenu& c, int32_t mode) {
        ASSERT_TRUE(Until([&] { return c.GetState() == 2; }));
        ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_YouthMenu::kModes)); }));
        std::vector<std::string> keys(static_cast<size_t>(mode), "DOWN");
        keys.push_back("CIRCLE");
        Press(keys);
        ASSERT_TRUE(Until([&] { return c.GetState() == 6 + 8 * (mode == 1) + 12 * (mode == 2); }));
        ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_YouthMenu::kList)); }));
    }
};

// Funds of 479 refuse the promotion with message 10010 and change nothing; 480 put him on the
// incoming list for 480 under category 10: the promoted row value, his mark cleared. Choosing
// him again is refused without a word.
TEST_F(YouthMenu, PromotionCostsFourHundredAndEighty) {
    for (int32_t funds : {479, 480}) {
        SCOPED_TRACE(funds);
        RunYouth(
            {{17, 6}},
            [&] {
                sim_state().own.funds = funds;
                sim_state().own.youth_record.growth[0].extra_training = 1;
            },
            [&](MenuCtrl_YouthMenu& c) {
                EnterMode(c, 0);
                Press({"CIRCLE"});
                AgreementEntry in[8];
                if (funds == 479) {
                    ASSERT_TRUE(Until([&] { return playertest::Shown(c) == "F337.T0.10010"; }));
                    EXPECT_EQ(sim_incoming_copy(in), 0);
                    EXPECT_EQ(sim_state().own.funds, 479);
                    EXPECT_EQ(sim_state().own.youth_record.growth[0].extra_training, 1);
                    return;
                }
                ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_YouthMenu::kPrompt)); }));
                Press({"CIRCLE"});
                ASSERT_TRUE(Until([&] { return c.GetState() == 6; }));
                ASSERT_EQ(sim_incoming_copy(in), 1);
                const SquadMember& m = sim_state().own.youth_record.members[0];
                EXPECT_EQ(in[0].player_id, m.player_id);
                EXPECT_EQ(in[0].source, 32);
                EXPECT_EQ(in[0].age, 17);
                EXPECT_EQ(in[0].salary, 480);
                EXPECT_EQ(sim_state().own.youth_record.growth[0].candidate_flags & 0x200000u,
                          0x200000u);
                EXPECT_EQ(sim_state().own.funds, 0);
                EXPECT_EQ(sim_funds_category_total(10), -480);
                EXPECT_EQ(List(c)->RowValue(0), 1);
                EXPECT_EQ(List(c)->GetRow(0).mark, 0);
                EXPECT_EQ(sim_state().own.youth_record.growth[0].extra_training, 0);
                EXPECT_EQ(c.Promoted(0), 1);
                // Again: no question, no message, nothing booked.
                sim_state().own.funds = 5000;
                ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_YouthMenu::kList)); }));
                EXPECT_EQ(c.CanPromote(0), MenuCtrl_YouthMenu::kSilent);
                Press({"CIRCLE"});
                ASSERT_TRUE(Until([&] { return c.GetState() == 6; }));
                EXPECT_EQ(sim_incoming_copy(in), 1);
                EXPECT_EQ(sim_state().own.funds, 5000);
                EXPECT_EQ(playertest::Shown(c), "F337.T0.1113");
            });
        SetUp();
    }
}

// Marks: three can be set, a fourth only after one is removed; a promoted player takes none.
TEST_F(YouthMenu, AtMostThreeMarks) {
    RunYouth(
        {{18, 0}, {18, 2}, {18, 6}, {18, 11}, {18, 11}}, [] {},
        [&](MenuCtrl_YouthMenu& c) {
            EnterMode(c, 1);
            const YouthRecord& y = sim_state().own.youth_record;
            auto marks = [&] {
                std::vector<int32_t> v;
                for (int32_t i = 0; i < 5; ++i) {
                    v.push_back(y.growth[i].extra_training);
                }
                return v;
            };
            Press({"CIRCLE", "DOWN", "CIRCLE", "DOWN", "CIRCLE", "DOWN", "CIRCLE"});
            ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_YouthMenu::kList)); }));
            EXPECT_EQ(marks(), (std::vector<int32_t>{1, 1, 1, 0, 0}));
            EXPECT_EQ(List(c)->GetRow(3).mark, 0);
            // Unmark the first, then the fourth takes one.
            Press({"UP", "UP", "UP", "CIRCLE", "DOWN", "DOWN", "DOWN", "CIRCLE"});
            ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_YouthMenu::kList)); }));
            EXPECT_EQ(marks(), (std::vector<int32_t>{0, 1, 1, 1, 0}));
            EXPECT_EQ(List(c)->GetRow(3).mark, 1);
            EXPECT_EQ(List(c)->GetRow(0).mark, 0);
        });
    SetUp();
    // A promoted player (already on the incoming list) cannot be marked.
    RunYouth(
        {{18, 0}},
        [] {
            AgreementEntry g{};
            g.player_id = sim_state().own.youth_record.members[0].player_id;
            g.source = 32;
            g.salary = 480;
            ASSERT_GE(sim_agreement_add(g), 0);
        },
        [&](MenuCtrl_YouthMenu& c) {
            EnterMode(c, 1);
            EXPECT_EQ(List(c)->RowValue(0), 1);
            EXPECT_EQ(playertest::Shown(c), "F337.T0.1113");
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_YouthMenu::kList)); }));
            EXPECT_EQ(sim_state().own.youth_record.growth[0].extra_training, 0);
        });
}

// The rows: age group 2, 1, 0, then lines 0..3, then youth-team order; seven midfielders of
// one age all listed; the rank from the entry's points.
TEST_F(YouthMenu, ListOrderAndRanks) {
    std::vector<Youth> team = {{17, 0, 415}, {18, 11, 416}, {16, 2, 829}, {16, 2, 830}};
    for (int32_t i = 0; i < 7; ++i) {
        team.push_back({17, 6});
    }
    RunYouth(
        team, [] {},
        [&](MenuCtrl_YouthMenu& c) {
            ASSERT_TRUE(Until([&] { return c.GetState() == 2; }));
            YouthListScreen* list = List(c);
            ASSERT_EQ(list->RowCount(), 11);
            const std::vector<int32_t> order = {1, 0, 4, 5, 6, 7, 8, 9, 10, 2, 3};
            for (int32_t r = 0; r < 11; ++r) {
                EXPECT_EQ(list->GetMemberIndex(r), order[static_cast<size_t>(r)]) << r;
            }
            EXPECT_EQ(list->GetMemberIndex(11), 0);
            EXPECT_EQ(list->GetMemberIndex(-1), 0);
            // Points 415, 416, 829, 830 by member.
            const struct { int32_t row, rank; } ranks[] = {{1, 0}, {0, 1}, {9, 1}, {10, 2}};
            for (const auto& k : ranks) {
                EXPECT_EQ(list->GetRow(k.row).rank, k.rank) << k.row;
            }
        });
}

// 12 players: 11 rows on screen, the scroll bar and the arrows; 11 players: neither.
TEST_F(YouthMenu, ScrollBarFromTwelvePlayers) {
    for (int32_t n : {11, 12}) {
        SCOPED_TRACE(n);
        RunYouth(
            std::vector<Youth>(static_cast<size_t>(n), Youth{17, 6}), [] {},
            [&](MenuCtrl_YouthMenu& c) {
                EnterMode(c, 2);
                YouthListScreen* list = List(c);
                EXPECT_EQ(list->RowCount(), n);
                EXPECT_EQ(list->HasScrollBar(), n == 12);
                EXPECT_EQ(list->HasArrows(), n == 12);
                EXPECT_EQ(list->control.GetEntryCount(), n);
            });
        SetUp();
    }
}

// Cancel in the analysis mode goes back to the mode menu; cancel there leaves.
TEST_F(YouthMenu, CancelLeavesThroughTheModeMenu) {
    RunYouth(
        {{17, 6}}, [] {},
        [&](MenuCtrl_YouthMenu& c) {
            EnterMode(c, 2);
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return c.GetState() == 2; }));
            ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_YouthMenu::kModes)); }));
            Press({"CROSS"});
            EXPECT_TRUE(Until([&] { return gTaskManager->GetTask(1) == nullptr; }));
        });
}

// With an analysis view: the cursor's member is shown on it; a row opens it, the first cancel
// closes only the view, the second returns to the mode menu.
TEST_F(YouthMenu, AnalysisOpensOnARowAndClosesFirst) {
    static std::vector<int32_t> shown;
    shown.clear();
    AnalysisViewHooks hooks;
    hooks.add = [](MenuCtrl& ctrl) { return AddSystemScreen<YouthModeMenuScreen>(ctrl); };
    hooks.show = [](MenuCtrl&, int32_t, const SquadMember* members, int32_t m) {
        shown.push_back(members[m].player_id);
    };
    SetAnalysisViewHooks(hooks);
    // The view's texts, which the menu then waits for.
    ASSERT_TRUE(stdfix::writeDiscFileById((AppRoot() / "disc").string(), 414,
                                          stdfix::labelMessagePack(414, {{0}})));
    RunYouth(
        {{17, 6}, {18, 2}}, [] {},
        [&](MenuCtrl_YouthMenu& c) {
            EnterMode(c, 2);
            const YouthRecord& y = sim_state().own.youth_record;
            // Row 0 is the 18-year-old (member 1).
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back(), y.members[1].player_id);
            Press({"DOWN"});
            ASSERT_TRUE(Until([&] { return shown.back() == y.members[0].player_id; }));
            Press({"CIRCLE"});
            ASSERT_TRUE(Until([&] { return c.AnalysisOpen(); }));
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return !c.AnalysisOpen(); }));
            EXPECT_EQ(c.GetState(), 18);
            ASSERT_TRUE(Until([&] { return Waits(c, c.Handle(MenuCtrl_YouthMenu::kList)); }));
            Press({"CROSS"});
            EXPECT_TRUE(Until([&] { return c.GetState() == 2; }));
        });
    SetAnalysisViewHooks({});
}

// ---- "RETIRE" ----

class Retire : public YouthMenu {
  protected:
    // Frames with the circle pressed now and then; the distinct texts shown, in order.
    std::vector<std::string> Listen(MenuCtrl_Retire& c, int32_t untilState) {
        std::vector<std::string> said;
        auto note = [&] {
            const std::string s = playertest::Shown(c);
            if (!s.empty() && (said.empty() || said.back() != s)) {
                said.push_back(s);
            }
            return c.GetState() >= untilState;
        };
        for (int32_t n = 0; n < 40 && !note(); ++n) {
            Press({"CIRCLE"}, note);
        }
        return said;
    }
    void RunRetire(const std::function<void()>& before,
                   const std::function<void(MenuCtrl_Retire&)>& body) {
        Run<MenuCtrl_Retire>("MenuCtrl_Retire", "RETIRE", kRetireSlot, nullptr, 0, body, before);
    }
    static void SetStaffRetiring(StaffEntry& e, int32_t seasons) {
        e.state[0] |= 1u;
        e.state[5] = static_cast<uint8_t>(seasons);
    }
    static std::string Line(int32_t table, int32_t id) {
        return stdfix::sampleText(430, table, id, stdfix::retireLines(table));
    }
    static int32_t TypeOf(int32_t player) {
        return sim_player_extension(sim_player_master(player))->player_kind;
    }
};

// One retiring player: the secretary's line 10 and his farewell, no list.
TEST_F(Retire, OnePlayerNoList) {
    RunRetire([] { sim_state().own.squad.members[3].flags |= 0x8000u; },
              [&](MenuCtrl_Retire& c) {
                  const int32_t id = sim_state().own.squad.members[3].player_id;
                  const std::vector<std::string> said = Listen(c, 16);
                  EXPECT_EQ(said, (std::vector<std::string>{Line(3, 10),
                                                            Line(0, 2000 + 100 * TypeOf(id))}));
                  EXPECT_TRUE(Until([&] { return gTaskManager->GetTask(1) == nullptr; }));
              });
}

// Three players and the scout: the last player in position order, the scout, then lines 40 and
// 41 over the list of the three.
TEST_F(Retire, ThreePlayersAndTheScout) {
    RunRetire(
        [] {
            for (int32_t slot : {1, 2, 4}) {
                sim_state().own.squad.members[slot].flags |= 0x8000u;
            }
            SetStaffRetiring(sim_state().own.scout_staff, 2);
        },
        [&](MenuCtrl_Retire& c) {
            // Slot 4 keeps goal, slot 2 plays midfield, slot 1 attacks: slot 1 speaks.
            const int32_t id = sim_state().own.squad.members[1].player_id;
            ASSERT_TRUE(Until([&] { return c.GetState() >= 1; }));
            EXPECT_EQ(c.RetireeCount(), 3);
            EXPECT_EQ(c.Retiree(c.Speaker()).member.player_id, id);
            const std::vector<std::string> said = Listen(c, 15);
            EXPECT_EQ(said, (std::vector<std::string>{Line(3, 10), Line(0, 2000 + 100 * TypeOf(id)),
                                                      Line(3, 30), Line(2, 1002), Line(3, 40),
                                                      Line(3, 41)}));
            auto* list = static_cast<PlayerListBasicScreen*>(c.GetScreen(c.ListHandle()));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->RowCount(), 3);
            EXPECT_FALSE(c.TestScreenFlags(c.ListHandle(), MenuScreen::kFlagHidden));
            Press({"CIRCLE"});
            EXPECT_TRUE(Until([&] { return gTaskManager->GetTask(1) == nullptr; }));
        });
}

// Manager 621 is never announced; a manager of 7 seasons says 1004, of none 1000.
TEST_F(Retire, ManagerFarewells) {
    const struct {
        int32_t id, seasons;
        std::vector<std::string> said;
    } cases[] = {
        {621, 7, {}},
        {12, 7, {Line(3, 20), Line(1, 1004)}},
        {12, 0, {Line(3, 20), Line(1, 1000)}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.id * 100 + k.seasons);
        RunRetire(
            [&] {
                sim_state().own.squad.manager.staff_id = k.id;
                SetStaffRetiring(sim_state().own.squad.manager, k.seasons);
            },
            [&](MenuCtrl_Retire& c) {
                EXPECT_EQ(Listen(c, 16), k.said);
                EXPECT_TRUE(Until([&] { return gTaskManager->GetTask(1) == nullptr; }));
            });
        SetUp();
    }
}

// A player of type 2 says 2200 with his slot's state bit clear and 1200 with it set.
TEST_F(Retire, PlayerFarewellByTypeAndStateBit) {
    int32_t slot = -1;
    for (int32_t i = 0; i < 23 && slot < 0; ++i) {
        slot = playertest::PlayerIds()[static_cast<size_t>(i)] % 5 == 2 ? i : -1;
    }
    ASSERT_GE(slot, 0);
    for (bool bit : {false, true}) {
        SCOPED_TRACE(bit);
        RunRetire(
            [&] {
                sim_state().own.squad.members[slot].flags |= 0x8000u;
                uint32_t word = bit ? 0x40000000u : 0u;
                std::memcpy(sim_personal_record(slot), &word, sizeof word);
            },
            [&](MenuCtrl_Retire& c) {
                ASSERT_EQ(TypeOf(sim_state().own.squad.members[slot].player_id), 2);
                EXPECT_EQ(Listen(c, 16),
                          (std::vector<std::string>{Line(3, 10), Line(0, bit ? 1200 : 2200)}));
            });
        SetUp();
    }
}

}  // namespace
