// The unit detail screen drawn through the GE over fixture sprite sets of the common model,
// written as a PNG screenshot and checked by its frame hash.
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
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/if/IfDrawPass.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/if/menu/tests/BmIfMenuTestSupport.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/system/SvDrawArena.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqFile.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

namespace fs = std::filesystem;
using namespace menutest;

namespace {

class BmIfUnitDetailScreenTest : public KdGraphicsTest {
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
        std::vector<tarnfix::SpriteDesc> sets(11,
                                              tarnfix::menuSprite(tarnfix::menuLayoutSprite("")));
        // Small plates with anchors for the header (set 2), the basic data (3) and equipment (6).
        for (int32_t set : {2, 3, 6})
            sets[size_t(set)] = tarnfix::menuSprite(tarnfix::menuLayoutSprite("mission_tabs"));
        writeFile(root_, "data/resource/if/mlx", "if_mlx_common.mlx",
                  tarnfix::spritesMlx(sets, "common"));
        IfSetTextSource(&kTexts);
        BmGameOptionsReset();
        BmIfMenuLink();
        BmGameInfoInstall();
        ASSERT_EQ(BmGameInfoInit(), 1);
        manager_ = new DetailManager(top_, 0);
        IfServer* server = IfServer::GetInstance();
        server->LoadResources(1, 3);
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
    BmIfUnitDetail* screen() {
        IfParts* root = manager_->FindChildById(50);
        return root ? dynamic_cast<BmIfUnitDetail*>(root->GetOwner()) : nullptr;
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
    DetailManager* manager_ = nullptr;
    MenuPackages packages_;
};

TEST_F(BmIfUnitDetailScreenTest, ASoldierOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(packages_.load(soldierRecords(3)));
    BmMember* soldier = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
    ASSERT_NE(soldier, nullptr);
    IfMessage open(14);
    open.arg = 50;
    manager_->OnMessage(nullptr, &open);
    for (int i = 0; i < 30 && !(screen() && screen()->GetStep() == 6); ++i)
        step();
    ASSERT_NE(screen(), nullptr);
    IfMessage subject(118);
    subject.words[4].i = 41;
    subject.words[12].i = soldier->GetMemberId();
    manager_->OnMessage(nullptr, &subject);
    for (int i = 0; i < 30 && !screen()->GetRoot()->HasFlag(kIfActive); ++i)
        step();
    ASSERT_TRUE(screen()->GetRoot()->HasFlag(kIfActive));
    step();
    // The frame, the header plate with its level label, the tab and the basic data and equipment
    // pages over the fixture sets (no font here: no texts).
    const uint64_t hash = draw("unit_detail");
    EXPECT_GT(lit(), 20000);
    EXPECT_EQ(hash, 12128040111945987351u);
}

}  // namespace
