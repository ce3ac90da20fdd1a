#pragma once
// The talk tests' set-up: a graphics frame set-up with the texture layer, a draw environment,
// a task tree with the resource server, the test's own folder behind "root+", the item and
// animation managers, and the files of event scenes (texture files, talk packs) loaded as
// resources. Draws are checked on the vertices the draw calls hand to the graphics library.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdGraphicsTest.h"
#include "tarn/framework/tests/TestFolder.h"
#include "tarn/script/talk/BmTalkAnimeManager.h"
#include "tarn/script/talk/BmTalkItemManager.h"
#include "tarn/script/talk/BmTalkSystem.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqLog.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/NcpaBuilder.h"

namespace talktest {

// One primitive the draw calls handed over: its vertices (24-byte textured ones).
struct Handed {
    std::vector<SvTexturedVertex> vertices;
    SvMatrix world;
};

class TalkTest : public KdGraphicsTest {
  protected:
    void SetUp() override {
        KdGraphicsTest::SetUp();
        if (HasFatalFailure())
            return;
        KdSystemInitSettings();
        SvLinkTextureLayer();
        start();
        env_ = new SvEnv(512);
        SvSetCurrentEnv(env_);
        system_ = new TaskSystem(0);
        top_ = new Task(system_);
        RcsvProcessCreate(top_, "ResourceServer", 0, 0);
        ASSERT_NO_FATAL_FAILURE(kdtest::openTestFolder(&root_));
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        ErrorDialogClear();
        YqLogSetOutputLevel(3);
        YqLogSetPrintLevel(3);
    }
    void TearDown() override {
        // The talk and its items before the resource server goes, then what the test loaded.
        delete BmTalkSystem::GetInstance();
        BmTalkAnimeManager::Destroy();
        BmTalkItemManager::Destroy();
        if (ResourceServer* rs = ResourceServer::GetInstance())
            for (uint64_t id : loaded_) {
                rs->DisableResource(id);
                rs->DestroyResource(id);
            }
        delete system_;
        ResourceServer::Destroy();
        SvSetCurrentEnv(nullptr);
        if (env_)
            env_->Release();
        YqFsDestroyServer();
        KdGraphicsTest::TearDown();
    }
    void managers() {
        ASSERT_NE(BmTalkItemManager::Create(), nullptr);
        ASSERT_NE(BmTalkAnimeManager::Create(), nullptr);
    }
    void step() {
        YqFsUpdate();
        system_->RunPhase1();
        system_->RunPhase2();
        system_->RunPhase4();
        system_->Cleanup();
    }
    void write(const std::string& name, const tarnfix::Bytes& bytes) {
        std::filesystem::create_directories(root_ / "data/resource/event/data");
        kdtest::writeTestFile(root_, "data/resource/event/data/" + name, bytes);
    }
    // A resource over a written event file, enabled and stepped until it has loaded.
    uint64_t load(const std::string& name, const tarnfix::Bytes& bytes, int32_t kind = 12) {
        write(name, bytes);
        const uint64_t id = RcsvCreateResource(kind, "data/resource/event/data", name.c_str());
        RcsvEnableResource(id);
        settle(id);
        loaded_.push_back(id);
        return id;
    }
    void settle(uint64_t id) {
        for (int i = 0; i < 60 && ResourceServer::GetInstance()->GetResourceStatus(id) == 4; ++i)
            step();
    }
    static tarnfix::Bytes textureFile(int w, int h) {
        return tarnfix::build(
            tarnfix::htex({tarnfix::htsf(tarnfix::gim(tarnfix::ncpaPattern(w, h)))}));
    }
    static std::string capture(const std::function<void()>& fn) {
        testing::internal::CaptureStdout();
        fn();
        return testing::internal::GetCapturedStdout();
    }
    static bool has(const std::string& log, const std::string& what) {
        return log.find(what) != std::string::npos;
    }
    // Runs `fn` inside a frame and gives the primitives it queued in the environment.
    std::vector<Handed> drawn(const std::function<void()>& fn) {
        std::vector<Handed> out;
        frame([&] {
            fn();
            for (int32_t i = 0; i < env_->entryCount; ++i) {
                const SvDrawEntry& e = env_->entries[i];
                if (e.step != SvImmediateDrawStep)
                    continue;
                const auto* r = static_cast<const SvImmediateRecord*>(e.data);
                for (const SvDrawPacket* p = r->prim.first; p; p = p->next) {
                    if (p->stride != 24)
                        continue;
                    Handed h;
                    h.world = e.world;
                    const auto* v = reinterpret_cast<const SvTexturedVertex*>(p->vertices);
                    h.vertices.assign(v, v + p->vertexCount);
                    out.push_back(h);
                }
            }
            env_->Render(0xFFFFFFFFu, 0);
            env_->FrameReset();
        });
        return out;
    }

    SvEnv* env_ = nullptr;
    TaskSystem* system_ = nullptr;
    Task* top_ = nullptr;
    std::filesystem::path root_;
    std::vector<uint64_t> loaded_;
};

}  // namespace talktest
