#include "standard/menu/info/MenuCtrl_Information.h"

#include <gtest/gtest.h>

#include "standard/app/MenuCtrlStandIn.h"
#include "standard/menu/info/tests/InformationTestSupport.h"
#include "standard/sim/sim_national.h"

namespace {

// The hub alone is registered: every page it opens is the stand-in, which reports its class
// and closes at once, so the hub's return from each page can be watched.
class InformationHub : public InformationTest {
  protected:
    void SetUp() override {
        InformationTest::SetUp();
        ClearMenuControllers();
        RegisterMenuController<MenuCtrl_Information>("MenuCtrl_Information");
        MenuCtrlStandIn::ResetReports();
    }
    void TearDown() override { MenuCtrlStandIn::ResetReports(); }

    // The hub over the held entry, on the 512 KB slot the main menu gives it.
    MenuCtrl_Information* Open() {
        auto* hub = Push<MenuCtrl_Information>("INFORMATION", 512, "MenuCtrl_Information");
        EXPECT_TRUE(Reach(hub, 2));
        return hub;
    }
    // Presses until the hub reads input in `state` again.
    bool PressTo(MenuCtrl_Information* hub, const std::vector<std::string>& keys, int32_t state) {
        Press(keys);
        return Reach(hub, state);
    }
};

TEST_F(InformationHub, NationalTeamOpensOnlyInItsPeriodWithAValidSquad) {
    struct Case {
        int year, month;
        int32_t squadId;  // the one national squad id
        bool open;
    };
    const Case cases[] = {
        {0, 0, 5, false},    {0, 6, 5, false}, {1, 0, 5, false},  {1, 1, 5, true},
        {4, 7, 5, true},     {4, 8, 5, false}, {4, 11, 5, false}, {5, 0, 5, false},
        {5, 1, 5, true},     {8, 9, 5, false}, {2, 3, 0, false},  {2, 3, 14320, false},
        {3, 3, 55535, true},
    };
    RunInApp([&](AppSystem& app) {
        Begin(app);
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << k.year << "/" << k.month << " id " << k.squadId);
            SetSeasonDate(k.year, k.month, 0);
            std::memset(&sim_national_team(), 0, sizeof(NationalTeam));
            sim_national_team().substitutes[4].player_id = k.squadId;
            MenuCtrlStandIn::ResetReports();
            MenuCtrl_Information* hub = Open();
            ASSERT_NE(hub, nullptr);
            EXPECT_EQ(hub->IsNationalTeamOpen(), k.open);
            ASSERT_TRUE(PressTo(hub, {"DOWN", "DOWN", "CIRCLE"}, 10));
            EXPECT_EQ(hub->LastMessage(), k.open ? 30 : 10030);
            // Closed: the same sub-menu opens again and nothing is pushed.
            ASSERT_TRUE(PressTo(hub, {"CIRCLE"}, 10));
            EXPECT_EQ(MenuCtrlStandIn::WasReported("MenuCtrl_InformationDaihyou"), k.open);
            EXPECT_FALSE(hub->TestScreenFlags(hub->WorldList(), 1));
            Press({"DOWN"});
            EXPECT_EQ(hub->LastMessage(), 31);
            // Cancel leaves the sub-menu, then the hub.
            ASSERT_TRUE(PressTo(hub, {"CROSS"}, 2));
            Press({"CROSS"});
            ASSERT_TRUE(Until([&] { return Top() == hold_; }));
        }
    });
}

