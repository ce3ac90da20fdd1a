#include "standard/menu/info/MenuCtrl_Information.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/MenuCtrl_InformationClubList.h"
#include "standard/menu/info/MenuCtrl_InformationMap.h"
#include "standard/menu/info/tests/InformationTestSupport.h"
#include "standard/menu/player/PlayerMenuControllers.h"

namespace {

class InformationProgram : public InformationTest {
  protected:
    void SetUp() override {
        InformationTest::SetUp();
        RegisterInfoMenuControllers();
        RegisterPlayerMenuControllers();
    }
    // The shown frame is written and has more than the backdrop's colour in the menu's area.
    void Shot(const char* name) {
        SavePng(name);
        EXPECT_TRUE(std::filesystem::exists(AppRoot() / name));
        EXPECT_GT(CountPixelsOtherThan(0, 24, 240, 190, 0x000000u), 1000) << name;
    }
};

TEST_F(InformationProgram, OpensTheHubTheMapAndARegionsClubsOnTheSampleDisc) {
    RunInApp([&](AppSystem& app) {
        Begin(app);
        SetSeasonDate(1, 2, 1);
        const auto before = SeasonDigest();
        auto* hub = Push<MenuCtrl_Information>("INFORMATION", 512, "MenuCtrl_Information");
        ASSERT_TRUE(Reach(hub, 2));
        EXPECT_EQ(hub->RowLock(0), 0);
        Shot("information_hub.png");
        Press({"DOWN", "DOWN", "CIRCLE"});
        ASSERT_TRUE(Reach(hub, 10));
        Press({"DOWN", "CIRCLE"});
        MenuCtrl_InformationMap* map = nullptr;
        ASSERT_TRUE(Until([&] { return (map = dynamic_cast<MenuCtrl_InformationMap*>(Top())); }));
        ASSERT_TRUE(Reach(map, 2));
        Shot("information_map.png");
        Press({"CIRCLE"});
        MenuCtrl_InformationClubList* list = nullptr;
        ASSERT_TRUE(
            Until([&] { return (list = dynamic_cast<MenuCtrl_InformationClubList*>(Top())); }));
        ASSERT_TRUE(Reach(list, 1));
        Press({"TRIANGLE"});
        ASSERT_TRUE(Reach(list, 3));
        Shot("information_club_detail.png");
        EXPECT_EQ(SeasonDigest(), before);
    });
}

}  // namespace
