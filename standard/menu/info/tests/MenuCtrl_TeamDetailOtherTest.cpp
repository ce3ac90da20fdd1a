#include "standard/menu/info/MenuCtrl_TeamDetailOther.h"

#include <gtest/gtest.h>

#include <string>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/tests/AppRun.h"
#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/system/tests/AppMenuTestSupport.h"
#include "standard/sys/MessageTexts.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

class HoldCtrl : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;
    void Start() override { started = true; }
    int32_t Update() override { return started ? 2 : 1; }
    bool started = false;
};

class TeamDetailOtherTest : public AppMenuTest {
  protected:
    void SetUp() override {
        RegisterInfoMenuControllers();
        FreshPlatform("4", simtables::buildArchive(simtables::defaultWorld()));
        const std::string disc = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
            if (id != 298) {
                ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
            }
        }
    }
    MenuCtrl_TeamDetailOther* Open(const TeamDetailOtherParams& p) {
        const int32_t slot = menu_->OpenMenuSlot("TEAMDETAILOTHER", 512 * 1024, 16);
        MenuSlot* s = menu_->GetMenuSlot(slot);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) {
            return nullptr;
        }
        MenuCtrl* ctrl = CreateMenuCtrl("MenuCtrl_TeamDetailOther", menu_, &p, sizeof p, &s->heap);
        auto* detail = dynamic_cast<MenuCtrl_TeamDetailOther*>(ctrl);
        EXPECT_NE(detail, nullptr);
        EXPECT_TRUE(menu_->PushScreen(ctrl, 39, 0, slot));
        menu_->CommitTransition();
        return detail;
    }
    bool OnTop(const MenuCtrl* ctrl) const {
        return menu_->Top() >= 0 && menu_->Entry(menu_->Top())->controller == ctrl;
    }
};

TEST_F(TeamDetailOtherTest, ShowsTheClubUnderTheOpenersGuideAndClosesOnConfirmOrCancel) {
    RunInApp([&](AppSystem& app) {
        app_ = &app;
        app.Frame();
        HoldCtrl* hold = nullptr;
        PushMenu<HoldCtrl>(hold, "HOLD", 0x10000, 39);
        ASSERT_TRUE(Until([&] { return hold->started; }));
        struct Case {
            TeamDetailOtherParams params;
            const char* button;
            int32_t club;
            int32_t guide;  // 0: none asked for
        };
        const Case cases[] = {
            {{5, 1, 391, 2000}, "CIRCLE", 5, 2000},
            {{12, 1, 0, 0}, "CROSS", 12, 0},
            {{300, 1, 0, 0}, "CIRCLE", 0, 0},  // no such club: nothing shown
        };
        for (const Case& k : cases) {
            SCOPED_TRACE(k.club);
            MenuCtrl_TeamDetailOther* d = Open(k.params);
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(Until([&] { return d->GetState() == MenuCtrl_TeamDetailOther::kShowing; }));
            EXPECT_EQ(d->Club(), k.club);
            const std::u16string name = k.club != 0 ? ClubNameTable2(k.club) : u"";
            EXPECT_EQ(std::u16string(d->ShownText()), name);
            if (k.guide != 0) {
                EXPECT_EQ(d->GuideIndex(), k.guide);
            }
            Press({k.button});
            EXPECT_TRUE(Until([&] { return !OnTop(d); }));
        }
    });
}

}  // namespace
