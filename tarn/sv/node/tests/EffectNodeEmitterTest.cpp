/*
 * Drives particle, trail and screen quad nodes one frame at a time and checks what they emit, how
 * they pool it and what they draw. A test writes parameters as 32-bit cells into guest memory,
 * wraps them in a node definition and constructs the node over the blocks in owners_. nodeStep
 * then advances the clock and runs the update, and the vertices or counts are read back, for
 * particles after OnDraw has filled them. Nodes have to be destroyed before TearDown shuts the
 * node library down.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "tarn/ferrolin/FrAlloc.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/node/EffectNodeParticles.h"
#include "tarn/sv/node/EffectNodeScreenQuad.h"
#include "tarn/sv/node/tests/NodeOwners.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/NodeCellBuilder.h"
#include "tools/tarnfixtures/SvReports.h"

using tarnfix::cellFloat;

namespace {

// EffectNodeSetReport is given a plain function with no context, so the records go to a variable
// outside the fixture, which SetUp empties for each test.
std::vector<std::vector<int32_t>> g_reports;
void recordReport(int32_t code, int32_t max, int32_t set) {
    g_reports.push_back({code, max, set});
}

// Particle cells with a point emitter, a long life, one texture slot and capacity 64.
std::vector<uint32_t> particleCells() {
    // Cells are addressed by index and the layout belongs to the node class: capacity is cell 19
    // here but cell 16 in the trail test.
    std::vector<uint32_t> c(59, 0);
    c[19] = 64;                    // capacity
    c[21] = 1;                     // per emission
    c[9] = c[10] = cellFloat(2);   // width
    c[11] = c[12] = cellFloat(3);  // height
    c[43] = 0;                     // lifetime rule
    // Under rule 0 this is the lifetime. 100 is far beyond the time the tests step through, so
    // particles do not expire unless a test changes the rule.
    c[44] = cellFloat(100);
    c[53] = 1;  // columns
    return c;
}

class EffectNodeEmitterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        g_reports.clear();
        // The 0x40000 bytes are cut into cells up to 0x8000, the node heap up to 0x38000 and the
        // default heap up to the end. The parts meet exactly, so enlarging one means moving the
        // next and growing the block.
        block_ =
            sceKernelAllocPartitionMemory(kPartitionUser, "nodes", PSP_SMEM_Low, 0x40000, nullptr);
        uint8_t* base = static_cast<uint8_t*>(sceKernelGetBlockHeadAddr(block_));
        cells_.emplace(guest::toGuest(base), 0x8000);
        heap_.emplace(base + 0x8000, 0x30000, 16);
        defaultHeap_.emplace(base + 0x38000, 0x8000, 16);
        YqSetDefaultHeap(&*defaultHeap_);
        FrInitialize(&*heap_);
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        // A texture object with two (empty) entries of our own.
        SvTextureSurface* none[2] = {nullptr, nullptr};
        texture_ = new SvTexture(2, none);
        texture_->count = 2;
        texture_->images = images_;
        texture_->cluts = cluts_;
        // One texture in the list makes slot 0 the only valid slot, and its count of two makes 0
        // and 1 the valid entries. BadSetupsFailAndABadEntryIsReported relies on both limits.
        textures_[0] = texture_;
        owners_.element.textures = textures_;
        owners_.element.textureCount = 1;
        EffectNodeSetReport(&recordReport);
    }
    void TearDown() override {
        EffectNodeSetReport(nullptr);
        // images_ and cluts_ are members of the fixture, not allocations of the texture, so they
        // are unhooked before the object manager is destroyed.
        texture_->count = 0;
        texture_->images = nullptr;
        texture_->cluts = nullptr;
        SvObjectManager::Destroy();
        // Comes before heap_ is reset, because FrInitialize was handed a pointer to that heap.
        FrShutdown();
        YqSetDefaultHeap(nullptr);
        heap_.reset();
    }
    template <class T>
    T* make(const std::vector<uint32_t>& params) {
        // Start 0 and end -1, which stands for no end, keep the node running until the test
        // destroys it.
        const uint32_t def = cells_->Definition(0, 0.0f, -1.0f, cells_->Cells(params));
        return owners_.make<T>(def);
    }
    EffectNodeParticles* particles(const std::vector<uint32_t>& params) {
        return make<EffectNodeParticles>(params);
    }
    // The frame a particle's vertex shows on a sheet of `columns` x `rows`.
    static int frameOf(const SvBillboard& b, int columns, int rows) {
        // u0 and v0 are the left and top edges of the frame as fractions of the sheet. On a 4 x 4
        // sheet u0 = 0.5 and v0 = 0.75 give column 2 and row 3, so frame 2 + 3 x 4 = 14. Rounding
        // keeps a value such as 2.9999 from falling into the column before.
        return int(std::lround(b.u0 * columns)) + int(std::lround(b.v0 * rows)) * columns;
    }

    SceUID block_ = -1;
    std::optional<tarnfix::NodeCellBuilder> cells_;
    std::optional<YqHeap> heap_;
    std::optional<YqHeap> defaultHeap_;
    tarnfix::SvReports reports_;
    SvTexture* texture_ = nullptr;
    SvTexture* textures_[1] = {};
    const SvTexImage* images_[2] = {};
    const SvClutImage* cluts_[2] = {};
    // The first colour is white and the second uneven, so a check can tell which one a node took;
    // the screen quad is expected to take the second.
    NodeOwners owners_{{1, 1, 1, 1}, {1, 0.5f, 0.25f, 1}};
    // The translation sits in row 3 and differs on each axis, so a swapped axis would show.
    SvMatrix m_{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 1}}};
};

TEST_F(EffectNodeEmitterTest, EmissionFollowsIntervalAndLimit) {
    struct Case {
        float interval;
        int32_t perEmission;
        int32_t limitKind;
        float limit;
        std::vector<int32_t> emitted;  // after each step of 0.25
    };
    // The expected counts are running totals. With limit 10 and four per emission, 8 is still
    // below the limit, so a third full emission brings 12 and then it stops. With interval 0.5 the
    // clock reads 0.25, 0.5, 0.75, 1.0 and 1.25, and emissions fall on the first, third and fifth
    // step.
    const Case cases[] = {
        {0.0f, 3, 0, 0.0f, {3, 6, 9, 12}},    // interval 0: every frame
        {0.0f, 4, 1, 10.0f, {4, 8, 12, 12}},  // the third emission starts below 10, not cut
        {0.5f, 2, 0, 0.0f, {2, 2, 4, 4, 6}},  // the first update emits, then every interval
        {0.0f, 1, 2, 0.6f, {1, 2, 2, 2}},     // time limit: emitted time below 0.6
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> p = particleCells();
        p[20] = cellFloat(c.interval);
        p[21] = uint32_t(c.perEmission);
        p[22] = uint32_t(c.limitKind);
        p[23] = cellFloat(c.limit);
        EffectNodeParticles* n = particles(p);
        ASSERT_FALSE(n->flags & FrNode::kFailed);
        for (size_t i = 0; i < c.emitted.size(); ++i) {
            nodeStep(n, &m_, 0.25f);
            EXPECT_EQ(n->EmittedCount(), c.emitted[i])
                << "interval " << c.interval << " step " << i;
        }
        FrNodeDestroy<EffectNodeParticles>(n);
    }
    // A node that the loop failed to destroy would still be counted here.
    EXPECT_EQ(FrGetLiveCount(FrLive::Node), 0);
}

TEST_F(EffectNodeEmitterTest, PoolDropsEmissionsBeyondCapacityAndWorldSpaceMovesOnlyPosition) {
    std::vector<uint32_t> p = particleCells();
    // Two emissions of three ask for six particles with room for five. The second one places only
    // two, and EmittedCount counts those that got a place, so it ends at 5 and not 6.
    p[19] = 5;
    p[21] = 3;
    p[1] = 1;                      // world offset by the owner's position
    p[29] = p[30] = cellFloat(1);  // velocity x 1
    EffectNodeParticles* n = particles(p);
    nodeStep(n, &m_, 0.5f);
    nodeStep(n, &m_, 0.5f);
    EXPECT_EQ(n->LiveCount(), 5);
    EXPECT_EQ(n->EmittedCount(), 5);
    // FirstLive is an index into the pool array. Read before the draw, the particle still stands
    // at the owner's x and y, while its velocity of 1 shows no trace of the owner's position.
    const EffectParticle& q = n->Pool()[n->FirstLive()];
    EXPECT_FLOAT_EQ(q.position[0], 5.0f);
    EXPECT_FLOAT_EQ(q.position[1], 6.0f);
    EXPECT_FLOAT_EQ(q.velocity[0], 1.0f);
    // The draw is passed 0 time, so the half unit of movement seen in the vertex has to come from
    // the step that the last update kept.
    ASSERT_EQ(n->OnDraw(&m_, 0.0f), 1);
    EXPECT_EQ(n->VertexCount(), 5);
    // Stepped by the kept step: 5 + 1 x 0.5.
    EXPECT_FLOAT_EQ(n->Vertices()[0].x, 5.5f);
    EXPECT_FLOAT_EQ(n->Vertices()[0].width, 2.0f);
    EXPECT_FLOAT_EQ(n->Vertices()[0].height, 3.0f);
    FrNodeDestroy<EffectNodeParticles>(n);
}

TEST_F(EffectNodeEmitterTest, FramePlayModesWalkTheSheet) {
    struct Case {
        int32_t first, last, loop;
        std::vector<int> frames;  // distinct frames in order
    };
    // A first frame above the last one runs through the end of the 16-frame sheet and on from 0:
    // 14, 15, 0, 1. With loop 1 the sequence then starts again at the first frame.
    const Case cases[] = {
        {14, 1, 1, {14, 15, 0, 1, 14, 15}},
        {14, 1, 0, {14, 15, 0, 1}},
        {2, 4, 1, {2, 3, 4, 2, 3}},
        {2, 4, 0, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> p = particleCells();
        p[22] = 1;
        p[23] = cellFloat(1);  // one particle
        p[48] = 1;
        p[51] = cellFloat(0.1f);
        p[52] = uint32_t(c.loop);
        p[53] = 4;
        p[54] = 0;  // rows as columns
        p[55] = uint32_t(c.first);
        p[56] = uint32_t(c.last);
        EffectNodeParticles* n = particles(p);
        std::vector<int> seen;
        // 24 steps of 0.05 make 1.2, twelve times the 0.1 in cell 51, which leaves ample time for
        // the longest list of six. A frame can show on several steps, so only changes are
        // recorded.
        for (int i = 0; i < 24; ++i) {
            nodeStep(n, &m_, 0.05f);
            ASSERT_EQ(n->OnDraw(&m_, 0.0f), 1);
            const int f = frameOf(n->Vertices()[0], 4, 4);
            if (seen.empty() || seen.back() != f)
                seen.push_back(f);
            if (seen.size() == c.frames.size())
                break;
        }
        EXPECT_EQ(seen, c.frames) << "first " << c.first << " loop " << c.loop;
        FrNodeDestroy<EffectNodeParticles>(n);
    }
}

TEST_F(EffectNodeEmitterTest, SpeedRuleKillsAtFirstDrawAndKeysShapeColourAndScale) {
    std::vector<uint32_t> p = particleCells();
    p[22] = 1;
    p[23] = cellFloat(1);
    // The particle has no velocity, and a speed of 0 already meets the threshold of 0, so the rule
    // applies the first time it is tested.
    p[43] = 1;  // dies at speed >= 0
    p[44] = 0;
    EffectNodeParticles* n = particles(p);
    nodeStep(n, &m_, 0.25f);
    ASSERT_EQ(n->OnDraw(&m_, 0.0f), 1);
    EXPECT_EQ(n->VertexCount(), 1);
    EXPECT_EQ(n->Vertices()[0].colour, 0u);  // drawn once, transparent
    EXPECT_EQ(n->LiveCount(), 1);
    // The draw that ends the particle leaves it in the live list. The next update takes it out, so
    // the count drops only after this step.
    nodeStep(n, &m_, 0.25f);
    EXPECT_EQ(n->LiveCount(), 0);  // back in the pool
    EXPECT_EQ(n->OnDraw(&m_, 0.0f), 0);
    FrNodeDestroy<EffectNodeParticles>(n);

    // Two scale keys (1, 1) -> (3, 5) over 1; colour keys red -> blue over 1.
    p = particleCells();
    p[22] = 1;
    p[23] = cellFloat(1);
    p[14] = 1;
    // A key is its time followed by the x and y scale. Halfway, x is 1 + 2 x 0.5 = 2 and y is 1 +
    // 4 x 0.5 = 3, which makes the 2 by 3 particle 4 by 9.
    p[15] = cells_->KeyList(
        {{0, cellFloat(1), cellFloat(1)}, {cellFloat(1), cellFloat(3), cellFloat(5)}});
    // A key is its time, then red, green, blue and alpha. Halfway, red and blue are 0.5, and 127.5
    // is cut to 0x7F. Red is the lowest byte and alpha the highest, hence 0xFF7F007F.
    p[46] = cells_->KeyList(
        {{0, cellFloat(1), 0, 0, cellFloat(1)}, {cellFloat(1), 0, 0, cellFloat(1), cellFloat(1)}});
    n = particles(p);
    ASSERT_FALSE(n->flags & FrNode::kFailed);
    nodeStep(n, &m_, 0.5f);
    ASSERT_EQ(n->OnDraw(&m_, 0.0f), 1);
    EXPECT_FLOAT_EQ(n->Vertices()[0].width, 2.0f * 2.0f);
    EXPECT_FLOAT_EQ(n->Vertices()[0].height, 3.0f * 3.0f);
    EXPECT_EQ(n->Vertices()[0].colour, 0xFF7F007Fu);
    FrNodeDestroy<EffectNodeParticles>(n);

    // Colour mode 3 multiplies by the owner colour (1, 0.5, 0.25, 1).
    owners_.element.colour[1] = 0.5f;
    owners_.element.colour[2] = 0.25f;
    p[17] = 3;
    // A single white key leaves the owner colour as the only influence: 0.5 becomes 0x7F, and 0.25
    // x 255 = 63.75 is cut to 0x3F.
    p[46] = cells_->KeyList({{0, cellFloat(1), cellFloat(1), cellFloat(1), cellFloat(1)}});
    n = particles(p);
    nodeStep(n, &m_, 0.5f);
    ASSERT_EQ(n->OnDraw(&m_, 0.0f), 1);
    EXPECT_EQ(n->Vertices()[0].colour, 0xFF3F7FFFu);
    FrNodeDestroy<EffectNodeParticles>(n);
}

TEST_F(EffectNodeEmitterTest, RotationDrawsTurnedQuadsAndItsAbsenceTwoCornerSprites) {
    // The graphics system over its own block, for the frame's batch and display list.
    SvSystemConfig config;
    svtest::testConfig(config, 3);
    // The work block and the scratch memory are locals of the test, so they still exist when the
    // system is shut down at its end.
    tarnfix::GuestBuffer block(SvSystemGetWorkSize(&config));
    uint32_t scratchSize = 0x10000;
    tarnfix::GuestBuffer scratch(scratchSize);
    YqInstallGraphicsHooks();
    ASSERT_EQ(SvProcessStartup(&scratchSize, scratch.data()), 1);
    ASSERT_EQ(SvSystemInit(&config, block.data()), 1);
    auto* env = new SvEnv(8);
    // The draw records into the current environment, so it is set and the frame opened before a
    // node is drawn.
    SvSetCurrentEnv(env);
    SvBeginFrame();
    // Without rotation: one sprite run, a corner pair per particle; with it: one triangle strip.
    const struct {
        int32_t rotation;
        // Primitive 6 is the platform's sprite, given by two opposite corners and therefore unable
        // to turn; 4 is its triangle strip, with four corners for each particle.
        int32_t prim, vertices;
    } cases[] = {{0, 6, 2 * 3}, {1, 4, 4 * 3}};
    for (const auto& c : cases) {
        std::vector<uint32_t> p = particleCells();
        p[21] = 3;
        p[24] = uint32_t(c.rotation);
        EffectNodeParticles* n = particles(p);
        nodeStep(n, &m_, 0.25f);
        // The count before the draw is also the index of the entry that the draw adds.
        const int before = env->entryCount;
        ASSERT_EQ(n->OnDraw(&m_, 0.0f), 1);
        ASSERT_EQ(env->entryCount, before + 1) << c.rotation;
        const auto* r = static_cast<const SvBatchRecord*>(env->entries[before].data);
        ASSERT_TRUE(r && r->first && r->first->prim.first) << c.rotation;
        const SvDrawPacket* packet = r->first->prim.first;
        EXPECT_EQ(packet->prim, c.prim) << c.rotation;
        EXPECT_EQ(packet->vertexCount, c.vertices) << c.rotation;
        EXPECT_EQ(packet->next, nullptr) << c.rotation;
        FrNodeDestroy<EffectNodeParticles>(n);
    }
    SvEndFrame();
    // Cleared before the release, so that the current environment does not point at a released
    // object.
    SvSetCurrentEnv(nullptr);
    env->Release();
    SvSystemTerm();
    SvProcessShutdown();
}

TEST_F(EffectNodeEmitterTest, BadSetupsFailAndABadEntryIsReported) {
    struct Case {
        const char* what;
        int cell;
        uint32_t value;
        bool fails;
    };
    // The lists are built before the cases because a case stores the guest address of its list as
    // the cell value.
    const uint32_t oneKey = cells_->KeyList({{0, cellFloat(1), cellFloat(1)}});
    const uint32_t negative = cells_->KeyList({{cellFloat(-1), 0, 0, 0, 0}});
    // Each case breaks one limit of the default cells. For example, a 1 x 1 sheet has only frame
    // 0, so a last frame of 1 is past it. The entry past the texture is the one case that leaves
    // the node working.
    const Case cases[] = {
        {"capacity 0", 19, 0, true},           {"slot past the list", 49, 1, true},
        {"one scale key", 15, oneKey, true},   {"negative colour key time", 46, negative, true},
        {"frame past the sheet", 56, 1, true}, {"entry past the texture", 50, 5, false},
    };
    for (const Case& c : cases) {
        g_reports.clear();
        std::vector<uint32_t> p = particleCells();
        p[c.cell] = c.value;
        if (c.cell == 15)
            p[14] = 1;
        if (c.cell == 56)
            p[48] = 1;  // texture animation over a 1 x 1 sheet
        EffectNodeParticles* n = particles(p);
        // Failed nodes are stepped as well, so the update has to cope with a node whose setup did
        // not succeed.
        nodeStep(n, &m_, 0.25f);
        EXPECT_EQ(bool(n->flags & FrNode::kFailed), c.fails) << c.what;
        if (!c.fails) {
            ASSERT_EQ(g_reports.size(), 1u);
            // The last two values are the texture's entry count and the entry asked for. The node
            // falls back to entry 0 and still draws.
            EXPECT_EQ(g_reports[0], (std::vector<int32_t>{11102, 2, 5}));
            EXPECT_EQ(owners_.element.textureEntry, 0);
            EXPECT_EQ(n->OnDraw(&m_, 0.0f), 1);
        }
        FrNodeDestroy<EffectNodeParticles>(n);
    }
    EXPECT_EQ(FrGetLiveCount(FrLive::Node), 0);
}

TEST_F(EffectNodeEmitterTest, TrailFillsThePathAndIgnoresASecondZeroStep) {
    // Trail cells: path mode 2, two per emission, long life, one texture slot, capacity 64.
    std::vector<uint32_t> c(53, 0);
    c[0] = 2;
    c[1] = c[2] = 2;
    c[6] = c[7] = cellFloat(1);
    c[8] = c[9] = cellFloat(1);
    c[16] = 64;
    c[38] = 0;
    c[39] = cellFloat(100);
    c[47] = 1;
    auto* n = make<EffectNodeTrailParticles>(c);
    SvMatrix m = m_;
    m.m[3][0] = 0.0f;
    // The owner moves 1 along x a frame: until five points are recorded, particles fill the
    // segment of the two newest points at s = 0 and 1/2.
    const int32_t emitted[] = {1, 3, 5, 7, 9};
    for (int i = 0; i < 5; ++i) {
        nodeStep(n, &m, 0.25f);
        EXPECT_EQ(n->EmittedCount(), emitted[i]) << i;
        EXPECT_EQ(n->PathFill(), i + 1);
        // Frame 0 has no segment, and in frame 4 the fifth point ends the two-point filling, so
        // positions are checked for frames 1 to 3. In frame 2 the points are x = 1 and x = 2: s =
        // 0 lies on the newest point, 2.0, and s = 1/2 lies midway back, 1.5. The particle emitted
        // last heads the live list.
        if (i >= 1 && i < 4) {
            const EffectParticle& newest = n->Pool()[n->FirstLive()];
            const EffectParticle& before = n->Pool()[newest.next];
            EXPECT_FLOAT_EQ(newest.position[0], float(i) - 0.5f) << i;
            EXPECT_FLOAT_EQ(before.position[0], float(i)) << i;
        }
        m.m[3][0] += 1.0f;
    }
    // Two successive steps of 0 time: the first emits one particle, the second is ignored.
    nodeStep(n, &m, 0.0f);
    EXPECT_EQ(n->EmittedCount(), 10);
    nodeStep(n, &m, 0.0f);
    EXPECT_EQ(n->EmittedCount(), 10);
    // Command 0 shifts the path and the particles by a vector; other codes are ignored.
    const float before = n->Pool()[n->FirstLive()].position[1];
    const uint32_t by = cells_->Words({cellFloat(0), cellFloat(3), cellFloat(0)});
    // Code 1 gets the same vector first. Had it moved anything, the height below would have risen
    // by 6 instead of 3.
    EXPECT_EQ(n->Command(1, int32_t(by)), 0);
    EXPECT_EQ(n->Command(0, int32_t(by)), 1);
    EXPECT_FLOAT_EQ(n->Pool()[n->FirstLive()].position[1], before + 3.0f);
    ASSERT_EQ(n->OnDraw(&m, 0.0f), 1);
    EXPECT_EQ(n->VertexCount(), 10);
    FrNodeDestroy<EffectNodeTrailParticles>(n);
}

TEST_F(EffectNodeEmitterTest, ScreenAnchorsOfTheDisplay) {
    const float w = 480.0f, h = 272.0f;
    struct Case {
        int32_t code;
        float anchor, scale;
    };
    // Codes 3 and 4 are the left and right edges of a centred 16:9 area as high as the display, 5
    // and 6 those of a 4:3 area. At 480 x 272 the 4:3 area is 362.67 wide and runs from 58.67 to
    // 421.33.
    const Case cases[] = {
        {0, 0.0f, 480.0f},
        {1, 480.0f, 480.0f},
        {2, 240.0f, 480.0f},
        {3, 240.0f - 272.0f * 0.8888889f, 272.0f * 1.7777778f},
        {4, 240.0f + 272.0f * 0.8888889f, 272.0f * 1.7777778f},
        {5, 240.0f - 272.0f * 0.6666667f, 272.0f * 1.3333334f},
        {6, 240.0f + 272.0f * 0.6666667f, 272.0f * 1.3333334f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(FrScreenAnchorX(c.code, w, h), c.anchor) << c.code;
        EXPECT_FLOAT_EQ(FrScreenAreaWidth(c.code, w, h), c.scale) << c.code;
    }
    // A 16:9 area 272 high is 483.56 wide, slightly more than the display, so its left edge lies
    // just off the screen.
    EXPECT_NEAR(FrScreenAnchorX(3, w, h), -1.78f, 0.01f);
    EXPECT_FLOAT_EQ(FrScreenAnchorY(0, h), 0.0f);
    EXPECT_FLOAT_EQ(FrScreenAnchorY(1, h), 272.0f);
    EXPECT_FLOAT_EQ(FrScreenAnchorY(2, h), 136.0f);
}

TEST_F(EffectNodeEmitterTest, AnchoredQuadPlacesCornersAndKeepsThemOnAZeroStep) {
    SvSetDisplaySize(480.0f, 272.0f);
    // Corners: right-bottom minus 10; centre plus half the 16:9 width; left-top; centre.
    const uint32_t corners[4] = {
        cells_->Cells({1, 0, 1, 0, cellFloat(-10), cellFloat(-10)}),
        cells_->Cells({4, 1, 2, 1, cellFloat(0.5f), cellFloat(0.25f)}),
        cells_->Cells({0, 0, 0, 0, 0, 0}),
        cells_->Cells({2, 0, 2, 0, 0, 0}),
    };
    const uint32_t rec = cells_->Cells({2, uint32_t(-5), 1, cellFloat(3), cellFloat(0.1f),
                                        cellFloat(0.2f), cellFloat(0.9f), cellFloat(0.8f),
                                        corners[0], corners[1], corners[2], corners[3]});
    // The definition gets a one-word block holding the address of the record, not the record
    // itself.
    const uint32_t block = cells_->Words({rec});
    const uint32_t def = cells_->Definition(0, 0.0f, -1.0f, block);
    auto* q = owners_.make<EffectNodeScreenQuad>(def);
    nodeStep(q, &m_, 0.5f);
    const SvTexturedVertex* v = q->Vertices();
    EXPECT_FLOAT_EQ(v[0].x, 470.0f);
    EXPECT_FLOAT_EQ(v[0].y, 262.0f);
    // The flag of 1 beside the anchor code makes the offset a fraction of the area: 481.78 + 0.5 x
    // 483.56 = 723.56 across and 136 + 0.25 x 272 = 204 down. Corner 0 has flag 0, so its -10 is
    // taken in pixels.
    EXPECT_FLOAT_EQ(v[1].x, 240.0f + 272.0f * 0.8888889f + 0.5f * 272.0f * 1.7777778f);
    EXPECT_FLOAT_EQ(v[1].y, 136.0f + 0.25f * 272.0f);
    EXPECT_FLOAT_EQ(v[2].x, 0.0f);
    EXPECT_FLOAT_EQ(v[3].x, 240.0f);
    // UV: (left, top), (left, bottom), (right, top), (right, bottom).
    const float uv[4][2] = {{0.1f, 0.2f}, {0.1f, 0.8f}, {0.9f, 0.2f}, {0.9f, 0.8f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].u, uv[i][0]);
        EXPECT_FLOAT_EQ(v[i].v, uv[i][1]);
    }
    // The owner's second colour (1, 0.5, 0.25, 1), red low.
    EXPECT_EQ(v[0].colour, 0xFF3F7FFFu);
    EXPECT_TRUE(q->Visible());
    // Priority offset -5 on 3 draws at 0, on 10 at 5.
    EXPECT_EQ(q->DrawPriority(3), 0);
    EXPECT_EQ(q->DrawPriority(10), 5);
    // A zero step keeps the vertices though the display changed.
    SvSetDisplaySize(960.0f, 544.0f);
    nodeStep(q, &m_, 0.0f);
    EXPECT_FLOAT_EQ(q->Vertices()[0].x, 470.0f);
    nodeStep(q, &m_, 0.5f);
    EXPECT_FLOAT_EQ(q->Vertices()[0].x, 950.0f);
    // The display size outlives the node, so it is put back to the value the test began with.
    SvSetDisplaySize(480.0f, 272.0f);
    FrNodeDestroy<EffectNodeScreenQuad>(q);
}

}  // namespace
