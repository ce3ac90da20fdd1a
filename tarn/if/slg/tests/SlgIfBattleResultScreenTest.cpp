// The battle result screen drawn through the GE over fixture result files, its score sheet
// counted out, written as a PNG screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdGraphicsTest.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/gameinfo/BmBattleResult.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/if/slg/SlgIfBattleResult.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/if/slg/tests/SlgIfResultFiles.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/system/SvDrawArena.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqFile.h"
#include "tools/tarnfixtures/BattleHudBuilder.h"
#include "tools/tarnfixtures/MenuSpriteBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

namespace fs = std::filesystem;

namespace {

class SlgIfBattleResultScreenTest : public KdGraphicsTest {
  protected:
    void SetUp() override {
        KdGraphicsTest::SetUp();
        if (HasFatalFailure())
            return;
        KdSystemInitSettings();
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 1.0f);
        SvLinkTextureLayer();
        start();
        SvDrawArenaCreate(nullptr, 64u << 10);
        env_ = new SvEnv(256);
        SvSetCurrentEnv(env_);
        BmGameInfoInstall();
        ASSERT_EQ(BmGameInfoInit(), 1);
        system_ = new TaskSystem(0);
        top_ = new Task(system_);
        RcsvProcessCreate(top_, "ResourceServer", 0, 0);
        ASSERT_NE(IfServer::GetOrCreate(top_), nullptr);
        IfManager::SetSlgActive(0);
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        slgiftest::writeResultFiles(root_);
        // Slot 2's common model: sprite set 1 draws from the 8 x 12 digits (a texture object).
        const std::vector<tarnfix::SpriteDesc> sets(
            2, tarnfix::menuSprite(tarnfix::menuLayoutSprite("")));
        const std::vector<tarnfix::SheetImage> images = {
            {"if_common", tarnfix::whiteImage()},
            {"if_common_num", tarnfix::digitStrip(8, 12, true)}};
        const fs::path mlx = root_ / "data/resource/if/mlx";
        fs::create_directories(mlx);
        const tarnfix::Bytes model = tarnfix::spriteSheetMlx(sets, images, {0, 1});
        std::ofstream(mlx / "if_mlx_common.mlx", std::ios::binary)
            .write(reinterpret_cast<const char*>(model.data()), std::streamsize(model.size()));
    }
    void TearDown() override {
        delete system_;
        ResourceServer::Destroy();
        BmGameInfoTerm();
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
    void draw(SlgInterfaceManager* m) {
        frame([&] {
            IfTransformPass place({0, 0, 0, 1}, 0);
            m->GetRoot()->Accept(&place);
            m->DrawBegin();  // the battle's draw: through the draw scope
            env_->Render(0xFFFFFFFFu, 0);
        });
    }
    int lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += (shown(x, y) & 0xFFFFFFu) != 0;
        return n;
    }
    SvEnv* env_ = nullptr;
    TaskSystem* system_ = nullptr;
    Task* top_ = nullptr;
    fs::path root_;
};

TEST_F(SlgIfBattleResultScreenTest, TheCountedOutScoreSheetOnTheScreen) {
    // The mission's result record and the common record (loss cap 5 at word 11).
    static uint8_t info[80] = {};
    static uint8_t common[89] = {};
    common[44] = 5;
    BmGameInfo* gi = g_pBmGameInfo;
    ASSERT_NE(gi, nullptr);
    gi->slg.battleInfo.result.BindResultInfo(info);
    gi->slg.resultCommon = common;
    BmBattleReward* r = BmGetBattleReward();
    ASSERT_NE(r, nullptr);
    r->computed = 1;
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < 8; ++i)
            r->groups[g][i] = 1000 * (g + 1) + 111 * i;
    r->groups[0][7] = 123456;
    r->groups[1][7] = 654321;

    IfServer::GetInstance()->LoadResources(2, 3);
    auto* m = new SlgInterfaceManager(top_);
    for (int i = 0; i < 200 && !m->IsReady(); ++i)
        step();
    ASSERT_TRUE(m->IsReady());
    SlgInterfaceManager::OpenResultScreen();
    SlgIfBattleResult* s = nullptr;
    for (int i = 0; i < 200; ++i) {
        step();
        s = dynamic_cast<SlgIfBattleResult*>(m->FindScreen(43));
        if (s && s->GetPage() == 0 && s->GetRoot()->HasFlag(kIfActive))
            break;
    }
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->GetRoot()->HasFlag(kIfActive));
    // Before the count-up the totals' places show the sheet.
    draw(m);
    ASSERT_TRUE(IfServer::GetInstance()->AreResourcesReady(2, 3));
    std::vector<uint32_t> before;
    for (int y = 224; y < 244; ++y)
        for (int x = 150; x < 454; ++x)
            before.push_back(shown(x, y));
    // The first row's six 8 x 12 places at "BBAA" (150, 70).
    std::vector<uint32_t> firstRow;
    for (int y = 70; y < 82; ++y)
        for (int x = 150; x < 198; ++x)
            firstRow.push_back(shown(x, y));
    EXPECT_EQ(s->HandleInput(0x20), 1);
    for (int i = 0; i < 4; ++i)
        step();
    draw(m);
    EXPECT_TRUE(saveShown("battle_result_sheet"));
    // The sheet's panel, and the two totals: six 14 x 20 digits each at "VBAA" (150, 224)
    // and "WBAA" (370, 224); nothing changed between them.
    EXPECT_GT(lit(20, 10, 460, 262), 20000);
    const auto changed = [&](int x0, int x1) {
        int n = 0;
        for (int y = 224; y < 244; ++y)
            for (int x = x0; x < x1; ++x)
                n += shown(x, y) != before[size_t((y - 224) * 304 + (x - 150))];
        return n;
    };
    EXPECT_EQ(changed(150, 234), 6 * 14 * 20);
    EXPECT_EQ(changed(234, 370), 0);
    // The fixture's rank badge draws its whole sprite set from (380, 16), over part of the
    // second total.
    EXPECT_GT(changed(370, 454), 0);
    // The small digits of the first row (1000) now show on it.
    int small = 0;
    for (int y = 70; y < 82; ++y)
        for (int x = 150; x < 198; ++x)
            small += shown(x, y) != firstRow[size_t((y - 70) * 48 + (x - 150))];
    EXPECT_GT(small, 4 * 8);
    delete m;
    step();
}

}  // namespace
