// The option screen drawn through the GE over the menus' fixture sprite sets and textures,
// written as a PNG screenshot and checked by its frame hash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/backend/Backend.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdGraphicsTest.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/if/IfDrawPass.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/if/menu/tests/BmIfMenuTestSupport.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/system/SvDrawArena.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqFile.h"

namespace fs = std::filesystem;

namespace {

class BmIfOptionScreenTest : public KdGraphicsTest {
  protected:
    void SetUp() override {
        KdGraphicsTest::SetUp();
        if (HasFatalFailure())
            return;
        KdSystemInitSettings();
        KdSystemGetSettings()->SetFloat(kKdSettingTimeStep, 2.0f);
        SvLinkTextureLayer();
        start();
        // The game's draw arena (64 KB), not the fixture's larger one: the screen must fit it.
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
        menutest::writeMenuFiles(root_);
        BmGameOptionsReset();
        BmIfMenuLink();
        manager_ = new iftest::TestManager(top_, 0);
    }
    void TearDown() override {
        BmIfMenuUnlink();
        delete system_;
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
    uint64_t draw(const std::string& name) {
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
    iftest::TestManager* manager_ = nullptr;
};

TEST_F(BmIfOptionScreenTest, TheFirstPageOnTheScreen) {
    IfMessage m(14);
    m.arg = 8;
    manager_->OnMessage(nullptr, &m);
    BmIfOption* option = nullptr;
    for (int i = 0; i < 80; ++i) {
        step();
        IfParts* root = manager_->FindChildById(8);
        option = root ? dynamic_cast<BmIfOption*>(root->GetOwner()) : nullptr;
        if (option && option->GetRow() == 2 && option->GetRoot()->HasFlag(kIfActive))
            break;
    }
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(option->GetRoot()->HasFlag(kIfActive));
    manager_->GetRoot()->ClearFlag(kIfHidden);  // the manager's owner shows it
    const uint64_t hash = draw("option_page0");
    EXPECT_GT(lit(), 1000);
    // The in-and-out frame, the tab bar, the six rows of page 0 (three with their choices)
    // and the cursor on row 2 over the fixture sprite sets.
    EXPECT_EQ(hash, 307792396318206178u);
}

}  // namespace
