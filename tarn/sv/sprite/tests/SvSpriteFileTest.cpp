/*
 * Builds sprite chunks from descriptions in memory, draws them through a started graphics system
 * and probes pixels of the shown frame; further tests evaluate single motion tracks with no
 * graphics at all. In a drawing test the instance is queued, or a primitive batch filled, inside a
 * frame callback that also renders the environment, and the pixels are read once the callback's
 * frame is done. Expected places follow from node position, origin, size and motion frame. The
 * fixture owns the heap, the system's work area and the placed chunks, so the sprites made on
 * those chunks can be used until the test ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteDraw.h"
#include "tarn/sv/sprite/SvSpriteMotion.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

using namespace tarnfix;

namespace {

// Red sits in the lowest byte, then green, blue and alpha. Probes mask with 0xFFFFFF, so they
// compare colour only and ignore whatever alpha the frame holds.
constexpr uint32_t kBlue = 0xFFFF0000u, kGreen = 0xFF00FF00u, kRed = 0xFF0000FFu;

constexpr uint32_t kAlpha = 3u << 16;  // blend code 3: alpha blending

// Scene 0: a textured root quad whose x moves by slope 2 a frame, a green child kept at the
// root's translation, a hidden node and a node flagged not drawn; scene 1 is empty.
SpriteDesc drawnSprite() {
    SpriteDesc d;
    SpriteSceneDesc sc;
    SpriteNodeDesc2 root;
    root.id = 1;
    root.width = 40;
    root.height = 20;
    // The origin is half the size, so the quad is centred on its translation: at (100, 60) it
    // covers x 80..120 and y 50..70.
    root.originX = 20;
    root.originY = 10;
    root.tx = 100;
    root.ty = 60;
    root.cells = {{0, 0, 0, 1, 1}};
    root.flags = 0x80 | kAlpha;
    SpriteNodeDesc2 child;
    child.id = 2;
    child.parent = 0;
    child.width = child.height = 20;
    child.tx = 150;
    child.colour = kGreen;
    child.cells = {{5, 0, 0, 1, 1}};  // no such texture entry: drawn untextured
    child.flags = 0x80 | kAlpha | (1u << 27);
    SpriteNodeDesc2 hidden = child;
    hidden.id = 3;
    // Copied from the child, so the parent has to be reset: as a root its place is absolute, and
    // the probe at (400, 200) falls inside the square it would fill if it were drawn.
    hidden.parent = -1;
    hidden.tx = 390;
    hidden.ty = 190;
    hidden.colour = kRed;
    hidden.hidden = 1;
    hidden.flags = 0x80 | kAlpha;
    SpriteNodeDesc2 notDrawn = hidden;
    notDrawn.id = 4;
    notDrawn.hidden = 0;
    notDrawn.ty = 90;
    notDrawn.flags = 0x80 | kAlpha | (1u << 26);
    sc.nodes = {root, child, hidden, notDrawn};
    SpriteMotionDesc m;
    m.start = 0;
    m.end = 30;
    SpriteMotionNodeDesc n0;
    // One linear key over frames 0 to 30, from 100 with slope 2: at frame 10 x is 120 and the quad
    // spans 100..140, at frame 20 x is 140 and it spans 120..160. Many probes below rest on these
    // numbers.
    n0.tracks = {{0, false, 0, {floatKey(2, 0, 30, 100, 2)}}};
    // Only the root is animated. A motion may list fewer nodes than its scene, and the rest keep
    // their own values; one that lists more is refused (see BadSpriteDataFailsCreation).
    m.nodes = {n0};
    sc.motions = {m};
    d.scenes = {sc, SpriteSceneDesc{}};
    return d;
}

class SvSpriteFileTest : public svtest::GraphicsFixture {
  protected:
    // The default heap is set before the process starts, and both layers are linked before the
    // work size is asked and the system started. A failed assertion here keeps the test body from
    // running, while TearDown still runs.
    void SetUp() override {
        GraphicsFixture::SetUp();
        area_ = std::make_unique<GuestBuffer>(0x40000);
        heap_ = new (heapStorage_) YqHeap(area_->data(), 0x40000, 16);
        YqSetDefaultHeap(heap_);
        startProcess();
        svtest::testConfig(config_, 3);
        config_.word[7] = 0x20000;
        config_.word[8] = 0x40000;
        SvLinkObjectLayer();
        SvLinkTextureLayer();
        block_ = std::make_unique<GuestBuffer>(SvSystemGetWorkSize(&config_));
        ASSERT_EQ(SvSystemInit(&config_, block_->data()), 1);
        device_ = SvGetDevice();
    }
    // The base class shuts down first, while the heap and both layers are still in place. The
    // layer and default heap pointers are then cleared so that none reaches the next test, and the
    // heap, built by placement new, needs its destructor called by hand.
    void TearDown() override {
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
        SvSetTextureLayer(nullptr);
        YqSetDefaultHeap(nullptr);
        heap_->~YqHeap();
    }
    // The returned header points into a buffer the fixture keeps until the test object is
    // destroyed. Holding the buffers by unique_ptr leaves earlier headers valid when the vector
    // grows.
    SvChunkHeader* place(const Chunk& c) {
        buffers_.push_back(std::make_unique<GuestBuffer>(build(c, false)));
        return buffers_.back()->as<SvChunkHeader>();
    }
    std::unique_ptr<GuestBuffer> area_;
    alignas(YqHeap) unsigned char heapStorage_[sizeof(YqHeap)];
    YqHeap* heap_ = nullptr;
    std::vector<std::unique_ptr<GuestBuffer>> buffers_;
};

TEST_F(SvSpriteFileTest, SpriteFromFileDataDrawsItsCellsAtTheMotionFrame) {
    auto* data = new SvSprite(place(sprite(drawnSprite())));
    ASSERT_TRUE(data->IsCreated());
    EXPECT_EQ(data->countdown, 0);
    EXPECT_EQ(data->GetSceneCount(), 2);
    EXPECT_EQ(data->GetMotionCount(0), 1);
    EXPECT_EQ(data->GetMotionLastFrame(0, 0), 30.0f);
    EXPECT_EQ(data->FindNodeIndex(0, 2), 1);
    EXPECT_EQ(data->FindNodeIndex(0, 9), -1);
    GimImage img;
    img.format = 3;
    img.width = img.height = 8;
    img.texels.assign(64, kBlue);
    auto* texture = new SvTextureSurface(place(htsf(gim(img))));
    ASSERT_TRUE(texture->IsCreated());
    auto* env = new SvEnv(8);
    auto* screen = new SvScreen;
    auto* camera = new SvCamera;  // screen-space nodes take no camera view
    // The camera is moved away from the origin on purpose: if its view were applied, the quads
    // would leave the probed places and the checks below would fail.
    camera->SetPosition(30, 40, 10);
    env->screen = screen;
    env->camera = camera;
    SvSetCurrentEnv(env);
    SvSpriteObject o(data, texture, 1);
    o.SetFrame(10);  // x = 100 + 2 x 10
    SvMatrix view;
    SvMtxIdentity(&view);
    view.m[3][2] = -1.0f;  // in front of the screen's near plane
    // An ASSERT inside the callback leaves only the callback, not the test, so the pixel checks
    // after it still run and may fail as a consequence.
    frame([&] {
        SvEnv::SetMatrix(env, &view);
        ASSERT_EQ(o.Draw(2), 1);
        env->Render(0xFFFFFFFFu, 1);
    });
    // At frame 10 the root covers x 100..140 and y 50..70, so these two probes lie just inside
    // opposite ends. Column 98 is inside the frame 0 span 80..120 but outside this one, which
    // shows that the track was applied.
    EXPECT_EQ(shown(102, 60) & 0xFFFFFFu, kBlue & 0xFFFFFFu);
    EXPECT_EQ(shown(138, 69) & 0xFFFFFFu, kBlue & 0xFFFFFFu);
    EXPECT_EQ(shown(98, 60) & 0xFFFFFFu, 0u);  // the frame-0 place is left
    EXPECT_EQ(shown(280, 70) & 0xFFFFFFu, kGreen & 0xFFFFFFu);
    EXPECT_EQ(shown(400, 200) & 0xFFFFFFu, 0u);  // hidden
    EXPECT_EQ(shown(400, 100) & 0xFFFFFFu, 0u);  // not drawn
    const SvSpriteNodeState* s = o.GetNodeState(1);
    ASSERT_NE(s, nullptr);
    // Row 2 of the combined matrix holds the translation: the root's 120 at frame 10 plus the
    // child's own 150.
    EXPECT_EQ(s->combined.m[2][0], 270.0f);
    // As sprite primitives (two corners a node) the same rectangles are covered.
    o.spriteFlags |= SvSpriteObject::kSpritePrimitives;
    o.SetFrame(10);
    frame([&] {
        SvEnv::SetMatrix(env, &view);
        ASSERT_EQ(o.Draw(2), 1);
        env->Render(0xFFFFFFFFu, 1);
    });
    EXPECT_EQ(shown(102, 60) & 0xFFFFFFu, kBlue & 0xFFFFFFu);
    EXPECT_EQ(shown(138, 69) & 0xFFFFFFu, kBlue & 0xFFFFFFu);
    EXPECT_EQ(shown(280, 70) & 0xFFFFFFu, kGreen & 0xFFFFFFu);
    EXPECT_EQ(shown(98, 60) & 0xFFFFFFu, 0u);
    // An empty scene draws nothing and succeeds.
    o.SetScene(1);
    frame([&] { EXPECT_EQ(o.Draw(2), 1); });
    // The environment stops being current and lets go of its screen and camera before any of the
    // objects is released.
    SvSetCurrentEnv(nullptr);
    env->screen = nullptr;
    env->camera = nullptr;
    for (SvObject* x : {static_cast<SvObject*>(env), static_cast<SvObject*>(screen),
                        static_cast<SvObject*>(camera), static_cast<SvObject*>(texture),
                        static_cast<SvObject*>(data)})
        x->Release();
}

TEST_F(SvSpriteFileTest, CornersLieAroundTheOriginBySize) {
    // Size (32, 16), origin (16, 8), placed at (240, 136) under an identity view: the corners
    // (-16, -8) .. (16, 8) around it cover columns 224-255 and rows 128-143.
    SpriteDesc d;
    SpriteSceneDesc sc;
    SpriteNodeDesc2 node;
    node.id = 1;
    node.width = 32;
    node.height = 16;
    node.originX = 16;
    node.originY = 8;
    node.tx = 240;
    node.ty = 136;
    node.colour = kGreen;
    node.cells = {{5, 0, 0, 1, 1}};  // untextured
    node.flags = 0x80 | kAlpha;
    sc.nodes = {node};
    d.scenes = {sc};
    auto* data = new SvSprite(place(sprite(d)));
    ASSERT_TRUE(data->IsCreated());
    auto* env = new SvEnv(8);
    auto* screen = new SvScreen;
    auto* camera = new SvCamera;
    env->screen = screen;
    env->camera = camera;
    SvSetCurrentEnv(env);
    SvSpriteObject o(data, nullptr, 1);
    SvMatrix view;
    SvMtxIdentity(&view);
    view.m[3][2] = -1.0f;
    frame([&] {
        SvEnv::SetMatrix(env, &view);
        ASSERT_EQ(o.Draw(2), 1);
        env->Render(0xFFFFFFFFu, 1);
    });
    const struct {
        int x, y;
        bool in;
    } probes[] = {{225, 136, true},  {254, 136, true},  {240, 129, true},  {240, 142, true},
                  {222, 136, false}, {257, 136, false}, {240, 126, false}, {240, 145, false}};
    // One comparison serves both kinds of probe: green is expected exactly where `in` is set. The
    // inner probes lie one pixel inside the covered range and the outer ones two outside it, such
    // as columns 225 and 222 for the left edge at 224.
    for (const auto& p : probes)
        EXPECT_EQ((shown(p.x, p.y) & 0xFFFFFFu) == (kGreen & 0xFFFFFFu), p.in) << p.x << "," << p.y;
    SvSetCurrentEnv(nullptr);
    env->screen = nullptr;
    env->camera = nullptr;
    for (SvObject* x : {static_cast<SvObject*>(env), static_cast<SvObject*>(screen),
                        static_cast<SvObject*>(camera), static_cast<SvObject*>(data)})
        x->Release();
}

TEST_F(SvSpriteFileTest, HermiteTrackMovesTheNodeBetweenFrames) {
    // A green 20 x 20 node (origin at its centre) whose x runs by a Hermite key from 100 at
    // frame 0 to 300 at frame 20, zero tangents: 131.25 at frame 5, 200 at frame 10.
    SpriteDesc d;
    SpriteSceneDesc sc;
    SpriteNodeDesc2 node;
    node.id = 1;
    node.width = node.height = 20;
    node.originX = node.originY = 10;
    node.tx = 0;
    node.ty = 100;
    node.colour = kGreen;
    node.cells = {{5, 0, 0, 1, 1}};  // no texture entry: untextured
    node.flags = 0x80 | kAlpha;
    sc.nodes = {node};
    SpriteMotionDesc m;
    m.end = 40;
    SpriteMotionNodeDesc n0;
    // The second key holds 300 and gives the Hermite key its end value. At frame 5, s = 0.25 and
    // 3s^2 - 2s^3 = 0.15625, so x = 100 + 200 x 0.15625 = 131.25; a straight line would give 150.
    n0.tracks = {{0, false, 0, {floatKey(3, 0, 20, 100, 0, 0), floatKey(1, 20, 40, 300)}}};
    m.nodes = {n0};
    sc.motions = {m};
    d.scenes = {sc};
    auto* data = new SvSprite(place(sprite(d)));
    ASSERT_TRUE(data->IsCreated());
    auto* env = new SvEnv(8);
    auto* screen = new SvScreen;
    auto* camera = new SvCamera;
    env->screen = screen;
    env->camera = camera;
    SvSetCurrentEnv(env);
    SvSpriteObject o(data, nullptr, 1);
    SvMatrix view;
    SvMtxIdentity(&view);
    view.m[3][2] = -1.0f;
    // At frame 5 the quad runs from 121.25 to 141.25, so columns 122 to 140 lie wholly inside it.
    // The probes two columns further out, 120 and 142, leave room for the partly covered edge
    // columns.
    const struct {
        float frame;
        int left, right;  // first and last covered column at row 100
    } cases[] = {{5, 122, 140}, {10, 190, 209}};
    for (const auto& c : cases) {
        o.SetFrame(c.frame);
        frame([&] {
            SvEnv::SetMatrix(env, &view);
            ASSERT_EQ(o.Draw(2), 1);
            env->Render(0xFFFFFFFFu, 1);
        });
        EXPECT_EQ(shown(c.left, 100) & 0xFFFFFFu, kGreen & 0xFFFFFFu) << c.frame;
        EXPECT_EQ(shown(c.right, 100) & 0xFFFFFFu, kGreen & 0xFFFFFFu) << c.frame;
        EXPECT_EQ(shown(c.left - 2, 100) & 0xFFFFFFu, 0u) << c.frame;
        EXPECT_EQ(shown(c.right + 2, 100) & 0xFFFFFFu, 0u) << c.frame;
        // The cast to int gives the names hermite_frame5 and hermite_frame10 instead of the
        // decimals std::to_string writes for a float.
        EXPECT_TRUE(saveShown("hermite_frame" + std::to_string(int(c.frame))));
        // Ends this case's draw entries before the next pass queues its own.
        SvFinishFrame();
    }
    EXPECT_EQ(shown(131, 100) & 0xFFFFFFu, 0u);  // nothing left of frame 5
    SvSetCurrentEnv(nullptr);
    env->screen = nullptr;
    env->camera = nullptr;
    for (SvObject* x : {static_cast<SvObject*>(env), static_cast<SvObject*>(screen),
                        static_cast<SvObject*>(camera), static_cast<SvObject*>(data)})
        x->Release();
}

TEST_F(SvSpriteFileTest, WithoutAStateBufferTheNodesStillDraw) {
    auto* data = new SvSprite(place(sprite(drawnSprite())));
    ASSERT_TRUE(data->IsCreated());
    auto* env = new SvEnv(8);
    SvSetCurrentEnv(env);
    // The graphics heap has no room left for the instance's state buffer.
    std::vector<void*> hogs;
    // Takes 256-byte blocks until the heap returns null. The pointers are kept so that the blocks
    // can be given back before the environment and the sprite are released.
    while (void* p = YqAlloc(256))
        hogs.push_back(p);
    SvSpriteObject o(data, nullptr, 1);
    o.SetFrame(10);
    SvMatrix view;
    SvMtxIdentity(&view);
    view.m[3][2] = -1.0f;
    frame([&] {
        SvEnv::SetMatrix(env, &view);
        // Update has nowhere to keep states, so it returns 0, files a report and leaves
        // GetNodeState null. Draw still succeeds because it evaluates the nodes into scratch
        // memory for that one draw, which is why the pixels below match the buffered case.
        EXPECT_EQ(o.Update(), 0);
        EXPECT_TRUE(reports_.hasObject(3, 144));
        EXPECT_EQ(o.GetNodeState(0), nullptr);
        ASSERT_EQ(o.Draw(2), 1);
        env->Render(0xFFFFFFFFu, 1);
    });
    // Untextured: the root in its own white, the child green.
    EXPECT_EQ(shown(102, 60) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(shown(280, 70) & 0xFFFFFFu, kGreen & 0xFFFFFFu);
    for (void* p : hogs)
        YqFree(p);
    SvSetCurrentEnv(nullptr);
    env->Release();
    data->Release();
}

TEST_F(SvSpriteFileTest, AddingToABatchFillsItsOpenPacketUnderTheOption) {
    auto* data = new SvSprite(place(sprite(drawnSprite())));
    ASSERT_TRUE(data->IsCreated());
    auto* env = new SvEnv(8);
    SvSetCurrentEnv(env);
    SvSpriteObject o(data, nullptr, 1);
    o.SetFrame(10);
    SvMatrix view, shift;
    SvMtxIdentity(&view);
    view.m[3][2] = -1.0f;
    SvMtxIdentity(&shift);
    shift.m[3][0] = 50.0f;  // every node 50 to the right
    frame([&] {
        SvEnv::SetMatrix(env, &view);
        EXPECT_EQ(o.AddToBatch(nullptr, &shift, 0.0f), 0);  // no batch
        ASSERT_EQ(SvPrimBatchBegin(2), 1);
        SvPrimBatchAddEntryFlags(kSvEntryNoCamera);
        EXPECT_EQ(SvPrimBatchGetPacket(), nullptr);
        // The batch is open but has no packet yet, so the null passed here equals the current
        // packet; it must be refused all the same.
        EXPECT_EQ(o.AddToBatch(nullptr, &shift, 0.0f), 0);  // not the open packet
        // This call starts the packet itself and then lets the instance fill it, so it works where
        // the direct calls above returned 0.
        ASSERT_EQ(SvPrimBatchAddSprite(&o, &shift, 0.0f), 1);
        ASSERT_NE(SvPrimBatchGetRecord()->first, nullptr);
        EXPECT_EQ(SvPrimBatchGetRecord()->first->kind, 3);
        EXPECT_EQ(SvPrimBatchGetRecord()->first->owner, nullptr);
        SvPrimBatchEnd();
        env->Render(0xFFFFFFFFu, 1);
    });
    // The untextured root (100..140 at frame 10) and its green child (270..290), moved.
    EXPECT_EQ(shown(152, 60) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(shown(188, 60) & 0xFFFFFFu, 0xFFFFFFu);
    // The shift takes the root from 100..140 to 150..190 and the child from 270..290 to 320..340.
    // Columns 102 and 280 lie only in the unshifted spans, so they must stay black.
    EXPECT_EQ(shown(102, 60) & 0xFFFFFFu, 0u);
    EXPECT_EQ(shown(330, 70) & 0xFFFFFFu, kGreen & 0xFFFFFFu);
    EXPECT_EQ(shown(280, 70) & 0xFFFFFFu, 0u);
    SvSetCurrentEnv(nullptr);
    env->Release();
    data->Release();
}

TEST_F(SvSpriteFileTest, SpriteDrawsAtOnceOrFromItsCache) {
    auto* data = new SvSprite(place(sprite(drawnSprite())));
    ASSERT_TRUE(data->IsCreated());
    auto* env = new SvEnv(8);
    auto* screen = new SvScreen;
    auto* camera = new SvCamera;
    env->screen = screen;
    env->camera = camera;
    SvSetCurrentEnv(env);
    SvMatrix view, down;
    SvMtxIdentity(&view);
    view.m[3][2] = -1.0f;
    SvMtxIdentity(&down);
    down.m[3][1] = 40.0f;
    const float white[4] = {1, 1, 1, 1}, greenOnly[4] = {0, 1, 0, 1};
    // The node count and the form given for the size have to be the same as those given to the
    // init call, which lays the work out in this block.
    GuestBuffer block(SvSpriteNodeWorkSize(4, false));
    SvSpriteNodeWork* cache = SvSpriteNodeWorkInit(block.data(), 4, false);
    // Room for two nodes, while scene 0 has four: the evaluation below must refuse it rather than
    // store part of the scene.
    GuestBuffer small(SvSpriteNodeWorkSize(2, false));
    SvSpriteNodeWork* tooSmall = SvSpriteNodeWorkInit(small.data(), 2, false);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(SvSpriteDraw(data, nullptr, 0, 0, white, 0, nullptr, 10, 0), 0);  // no batch
    EXPECT_EQ(SvSpriteDrawCached(data, nullptr, cache, 0, nullptr, 0), 0);
    // Errors leave the cache as it was.
    EXPECT_EQ(SvSpriteCacheEval(tooSmall, data, 0, 0, white, 0, 10), 0);
    EXPECT_EQ(tooSmall->count, 0u);
    EXPECT_EQ(tooSmall->scene, -1);
    // The data has scenes 0 and 1 only, so scene 5 is refused. A scene of -1 marks a cache that
    // was never evaluated, and it must survive each failed call.
    EXPECT_EQ(SvSpriteCacheEval(cache, data, 5, 0, white, 0, 10), 0);
    EXPECT_EQ(SvSpriteCacheEval(nullptr, data, 0, 0, white, 0, 10), 0);
    EXPECT_EQ(cache->scene, -1);
    frame([&] {
        SvEnv::SetMatrix(env, &view);
        ASSERT_EQ(SvPrimBatchBegin(2), 1);
        SvPrimBatchAddEntryFlags(kSvEntryNoCamera);
        // A cache never evaluated counts as an empty draw and returns 1; the 0 it gave earlier
        // came from the missing batch.
        EXPECT_EQ(SvSpriteDrawCached(data, nullptr, cache, 0, nullptr, 0), 1);      // nothing yet
        EXPECT_EQ(SvSpriteDraw(data, nullptr, 1, 0, white, 0, nullptr, 10, 0), 1);  // no nodes
        // At frame 10 the root spans x 100..140, y 50..70; the lite draw 40 lower, green only.
        EXPECT_EQ(SvSpriteDraw(data, nullptr, 0, 0, white, 0, nullptr, 10, 0), 1);
        EXPECT_EQ(SvSpriteDrawLite(data, nullptr, 0, 0, greenOnly, 0, &down, 10, 0), 1);
        SvPrimBatchEnd();
        env->Render(0xFFFFFFFFu, 1);
    });
    EXPECT_EQ(shown(102, 60) & 0xFFFFFFu, 0xFFFFFFu);
    // The lite draw puts the root at rows 90..110, and its multiplier keeps only green of the
    // root's white. The same column at row 60 belongs to the first draw and stays white.
    EXPECT_EQ(shown(102, 100) & 0xFFFFFFu, kGreen & 0xFFFFFFu);
    EXPECT_EQ(shown(145, 60) & 0xFFFFFFu, 0u);
    SvFinishFrame();  // the frame's draw entries end with it
    // The cache records what it evaluated: scene 0, motion 0, frame 20, four nodes.
    ASSERT_EQ(SvSpriteCacheEval(cache, data, 0, 0, white, 0, 20), 1);
    EXPECT_EQ(cache->count, 4u);
    EXPECT_EQ(cache->scene, 0);
    EXPECT_EQ(cache->motion, 0);
    EXPECT_EQ(cache->time, 20.0f);
    frame([&] {
        SvEnv::SetMatrix(env, &view);
        ASSERT_EQ(SvPrimBatchBegin(2), 1);
        SvPrimBatchAddEntryFlags(kSvEntryNoCamera);
        EXPECT_EQ(SvSpriteDrawCached(data, nullptr, cache, 0, nullptr, 0), 1);
        SvPrimBatchEnd();
        env->Render(0xFFFFFFFFu, 1);
    });
    // At frame 20: x 120..160.
    EXPECT_EQ(shown(102, 60) & 0xFFFFFFu, 0u);
    EXPECT_EQ(shown(155, 60) & 0xFFFFFFu, 0xFFFFFFu);
    // The shifted lite draw was not repeated, so nothing of the previous frame may show here.
    EXPECT_EQ(shown(102, 100) & 0xFFFFFFu, 0u);
    // An empty scene evaluates to no nodes, and nothing of the last scene draws.
    ASSERT_EQ(SvSpriteCacheEval(cache, data, 1, 0, white, 0, 0), 1);
    // The count must drop from 4 to 0: a later draw from this cache would otherwise still find the
    // nodes of scene 0.
    EXPECT_EQ(cache->count, 0u);
    SvSetCurrentEnv(nullptr);
    env->screen = nullptr;
    env->camera = nullptr;
    for (SvObject* x : {static_cast<SvObject*>(env), static_cast<SvObject*>(screen),
                        static_cast<SvObject*>(camera), static_cast<SvObject*>(data)})
        x->Release();
}

TEST_F(SvSpriteFileTest, ASpriteBuiltInCodeFillsEachNodesWholeRectangle) {
    // A local object, so it is not released like the others. It is declared before the instance
    // and therefore outlives it.
    SvSprite data;
    ASSERT_EQ(data.AddScene(1), 0);
    // Node 0 of scene 0, with id 1 and no parent. No origin is given for such a node: its position
    // is the centre, so 40 x 20 at (100, 60) covers x 80..120 and y 50..70.
    ASSERT_EQ(data.SetNode(0, 0, 1, -1, 100, 60, 40, 20, kRed), 1);
    auto* env = new SvEnv(8);
    SvSetCurrentEnv(env);
    SvSpriteObject o(&data, nullptr, 1);
    SvMatrix view;
    SvMtxIdentity(&view);
    view.m[3][2] = -1.0f;
    frame([&] {
        SvEnv::SetMatrix(env, &view);
        ASSERT_EQ(o.Draw(2), 1);
        env->Render(0xFFFFFFFFu, 1);
    });
    // Centred on (100, 60): every corner region and the left and right edges.
    const int inside[][2] = {{82, 52}, {82, 68}, {118, 52}, {118, 68}, {82, 60}, {118, 60}};
    for (const auto& p : inside)
        EXPECT_EQ(shown(p[0], p[1]) & 0xFFFFFFu, kRed & 0xFFFFFFu) << p[0] << ", " << p[1];
    EXPECT_EQ(shown(78, 60) & 0xFFFFFFu, 0u);
    SvSetCurrentEnv(nullptr);
    env->Release();
}

TEST_F(SvSpriteFileTest, MultiPartSetsMakeTheirSprites) {
    // Installs the maker that turns a set's sprite chunks into sprite objects. It is shared state,
    // so the test takes it off again at its end.
    SvLinkSpriteObjects();
    // The sample disc's loading set, and the same set with its sprite's scene count broken.
    const Bytes good = loadingSpriteMlx();
    Bytes bad = good;
    const Bytes spriteBytes = build(sprite(loadingSprite()), false);
    // Finds the sprite inside the archive by building the same sprite alone and searching for its
    // bytes. The assertion after it stops the test if they are not there, since the patch below
    // would then write at a meaningless offset.
    const auto at = std::search(bad.begin(), bad.end(), spriteBytes.begin(), spriteBytes.end());
    ASSERT_NE(at, bad.end());
    // The chunk's own data starts after two 32-byte headers, and its scene count is 8 bytes
    // further in, at offset 72.
    putU32(bad, size_t(at - bad.begin()) + 64 + 8, 4096);
    // The good set goes first, so no report from the broken one can already be there when it
    // expects none.
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "broken" : "good");
        GuestBuffer file(broken ? bad : good);
        auto* set = new wj_multimodel(nullptr);
        ASSERT_EQ(set->Open(file.as<SvChunkHeader>(), nullptr, 0), 1);
        int steps = 0;
        // LoadStep returns nonzero once loading has ended, for a broken set too; the limit of 100
        // turns a set that never ends into a failed check instead of a hang.
        while (!set->LoadStep() && steps < 100)
            ++steps;
        EXPECT_EQ(set->IsFailed(), broken);
        EXPECT_EQ(reports_.hasObject(3, 143), broken);
        if (!broken) {
            auto* s = static_cast<SvSprite*>(set->GetPart(wj_multimodel::kSprites, 0));
            ASSERT_NE(s, nullptr);
            // The tag is four characters, so the length is given and no terminating zero is relied
            // on.
            EXPECT_EQ(std::string(s->tag, 4), "HSPR");
            EXPECT_TRUE(s->IsCreated());
            EXPECT_EQ(s->GetNodeCount(0), 6);
            EXPECT_EQ(s->GetMotionLastFrame(0, 0), 64.0f);
            // The dots' texture: one group over the set's white image.
            SvObject* t = set->GetSpriteTexture(0);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(std::string(t->tag, 4), "HTEX");
        }
        delete set;
    }
    wj_multimodel::SetPartMaker(wj_multimodel::kSprites, nullptr);
}

TEST_F(SvSpriteFileTest, MultiPartSetsBuildTheTexturesTheirSpritesDrawWith) {
    SvLinkSpriteObjects();
    GimImage blue, red;
    blue.format = red.format = 3;
    blue.width = blue.height = red.width = red.height = 8;
    blue.texels.assign(64, kBlue);
    red.texels.assign(64, kRed);
    // Texture groups, sprites, bindings and images (sections 1-4). Bindings 0 and 1 carry the
    // same name, so the second shares the first one's surface (its own image is not used).
    std::vector<int32_t> words(19, -1);
    words[1] = words[4] = words[5] = words[18] = 0;
    words[7] = 3;  // level
    const Chunk archive =
        mlxArchive(mlxHeader("MLX0", words), {{mlxTextureGroups({{"dots", 0}, {"dots", 1}})},
                                              {sprite(drawnSprite())},
                                              {mlxTextureBindings(2)},
                                              {htsf(gim(blue)), htsf(gim(red))}});
    GuestBuffer file(build(archive, false));
    auto* set = new wj_multimodel(nullptr);
    ASSERT_EQ(set->Open(file.as<SvChunkHeader>(), nullptr, 0), 1);
    int steps = 0;
    while (!set->LoadStep() && steps < 100)
        ++steps;
    ASSERT_FALSE(set->IsFailed());
    uint32_t references = 0;
    SvObject* surface = set->GetBindingSurface(0, &references);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(std::string(surface->tag, 4), "HTSF");
    // Both bindings count as users of the one shared surface, hence 2.
    EXPECT_EQ(references, 2u);
    EXPECT_EQ(set->GetBindingSurface(1), surface);
    SvObject* texture = set->GetSpriteTexture(0);  // no models: texture 0
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(std::string(texture->tag, 4), "HTEX");
    // With a single texture in the set, index -1, the last texture and the sprite's texture must
    // all be the same object.
    EXPECT_EQ(set->GetTexture(-1), texture);
    EXPECT_EQ(set->GetLastTexture(), texture);
    // The set's sprite draws its root's cell (entry 0) from the set's texture.
    auto* data = static_cast<SvSprite*>(set->GetPart(wj_multimodel::kSprites, 0));
    ASSERT_NE(data, nullptr);
    auto* env = new SvEnv(8);
    SvSetCurrentEnv(env);
    {
        SvSpriteObject o(data, texture, 1);
        o.SetFrame(10);
        SvMatrix view;
        SvMtxIdentity(&view);
        view.m[3][2] = -1.0f;
        frame([&] {
            SvEnv::SetMatrix(env, &view);
            ASSERT_EQ(o.Draw(2), 1);
            env->Render(0xFFFFFFFFu, 1);
        });
    }
    // Blue is the first binding's image. Red would mean that the second binding's own image had
    // been used after all.
    EXPECT_EQ(shown(102, 60) & 0xFFFFFFu, kBlue & 0xFFFFFFu);
    EXPECT_EQ(shown(280, 70) & 0xFFFFFFu, kGreen & 0xFFFFFFu);  // entry 5: none, untextured
    SvSetCurrentEnv(nullptr);
    env->Release();
    delete set;
    wj_multimodel::SetPartMaker(wj_multimodel::kSprites, nullptr);
}

TEST_F(SvSpriteFileTest, BadSpriteDataFailsCreation) {
    SpriteDesc tooMany = drawnSprite();
    // Five animated nodes against the scene's four.
    tooMany.scenes[0].motions[0].nodes.resize(5);  // more animated nodes than the scene has
    Chunk good = sprite(drawnSprite());
    // Scene count and node count words of the own data (after the two 32-byte headers).
    Bytes scenes = build(good, false), nodes = scenes;
    // Only the counts are changed, not the chunk's length, so the tables they announce would run
    // past its end. The reader has to compare them with the chunk before using them.
    putU32(scenes, 64 + 8, 4096);
    putU32(nodes, 64 + 36 + 8, 40000);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"scene table past the chunk", scenes},
        {"node tables past the chunk", nodes},
        {"motion of more nodes", build(sprite(tooMany), false)},
        {"another tag", build(hscr(1, -1, -9, 0, 0, 1, 1, 0), false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        buffers_.push_back(std::make_unique<GuestBuffer>(c.bytes));
        auto* s = new SvSprite(buffers_.back()->as<SvChunkHeader>());
        // A failed creation still leaves an object that can be queried and released. It reports no
        // scenes, and an instance made on it has nothing to evaluate, so Update returns 0.
        EXPECT_TRUE(s->IsFailed());
        EXPECT_EQ(s->GetSceneCount(), 0);
        EXPECT_TRUE(reports_.hasObject(3, 143));
        SvSpriteObject o(s, nullptr, 1);
        EXPECT_EQ(o.Update(), 0);
        s->Release();
    }
}

// Evaluates node 0 of a one-node scene whose motion has the given tracks.
struct Evaluated {
    SvSpriteAnim values;
    uint32_t flags;
};
// Binds the chunk directly and calls the evaluator on its scene and motion, so these tests need no
// heap, system or sprite object. `flat` picks the flat evaluator in place of the full one.
Evaluated evalTracks(const std::vector<SpriteTrackDesc>& tracks, float t, bool flat = false) {
    SpriteDesc d;
    SpriteSceneDesc sc;
    sc.nodes.resize(1);
    sc.nodes[0].flags = 0;
    SpriteMotionDesc m;
    m.nodes.resize(1);
    m.nodes[0].tracks = tracks;
    sc.motions = {m};
    d.scenes = {sc};
    GuestBuffer buf(build(sprite(d), false));
    SvSpriteData data;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(SvSpriteData::Bind(&data, buf.as<SvChunkHeader>()), 1);
    Evaluated out{};
    const SvSpriteScene* e = SvSpriteData::GetScene(data.data.get(), 0);
    const SvSpriteMotion* mo = SvSpriteData::GetMotion(data.data.get(), 0, 0);
    if (flat)
        SvSpriteEvalNodesFlat(&out.values, &out.flags, e, mo, t);
    else
        SvSpriteEvalNodes(&out.values, &out.flags, e, mo, t);
    return out;
}

TEST(SvSpriteTracks, KeyFormsAtTheirTimes) {
    // Hermite 0 -> 10 with zero tangents: 5 at the midpoint.
    Evaluated h = evalTracks({{0, false, 0, {floatKey(3, 0, 10, 0), floatKey(3, 10, 20, 10)}}}, 5);
    EXPECT_FLOAT_EQ(h.values.tx, 5.0f);
    // A looping track whose last key ends at 30, at 75.5, is read at 15.5.
    Evaluated loop =
        evalTracks({{1, true, 0, {floatKey(1, 0, 10, 1), floatKey(2, 10, 30, 0, 1)}}}, 75.5f);
    // 75.5 less two rounds of 30 is 15.5, which falls in the second key: 5.5 frames after its
    // start at 10, with slope 1 from 0.
    EXPECT_FLOAT_EQ(loop.values.ty, 5.5f);
    // Colour 0x000000FF -> 0x0000FFFF at s = 0.5, each byte truncated.
    Evaluated colour = evalTracks(
        {{5, false, 0, {wordKey(2, 0, 10, 0x000000FF, 0x0000FFFF), wordKey(1, 10, 20, 0)}}}, 5);
    // The second byte goes from 0 to 255 and is 127.5 halfway, truncated to 0x7F; the lowest byte
    // is 0xFF at both ends.
    EXPECT_EQ(colour.values.colour, 0x00007FFFu);
    // Integer: linear to the end value, truncated towards zero.
    Evaluated number =
        evalTracks({{12, false, 0, {wordKey(2, 0, 4, 0, uint32_t(-7)), wordKey(1, 4, 8, 0)}}}, 2);
    // Halfway to -7 is -3.5. Rounding down would give -4, so this tells truncation towards zero
    // apart from a floor.
    EXPECT_EQ(number.values.values[0], -3);
    // A cell constant 0x00010005: cell 5, next cell 5, no blend; a keyed blend sets flag bit 0.
    Evaluated cell = evalTracks({{7, false, 0x00010005u, {}}}, 3);
    EXPECT_EQ(cell.values.cell, 5);
    EXPECT_EQ(cell.values.nextCell, 5);
    EXPECT_EQ(cell.values.blend, 0.0f);
    EXPECT_EQ(cell.flags & 1u, 0u);
    Evaluated blend =
        evalTracks({{7, false, 0, {wordKey(2, 0, 8, 1, 2), wordKey(1, 8, 16, 2, 2)}}}, 2);
    EXPECT_EQ(blend.values.cell, 1);
    EXPECT_EQ(blend.values.nextCell, 2);
    // Two frames into a key of eight: 2 / 8.
    EXPECT_FLOAT_EQ(blend.values.blend, 0.25f);
    EXPECT_EQ(blend.flags & 1u, 1u);
    // Bits 31 and 29: two tracks, for channels 0 and 2; the flat form keeps rotation 0.
    const std::vector<SpriteTrackDesc> two = {{0, false, floatBits(4), {}},
                                              {2, false, floatBits(45), {}}};
    Evaluated both = evalTracks(two, 0);
    EXPECT_EQ(both.values.tx, 4.0f);
    EXPECT_EQ(both.values.rotation, 45.0f);
    EXPECT_EQ(both.values.ty, 0.0f);
    Evaluated flat = evalTracks(two, 0, true);
    EXPECT_EQ(flat.values.tx, 4.0f);
    EXPECT_EQ(flat.values.rotation, 0.0f);
    // Past the last key of a track that does not loop, the last key holds at its end.
    Evaluated past = evalTracks({{0, false, 0, {floatKey(2, 0, 10, 0, 1)}}}, 25);
    // The value is read at the key's end, frame 10, and not carried on along the slope, which
    // would give 25.
    EXPECT_FLOAT_EQ(past.values.tx, 10.0f);
}

TEST(SvSpriteTracks, DrawSettingsMapIntoTheBatch) {
    const int modes[8] = {1, 1, 2, 3, 4, 5, 6, 7};  // blend codes 0-7
    // The low 16 bits are filled with other flags to show that only the code above them counts.
    // Codes 0 and 1 both give mode 1, and from there on the mode equals the code.
    for (uint32_t code = 0; code < 8; ++code)
        EXPECT_EQ(SvSpriteBlendMode(code << 16 | 0xFF80u), modes[code]) << code;
    // Each byte is scaled with 0xFF as one, so white leaves the colour unchanged; a plain shift by
    // 8 would turn 0x80 into 0x7F. Half times half then gives a quarter, 0x40.
    EXPECT_EQ(SvSpriteModulate(0x80FFFFFFu, 0xFFFFFFFFu), 0x80FFFFFFu);
    EXPECT_EQ(SvSpriteModulate(0x80000000u, 0x80000000u), 0x40000000u);
    EXPECT_EQ(SvSpriteModulate(0x000000FFu, 0x00000000u), 0u);
}

}  // namespace
