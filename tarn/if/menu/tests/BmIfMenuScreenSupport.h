#pragma once
// The menu screens drawn through the GE: the graphics fixture with the game's draw arena, a
// resource server, the interface server and the menus' files in a host folder; `draw` renders
// the manager's tree, writes the frame as a PNG in the test's scratch folder and answers its
// frame hash.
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
#include "tarn/if/IfManager.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/if/menu/tests/BmIfMenuTestSupport.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/system/SvDrawArena.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqFile.h"

namespace menutest {

class MenuScreenTest : public KdGraphicsTest {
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
        writeMenuFiles(root_);
        BmGameOptionsReset();
        BmIfMenuLink();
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
    // Draws the tree of `manager` (shown as its owner would) and writes "<name>.png".
    uint64_t draw(IfManager* manager, const std::string& name) {
        manager->GetRoot()->ClearFlag(kIfHidden);
        frame([&] {
            IfTransformPass place({0, 0, 0, 1}, 0);
            manager->GetRoot()->Accept(&place);
            IfDrawPass pass;
            manager->GetRoot()->Accept(&pass);
            env_->Render(0xFFFFFFFFu, 0);
        });
        const host::FrameView view{guest::toHost<uint8_t>(device_->displayBuffer), 480, 272, 512,
                                   3};
        const std::vector<uint8_t> rgba = host::frameToRgba(view);
        std::filesystem::create_directories(TEST_TMP_ROOT);
        std::string error;
        EXPECT_TRUE(host::writePng(std::string(TEST_TMP_ROOT) + "/" + name + ".png", rgba.data(),
                                   480, 272, &error))
            << error;
        return host::frameHash(view);
    }
    // The pixels that are not black.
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
    std::filesystem::path root_;
};

}  // namespace menutest
