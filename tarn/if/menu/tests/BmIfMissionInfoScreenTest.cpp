// The mission information screen drawn through the GE over fixture sprite sets of the briefing
// model, written as PNG screenshots and checked by their frame hashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdGraphicsTest.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/if/IfDrawPass.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/if/menu/tests/BmIfMenuTestSupport.h"
#include "tarn/if/menu/tests/BmIfMissionInfoTestSupport.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/system/SvDrawArena.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqFile.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

namespace fs = std::filesystem;
using namespace menutest;

namespace {

class BmIfMissionInfoScreenTest : public KdGraphicsTest {
  protected:
    void SetUp() override {
        KdGraphicsTest::SetUp();
        if (HasFatalFailure())
            return;
        KdSystemInitSettings();
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
        SvLinkTextureLayer();
        SvLinkSpriteObjects();
        start();
        SvDrawArenaCreate(nullptr, 64u << 10);
        env_ = new SvEnv(256);
        SvSetCurrentEnv(env_);
        system_ = new TaskSystem(0);
        top_ = new Task(system_);
        RcsvProcessCreate(top_, "ResourceServer", 0, 0);
        ASSERT_NE(IfServer::GetOrCreate(top_), nullptr);
        IfManager::SetSlgActive(0);
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        writeMenuFiles(root_);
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
        BmGameOptionsReset();
        BmIfMenuLink();
        BmGameInfoInstall();
        ASSERT_EQ(BmGameInfoInit(), 1);
        manager_ = new MissionManager(top_, 0);
        IfServer* server = IfServer::GetInstance();
        for (int32_t slot : {1, 3, 48, 60, 63, 64})
            server->LoadResources(slot, slot + 1);
    }
    void TearDown() override {
        BmIfMenuUnlink();
        IfSetTextSource(nullptr);
        delete system_;
        packages_.release();
        BmGameInfoTerm();
        ResourceServer::Destroy();
        SvSetCurrentEnv(nullptr);
        if (env_)
            env_->Release();
        YqFsDestroyServer();
        KdGraphicsTest::TearDown();
    }
    void step() {
        YqFsUpdate();
        system_->RunPhase1();
        system_->RunPhase2();
        system_->RunPhase4();
        system_->Cleanup();
    }
    BmIfMissionInfo* screen() {
        IfParts* root = manager_->FindChildById(47);
        return root ? dynamic_cast<BmIfMissionInfo*>(root->GetOwner()) : nullptr;
    }
    uint64_t draw(const std::string& name) {
        manager_->GetRoot()->ClearFlag(kIfHidden);  // the manager's owner shows it
        frame([&] {
            IfTransformPass place({0, 0, 0, 1}, 0);
            manager_->GetRoot()->Accept(&place);
            IfDrawPass pass;
            manager_->GetRoot()->Accept(&pass);
            env_->Render(0xFFFFFFFFu, 0);
        });
        const host::FrameView view{guest::toHost<uint8_t>(device_->displayBuffer), 480, 272, 512,
                                   3};
        const std::vector<uint8_t> rgba = host::frameToRgba(view);
        fs::create_directories(TEST_TMP_ROOT);
        std::string error;
        EXPECT_TRUE(host::writePng(std::string(TEST_TMP_ROOT) + "/" + name + ".png", rgba.data(),
                                   480, 272, &error))
            << error;
        return host::frameHash(view);
    }
    uint64_t drawPage(int32_t page, const std::string& name);
    int lit() const {
        int n = 0;
        for (int y = 0; y < 272; ++y)
            for (int x = 0; x < 480; ++x)
                n += (shown(x, y) & 0xFFFFFFu) != 0;
        return n;
    }
    SvEnv* env_ = nullptr;
    TaskSystem* system_ = nullptr;
    Task* top_ = nullptr;
    fs::path root_;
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
    return draw(name);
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
