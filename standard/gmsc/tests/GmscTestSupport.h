#pragma once
// Shared set-up of the scene script tests: fresh guest memory with the root heaps, a current
// heap for the scene code, and helpers that build, parse and start small scenes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/gmsc/gmmsg.h"
#include "standard/gmsc/gmsc_scene.h"
#include "standard/gmsc/human_task.h"
#include "standard/gmsc/lib_ball.h"
#include "tools/stdfixtures/SceneFixtures.h"

class GmscTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        MemPushHeap(MemRootHeap(kHeapInstance));
    }
    void TearDown() override {
        for (GmscSceneImage* image : images_) {
            gmsc_scene_free_image(image);
        }
        gmsc_scene_destroy(context_);
        for (void* p : blocks_) {
            MemFree(p);
        }
        MemPopHeap();
        GetMemoryManager().Term();
    }

    // A copy of the bytes in guest memory.
    void* Guest(const stdfix::Bytes& bytes) {
        void* p = MemAlloc(bytes.size());
        std::memcpy(p, bytes.data(), bytes.size());
        blocks_.push_back(p);
        return p;
    }

    GmscSceneContext* Context() {
        if (context_ == nullptr) {
            const GmscSceneDesc desc = {2, 76};
            context_ = gmsc_scene_create(&desc);
        }
        return context_;
    }

    GmscSceneImage* Parse(const stdfix::Bytes& image) {
        GmscSceneImage* parsed =
            gmsc_scene_parse_image(image.data(), static_cast<uint32_t>(image.size()));
        if (parsed != nullptr) {
            images_.push_back(parsed);
        }
        return parsed;
    }

    // Starts scene 0 of the image in a free slot and rewinds it.
    GmscScriptSlot* Play(const stdfix::SceneImageDesc& desc) {
        GmscSceneImage* image = Parse(stdfix::sceneImage(desc));
        if (image == nullptr) {
            return nullptr;
        }
        GmscScriptSlot* slot = gmsc_scene_start(Context(), image, 0, nullptr);
        if (slot != nullptr) {
            gmsc_scene_rewind(slot);
        }
        return slot;
    }

    // One node with one stream of each kind given (empty text: the kind has no stream).
    static stdfix::SceneImageDesc OneNode(const std::string& gameAi, const std::string& motion,
                                          const std::string& object, const std::string& human) {
        using stdfix::ScriptKind;
        stdfix::SceneDesc scene;
        if (!gameAi.empty()) {
            scene.gameAi.push_back(stdfix::sceneScript(ScriptKind::GameAi, gameAi));
        }
        if (!motion.empty()) {
            scene.motion.push_back(stdfix::sceneScript(ScriptKind::Motion, motion));
        }
        scene.object.push_back(stdfix::sceneScript(ScriptKind::Object, object));
        if (!human.empty()) {
            scene.human.push_back(stdfix::sceneScript(ScriptKind::Human, human));
        }
        scene.nodes.resize(1);
        stdfix::SceneImageDesc desc;
        desc.scenes.push_back(scene);
        return desc;
    }

    static int FreeNodes(const GmscSceneContext* context) {
        int n = 0;
        for (int32_t i = 0; i < context->nodeCount; ++i) {
            n += (context->nodes[i].flags & kGmscFlagFree) != 0 ? 1 : 0;
        }
        return n;
    }

    GmscSceneContext* context_ = nullptr;
    std::vector<GmscSceneImage*> images_;
    std::vector<void*> blocks_;
};

// The scene clock over a command context with 37 humans, a ball and one play record, reset
// for a scene.
class GmscClockTest : public GmscTest {
  protected:
    void SetUp() override {
        GmscTest::SetUp();
        record_ = GmscPlayRecord{};
        clock_ = gmsc_clock_create(Context(), &record_, 2);
        commands_ = gmmsg_context_create();
        gmsc_clock_set_records(clock_, commands_);
        for (int32_t i = 0; i < kGmmsgHumans; ++i) {
            humans_[i] = GmscHumanTask::Create();
            gmmsg_set_human(commands_, i, humans_[i]);
        }
        ball_ = GmscBall::Create();
        gmmsg_set_ball(commands_, ball_);
        gmmsg_set_play_records(commands_, &record_);
        gmsc_reset_scene_record(&record_);
    }
    void TearDown() override {
        GmscBall::Destroy(ball_);
        for (GmscHumanTask* h : humans_) {
            GmscHumanTask::Destroy(h);
        }
        gmmsg_context_destroy(commands_);
        gmsc_clock_destroy(clock_);
        GmscTest::TearDown();
    }

    GmscPlayRecord record_;
    GmscClock* clock_ = nullptr;
    GmmsgContext* commands_ = nullptr;
    GmscHumanTask* humans_[kGmmsgHumans] = {};
    GmscBall* ball_ = nullptr;
};
