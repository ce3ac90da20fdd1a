#include "standard/menu/info/MenuCtrl_Information.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/MenuCtrl_InformationClubList.h"
#include "standard/menu/info/MenuCtrl_InformationMap.h"
#include "standard/menu/info/tests/RecordTestSupport.h"
#include "standard/menu/match/tests/MatchMenuTestSupport.h"
#include "standard/menu/match/tests/MatchProgramTestSupport.h"
#include "standard/menu/player/PlayerMenuControllers.h"

namespace {

class HoldCtrl : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void Start() override { started = true; }
    int32_t Update() override { return started ? 2 : 1; }
    bool started = false;
};

class InformationProgram : public MatchProgramTest {
  protected:
    void SetUp() override {
        MatchProgramTest::SetUp();
        RegisterInfoMenuControllers();
        RegisterPlayerMenuControllers();
    }
    template <class C>
    bool Reach(C* c, int32_t state) {
        const bool ok = Until([&] { return Top() == c && c->GetState() == state; });
        Until([] { return false; }, 30);
        return ok;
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
        OpenScenes(app);
        SetSeasonDate(1, 2, 1);
        HoldCtrl* hold = nullptr;
        PushMenu<HoldCtrl>(hold, "HOLD", 0x10000, 39);
        ASSERT_TRUE(Until([&] { return hold->started; }));
        const auto before = SeasonDigest();
        const int32_t slot = menu_->OpenMenuSlot("INFORMATION", 512 * 1024, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        ASSERT_NE(s, nullptr);
        auto* hub = dynamic_cast<MenuCtrl_Information*>(
            CreateMenuCtrl("MenuCtrl_Information", menu_, nullptr, 0, &s->heap));
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(menu_->PushScreen(hub, 39, 1, slot));
        menu_->CommitTransition();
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
