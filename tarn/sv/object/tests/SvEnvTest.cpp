#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvMatrixStack.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/system/SvEnvServices.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

namespace {

std::vector<float> g_order;

int recordDepth(SvDrawEntry* e, SvEnv*, int pass) {
    g_order.push_back(e->world.m[3][2] + 100.0f * float(pass));
    return 1;
}

// Records the entry's x (a test's own tag).
int recordTag(SvDrawEntry* e, SvEnv*, int) {
    g_order.push_back(e->world.m[3][0]);
    return 1;
}

class SvEnvTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        SvLinkObjectLayer();
        start();
        g_order.clear();
    }
    void TearDown() override {
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
    }
    // An environment with a screen of its own and a camera 10 units behind the origin.
    static SvEnv* cameraEnv() {
        auto* env = new SvEnv(8);
        env->camera = new SvCamera;
        env->screen = new SvScreen;
        env->camera->SetPosition(0, 0, 10);
        SvSetCurrentEnv(env);
        return env;
    }
    static void releaseCameraEnv(SvEnv* env) {
        SvSetCurrentEnv(nullptr);
        for (SvObject* o :
             {static_cast<SvObject*>(env->camera), static_cast<SvObject*>(env->screen)})
            o->Release();
        env->camera = nullptr;
        env->screen = nullptr;
        env->Release();
    }
    // A red 4 x 4 square at the origin, opaque.
    static void drawRedSquare() {
        const uint32_t red = 0xFF0000FFu;
        const SvColouredVertex square[4] = {
            {red, -2, -2, 0}, {red, -2, 2, 0}, {red, 2, -2, 0}, {red, 2, 2, 0}};
        ASSERT_EQ(SvDrawPolygonVertices(square, 4, 4, 0), 1);
    }
    // An entry at view depth z with the recording draw step.
    static void queueAt(SvEnv* env, float z, int pass) {
        SvMatrix m;
        SvMtxIdentity(&m);
        m.m[3][2] = z;
        SvEnv::SetMatrix(env, &m);
        SvDrawEntry* e = SvEnv::AllocDrawEntry(env, 7, 2);
        ASSERT_NE(e, nullptr);
        e->step = recordDepth;
        SvDrawEntry::AddPass(e, pass);
    }
};

TEST_F(SvEnvTest, CopyOnWriteKeepsCapturedAttributes) {
    auto* env = new SvEnv(8);
    ASSERT_TRUE(env->IsCreated() || !env->IsFailed());
    EXPECT_EQ(std::memcmp(env->tag, "HENV", 4), 0);
    EXPECT_EQ(env->attr->sortWord, 127);
    EXPECT_EQ(env->attr->layerMask, 0xFFFFFFFFu);
    EXPECT_EQ(env->attr->blendMode, 3);
    // Nothing shared: the writable block is the current one.
    SvRenderAttr* current = env->attr;
    EXPECT_EQ(SvEnv::GetWritableAttr(env), current);
    SvBeginFrame();
    ASSERT_EQ(SvEnv::PushAttr(env), 1);
    SvRenderAttr* changed = SvEnv::GetWritableAttr(env);
    ASSERT_NE(changed, nullptr);
    EXPECT_NE(changed, current);
    changed->sortWord = 50;
    SvRenderAttr* captured = SvEnv::CaptureAttr(env);
    SvEnv::GetWritableAttr(env)->sortWord = 60;  // copied again before the change
    EXPECT_EQ(captured->sortWord, 50);
    ASSERT_EQ(SvEnv::PopAttr(env), 1);
    EXPECT_EQ(env->attr->sortWord, 127);
    EXPECT_EQ(captured->sortWord, 50);
    SvEndFrame();
    SvFinishFrame();
    EXPECT_EQ(env->attr, &env->initialAttr);
    env->Release();
}

