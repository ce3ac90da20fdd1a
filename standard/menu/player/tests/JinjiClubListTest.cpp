#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/player/MenuCtrl_JinjiClubList.h"
#include "standard/menu/player/MenuCtrl_PlayerListOtr.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/tests/PlayerMenuTestSupport.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/ui/MenuScreen.h"

namespace {

std::vector<int32_t> gShown;

// The other clubs of an area by the rules of the list: ids 1..237 but the own club, 226, 227,
// the versus ids and 228 (its season flag is off), whose country names the area.
std::vector<int32_t> AreaClubs(int32_t area) {
    std::vector<int32_t> out;
    for (int32_t id = 1; id <= 237; ++id) {
        if (sim_is_own_club(id) || id == 226 || id == 227 || id == 228 || (id >= 230)) {
            continue;
        }
        if (sim_country_master(sim_club_record(id)->country_id)->group_id == area) {
            out.push_back(id);
        }
    }
    return out;
}

class JinjiClubList : public playertest::PlayerMenuTest {
  protected:
    void SetUp() override { Prepare({}); }
    void Prepare(const std::function<void(simtables::World&)>& edit) {
        playertest::WritePlayerMenuDisc(edit);
        const std::string disc = (AppRoot() / "disc").string();
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, 199, stdfix::sampleLayoutPack(199)));
        ClearMenuControllers();
        RegisterPlayerMenuControllers();
        gShown.clear();
        SetClubDetailHook([](MenuCtrl*, int32_t club) { gShown.push_back(club); });
    }
    void TearDown() override { SetClubDetailHook(nullptr); }
    // The menu task deletes itself with its last controller.
    static bool MenuGone() { return gTaskManager->GetTask(1) == nullptr; }
    static bool Waits(const MenuCtrl_JinjiClubList& c) {
        MenuScreen* s = c.GetScreen(c.ListHandle());
        return c.GetState() == 1 && s != nullptr && s->GetStatus() == 3;
    }
    MenuCtrl_PlayerListOtrEx* TopOtr() const {
        return menu_->Current() != nullptr
                   ? dynamic_cast<MenuCtrl_PlayerListOtrEx*>(menu_->Current()->controller)
                   : nullptr;
    }
    // Runs the list of the area with the most clubs in the sample world, and that area.
    void RunBusiestArea(int32_t* leave,
                        const std::function<void(MenuCtrl_JinjiClubList&, int32_t)>& body) {
        int32_t area = 1;
        Run<MenuCtrl_JinjiClubList>(
            "MenuCtrl_JinjiClubList", "JINJI_CLUBLIST", 1536 * 1024, &params_, sizeof params_,
            [&](MenuCtrl_JinjiClubList& c) { body(c, area); },
            [&] {
                // The season's tables are loaded by now.
                for (int32_t a = 1; a <= 14; ++a) {
                    area = AreaClubs(a).size() > AreaClubs(area).size() ? a : area;
                }
                params_ = {leave, area};
            });
    }
    JinjiClubListParams params_{};
};

// The list holds the area's other clubs in id order; a row opens that club's players with the
// shared leave flag; cancelling them without an offer comes back to the same row.
TEST_F(JinjiClubList, ListsTheAreasClubsAndOpensAClubsPlayers) {
    int32_t leave = 0;
    RunBusiestArea(&leave, [&](MenuCtrl_JinjiClubList& c, int32_t area) {
        const std::vector<int32_t> want = AreaClubs(area);
        ASSERT_GE(want.size(), 2u);
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        EXPECT_EQ(Message(c), 600);
        ASSERT_EQ(c.ClubCount(), static_cast<int32_t>(want.size() > 50 ? 50 : want.size()));
        for (int32_t i = 0; i < c.ClubCount(); ++i) {
            EXPECT_EQ(c.ClubAt(i), want[static_cast<size_t>(i)]) << i;
        }
        Press({"DOWN", "CIRCLE"}, [&] { return TopOtr() != nullptr; });
        ASSERT_TRUE(Until([&] { return TopOtr() != nullptr; }));
        MenuCtrl_PlayerListOtrEx* otr = TopOtr();
        EXPECT_EQ(otr->ClubId(), want[1]);
        ASSERT_TRUE(Until([&] { return otr->GetState() == 2; }));
        Press({"CROSS"}, [&] { return MenuGone() || Top(&c); });
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        EXPECT_EQ(c.GetScreenCursor(c.ListHandle()), 1);
        EXPECT_EQ(leave, 0);
    });
}

