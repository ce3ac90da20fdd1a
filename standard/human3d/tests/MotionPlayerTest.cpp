#include "standard/human3d/MotionPlayer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/human3d/ModelFile.h"
#include "standard/wq/wqDrawObject.h"
#include "tools/stdfixtures/ModelFixtures.h"

namespace {

using stdfix::appendF32;
using stdfix::appendU32;

constexpr uint32_t kImage = guest::kUserBase + 0x100000;
constexpr uint32_t kObject = guest::kUserBase + 0x200000;
const WqMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

class MotionPlayerTest : public ::testing::Test {
  protected:
    WqObject* object = nullptr;
    WqTreeNode* nodes = nullptr;
    WqPose poses[kSkeletonNodes + 2];

    // A 22-node chain skeleton (node i the child of node i-1), node i at (0, 1, 0) from its
    // parent, palette slot i, plus two spare records for walks.
    void SetUp() override {
        host::resetPlatform();
        object = guest::toHost<WqObject>(kObject);
        std::memset(object, 0, sizeof *object);
        object->nodeCount = kSkeletonNodes;
        object->nodes = kObject + 0x100;
        auto* table = guest::toHost<uint32_t>(object->nodes);
        nodes = guest::toHost<WqTreeNode>(kObject + 0x1000);
        for (int i = 0; i < kSkeletonNodes + 2; ++i) {
            WqTreeNode& n = nodes[i];
            std::memset(&n, 0, sizeof n);
            n.index = static_cast<int16_t>(i);
            n.paletteSlot = static_cast<int16_t>(i);
            n.translation[1] = 1.0f;
            n.scale[0] = n.scale[1] = n.scale[2] = 1.0f;
            n.offset = kIdentity;
            n.child = i + 1 < kSkeletonNodes ? guest::toGuest(&nodes[i + 1]) : 0;
            table[i] = guest::toGuest(&n);
        }
    }

    const WqMotion* Load(const stdfix::MotionDesc& d) {
        stdfix::ModelImageDesc image;
        image.chunks = {stdfix::motionChunk(d)};
        const stdfix::Bytes bytes = stdfix::modelImage(image);
        void* host = guest::toHost(kImage);
        std::memcpy(host, bytes.data(), bytes.size());
        const void* root = nullptr;
        EXPECT_EQ(ModelFile::FindMotion(&root, host, static_cast<uint32_t>(bytes.size())), 1);
        return static_cast<const WqMotion*>(root);
    }