TEST_F(SvEnvTest, AttributeStackGrowsByChunksOfThirty) {
    auto* env = new SvEnv(4);
    SvBeginFrame();
    for (int i = 0; i < 31; ++i)
        ASSERT_EQ(SvEnv::PushAttr(env), 1) << i;
    ASSERT_NE(env->attrStack, nullptr);
    ASSERT_NE(env->attrStack->next, nullptr);
    EXPECT_EQ(env->attrStack->count, 30);
    EXPECT_EQ(env->attrStack->next->count, 1);
    for (int i = 0; i < 31; ++i)
        ASSERT_EQ(SvEnv::PopAttr(env), 1) << i;
    EXPECT_EQ(env->attrStack, nullptr);
    YqLogInit();
    YqLogSetOutputLevel(3);
    YqLogSetOutputFlags(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(SvEnv::PopAttr(env), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("attr stack under."), std::string::npos);
    SvEndFrame();
    env->Release();
}

TEST_F(SvEnvTest, EntriesSortByGroupThenDepth) {
    auto* env = new SvEnv(8);
    for (float z : {-0.5f, -2.0f, 3.0f})
        queueAt(env, z, 0);
    env->Render(0xFFFFFFFFu, 0);
    EXPECT_EQ(g_order, (std::vector<float>{3.0f, -0.5f, -2.0f}));
    // Blended entries run back to front within a group; a lower group first in every pass.
    g_order.clear();
    env->entryCount = 0;
    for (float z : {-0.5f, -2.0f, 3.0f})
        queueAt(env, z, 2);
    SvEnv::GetWritableAttr(env)->sortWord = 1;
    queueAt(env, -7.0f, 2);
    env->Render(0xFFFFFFFFu, 0);
    EXPECT_EQ(g_order, (std::vector<float>{193.0f, 198.0f, 199.5f, 203.0f}));
    g_order.clear();
    env->Render(0, 0);
    EXPECT_TRUE(g_order.empty());
    env->Release();
}

TEST_F(SvEnvTest, EntriesOfOneDepthKeepTheirQueueOrder) {
    // Five entries at one depth, tagged 0..4 in queue order, among five at other depths: however
    // the others fall, the five draw in their queue order (a body and the part drawn over it).
    auto* env = new SvEnv(16);
    const float depths[] = {1.0f, 1.0f, 4.0f, 1.0f, -3.0f, 1.0f, 2.0f, 1.0f, -1.0f, 6.0f};
    float tag = 0.0f, other = 10.0f;
    for (float z : depths) {
        queueAt(env, z, 0);
        SvDrawEntry& e = env->entries[env->entryCount - 1];
        e.step = recordTag;
        e.world.m[3][0] = z == 1.0f ? tag++ : other++;
    }
    env->Render(0xFFFFFFFFu, 0);
    std::vector<float> same;
    for (float t : g_order)
        if (t < 10.0f)
            same.push_back(t);
    EXPECT_EQ(same, (std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(g_order.size(), 10u);
    // Blended entries draw back to front, and those of one depth in their queue order too (the
    // later over the earlier): tags 1..3 at depth 1 between depths 4 and -3.
    g_order.clear();
    env->entryCount = 0;
    const std::pair<float, float> blended[] = {
        {4.0f, 10.0f}, {1.0f, 1.0f}, {-3.0f, 11.0f}, {1.0f, 2.0f}, {1.0f, 3.0f}};
    for (const auto& [z, t] : blended) {
        queueAt(env, z, 2);
        SvDrawEntry& e = env->entries[env->entryCount - 1];
        e.step = recordTag;
        e.world.m[3][0] = t;
    }
    env->Render(0xFFFFFFFFu, 0);
    EXPECT_EQ(g_order, (std::vector<float>{11.0f, 1.0f, 2.0f, 3.0f, 10.0f}));
    env->Release();
}

// A render hands its view matrix to the draw path as the second library matrix; the first stays
// the identity that start-up (and the shadow code) set.
// An env's matrix stack (64 matrices) and its entry block come from the graphics heap, the
// default heap of this build, and go back to it.
TEST_F(SvEnvTest, BuffersComeFromTheGraphicsHeap) {
    YqHeap* heap = YqGetDefaultHeap();
    ASSERT_NE(heap, nullptr);
    auto used = [heap] {
        YqHeapStats s{};
        YqHeapGetStats(heap, &s);
        return s.usedBytes;
    };
    const uint32_t before = used();
    auto* env = new SvEnv(16);
    ASSERT_FALSE(env->IsFailed());
    EXPECT_GE(used() - before, 64u * 64u + 17u * 128u);
    env->Release();
    SvObjectManager::Update();
    EXPECT_EQ(used(), before);
}

// An env whose buffers cannot be had reports error 115 and stays failed; drawing into it and
// rendering it do nothing, and frames go on.
TEST_F(SvEnvTest, EnvWithoutBuffersFailsAndFramesGoOn) {
    YqHeap* heap = YqGetDefaultHeap();
    YqSetDefaultHeap(nullptr);
    auto* env = new SvEnv(8);
    YqSetDefaultHeap(heap);
    EXPECT_TRUE(env->IsFailed());
    EXPECT_TRUE(reports_.hasObject(3, 115));
    for (int f = 0; f < 2; ++f) {
        SvBeginFrame();
        SvSetCurrentEnv(env);
        SvMatrix m;
        SvMtxIdentity(&m);
        SvEnv::SetMatrix(env, &m);
        const SvColouredVertex quad[4] = {{0xFFFFFFFFu, 0, 0, 0},
                                          {0xFFFFFFFFu, 0, 1, 0},
                                          {0xFFFFFFFFu, 1, 0, 0},
                                          {0xFFFFFFFFu, 1, 1, 0}};
        SvDrawPolygonVertices(quad, 4, 4, 0);
        env->Render(0xFFFFFFFFu, 0);
        SvEndFrame();
        SvFrameFlip();
        SvFinishFrame();
    }
    SvSetCurrentEnv(nullptr);
    env->Release();
}

TEST_F(SvEnvTest, RenderSetsTheSecondGlobalMatrix) {
    auto* env = new SvEnv(4);
    SvMtxIdentity(&env->view);
    env->view.m[3][0] = 7.0f;
    env->view.m[3][2] = -3.0f;
    env->Render(0xFFFFFFFFu, 0);
    EXPECT_EQ(SvGetGlobalMatrix(1).m[3][0], 7.0f);
    EXPECT_EQ(SvGetGlobalMatrix(1).m[3][2], -3.0f);
    EXPECT_EQ(SvGetGlobalMatrix(0).m[3][0], 0.0f);
    EXPECT_EQ(SvGetGlobalMatrix(0).m[3][2], 0.0f);
    EXPECT_EQ(SvGetGlobalMatrix(0).m[0][0], 1.0f);
    env->Release();
}

TEST_F(SvEnvTest, SelectedCameraGivesTheViewUntilTheOwnComesBack) {
    auto* env = new SvEnv(4);
    auto* own = new SvCamera;
    auto* other = new SvCamera;
    own->SetPosition(0, 0, 10);
    other->SetPosition(4, 0, 10);
    other->SetTarget(4, 0, 0);
    env->camera = own;
    env->Render(0xFFFFFFFFu, 0);
    EXPECT_EQ(env->view.m[3][2], -10.0f);
    // Outside a render too: the other camera's view, the library's view matrix with it, and
    // the light set loads again.
    int marker = 0;
    env->lastLights = reinterpret_cast<const SvLightSet*>(&marker);
    ASSERT_EQ(SvEnvSelectCamera(env, other), 1);
    EXPECT_EQ(env->view.m[3][0], -4.0f);
    EXPECT_EQ(SvGetGlobalMatrix(1).m[3][0], -4.0f);
    EXPECT_EQ(env->lastLights, nullptr);
    // Selecting it again changes nothing; null brings the own view back.
    env->lastLights = reinterpret_cast<const SvLightSet*>(&marker);
    ASSERT_EQ(SvEnvSelectCamera(env, other), 1);
    EXPECT_NE(env->lastLights, nullptr);
    ASSERT_EQ(SvEnvSelectCamera(env, nullptr), 1);
    EXPECT_EQ(env->view.m[3][0], 0.0f);
    EXPECT_EQ(env->view.m[3][2], -10.0f);
    EXPECT_EQ(SvGetGlobalMatrix(1).m[3][0], 0.0f);
    EXPECT_EQ(env->lastLights, nullptr);
    EXPECT_EQ(SvEnvSelectCamera(nullptr, other), 0);
    env->lastLights = nullptr;
    env->camera = nullptr;
    for (SvObject* x :
         {static_cast<SvObject*>(env), static_cast<SvObject*>(own), static_cast<SvObject*>(other)})
        x->Release();
}

TEST_F(SvEnvTest, DepthKeysGrowFromBehindToFarInFront) {
    const float zs[] = {5.0f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -2.0f, -1000.0f};
    for (size_t i = 1; i < std::size(zs); ++i)
        EXPECT_LT(SvEnvDepthKey(zs[i - 1]), SvEnvDepthKey(zs[i])) << zs[i];
    EXPECT_EQ(SvEnvDepthKey(-0.5f), 0xA0000000u);
    EXPECT_EQ(SvEnvDepthKey(2.0f), 0x20000000u);
}

TEST_F(SvEnvTest, FullEntryBufferAndVolumeSlots) {
    auto* env = new SvEnv(2);
    EXPECT_NE(SvEnv::AllocDrawEntry(env, 7, 2), nullptr);
    EXPECT_NE(SvEnv::AllocDrawEntry(env, 7, 2), nullptr);
    EXPECT_EQ(SvEnv::AllocDrawEntry(env, 7, 2), nullptr);
    EXPECT_TRUE(reports_.hasObject(3, 116));
    const SvDrawEntry& e = env->entries[0];
    EXPECT_EQ(e.groupKey, (127u << 8) | (7u << 28) | (2u << 4));
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(SvEnv::DeclareVolume(env, i), 1) << i;
    EXPECT_EQ(SvEnv::DeclareVolume(env, 8), 0);
    EXPECT_TRUE(reports_.hasObject(3, 120));
    EXPECT_EQ(SvEnv::GetVolumeCode(env, 127), 1u);
    env->Release();
}

TEST_F(SvEnvTest, ImmediateDrawsCheckTheirCounts) {
    auto* env = new SvEnv(4);
    SvSetCurrentEnv(env);
    SvBeginFrame();
    const SvVector points[2] = {{0, 0, 0, 1}, {1, 1, 0, 1}};
    EXPECT_EQ(SvDrawLines(points, 2, 2, 0), 1);
    EXPECT_EQ(env->entryCount, 1);
    EXPECT_EQ(env->entries[0].flags & kSvPassBits, 0x20000u);
    auto* rec = static_cast<SvImmediateRecord*>(env->entries[0].data);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->prim.kind, 6);
    EXPECT_EQ(SvDrawLines(points, 1, 2, 0), 0);
    const SvColouredVertex quad[4] = {{0xFF0000FFu, 0, 0, 0},
                                      {0xFF0000FFu, 0, 10, 0},
                                      {0xFF0000FFu, 10, 0, 0},
                                      {0xFF0000FFu, 10, 10, 0}};
    EXPECT_EQ(SvDrawPolygon(quad, 4, 2, 2), 0);
    const SvTexturedVertex tex[3] = {};
    EXPECT_EQ(SvDrawTexturedPolygon(tex, 3, 3, 2), 0);
    EXPECT_EQ(env->entryCount, 1);
    SvTexImage image{};
    SvEnv::SetTexture(env, &image, nullptr);
    EXPECT_EQ(SvDrawTexturedPolygon(tex, 3, 3, 2), 1);
    EXPECT_EQ(static_cast<SvImmediateRecord*>(env->entries[1].data)->image, &image);
    env->entryCount = 1;
    EXPECT_EQ(SvDrawPolygon(quad, 4, 4, 2), 1);
    EXPECT_NE(env->entries[1].flags & kSvEntryNoCamera, 0u);
    EXPECT_EQ(env->entries[1].flags & kSvPassBits, 0x80000u);
    EXPECT_EQ(SvDrawPolygon(quad, 4, 4, 1), 1);
    EXPECT_EQ(SvDrawPolygon(quad, 4, 4, 1), 1);
    EXPECT_EQ(SvDrawPolygon(quad, 4, 4, 1), 0);
    EXPECT_TRUE(reports_.hasObject(3, 116));
    SvEndFrame();
    SvSetCurrentEnv(nullptr);
    env->Release();
}

TEST_F(SvEnvTest, DebugShapesLeaveTheMatrixStackAsFound) {
    auto* env = new SvEnv(64);
    SvSetCurrentEnv(env);
    SvBeginFrame();
    const SvVector a{0, 0, 0, 1}, b{0, 0, -5, 1}, r{1, 2, 3, 0};
    EXPECT_EQ(SvDrawArrow(&a, &b, 0), 1);
    EXPECT_EQ(env->entryCount, 2);
    EXPECT_EQ(static_cast<SvImmediateRecord*>(env->entries[1].data)->prim.kind, 2);
    EXPECT_EQ(SvDrawAxisRingsDefault(&a, &r, 0), 1);
    EXPECT_EQ(SvDrawSphereWire(&r, 10, 10, 0), 1);
    EXPECT_EQ(env->matrices->Depth(), 0);
    const SvEllipseShape flat{0.0f, 1.0f, 0xFFFFFFFFu, 8};
    EXPECT_EQ(SvDrawEllipse(&flat, 0), 0);
    SvEndFrame();
    SvSetCurrentEnv(nullptr);
    env->Release();
}

TEST_F(SvEnvTest, SynchBufferObjectsHoldTheirBuffers) {
    auto* sb = new SvSynchBuffer;
    ASSERT_EQ(sb->Create(256, 16, 0), 1);
    EXPECT_EQ(std::memcmp(sb->tag, "HSYB", 4), 0);
    EXPECT_EQ(sb->countdown, 1);
    ASSERT_NE(sb->record, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(sb->record->cpuData) % 16, 0u);
    EXPECT_EQ(std::memcmp(sb->record->cpuData + 256, "SBSH", 4), 0);
    EXPECT_EQ(sb->record->frameBlock, 0u);
    EXPECT_EQ(sb->Create(256, 16, 0), 0);
    EXPECT_TRUE(reports_.hasObject(3, 150));
    sb->Release();
    auto* vb = new SvVertexBuffer(10, 16, 2);
    ASSERT_TRUE(vb->IsCreated());
    EXPECT_EQ(std::memcmp(vb->tag, "HPVT", 4), 0);
    EXPECT_EQ(vb->stride, 16u);
    EXPECT_NE(vb->record->frameBlock, 0u);  // the GE side from frame memory
    vb->Release();
}

TEST_F(SvEnvTest, RenderedEntriesReachTheFrame) {
    // A red square in front of the camera (3D, opaque) and a green screen rectangle
    // (blended) in the top-left corner.
    SvEnv* env = cameraEnv();
    frame([&] {
        drawRedSquare();
        const uint32_t green = 0xFF00FF00u;
        const SvColouredVertex rect[4] = {
            {green, 0, 0, -1}, {green, 0, 40, -1}, {green, 60, 0, -1}, {green, 60, 40, -1}};
        ASSERT_EQ(SvDrawPolygon(rect, 4, 4, 2), 1);
        env->Render(0xFFFFFFFFu, 1);
    });
    EXPECT_EQ(shown(240, 136) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(shown(20, 20) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(shown(400, 40) & 0xFFFFFFu, 0u);
    releaseCameraEnv(env);
}

TEST_F(SvEnvTest, ScreenSpaceDrawsKeepTheirDepthBehindTheScene) {
    // A red 3D square 10 units in front of the camera and a full-screen green screen-space
    // layer on a screen whose far plane is at 30000: a blended layer at z = -29990 drawn after
    // the square, and an opaque one at z = -30000 that writes its depth and comes first (a
    // lower draw priority). Both lie behind the square and show only around it; a screen-space
    // point used to take one flat depth in front of everything farther than 2 units.
    struct Layer {
        float z;
        int pass;
        uint16_t priority;
    };
    for (const Layer& layer : {Layer{-29990.0f, 2, 127}, Layer{-30000.0f, 0, 16}}) {
        SvEnv* env = cameraEnv();
        SvProjection::SetFar(&env->screen->projection, -30000.0f);
        frame([&] {
            SvEnv::GetWritableAttr(env)->sortWord = 18;
            drawRedSquare();
            SvEnv::GetWritableAttr(env)->sortWord = layer.priority;
            ASSERT_EQ(SvPrimBatchBegin(layer.pass), 1);
            SvPrimBatchAddEntryFlags(kSvEntryNoCamera);
            ASSERT_EQ(SvPrimBatchSetKind(4), 1);
            const uint32_t green = 0xFF00FF00u;
            const float z = layer.z;
            const SvColouredVertex sky[4] = {
                {green, 0, 0, z}, {green, 0, 272, z}, {green, 480, 0, z}, {green, 480, 272, z}};
            ASSERT_EQ(SvPrimBatchAddVertices(sky, 4, 4, nullptr), 1);
            SvPrimBatchEnd();
            env->Render(0xFFFFFFFFu, 1);
        });
        EXPECT_EQ(shown(240, 136) & 0xFFFFFFu, 0x0000FFu) << layer.z;
        EXPECT_EQ(shown(20, 20) & 0xFFFFFFu, 0x00FF00u) << layer.z;
        releaseCameraEnv(env);
    }
}

TEST_F(SvEnvTest, ABatchCollectsPacketsIntoOneEntry) {
    EXPECT_EQ(SvPrimBatchSetBlendMode(2), 0);  // no batch open
    auto* env = new SvEnv(4);
    SvSetCurrentEnv(env);
    SvTexImage a{}, b{};
    frame([&] {
        ASSERT_EQ(SvPrimBatchBegin(2), 1);
        ASSERT_EQ(SvPrimBatchSetTexture(&a, nullptr), 1);  // before the first packet
        ASSERT_EQ(SvPrimBatchSetKind(4), 1);
        const SvBatchRecord* r = SvPrimBatchGetRecord();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->first->image, &a);
        const uint32_t green = 0xFF00FF00u, red = 0xFF0000FFu;
        const SvColouredVertex g[4] = {
            {green, 0, 0, -1}, {green, 0, 20, -1}, {green, 20, 0, -1}, {green, 20, 20, -1}};
        const SvColouredVertex rd[4] = {
            {red, 100, 0, -1}, {red, 100, 20, -1}, {red, 120, 0, -1}, {red, 120, 20, -1}};
        EXPECT_EQ(SvPrimBatchAddVertices(g, 4, 4, nullptr), 1);
        EXPECT_EQ(SvPrimBatchSetTexture(&a, nullptr), 1);
        EXPECT_EQ(r->first->next, nullptr);  // the same texture: no new packet
        EXPECT_EQ(SvPrimBatchSetTexture(&b, nullptr), 1);
        ASSERT_NE(r->first->next, nullptr);
        EXPECT_EQ(r->first->next->kind, 4);
        EXPECT_EQ(SvPrimBatchSetBlendMode(3), 1);
        EXPECT_EQ(SvPrimBatchAddVertices(rd, 4, 4, nullptr), 1);
        EXPECT_EQ(SvPrimBatchEnd(), 1);
        EXPECT_EQ(SvPrimBatchIsOpen(), 0);
        EXPECT_EQ(env->entryCount, 1);
        env->Render(0xFFFFFFFFu, 0);
    });
    EXPECT_EQ(shown(10, 10) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(shown(110, 10) & 0xFFFFFFu, 0x0000FFu);
    SvSetCurrentEnv(nullptr);
    env->Release();
}

TEST_F(SvEnvTest, BatchSpritesTakeTwoCornersAndBillboardsFour) {
    auto* env = new SvEnv(4);
    SvSetCurrentEnv(env);
    frame([&] {
        ASSERT_EQ(SvPrimBatchBegin(2), 1);
        ASSERT_EQ(SvPrimBatchSetKind(23), 1);
        const SvBatchRecord* r = SvPrimBatchGetRecord();
        ASSERT_NE(r, nullptr);
        const SvBillboard b[3] = {{0, 0, -10, 0xFFFFFFFFu, 2, 4, 0, 0, 1, 1, 0, 0},
                                  {5, 0, -10, 0xFFFFFFFFu, 2, 4, 0, 0, 1, 1, 0, 0},
                                  {9, 0, -10, 0xFFFFFFFFu, 2, 4, 0, 0, 1, 1, 0, 0}};
        EXPECT_EQ(SvPrimBatchAddSprites(b, 3, nullptr), 1);
        const SvDrawPacket* sprites = r->first->prim.first;
        ASSERT_NE(sprites, nullptr);
        EXPECT_EQ(sprites->prim, 6);  // GE sprites: a corner pair each, no indices
        EXPECT_EQ(sprites->vertexCount, 6);
        EXPECT_EQ(sprites->indices, nullptr);
        EXPECT_EQ(SvPrimBatchAddBillboards(b, 3, nullptr), 1);
        const SvDrawPacket* quads = sprites->next;
        ASSERT_NE(quads, nullptr);
        EXPECT_EQ(quads->prim, 4);  // a triangle strip of four corners each
        EXPECT_EQ(quads->indexCount, 12 + 3 * 2 - 2);
        EXPECT_EQ(SvPrimBatchEnd(), 1);
        EXPECT_EQ(SvPrimBatchAddSprites(b, 3, nullptr), 0);  // no batch open
    });
    SvSetCurrentEnv(nullptr);
    env->Release();
}

TEST_F(SvEnvTest, SpriteListsTurnTheirRecordsAndSplitAtAKeyChange) {
    auto* env = new SvEnv(4);
    SvSetCurrentEnv(env);
    frame([&] {
        EXPECT_EQ(SvPrimBatchBeginSpriteList(), 0);  // no batch open
        ASSERT_EQ(SvPrimBatchBegin(2), 1);
        ASSERT_EQ(SvPrimBatchSetKind(23), 1);
        const SvBatchRecord* r = SvPrimBatchGetRecord();
        ASSERT_NE(r, nullptr);
        // Records 0 and 1 share key 0, record 2 has key 1: two packets.
        const SvBillboard b[3] = {{0, 0, -10, 0xFFFFFFFFu, 2, 4, 0, 0, 1, 1, 0x4000, 0},
                                  {5, 0, -10, 0xFFFFFFFFu, 2, 4, 0, 0, 1, 1, 0, 0},
                                  {9, 0, -10, 0xFFFFFFFFu, 2, 4, 0, 0, 1, 1, 0, 1}};
        ASSERT_EQ(SvPrimBatchBeginSpriteList(), 1);
        EXPECT_EQ(SvPrimBatchAddRotatedSprites(b, 3, nullptr), 1);
        EXPECT_EQ(SvPrimBatchEndSpriteList(), 1);
        const SvDrawPacket* first = r->first->prim.first;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->prim, 4);  // turned quads: a strip of four corners each
        EXPECT_EQ(first->vertexCount, 8);
        ASSERT_NE(first->next, nullptr);
        EXPECT_EQ(first->next->vertexCount, 4);
        EXPECT_EQ(first->next->next, nullptr);
        EXPECT_EQ(SvPrimBatchEnd(), 1);
        EXPECT_EQ(SvPrimBatchAddRotatedSprites(b, 3, nullptr), 0);
        EXPECT_EQ(SvPrimBatchEndSpriteList(), 0);
    });
    SvSetCurrentEnv(nullptr);
    env->Release();
}

TEST_F(SvEnvTest, PrintStatesStackWithinAFrame) {
    SvBeginFrame();
    SvSetPrintColor(0xFF0000FFu);
    SvSetPrintSize(12);
    ASSERT_EQ(SvPushPrintState(), 1);
    SvSetPrintColor(0xFF00FF00u);
    SvSetPrintSize(6);
    EXPECT_EQ(SvCheckPrintStack(), 0);
    EXPECT_TRUE(reports_.hasObject(3, 114));
    ASSERT_EQ(SvPopPrintState(), 1);
    EXPECT_EQ(SvGetPrintColor(), 0xFF0000FFu);
    EXPECT_EQ(SvGetPrintWidth(), 12);
    EXPECT_EQ(SvPopPrintState(), 0);
    EXPECT_TRUE(reports_.hasObject(3, 113));
    // A state left pushed is reported by the frame end.
    reports_.clear();
    SvPushPrintState();
    SvEndFrame();
    EXPECT_TRUE(reports_.hasObject(3, 114));
    SvFrameFlip();
    SvFinishFrame();
    EXPECT_EQ(SvCheckPrintStack(), 1);
}

TEST_F(SvEnvTest, FrameStepDeletesReleasedObjects) {
    const int before = SvObjectManager::GetObjectCount();
    auto* env = new SvEnv(4);
    EXPECT_EQ(SvObjectManager::GetObjectCount(), before + 1);
    env->Release();
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 1);
    frame();
    SvFinishFrame();
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 0);
}

}  // namespace