// Once an offer has set the leave flag, the list closes itself when the players' list ends.
TEST_F(JinjiClubList, AnOfferMadeClosesTheListOnResume) {
    int32_t leave = 0;
    RunBusiestArea(&leave, [&](MenuCtrl_JinjiClubList& c, int32_t) {
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        Press({"CIRCLE"}, [&] { return TopOtr() != nullptr; });
        ASSERT_TRUE(Until([&] { return TopOtr() != nullptr; }));
        MenuCtrl_PlayerListOtrEx* otr = TopOtr();
        ASSERT_TRUE(Until([&] { return otr->GetState() == 2; }));
        leave = 1;  // as the offer popup leaves it
        Press({"CROSS"}, MenuGone);
        EXPECT_TRUE(Until(MenuGone));
    });
}

// Triangle shows the cursor row's club on the detail panel (told only when the row changed);
// the stand-in panel ends at once and the list takes the pad again.
TEST_F(JinjiClubList, TheDetailPanelShowsTheCursorRowsClub) {
    int32_t leave = 0;
    RunBusiestArea(&leave, [&](MenuCtrl_JinjiClubList& c, int32_t area) {
        const std::vector<int32_t> want = AreaClubs(area);
        ASSERT_GE(want.size(), 3u);
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        Press({"DOWN", "DOWN", "TRIANGLE"}, [&] { return c.GetState() == 3; });
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        EXPECT_EQ(gShown, std::vector<int32_t>{want[2]});
        EXPECT_EQ(c.DetailRow(), 2);
        Press({"TRIANGLE"}, [&] { return c.GetState() == 3; });
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        EXPECT_EQ(gShown.size(), 1u);
    });
}

// An area of more than 50 other clubs lists its first 50, in id order.
TEST_F(JinjiClubList, AnAreaOfMoreThanFiftyClubsKeepsTheFirstFifty) {
    Prepare([](simtables::World& w) {
        for (simtables::Country& country : w.countries) {
            country.group = country.id == 0 ? 0 : 3;
        }
    });
    int32_t leave = 0;
    RunBusiestArea(&leave, [&](MenuCtrl_JinjiClubList& c, int32_t area) {
        const std::vector<int32_t> want = AreaClubs(area);
        ASSERT_GT(want.size(), 50u) << "area " << area;
        ASSERT_TRUE(Until([&] { return Waits(c); }));
        ASSERT_EQ(c.ClubCount(), 50);
        EXPECT_EQ(c.ClubAt(0), want[0]);
        EXPECT_EQ(c.ClubAt(49), want[49]);
        EXPECT_EQ(c.ClubAt(50), 0);
    });
}

// An area without another club lists none; cancel still leaves.
TEST_F(JinjiClubList, AnAreaWithoutClubsIsEmpty) {
    int32_t leave = 0;
    Run<MenuCtrl_JinjiClubList>(
        "MenuCtrl_JinjiClubList", "JINJI_CLUBLIST", 1536 * 1024, &params_, sizeof params_,
        [&](MenuCtrl_JinjiClubList& c) {
            ASSERT_TRUE(Until([&] { return Waits(c); }));
            EXPECT_EQ(c.ClubCount(), 0);
            Press({"CROSS"}, MenuGone);
            EXPECT_TRUE(Until(MenuGone));
        },
        [&] {
            // An area of the map that no country of the sample world names.
            int32_t area = 14;
            while (area > 1 && !AreaClubs(area).empty()) {
                --area;
            }
            ASSERT_TRUE(AreaClubs(area).empty());
            ASSERT_FALSE(AreaClubs(1).empty());
            params_ = {&leave, area};
        });
}

}  // namespace