    static stdfix::Bytes AngleKeys(std::initializer_list<std::pair<float, int32_t>> keys) {
        stdfix::Bytes b;
        for (auto [t, a] : keys) {
            appendF32(b, t);
            appendU32(b, static_cast<uint32_t>(a));
        }
        return b;
    }
};

TEST_F(MotionPlayerTest, TimeAdvancesOnlyWithAMotionAndBlendingTakesTheFirstTime) {
    MotionPlayer p;
    EXPECT_FLOAT_EQ(p.speed, 1.0f);
    EXPECT_EQ(p.mode, 0x40000u);
    EXPECT_FLOAT_EQ(p.blendFactor, 1.0f);
    p.time = 4.0f;
    p.Advance();
    EXPECT_FLOAT_EQ(p.time, 4.0f);
    EXPECT_FLOAT_EQ(p.EndFrame(), 0.0f);
    stdfix::MotionDesc d;
    d.start = 2.0f;
    d.end = 30.0f;
    const WqMotion* m = Load(d);
    const MotionPlayerSetup setup{object, poses, m, 1, nullptr};
    p.Setup(&setup);
    p.speed = 0.5f;
    p.Advance();
    EXPECT_FLOAT_EQ(p.time, 4.5f);
    EXPECT_FLOAT_EQ(p.StartFrame(), 2.0f);
    EXPECT_FLOAT_EQ(p.EndFrame(), 30.0f);
    p.SetBlend(7.0f, 9.0f, 0.5f);
    p.time = 20.0f;
    p.SetBlending(1);
    p.Apply();
    EXPECT_FLOAT_EQ(p.time, 7.0f);
}

TEST_F(MotionPlayerTest, SkeletonSamplingRules) {
    stdfix::MotionTrackDesc angle;
    angle.kind = 0x800;
    angle.keyType = 2 | 0x20000;
    angle.target = 3;
    angle.keys = AngleKeys({{0, 0}, {10, 10}});
    stdfix::MotionTrackDesc window = angle;  // 0x40 is ignored: the track clamps
    window.kind = 0x100;
    window.target = 4;
    window.keyType = 2 | 0x40 | 0x20000;
    window.keys.clear();
    for (float f : {0.0f, 0.0f, 10.0f, 10.0f}) {
        appendF32(window.keys, f);
    }
    window.loopEnd = 6.0f;
    stdfix::MotionTrackDesc squad = angle;
    squad.kind = 0x4000;
    squad.target = 5;
    squad.keyType = 2048 | 0x20000;
    squad.keys.clear();
    squad.keyStride = 20;
    for (int k = 0; k < 2; ++k) {
        for (float f : {10.0f * k, 0.0f, 0.6f, 0.0f, 0.8f}) {
            appendF32(squad.keys, f);
        }
    }
    stdfix::MotionDesc d;
    d.flags = 0x1 | 0x20000;
    d.end = 20.0f;
    d.tracks = {angle, window, squad};
    const WqMotion* m = Load(d);
    nodes[5].angles[0] = 2000;
    MotionSampler::Sample(poses, object, m, 3.5f);
    WqQuat expect;
    wqQuatFromEuler(&expect, 3, 0, 0, 0);  // trunc(0 x 0.65 + 10 x 0.35)
    EXPECT_FLOAT_EQ(poses[3].rotation.x, expect.x);
    EXPECT_FLOAT_EQ(poses[3].rotation.w, expect.w);
    MotionSampler::Sample(poses, object, m, 8.0f);
    EXPECT_FLOAT_EQ(poses[4].translation.x, 6.0f);  // clamped to the loop end
    wqQuatFromEuler(&expect, 2000, 0, 0, 0);
    EXPECT_FLOAT_EQ(poses[5].rotation.x, expect.x);  // squad keys leave the rest rotation
    EXPECT_FLOAT_EQ(poses[2].translation.y, 1.0f);   // untouched nodes rest
}

TEST_F(MotionPlayerTest, PaletteWalkStopsAtTheFirstSiblingBeyondTheSkeleton) {
    // Node 1 gets a sibling of index 22, and that one a sibling of index 2's twin record.
    WqTreeNode& beyond = nodes[kSkeletonNodes];
    beyond.index = 22;
    beyond.paletteSlot = 22;
    WqTreeNode& later = nodes[kSkeletonNodes + 1];
    later.index = 2;
    later.paletteSlot = 23;
    beyond.sibling = guest::toGuest(&later);
    nodes[1].sibling = guest::toGuest(&beyond);
    nodes[1].child = 0;
    nodes[1].nodeFlags = 0x8;
    nodes[1].offset.m[12] = 100.0f;
    nodes[0].offset.m[13] = 5.0f;
    MotionSampler::RestPoses(poses, object);
    poses[22] = poses[0];
    WqMatrix palette[24];
    std::memset(palette, 0, sizeof palette);
    WqMatrix stackBuf[32];
    wqMatrixStack stack;
    wqMatStackInit(&stack, stackBuf, 32);
    WqMatrix root = kIdentity;
    root.m[14] = -3.0f;
    SkeletonPalette::Build(palette, nullptr, object, poses, &root, &stack);
    EXPECT_FLOAT_EQ(palette[0].m[13], 1.0f + 5.0f);  // world x offset
    EXPECT_FLOAT_EQ(palette[0].m[14], -3.0f);
    EXPECT_FLOAT_EQ(palette[1].m[13], 2.0f);  // flag 0x8: the world matrix
    EXPECT_FLOAT_EQ(palette[1].m[12], 0.0f);
    EXPECT_FLOAT_EQ(palette[22].m[15], 0.0f);  // never written
    EXPECT_FLOAT_EQ(palette[23].m[15], 0.0f);
    EXPECT_FLOAT_EQ(palette[2].m[15], 0.0f);
    // The remembered root matrix serves a later call without one.
    std::memset(palette, 0, sizeof palette);
    SkeletonPalette::Build(palette, nullptr, object, poses, nullptr, &stack);
    EXPECT_FLOAT_EQ(palette[0].m[14], -3.0f);
}

TEST_F(MotionPlayerTest, MirrorSwapsAndNegates) {
    WqPose p[3] = {};
    p[0].rotation = {0.1f, 0.2f, 0.3f, 0.9f};
    p[1].rotation = {0.4f, 0.5f, 0.6f, 0.7f};
    PoseMirror::SwapMirrored(p, 0, 0);
    EXPECT_FLOAT_EQ(p[0].rotation.y, -0.2f);
    EXPECT_FLOAT_EQ(p[0].rotation.z, -0.3f);
    EXPECT_FLOAT_EQ(p[0].rotation.x, 0.1f);
    PoseMirror::SwapMirrored(p, 0, 1);
    EXPECT_FLOAT_EQ(p[0].rotation.x, 0.4f);
    EXPECT_FLOAT_EQ(p[0].rotation.y, -0.5f);
    EXPECT_FLOAT_EQ(p[1].rotation.y, 0.2f);
    EXPECT_FLOAT_EQ(p[1].rotation.w, 0.9f);
    // q+ x mirror(q- x identity): the half turn about y.
    p[2].rotation = {0, 0, 0, 1};
    PoseMirror::MirrorPair(p, 2, 2);
    EXPECT_NEAR(p[2].rotation.w, 0.0f, 1e-6f);
    EXPECT_NEAR(p[2].rotation.y, 1.0f, 1e-6f);
    EXPECT_NEAR(p[2].rotation.x, 0.0f, 1e-6f);
}

}  // namespace
