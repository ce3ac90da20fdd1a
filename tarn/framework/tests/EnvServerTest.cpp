/*
 * Checks how EnvServer builds four root environments from a config table, how a root's camera
 * selection behaves, and how root 1 is rendered in depth slices. The fixture installs a fresh
 * table and object manager before a server is made, since the roots and screens take their values
 * from that table. The slice test queues a draw entry whose callback notes the clip planes in
 * force, so g_clips shows which passes ran and in what order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tarn/framework/EnvServer.h"
#include "tarn/framework/KdDebugDraw.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvMatrixStack.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/system/SvEnvServices.h"

namespace {

// Config words are raw 32-bit values, so a float goes in by its bit pattern; memcpy does this
// without breaking the aliasing rules.
uint32_t bits(float f) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

// One pair is added per run of the probe, so the size is the number of passes that drew it.
std::vector<std::pair<float, float>> g_clips;

int recordClip(SvDrawEntry*, SvEnv* env, int) {
    g_clips.push_back({env->screen->projection.nearClip, env->screen->projection.farClip});
    return 1;
}

class EnvServerTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        uint32_t c[36] = {};
        c[1] = 64;
        // Three words per root, starting at word 3: the first is the capacity and the third the
        // clear flag, so {32, 1, 0} gives root 3 a capacity of 32 and a clear flag of 0.
        const uint32_t roots[12] = {16, 1, 1, 256, 1, 1, 64, 1, 1, 32, 1, 0};
        std::memcpy(&c[3], roots, sizeof roots);
        c[18] = bits(0), c[19] = bits(0), c[20] = bits(480), c[21] = bits(272);
        c[23] = bits(240), c[24] = bits(136), c[25] = bits(1), c[26] = bits(1);
        // The angle is an integer with 65536 units to a full turn: 9102 is about 0.873 radians, or
        // 50 degrees. The clip distances are positive here and come out negated in the projection.
        c[27] = 9102, c[28] = bits(1), c[29] = bits(30000);
        c[31] = bits(0), c[32] = bits(0), c[33] = bits(1), c[34] = bits(1);
        KdSystemSetConfigTable(c);
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        g_clips.clear();
    }
    void TearDown() override {
        SvObjectManager::Destroy();
        KdTestBase::TearDown();
    }
    static void queueProbe(KdEnv* env) {
        SvDrawEntry* e = SvEnv::AllocDrawEntry(env, 7, 2);
        ASSERT_NE(e, nullptr);
        e->step = recordClip;
        SvDrawEntry::AddPass(e, 0);
    }
};

TEST_F(EnvServerTest, FourRootsWithTheConfiguredScreens) {
    TaskSystem sys;
    Task top(&sys);
    auto* server = new EnvServer(&top);
    ASSERT_EQ(g_pEnvServer, server);
    EXPECT_NE(server->GetStatus() & Task::kStatusReady, 0u);
    const int capacities[4] = {16, 256, 64, 32};
    for (int i = 0; i < 4; ++i) {
        KdEnv* r = server->GetRoot(i);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(std::memcmp(r->tag, "ENVI", 4), 0);
        EXPECT_EQ(r->capacity, capacities[i]);
        EXPECT_EQ(r->clearFlag, i == 3 ? 0 : 1);
        EXPECT_EQ(r->GetCameraMode(), 2);
        EXPECT_EQ(r->camera, server->cameraB);
        EXPECT_EQ((r->initialAttr.flags & 0x8000u) != 0, i >= 2);
    }
    const SvProjection& p = server->screenA->projection;
    EXPECT_EQ(p.nearClip, -1.0f);
    EXPECT_EQ(p.farClip, -30000.0f);
    EXPECT_FLOAT_EQ(p.fov, 9102.0f * 6.2831855f / 65536.0f);
    EXPECT_EQ(server->screenB->viewport.endX, 480.0f);
    EXPECT_EQ(server->GetScreen(0), server->screenB);
    delete server;
    EXPECT_EQ(g_pEnvServer, nullptr);
}

TEST_F(EnvServerTest, TheFirstPairIsLockedToRootOne) {
    TaskSystem sys;
    Task top(&sys);
    auto* server = new EnvServer(&top);
    KdEnv* root0 = server->GetRoot(0);
    root0->SetCameraMode(1);
    EXPECT_EQ(root0->cameraMode, 2);  // 1 is never stored by a setter
    root0->cameraMode = 1;            // as copied from a parent
    // While the stored selection is 1 a new request does not replace it, yet GetCameraMode reports
    // the requested 3.
    root0->SetCameraMode(3);
    EXPECT_EQ(root0->cameraMode, 1);
    EXPECT_EQ(root0->GetCameraMode(), 3);
    const int before = SvGetEnvRenderCount();
    server->RenderEnv(root0);
    EXPECT_EQ(SvGetEnvRenderCount(), before);  // selection 1 outside root 1
    server->GetRoot(1)->cameraMode = 1;
    server->RenderEnv(server->GetRoot(1));
    EXPECT_EQ(SvGetEnvRenderCount(), before + 1);
    EXPECT_EQ(server->GetRoot(1)->camera, server->cameraA);
    server->GetRoot(2)->cameraMode = 0;
    EXPECT_EQ(server->GetCamera(2), nullptr);
    auto* child = new KdEnv(server->GetRoot(1), 4);
    // A child takes its root index and its camera selection from the parent, here 1 and 1.
    EXPECT_EQ(child->index, 1);
    EXPECT_EQ(child->cameraMode, 1);
    EXPECT_EQ(server->GetRoot(1)->firstChild, child);
    child->Release();
    SvObjectManager::Update();
    EXPECT_EQ(server->GetRoot(1)->firstChild, nullptr);
    delete server;
}

TEST_F(EnvServerTest, RootOneRendersInTwoDepthSlices) {
    TaskSystem sys;
    Task top(&sys);
    auto* server = new EnvServer(&top);
    KdEnv* env = server->GetRoot(1);
    queueProbe(env);
    server->splitEnabled = 1;
    server->farPassEnabled = server->nearPassEnabled = 1;
    server->splitDistance = 100.0f;
    server->splitOverlap = 10.0f;
    server->RenderEnv(env);
    ASSERT_EQ(g_clips.size(), 2u);
    // The far slice is drawn first. It starts at 100 - 10 = 90 and the near slice ends at 100 + 10
    // = 110, so the two share the depths from 90 to 110.
    EXPECT_EQ(g_clips[0], std::make_pair(-90.0f, -30000.0f));
    EXPECT_EQ(g_clips[1], std::make_pair(-1.0f, -110.0f));
    EXPECT_EQ(server->screenB->projection.nearClip, -1.0f);  // restored
    g_clips.clear();
    server->splitDistance = 40000.0f;  // beyond the far clip: no far pass
    server->RenderEnv(env);
    ASSERT_EQ(g_clips.size(), 1u);
    EXPECT_EQ(g_clips[0], std::make_pair(-1.0f, -30000.0f));
    g_clips.clear();
    // With both passes off nothing is drawn, not even the single full-range pass seen just above.
    server->farPassEnabled = server->nearPassEnabled = 0;
    server->RenderEnv(env);
    EXPECT_TRUE(g_clips.empty());
    delete server;
}

}  // namespace