TEST_F(InformationHub, RowsOpenTheirPagesAndComeBackToTheMenuTheyWereOpenedFrom) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        // Month 0: the magazine row is locked; deciding it opens nothing.
        SetSeasonDate(2, 0, 1);
        const auto before = SeasonDigest();
        MenuCtrl_Information* hub = Open();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->RowLock(0), 1);
        EXPECT_EQ(hub->LastMessage(), 20010);
        ASSERT_TRUE(PressTo(hub, {"CIRCLE"}, 2));
        EXPECT_FALSE(MenuCtrlStandIn::WasReported("MenuCtrl_Magazine"));
        EXPECT_EQ(hub->LastMessage(), 20010);
        Press({"DOWN"});
        EXPECT_EQ(hub->LastMessage(), 11);
        // The club records (row 3) come back to the main list, on the same row.
        ASSERT_TRUE(PressTo(hub, {"DOWN", "DOWN", "CIRCLE"}, 2));
        EXPECT_TRUE(MenuCtrlStandIn::WasReported("MenuCtrl_ClubRecord"));
        EXPECT_EQ(hub->GetScreenCursor(hub->MainList()), 3);
        EXPECT_EQ(hub->LastMessage(), 13);
        // The club sub-menu's pages come back to it, on the entry they were opened from: the
        // condition report (entry 2) among them.
        struct Page {
            std::vector<std::string> keys;
            const char* className;
            int32_t entry;
        };
        const Page club[] = {
            {{"CIRCLE"}, "MenuCtrl_InformationManagement", 0},
            {{"DOWN", "CIRCLE"}, "MenuCtrl_SpVoice", 1},
            {{"DOWN", "CIRCLE"}, "MenuCtrl_InformationPlecon", 2},
            {{"DOWN", "CIRCLE"}, "MenuCtrl_InformationClubScore", 3},
        };
        ASSERT_TRUE(PressTo(hub, {"UP", "UP", "CIRCLE"}, 6));
        EXPECT_EQ(hub->LastMessage(), 20);
        for (const Page& p : club) {
            SCOPED_TRACE(p.className);
            ASSERT_TRUE(PressTo(hub, p.keys, 6));
            EXPECT_TRUE(MenuCtrlStandIn::WasReported(p.className));
            EXPECT_EQ(hub->GetScreenCursor(hub->ClubList()), p.entry);
            EXPECT_EQ(hub->LastMessage(), 20 + p.entry);
            EXPECT_FALSE(hub->TestScreenFlags(hub->ClubList(), 1));
            EXPECT_TRUE(hub->TestScreenFlags(hub->MainList(), 4));
        }
        // Cancel: back to the main list; the collections come back to their sub-menu.
        ASSERT_TRUE(PressTo(hub, {"CROSS"}, 2));
        EXPECT_TRUE(hub->TestScreenFlags(hub->ClubList(), 1));
        ASSERT_TRUE(PressTo(hub, {"DOWN", "DOWN", "DOWN", "CIRCLE"}, 14));
        EXPECT_EQ(hub->LastMessage(), 40);
        ASSERT_TRUE(PressTo(hub, {"DOWN", "CIRCLE"}, 14));
        EXPECT_TRUE(MenuCtrlStandIn::WasReported("MenuCtrl_InformationEveColle"));
        EXPECT_EQ(hub->GetScreenCursor(hub->CollectionList()), 1);
        EXPECT_FALSE(hub->TestScreenFlags(hub->CollectionList(), 1));
        EXPECT_EQ(SeasonDigest(), before);
        // Without a free menu slot nothing is created: the sub-menu opens again.
        MenuCtrlStandIn::ResetReports();
        std::vector<int32_t> taken;
        for (int32_t slot; (slot = menu_->OpenMenuSlot("FULL", 0x1000, 16)) >= 0;) {
            taken.push_back(slot);
        }
        ASSERT_TRUE(PressTo(hub, {"CIRCLE"}, 14));
        EXPECT_EQ(hub->LastMessage(), 41);
        EXPECT_FALSE(MenuCtrlStandIn::WasReported("MenuCtrl_InformationEveColle"));
        EXPECT_EQ(Top(), hub);
        ASSERT_TRUE(PressTo(hub, {"CROSS", "UP", "UP", "UP", "UP", "CIRCLE"}, 2));
        EXPECT_FALSE(MenuCtrlStandIn::WasReported("MenuCtrl_Magazine"));  // still month 0
        for (int32_t slot : taken) {
            menu_->CloseMenuSlot(slot);
        }
        // Cancel pops the hub; the season data is as it was.
        Press({"CROSS"});
        ASSERT_TRUE(Until([&] { return Top() == hold_; }));
        EXPECT_EQ(SeasonDigest(), before);
    });
}

}  // namespace
