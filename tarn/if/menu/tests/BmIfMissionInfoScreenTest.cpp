// The mission information screen drawn through the GE over fixture sprite sets of the briefing
// model, written as PNG screenshots and checked by their frame hashes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarn/if/IfTextSource.h"
#include "tarn/if/menu/tests/BmIfMenuScreenSupport.h"
#include "tarn/if/menu/tests/BmIfMissionInfoTestSupport.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

using namespace menutest;

namespace {

class BmIfMissionInfoScreenTest : public MenuScreenTest {
  protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        SvLinkSpriteObjects();
        // The briefing model's sets: 2 the tab bar and header, 3 the detail page, 4 the
        // conditions page, 5 the mission picture's plate; the mission's own model.
        std::vector<tarnfix::SpriteDesc> sets(8,
                                              tarnfix::menuSprite(tarnfix::menuLayoutSprite("")));
        sets[2] = tarnfix::menuSprite(tarnfix::menuLayoutSprite("mission_tabs"));
        sets[3] = tarnfix::menuSprite(tarnfix::menuLayoutSprite("mission_detail"));
        sets[4] = tarnfix::menuSprite(tarnfix::menuLayoutSprite("mission_conditions"));
        sets[5] = sets[2];
        const std::string mlx = "data/resource/if/mlx";
        writeFile(root_, mlx, "if_mlx_acd_and_briefing.mlx", tarnfix::spritesMlx(sets, "acd"));
        writeFile(root_, mlx, "if_mlx_briefing.mlx", tarnfix::spritesMlx(sets, "brf"));
        writeFile(root_, mlx, "if_mlx_slg.mlx", tarnfix::spritesMlx(sets, "slg"));
        tarnfix::MenuSpriteDesc picture;
        picture.nodes.push_back({"PICT", 0, 0, 120, 40, 0xFF3A6A3Au});
        writeFile(root_, "data/resource/if/trial", "if_mlx_ta_mi1_tr.mlx",
                  tarnfix::spriteMlx(tarnfix::menuSprite(picture), "mission"));
        IfSetTextSource(&kTexts);
        BmGameInfoInstall();
        ASSERT_EQ(BmGameInfoInit(), 1);
        manager_ = new MissionManager(top_, 0);
        IfServer* server = IfServer::GetInstance();
        for (int32_t slot : {1, 3, 48, 60, 63, 64})
            server->LoadResources(slot, slot + 1);
    }
    void TearDown() override {
        IfSetTextSource(nullptr);
        MenuScreenTest::TearDown();
        packages_.release();
        BmGameInfoTerm();
    }
    BmIfMissionInfo* screen() {
        IfParts* root = manager_->FindChildById(47);
        return root ? dynamic_cast<BmIfMissionInfo*>(root->GetOwner()) : nullptr;
    }
    uint64_t drawPage(int32_t page, const std::string& name);
    MissionManager* manager_ = nullptr;
    MenuPackages packages_;
};

// Opens the screen on `page` over mission 1 and draws it.
uint64_t BmIfMissionInfoScreenTest::drawPage(int32_t page, const std::string& name) {
    setUpMissionBattle(packages_, {});
    for (int i = 0; i < 30 && !IfServer::GetInstance()->AreResourcesReady(60, 61); ++i)
        step();
    manager_->OpenAsBriefing(1, 0, page);
    for (int i = 0; i < 80 && !(screen() && screen()->GetRoot()->HasFlag(kIfActive)); ++i)
        step();
    EXPECT_NE(screen(), nullptr);
    if (!screen())
        return 0;
    EXPECT_TRUE(screen()->GetRoot()->HasFlag(kIfActive));
    // Only the detail page holds the mission picture (part 55).
    EXPECT_EQ(BmIfPart(screen(), 55) != nullptr, page == 1);
    return draw(manager_, name);
}

TEST_F(BmIfMissionInfoScreenTest, TheDetailPage) {
    // The frame, the tab bar with its two tabs and the header's plates over the fixture sets,
    // and the detail page with the mission picture (no font here: no texts).
    const uint64_t hash = drawPage(1, "mission_info_detail");
    EXPECT_GT(lit(), 20000);
    EXPECT_EQ(hash, 1352242545086918061u);
}

TEST_F(BmIfMissionInfoScreenTest, TheConditionsPage) {
    const uint64_t hash = drawPage(2, "mission_info_conditions");
    EXPECT_GT(lit(), 20000);
    EXPECT_EQ(hash, 15661722588319426327u);
}

}  // namespace
