/*
 * Tests motion sampling and node matrices end to end. A motion is described by MotionDesc, built
 * into a model image, copied into guest memory and found again through ModelFile, so the key
 * layouts are read as they would be from a file. Sampling turns a motion and a node set into
 * poses; the palette builders then turn poses into matrices by walking the parent, child and
 * sibling links. Images and node sets sit at fixed addresses, so building a new one overwrites the
 * last. Expected values come from worked numbers or from the library's own math functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/human3d/ModelFile.h"
#include "standard/wq/wqLibrary.h"
#include "tools/stdfixtures/ModelFixtures.h"

namespace {

using stdfix::appendF32;
using stdfix::appendI16;
using stdfix::appendU32;
using stdfix::Bytes;
using stdfix::MotionDesc;
using stdfix::MotionTrackDesc;

// The regions lie 1 MiB apart, so an image shorter than that cannot run into the nodes; the
// linked-node test takes the next region up.
constexpr uint32_t kImage = guest::kUserBase + 0x100000;
constexpr uint32_t kNodes = guest::kUserBase + 0x200000;

const WqMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Compares components, so the sign counts: -q would fail against q although both give the same
// rotation.
void ExpectQuat(const WqQuat& a, const WqQuat& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
    EXPECT_NEAR(a.w, b.w, eps);
}

void ExpectMatrix(const WqMatrix& a, const WqMatrix& b, float eps = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a.m[i], b.m[i], eps) << "float " << i;
    }
}

WqQuat Euler(int32_t x, int32_t y, int32_t z, int32_t order = 0) {
    WqQuat q;
    wqQuatFromEuler(&q, x, y, z, order);
    return q;
}

Bytes F32Keys(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
        appendF32(b, v);
    }
    return b;
}

// A 32-bit angle key is a float time followed by an int32 angle, 8 bytes in all; tests for curved
// keys append their slopes or handles after it.
Bytes I32AngleKeys(std::initializer_list<std::pair<float, int32_t>> keys) {
    Bytes b;
    for (auto [t, a] : keys) {
        appendF32(b, t);
        appendU32(b, static_cast<uint32_t>(a));
    }
    return b;
}

Bytes I16Keys(std::initializer_list<int16_t> values) {
    Bytes b;
    for (int16_t v : values) {
        appendI16(b, v);
    }
    return b;
}

// A quaternion key is the time followed by x, y, z and w, which makes the stride of 20 that the
// tests pass.
Bytes QuatKeys(const std::vector<std::pair<float, WqQuat>>& keys) {
    Bytes b;
    for (auto& [t, q] : keys) {
        appendF32(b, t);
        appendF32(b, q.x);
        appendF32(b, q.y);
        appendF32(b, q.z);
        appendF32(b, q.w);
    }
    return b;
}

class WqMotionTest : public ::testing::Test {
  protected:
    void SetUp() override { host::resetPlatform(); }

    // Puts the built image at a fixed guest address and returns the motion found in it. A later
    // call with the same address overwrites the bytes, so a motion must not be used after the next
    // Load. The result is null when the motion is rejected, since the return code of FindMotion
    // stays 1 in that case as well.
    const WqMotion* Load(const MotionDesc& d, uint32_t at = kImage) {
        stdfix::ModelImageDesc image;
        image.chunks = {stdfix::motionChunk(d)};
        const Bytes bytes = stdfix::modelImage(image);
        void* host = guest::toHost(at);
        std::memcpy(host, bytes.data(), bytes.size());
        const void* root = nullptr;
        EXPECT_EQ(ModelFile::FindMotion(&root, host, static_cast<uint32_t>(bytes.size())), 1);
        return static_cast<const WqMotion*>(root);
    }

    // A node set of `n` plain nodes (unit scale, no rotation), node i the child of node i-1.
    WqNodeSet* Nodes(int n) {
        // The set always lands on the same address, so a second call resets the first n nodes and
        // the tests rely on this to drop flags and sizes from an earlier setup.
        auto* set = guest::toHost<WqNodeSet>(kNodes);
        std::memset(set, 0, sizeof *set);
        set->nodeCount = n;
        set->nodes = kNodes + 64;
        WqNode* nodes = guest::toHost<WqNode>(set->nodes);
        for (int i = 0; i < n; ++i) {
            WqNode& node = nodes[i];
            std::memset(&node, 0, sizeof node);
            node.paletteSlot = static_cast<int16_t>(i);
            node.parent = static_cast<int16_t>(i - 1);
            // The result is a single chain: node 0 has parent -1 and the last node has child -1.
            // Tests that need a branch rewrite the links afterwards.
            node.child = static_cast<int16_t>(i + 1 < n ? i + 1 : -1);
            node.sibling = -1;
            node.scale[0] = node.scale[1] = node.scale[2] = 1.0f;
            node.offset = kIdentity;
        }
        return set;
    }
    // Repeats the offset of 64 used by Nodes; the two must change together.
    WqNode* Node(int i) { return &guest::toHost<WqNode>(kNodes + 64)[i]; }

    // Samples one track on a one-node set. Bit 0x1 enables node motion and 0x20000 clamps the
    // time, and with a range of -100 to 100 the times used by the tests reach the track unchanged.
    WqPose SampleOne(const MotionTrackDesc& track, float t, uint32_t nodeFlags = 0) {
        MotionDesc d;
        d.flags = 0x1 | 0x20000;
        d.start = -100.0f;
        d.end = 100.0f;
        d.tracks = {track};
        const WqMotion* m = Load(d);
        WqNodeSet* set = Nodes(1);
        Node(0)->flags = nodeFlags;
        WqPose pose;
        wqMotionSampleNode(&pose, set, 0, m, t);
        return pose;
    }
};

TEST_F(WqMotionTest, TimeModesMapAndGate) {
    struct Case {
        uint32_t mode;
        float t;
        int active;
        float mapped;
    };
    // With a range of 0 to 10: 0x40000 repeats, 0x80000 runs back and forth, 0x10000 plays once
    // and 0x20000 clamps. Going back and forth has a period of 20, so 12 gives 20 - 12 = 8 and 25
    // gives 25 - 20 = 5. When repeating, 10 lands on the start but -10 on the end. Playing once is
    // already inactive at the end time itself, and an inactive result here still writes the time
    // unchanged.
    const Case cases[] = {
        {0x40000, 25, 1, 5},  {0x40000, -3, 1, 7},    {0x40000, 10, 1, 0},  {0x40000, -10, 1, 10},
        {0x40000, 4, 1, 4},   {0x80000, 12, 1, 8},    {0x80000, 25, 1, 5},  {0x80000, -3, 1, 3},
        {0x10000, 10, 0, 10}, {0x10000, 9.5, 1, 9.5}, {0x20000, 10, 1, 10}, {0x20000, 14, 1, 10},
        {0x20000, -2, 1, 0},  {0x100000, 5, 0, 5},    {0, 5, 0, 5},
    };
    for (const Case& c : cases) {
        float out = -999.0f;
        EXPECT_EQ(wqMotionMapTime(&out, c.mode, 0.0f, 10.0f, c.t), c.active)
            << std::hex << c.mode << " t " << c.t;
        EXPECT_FLOAT_EQ(out, c.mapped) << std::hex << c.mode << " t " << c.t;
    }
    // With bit 0x40 set, the window stays open for less than one frame past the end: 10.5 is
    // active, 11 is not.
    float out = -999.0f;
    EXPECT_EQ(wqMotionMapTime(&out, 0x40 | 0x40000, 0.0f, 10.0f, 10.5f), 1);
    EXPECT_EQ(wqMotionMapTime(&out, 0x40 | 0x40000, 0.0f, 10.0f, 11.0f), 0);
    EXPECT_FLOAT_EQ(out, -999.0f);  // the window mode writes no time
}

// One channel per key form of the file format, sampled through a loaded motion.
TEST_F(WqMotionTest, EveryKeyFormEvaluates) {
    // Bezier handles a third of the way along the 10 frames make time run evenly along the curve,
    // so the straight line has values that can be read off.
    const float third = 10.0f / 3.0f;
    struct Case {
        const char* name;
        MotionTrackDesc track;
        float t;
        float expect[3];  // translation, scale or angles by channel
        int channel;      // 0 translation, 1 scale, 2 angles x, y, z
    };
    // The kind picks the channel: 0x100, 0x200 and 0x400 are translation x, y and z, 0x800 to
    // 0x2000 the angles, 0x8000 upwards the scale, and a combined mask such as 0x700 drives three
    // at once. Bit 0x10 marks 16-bit keys. The type is 2 for linear, 4 for step, 16 for Bezier and
    // 32 for Hermite, joined here with the clamping time mode. The stride is in bytes and must
    // match the key layout.
    auto track = [](uint32_t kind, uint32_t type, Bytes keys, uint32_t stride) {
        MotionTrackDesc t;
        t.kind = kind;
        t.keyType = type | 0x20000;
        t.loopStart = -100.0f;
        t.loopEnd = 100.0f;
        t.keys = std::move(keys);
        t.keyStride = stride;
        return t;
    };
    // Linear keys treat the two ends differently: at -5, before the first key, the line is
    // extended to -5, while at 20, past the last key, the value stays at 10. Bezier keys hold
    // time, value, incoming handle and outgoing handle, the handles as offsets from the key;
    // Hermite keys hold time, value and the two slopes. Components a track does not drive keep
    // their rest value, 0 for translation and angles and 1 for scale.
    const Case cases[] = {
        {"F32 linear", track(0x100, 2, F32Keys({0, 0, 10, 10}), 8), 5, {5, 0, 0}, 0},
        {"F32 linear before", track(0x100, 2, F32Keys({0, 0, 10, 10}), 8), -5, {-5, 0, 0}, 0},
        {"F32 linear after", track(0x100, 2, F32Keys({0, 0, 10, 10}), 8), 20, {10, 0, 0}, 0},
        {"F32 step", track(0x200, 4, F32Keys({0, 3, 10, 7}), 8), 9, {0, 3, 0}, 0},
        {"F32 Bezier straight",
         track(0x400, 16, F32Keys({0, 0, 0, 0, third, third, 10, 10, -third, -third, 0, 0}), 24),
         5,
         {0, 0, 5},
         0},
        {"F32 Hermite",
         track(0x8000, 32, F32Keys({0, 0, 0, 1, 10, 10, 1, 0}), 16),
         5,
         {5, 1, 1},
         1},
        {"VEC3 linear",
         track(0x700, 2, F32Keys({0, 0, 0, 0, 10, 10, 20, 30}), 16),
         5,
         {5, 10, 15},
         0},
        {"VEC3 step", track(0x38000, 4, F32Keys({0, 2, 3, 4, 10, 5, 6, 7}), 16), 5, {2, 3, 4}, 1},
        {"I32 linear", track(0x800, 2, I32AngleKeys({{0, 0}, {10, 1000}}), 8), 5, {500, 0, 0}, 2},
        {"I32 step", track(0x1000, 4, I32AngleKeys({{0, 100}, {10, 1000}}), 8), 5, {0, 100, 0}, 2},
        {"I16 linear", track(0x800 | 0x10, 2, I16Keys({0, 0, 10, 1000}), 4), 5, {500, 0, 0}, 2},
        {"I16 step", track(0x2000 | 0x10, 4, I16Keys({0, 40, 10, 1000}), 4), 9.9f, {0, 0, 40}, 2},
        {"I32x3 linear",
         track(
             0x3800, 2,
             [] {
                 Bytes b = F32Keys({0});
                 for (int32_t v : {0, 0, 0})
                     appendU32(b, static_cast<uint32_t>(v));
                 appendF32(b, 10);
                 for (int32_t v : {100, 200, 300})
                     appendU32(b, static_cast<uint32_t>(v));
                 return b;
             }(),
             16),
         5,
         {50, 100, 150},
         2},
        {"I16x3 step",
         track(0x3800 | 0x10, 4, I16Keys({0, 11, 22, 33, 10, 1, 2, 3}), 8),
         5,
         {11, 22, 33},
         2},
    };
    for (const Case& c : cases) {
        const WqPose p = SampleOne(c.track, c.t);
        if (c.channel == 0) {
            EXPECT_NEAR(p.translation.x, c.expect[0], 1e-4f) << c.name;
            EXPECT_NEAR(p.translation.y, c.expect[1], 1e-4f) << c.name;
            EXPECT_NEAR(p.translation.z, c.expect[2], 1e-4f) << c.name;
        } else if (c.channel == 1) {
            EXPECT_NEAR(p.scale.x, c.expect[0], 1e-4f) << c.name;
            EXPECT_NEAR(p.scale.y, c.expect[1], 1e-4f) << c.name;
            EXPECT_NEAR(p.scale.z, c.expect[2], 1e-4f) << c.name;
        } else {
            SCOPED_TRACE(c.name);
            // The pose stores a quaternion, not angles, so the expected angles go through the same
            // conversion before the comparison.
            ExpectQuat(p.rotation,
                       Euler(static_cast<int32_t>(c.expect[0]), static_cast<int32_t>(c.expect[1]),
                             static_cast<int32_t>(c.expect[2])));
        }
    }
}

TEST_F(WqMotionTest, AngleHermiteAndBezierTruncate) {
    // Slopes 100 per frame at both ends over 0 -> 1000: the straight line, 350 at 3.5.
    Bytes hermite = I32AngleKeys({{0, 0}});
    // The two slopes follow the angle, giving 4 + 4 + 4 + 4 = 16 bytes for a key. They are floats
    // even though the angle is an integer.
    appendF32(hermite, 100);
    appendF32(hermite, 100);
    Bytes k1 = I32AngleKeys({{10, 1000}});
    hermite.insert(hermite.end(), k1.begin(), k1.end());
    appendF32(hermite, 100);
    appendF32(hermite, 100);
    MotionTrackDesc t;
    t.kind = 0x800;
    t.keyType = 32 | 0x20000;
    t.loopStart = -100;
    t.loopEnd = 100;
    t.keys = hermite;
    t.keyStride = 16;
    ExpectQuat(SampleOne(t, 3.5f).rotation, Euler(350, 0, 0));
    // 16-bit Hermite keys: int16 time and angle, then the two slopes.
    Bytes h16 = I16Keys({0, 0});
    appendF32(h16, 100);
    appendF32(h16, 100);
    Bytes k16 = I16Keys({10, 1000});
    h16.insert(h16.end(), k16.begin(), k16.end());
    appendF32(h16, 100);
    appendF32(h16, 100);
    t.kind = 0x1000 | 0x10;
    t.keys = h16;
    // 2 + 2 bytes for time and angle plus two 4-byte slopes. At 2.5 frames a slope of 100 gives
    // 250.
    t.keyStride = 12;
    ExpectQuat(SampleOne(t, 2.5f).rotation, Euler(0, 250, 0));
    // Bezier angle keys with straight handles.
    const float third = 10.0f / 3.0f;
    // The inner handles lie 10/3 frames and 1000/3 angle units from their keys, a slope of 100, so
    // the midpoint is 500. The outer handles have no segment to shape and stay 0.
    Bytes bz = I32AngleKeys({{0, 0}});
    for (float f : {0.0f, 0.0f, third, third * 100.0f})
        appendF32(bz, f);
    Bytes b1 = I32AngleKeys({{10, 1000}});
    bz.insert(bz.end(), b1.begin(), b1.end());
    for (float f : {-third, -third * 100.0f, 0.0f, 0.0f})
        appendF32(bz, f);
    t.kind = 0x2000;
    t.keyType = 16 | 0x20000;
    t.keys = bz;
    t.keyStride = 24;
    ExpectQuat(SampleOne(t, 5.0f).rotation, Euler(0, 0, 500));
}

TEST_F(WqMotionTest, QuaternionKeysAndSquadSegments) {
    std::vector<std::pair<float, WqQuat>> keys;
    for (int i = 0; i < 5; ++i) {
        // The angles grow unevenly, x in equal steps, y back and forth, z with the square of i. On
        // a steady turn squad and slerp would coincide and the last check of this test could not
        // tell them apart.
        keys.push_back({10.0f * i, Euler(3000 * i, 1000 * (i % 2), 500 * i * i)});
    }
    MotionTrackDesc t;
    t.kind = 0x4000;
    t.loopStart = -100;
    t.loopEnd = 100;
    t.keys = QuatKeys(keys);
    t.keyStride = 20;
    // Compares with a slerp between keys seg and seg + 1. The keys are 10 frames apart, so time
    // 12.5 is segment 1 with weight 0.25.
    auto expectSlerp = [&](int seg, float s, const WqQuat& got) {
        WqQuat e;
        wqQuatSlerp(&e, &keys[seg].second, &keys[seg + 1].second, s);
        ExpectQuat(got, e);
    };
    // On quaternion keys, type 1024 selects slerp, 512 nlerp, 4 step and 2048 squad.
    t.keyType = 1024 | 0x20000;
    expectSlerp(1, 0.25f, SampleOne(t, 12.5f).rotation);
    t.keyType = 512 | 0x20000;
    {
        WqQuat e;
        wqQuatNlerp(&e, &keys[2].second, &keys[3].second, 0.5f);
        ExpectQuat(SampleOne(t, 25.0f).rotation, e);
    }
    t.keyType = 4 | 0x20000;
    ExpectQuat(SampleOne(t, 19.0f).rotation, keys[1].second);
    t.keyType = 2048 | 0x20000;
    // Squad needs a key on either side of the segment. The first and last segments lack one, so
    // they fall back to a plain slerp.
    expectSlerp(0, 0.5f, SampleOne(t, 5.0f).rotation);
    expectSlerp(3, 0.5f, SampleOne(t, 35.0f).rotation);
    // Segments 1 and 2 have both neighbours: segment 1 uses keys 0 to 3, segment 2 keys 1 to 4.
    // Each control point is worked out from a key and the keys before and after it.
    for (int seg : {1, 2}) {
        WqQuat a, b, e;
        wqQuatSquadControl(&a, &keys[seg - 1].second, &keys[seg].second, &keys[seg + 1].second);
        wqQuatSquadControl(&b, &keys[seg].second, &keys[seg + 1].second, &keys[seg + 2].second);
        wqQuatSquad(&e, &keys[seg].second, &a, &b, &keys[seg + 1].second, 0.3f);
        ExpectQuat(SampleOne(t, 10.0f * seg + 3.0f).rotation, e);
        WqQuat slerp;
        wqQuatSlerp(&slerp, &keys[seg].second, &keys[seg + 1].second, 0.3f);
        // Without this the test would also pass if inner segments fell back to slerp.
        EXPECT_GT(std::fabs(e.x - slerp.x) + std::fabs(e.y - slerp.y) + std::fabs(e.z - slerp.z),
                  1e-4f);
    }
}

TEST_F(WqMotionTest, QuaternionTrackBeatsAngleTrackAndNoRotationNodes) {
    const WqQuat q = Euler(0, 4000, 0);
    MotionTrackDesc angle;
    angle.kind = 0x800;
    angle.keyType = 4 | 0x20000;
    angle.loopStart = -100;
    angle.loopEnd = 100;
    angle.keys = I32AngleKeys({{0, 7000}});
    MotionTrackDesc quat = angle;
    quat.kind = 0x4000;
    quat.keys = QuatKeys({{0, q}});
    quat.keyStride = 20;
    // Both orders are tried because the quaternion track has to win by its kind and not by being
    // evaluated last.
    for (bool quatFirst : {true, false}) {
        MotionDesc d;
        d.start = -100;
        d.end = 100;
        d.tracks = quatFirst ? std::vector{quat, angle} : std::vector{angle, quat};
        const WqMotion* m = Load(d);
        WqNodeSet* set = Nodes(1);
        WqPose pose;
        wqMotionSampleNode(&pose, set, 0, m, 1.0f);
        ExpectQuat(pose.rotation, q);
    }
    // A node without rotation (flag 0x2) and rest angles takes an x track as (x, 0, 0).
    MotionDesc d;
    d.start = -100;
    d.end = 100;
    d.tracks = {angle};
    const WqMotion* m = Load(d);
    WqNodeSet* set = Nodes(1);
    Node(0)->flags = 0x2;
    // This rest angle must not show up in the result: with flag 0x2 the y and z parts count as 0
    // even though the node stores a value.
    Node(0)->angles[1] = 9000;
    WqPose pose;
    wqMotionSampleNode(&pose, set, 0, m, 1.0f);
    ExpectQuat(pose.rotation, Euler(7000, 0, 0));
}

TEST_F(WqMotionTest, MotionGatesRestPosesAndAllNodeWalk) {
    MotionTrackDesc t;
    t.kind = 0x100;
    t.keyType = 2 | 0x20000;
    t.loopStart = 0;
    t.loopEnd = 10;
    t.keys = F32Keys({0, 0, 10, 10});
    MotionTrackDesc t2 = t;
    t2.target = 2;
    t2.kind = 0x200;
    MotionDesc d;
    d.flags = 0x1 | 0x10000;  // once over 0..10
    // Nodes 0 and 2 have tracks whose value equals the time; node 1 has none and has to come out
    // with its rest pose, including its rest angle.
    d.tracks = {t, t2};
    const WqMotion* m = Load(d);
    WqNodeSet* set = Nodes(3);
    Node(0)->translation[0] = 7.0f;
    Node(1)->translation[1] = 8.0f;
    Node(1)->angles[0] = 1234;
    WqPose poses[3];
    wqMotionSampleAll(poses, set, m, 4.0f);
    EXPECT_FLOAT_EQ(poses[0].translation.x, 4.0f);
    EXPECT_FLOAT_EQ(poses[1].translation.y, 8.0f);
    ExpectQuat(poses[1].rotation, Euler(1234, 0, 0));
    EXPECT_FLOAT_EQ(poses[2].translation.y, 4.0f);
    // Once mode at t = end: every node shows its rest pose.
    wqMotionSampleAll(poses, set, m, 10.0f);
    EXPECT_FLOAT_EQ(poses[0].translation.x, 7.0f);
    EXPECT_FLOAT_EQ(poses[2].translation.y, 0.0f);
    // Without node motion the poses stay as they were.
    d.flags = 0x10000;
    m = Load(d);
    // The value -1 is a marker. A motion without bit 0x1 writes nothing at all, unlike one that
    // has ended, which writes rest poses. A caller therefore has to have filled the poses
    // beforehand.
    poses[0].translation.x = -1.0f;
    wqMotionSampleAll(poses, set, m, 4.0f);
    wqMotionSampleNode(&poses[0], set, 0, m, 4.0f);
    EXPECT_FLOAT_EQ(poses[0].translation.x, -1.0f);
    // A track outside its first..last frames leaves the rest value.
    d.flags = 0x1 | 0x20000;
    // The track now starts at frame 5 and is sampled at 4, so node 0 falls back to its rest x of 7
    // although the motion itself is active.
    t.first = 5;
    d.tracks = {t};
    m = Load(d);
    wqMotionSampleNode(&poses[0], set, 0, m, 4.0f);
    EXPECT_FLOAT_EQ(poses[0].translation.x, 7.0f);
}

TEST_F(WqMotionTest, PoseBlendAndSkeletonRules) {
    WqPose a{{0, 0, 0, 1}, Euler(0, 0, 0), {1, 1, 1, 1}};
    WqPose b{{10, 20, 30, 1}, Euler(0, 8000, 0), {3, 3, 3, 1}};
    // Writes over its own first input. A quarter of the way gives 20 x 0.25 = 5 for y, 1 + 2 x
    // 0.25 = 1.5 for the scale and 8000 x 0.25 = 2000 for the angle.
    wqPoseBlend(&a, &a, &b, 1, 0.25f);
    EXPECT_FLOAT_EQ(a.translation.y, 5.0f);
    EXPECT_FLOAT_EQ(a.scale.z, 1.5f);
    ExpectQuat(a.rotation, Euler(0, 2000, 0), 1e-3f);  // table sines
    // Linear int32 angle keys 0 and 10: the skeleton rules weight from the first key.
    MotionDesc d;
    MotionTrackDesc t;
    t.kind = 0x800;
    t.keyType = 2 | 0x20000;
    t.loopEnd = 10;
    t.keys = I32AngleKeys({{0, 0}, {10, 10}});
    d.tracks = {t};
    const WqMotion* m = Load(d);
    WqNodeSet* set = Nodes(1);
    const WqNodeRest rest = wqNodeRestOf(Node(0), 0);
    for (auto [rules, expect] :
         {std::pair{WqSampleRules::Skeleton, 3}, {WqSampleRules::Library, 4}}) {
        WqPose pose;
        WqNodeChannels ch;
        // Start fills the pose and channels from the rest values and has to come before the
        // evaluation, which replaces just what the tracks drive.
        wqMotionStartNode(&pose, &ch, rest);
        wqMotionEvalNode(&pose, &ch, rest, m, 0, 3.5f, rules);
        // The exact value 3.5 cannot be held by an integer angle, so the rule set decides between
        // 3 and 4.
        EXPECT_EQ(ch.angles[0], expect);
    }
    (void)set;
}

TEST_F(WqMotionTest, BrokenMotionsAreNotFound) {
    MotionTrackDesc t;
    t.kind = 0x700;
    t.keyType = 2 | 0x20000;
    t.keys = F32Keys({0, 1, 2, 3, 10, 4, 5, 6});
    t.keyStride = 16;
    struct Case {
        const char* name;
        int32_t keyCount;
        int32_t trackCount;
        bool found;
    };
    // The counts are written into the image as given, and a trackCount of -1 keeps the real one.
    // 100000 keys of 16 bytes would need 1.6 MB, far more than the image holds, so the motion has
    // to be refused before a key is read.
    const Case cases[] = {
        {"whole", 2, -1, true},
        {"keys past the image", 100000, -1, false},
        {"no keys", 0, -1, false},
        {"tracks past the image", 2, 5000000, false},
    };
    for (const Case& c : cases) {
        MotionDesc d;
        t.keyCount = c.keyCount;
        d.tracks = {t};
        d.trackCount = c.trackCount;
        stdfix::ModelImageDesc image;
        image.chunks = {stdfix::motionChunk(d)};
        const Bytes bytes = stdfix::modelImage(image);
        void* host = guest::toHost(kImage);
        std::memcpy(host, bytes.data(), bytes.size());
        // Starts as a non-null pointer, so a null afterwards proves that FindMotion wrote it. The
        // return value is 1 for the rejected cases too, hence callers must test the pointer.
        const void* root = reinterpret_cast<const void*>(&c);
        EXPECT_EQ(ModelFile::FindMotion(&root, host, static_cast<uint32_t>(bytes.size())), 1)
            << c.name;
        EXPECT_EQ(root != nullptr, c.found) << c.name;
    }
}

// Returns a x b, which applies b first; a child's world matrix is therefore the parent's matrix on
// the left and the local one on the right.
WqMatrix Mat(const WqMatrix& a, const WqMatrix& b) {
    WqMatrix out;
    wqMatMultiply(&out, &a, &b);
    return out;
}

WqMatrix Rot(int axis, int32_t angle) {
    WqMatrix m;
    if (axis == 0) {
        wqMatRotationX(&m, angle);
    } else if (axis == 1) {
        wqMatRotationY(&m, angle);
    } else {
        wqMatRotationZ(&m, angle);
    }
    return m;
}

WqMatrix Trans(float x, float y, float z) {
    WqMatrix m;
    wqMatTranslation(&m, x, y, z);
    return m;
}

WqVector Origin(const WqMatrix& m) {
    return {m.m[12], m.m[13], m.m[14], 1.0f};
}

// Adds what the palette builders work on: a matrix stack, the palette and one pose per node. There
// are 8 poses, so a set used with RestPoses may have at most 8 nodes.
class WqNodeTest : public WqMotionTest {
  protected:
    WqMatrix stackBuf[32];
    wqMatrixStack stack;
    WqMatrix palette[24];
    WqPose poses[8];

    void SetUp() override {
        WqMotionTest::SetUp();
        wqMatStackInit(&stack, stackBuf, 32);
        for (WqMatrix& m : palette) {
            std::memset(&m, 0x7F, sizeof m);  // marker: written entries differ
        }
    }
    void RestPoses(WqNodeSet* set) { wqNodeRestPoseAll(poses, set); }
};

TEST_F(WqNodeTest, PaletteEntriesAndWalk) {
    WqNodeSet* set = Nodes(3);
    Node(0)->translation[0] = 2.0f;
    Node(0)->angles[2] = 16384;  // a quarter turn about z
    Node(0)->paletteSlot = -1;
    Node(1)->translation[0] = 1.0f;
    Node(1)->flags = 0x8;
    Node(1)->paletteSlot = 3;
    Node(2)->translation[1] = 5.0f;
    Node(2)->paletteSlot = 4;
    Node(2)->offset = Trans(0, 0, -7);
    RestPoses(set);
    // World matrices build up down the chain. The quarter turn of node 0 puts node 1 at (2, 0, 0)
    // + (0, 1, 0) = (2, 1, 0), and turns the 5 along y of node 2 into -5 along x, which puts it at
    // (-3, 1, 0).
    wqNodeBuildPalette(palette, set, poses, nullptr, &stack);
    const WqMatrix world0 = Mat(Trans(2, 0, 0), Rot(2, 16384));
    const WqMatrix world1 = Mat(world0, Trans(1, 0, 0));
    const WqMatrix world2 = Mat(world1, Trans(0, 5, 0));
    ExpectMatrix(palette[3], world1);                        // flag 0x8: the world matrix
    ExpectMatrix(palette[4], Mat(world2, Trans(0, 0, -7)));  // world x offset
    uint32_t marker;
    std::memcpy(&marker, &palette[0], 4);
    EXPECT_EQ(marker, 0x7F7F7F7Fu);  // slot -1 writes nothing, its children are walked
    // The single-node builders agree with the walk.
    WqMatrix m;
    // The single-node functions return the world matrix alone; the offset of node 2 goes into its
    // palette entry but not into these results.
    wqNodeMatrixFromPoses(&m, set, 2, poses, nullptr);
    ExpectMatrix(m, world2);
    wqNodeRestMatrix(&m, set, 2, nullptr);
    ExpectMatrix(m, world2);
    // The walk has to pop as often as it pushes, or repeated calls with the same stack would run
    // it full.
    EXPECT_EQ(stack.depth, 0u);
}

TEST_F(WqNodeTest, RotationOrdersAndRestFlags) {
    WqNodeSet* set = Nodes(1);
    Node(0)->angles[0] = 3000;
    Node(0)->angles[1] = 5000;
    Node(0)->angles[2] = 7000;
    // The name lists the axes in the order they are applied, so the matrix for xyz has the x
    // rotation on the right.
    const WqMatrix xyz = Mat(Mat(Rot(2, 7000), Rot(1, 5000)), Rot(0, 3000));
    const WqMatrix xzy = Mat(Mat(Rot(1, 5000), Rot(2, 7000)), Rot(0, 3000));
    const WqMatrix zxy = Mat(Mat(Rot(1, 5000), Rot(0, 3000)), Rot(2, 7000));
    const struct {
        uint32_t order;
        const WqMatrix* expect;
    } cases[] = {{0, &xyz}, {0x300, &xyz}, {0x100, &xzy}, {0x400, &zxy}, {0x200, &xyz}};
    // The order is chosen by the whole value and not by single bits: 0x300 contains 0x100 and yet
    // gives xyz, as does 0x200.
    for (const auto& c : cases) {
        Node(0)->flags = c.order;
        WqMatrix m;
        wqNodeRestMatrix(&m, set, 0, nullptr);
        SCOPED_TRACE(c.order);
        ExpectMatrix(m, *c.expect);
    }
    // Flags 0x1, 0x2 and 0x4 leave only the normalisation of column 0.
    Node(0)->flags = 0x1 | 0x2 | 0x4 | 0x40000;
    Node(0)->translation[0] = 9.0f;
    Node(0)->scale[0] = 4.0f;
    WqMatrix ref = kIdentity;
    ref.m[0] = 3.0f;
    WqMatrix m;
    wqNodeRestMatrix(&m, set, 0, &ref);
    ExpectMatrix(m, kIdentity);
}

TEST_F(WqNodeTest, BillboardTakesTheReferenceRotation) {
    WqNodeSet* set = Nodes(2);
    Node(0)->angles[1] = 12000;
    Node(1)->flags = 0x1000;
    Node(1)->translation[2] = 3.0f;
    Node(1)->angles[0] = 4000;
    Node(1)->scale[1] = 2.0f;
    const WqMatrix ref = Mat(Trans(0, 0, -20), Rot(0, 9000));
    RestPoses(set);
    wqNodeBuildPalette(palette, set, poses, &ref, &stack);
    // The order matters. The translation of 3 is applied while the parent's rotation is still in
    // place, then the rotation part is replaced by the reference's, and the node's own rotation
    // and scale come last. Replacing the rotation first would move the node along the wrong axis.
    WqMatrix expect = Mat(Mat(ref, Rot(1, 12000)), Trans(0, 0, 3));
    wqMatCopyRotation(&expect, &ref);
    expect = Mat(expect, Rot(0, 4000));
    wqMatScaleLocal(&expect, 1.0f, 2.0f, 1.0f);
    ExpectMatrix(palette[1], expect);
}

TEST_F(WqNodeTest, TwoJointChainReachesStopsAndBends) {
    WqNodeSet* set = Nodes(4);  // 0 parent, 1 root, 2 middle, 3 end
    // Flags 0x8000, 0x10000 and 0x2000 mark the root, middle and end of a two-joint chain. The
    // boxHalf[0] of root and middle are the two bone lengths, so the reach is 1 + 1 = 2. The
    // translation of the end node is the target rather than an offset from its parent.
    Node(1)->flags = 0x8000;
    Node(1)->boxHalf[0] = 1.0f;
    Node(2)->flags = 0x10000;
    Node(2)->boxHalf[0] = 1.0f;
    Node(3)->flags = 0x2000;
    struct Case {
        float target[3];
        uint32_t bend;
        float end[3];
    };
    const Case cases[] = {
        {{2, 0, 0}, 0, {2, 0, 0}},  // straight, the end on the target
        {{3, 0, 0}, 0, {2, 0, 0}},  // out of reach: stops at 2 on the root-to-middle line
        {{0, 2, 0}, 0, {0, 2, 0}},
        {{1, 1, 0}, 0, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        Node(3)->translation[0] = c.target[0];
        Node(3)->translation[1] = c.target[1];
        Node(3)->translation[2] = c.target[2];
        RestPoses(set);
        wqNodeBuildPalette(palette, set, poses, nullptr, &stack);
        const WqVector e = Origin(palette[3]);
        EXPECT_NEAR(e.x, c.end[0], 1e-4f);
        EXPECT_NEAR(e.y, c.end[1], 1e-4f);
        EXPECT_NEAR(e.z, c.end[2], 1e-4f);
        WqMatrix single;
        // The single-node function has to solve the chain as well, without a walk having placed
        // the joints before it.
        wqNodeMatrixFromPoses(&single, set, 3, poses, nullptr);
        const WqVector s = Origin(single);
        EXPECT_NEAR(s.x, c.end[0], 1e-4f);
        EXPECT_NEAR(s.y, c.end[1], 1e-4f);
    }
    // Target (1, 1): the middle joint sits at (1, 0) or (0, 1); the bend flag mirrors it.
    Node(3)->translation[0] = 1.0f;
    Node(3)->translation[1] = 1.0f;
    WqVector mids[2];
    // The target lies sqrt(2) away with two bones of length 1, so the joint forms a right angle.
    // The two solutions mirror each other across the line x = y, which swaps the coordinates and
    // explains the crossed comparison below.
    for (uint32_t bend : {0u, 1u}) {
        Node(2)->flags = 0x10000 | (bend ? 0x20000 : 0);
        RestPoses(set);
        wqNodeBuildPalette(palette, set, poses, nullptr, &stack);
        mids[bend] = Origin(palette[2]);
        EXPECT_NEAR(mids[bend].x * mids[bend].x + mids[bend].y * mids[bend].y, 1.0f, 1e-4f);
    }
    EXPECT_NEAR(mids[0].x, mids[1].y, 1e-4f);
    EXPECT_NEAR(mids[0].y, mids[1].x, 1e-4f);
    EXPECT_GT(std::fabs(mids[0].x - mids[1].x), 0.5f);
}

TEST_F(WqNodeTest, AimChainAndTargetsOnTheZAxis) {
    WqNodeSet* set = Nodes(3);  // 0 parent, 1 aim root, 2 end
    Node(1)->flags = 0x4000;
    // The bone length 2 is multiplied by the node's x scale of 1.5, so the end sits at distance 3
    // whatever the distance of the target. For (3, -4, 0), of length 5, this gives (1.8, -2.4, 0).
    Node(1)->boxHalf[0] = 2.0f;
    Node(1)->scale[0] = 1.5f;
    Node(2)->flags = 0x2000;
    // The last two targets have no x or y part, so normalising that part would divide zero by
    // zero; the finite check on the matrix covers this.
    const float targets[][3] = {{0, 7, 0}, {3, -4, 0}, {0, 0, 5}, {0, 0, -5}};
    for (const auto& t : targets) {
        Node(2)->translation[0] = t[0];
        Node(2)->translation[1] = t[1];
        Node(2)->translation[2] = t[2];
        RestPoses(set);
        wqNodeBuildPalette(palette, set, poses, nullptr, &stack);
        const WqVector e = Origin(palette[2]);
        const float len = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
        // The end lies at 2 a (a = 1.5) along the direction of the target.
        EXPECT_NEAR(e.x, 3.0f * t[0] / len, 1e-4f);
        EXPECT_NEAR(e.y, 3.0f * t[1] / len, 1e-4f);
        EXPECT_NEAR(e.z, 3.0f * t[2] / len, 1e-4f);
        for (const float f : palette[1].m) {
            EXPECT_TRUE(std::isfinite(f));
        }
    }
    // A two-joint target on the root's z axis bends in a fixed plane, finite.
    WqNodeSet* two = Nodes(4);
    Node(1)->flags = 0x8000;
    Node(1)->boxHalf[0] = 1.0f;
    Node(2)->flags = 0x10000;
    Node(2)->boxHalf[0] = 1.0f;
    Node(3)->flags = 0x2000;
    // 1.5 is within the reach of 2, so the end must still arrive at the target even though the
    // target gives no bending direction.
    Node(3)->translation[2] = 1.5f;
    RestPoses(two);
    wqNodeBuildPalette(palette, two, poses, nullptr, &stack);
    for (int slot = 1; slot <= 3; ++slot) {
        for (const float f : palette[slot].m) {
            EXPECT_TRUE(std::isfinite(f));
        }
    }
    EXPECT_NEAR(Origin(palette[3]).z, 1.5f, 1e-4f);
}

TEST_F(WqNodeTest, SphereAndModelVisibility) {
    const int size[2] = {480, 272};
    wqInitScreen(size);
    WqMatrix proj;
    wqMatPerspective(&proj, 8192, 480.0f / 272.0f, 1.0f, 1000.0f);
    wqSetProjection(&proj, 0);
    // Depth is tested against this range and not against the 1 and 1000 of the projection, so the
    // sphere at z = -100 counts as crossing the far plane.
    wqSetClipRange(2.0f, 100.0f);
    const float n = 2.0f, f = 100.0f;
    const struct {
        float z, r;
        int code;
    } cases[] = {
        {-n, 1, 4}, {-n + 2, 1, 16}, {-(n + f) / 2, 0.5f, 2}, {-f, 1, 8}, {-f - 2, 1, 16},
    };
    for (const auto& c : cases) {
        const WqVector centre{0, 0, c.z, 1};
        EXPECT_EQ(wqSphereInFrustum(&centre, &kIdentity, c.r), c.code) << c.z;
    }
    const WqVector side{1000, 0, -50, 1};
    EXPECT_EQ(wqSphereInFrustum(&side, &kIdentity, 1), 16);
    const WqVector high{0, 1000, -50, 1};
    EXPECT_EQ(wqSphereInFrustum(&high, &kIdentity, 1), 16);
    const WqVector mid{0, 0, -50, 1};
    EXPECT_EQ(wqBoxInFrustum(&mid, &kIdentity, 1, 1, 1), 2);
    // The box extends 49 either way from -50, so from -1 to -99: it crosses the near plane but
    // stays short of the far one.
    EXPECT_EQ(wqBoxInFrustum(&mid, &kIdentity, 1, 1, 49), 4);
    const WqVector deep{0, 0, -90, 1};
    // From -75 to -105, across the far plane at -100.
    EXPECT_EQ(wqBoxInFrustum(&deep, &kIdentity, 1, 1, 15), 8);
    const WqMatrix turned = Mat(Trans(0, 0, -90), Rot(1, 16384));  // box x becomes depth
    const WqVector origin{0, 0, 0, 1};
    EXPECT_EQ(wqBoxInFrustum(&origin, &turned, 15, 1, 1), 8);
    EXPECT_EQ(wqBoxInFrustum(&origin, &turned, 1, 1, 15), 2);
    // A zero last argument gives 0, which is none of the codes above.
    EXPECT_EQ(wqSphereInFrustumScaled(&mid, &kIdentity, 0), 0);

    WqNodeSet* set = Nodes(1);
    set->radius = 1.0f;
    const WqMatrix ahead = Trans(0, 0, -50);
    const WqMatrix behind = Trans(0, 0, 50);
    // The model functions number their results differently: 2 is inside, 1 outside and 0 crossing
    // a plane.
    EXPECT_EQ(wqModelRestVisibility(set, &ahead), 2);
    EXPECT_EQ(wqModelRestVisibility(set, &behind), 1);
    const WqMatrix nearPlane = Trans(0, 0, -2);
    EXPECT_EQ(wqModelRestVisibility(set, &nearPlane), 0);
    EXPECT_EQ(wqModelVisibility(set, nullptr, &behind, 0.0f), 1);
    EXPECT_EQ(wqModelVisibility(set, nullptr, &ahead, 0.0f), 2);
    // A motion moving node 0 behind the camera; without node motion it gives -1.
    MotionTrackDesc t;
    t.kind = 0x400;
    t.keyType = 4 | 0x20000;
    // One step key sets z to 80, and with the model at -50 the node ends up at +30, behind the
    // camera.
    t.keys = F32Keys({0, 80});
    MotionDesc d;
    d.tracks = {t};
    const WqMotion* m = Load(d);
    EXPECT_EQ(wqModelVisibility(set, m, &ahead, 1.0f), 1);
    d.flags = 0x20000;
    m = Load(d);
    EXPECT_EQ(wqModelVisibility(set, m, &ahead, 1.0f), -1);
}

TEST_F(WqNodeTest, LinkedNodesMatchTheIndexForm) {
    // Index form: root, a two-joint chain under it (1, 2, 3), a node 4 beside the chain.
    WqNodeSet* set = Nodes(5);
    Node(0)->translation[2] = -2.0f;
    Node(1)->flags = 0x8000;
    Node(1)->boxHalf[0] = 1.0f;
    Node(2)->flags = 0x10000 | 0x20000;
    Node(2)->boxHalf[0] = 1.0f;
    Node(3)->flags = 0x2000;
    Node(3)->translation[0] = 1.2f;
    Node(3)->translation[1] = 0.6f;
    // Nodes made a plain chain in which 4 hangs below 3. These lines cut it there and attach 4
    // under the root as the sibling of 1, so the walk has to return from the chain with the root's
    // matrix restored.
    Node(3)->child = -1;
    Node(1)->sibling = 4;
    Node(4)->parent = 0;
    Node(4)->child = -1;
    Node(4)->translation[1] = 3.0f;
    RestPoses(set);
    wqNodeBuildPalette(palette, set, poses, nullptr, &stack);
    WqMatrix expect[5];
    // The expected values are saved first because the linked form writes to the same palette,
    // which is cleared before it runs.
    std::memcpy(expect, palette, sizeof expect);
    // Linked form of the same tree, stored in reverse order, node index = the index form's.
    constexpr uint32_t kObj = guest::kUserBase + 0x300000;
    auto* object = guest::toHost<WqObject>(kObj);
    std::memset(object, 0, sizeof *object);
    object->nodeCount = 5;
    object->nodes = kObj + 0x100;
    auto* table = guest::toHost<uint32_t>(object->nodes);
    auto* linked = guest::toHost<WqTreeNode>(kObj + 0x1000);
    // Links are guest addresses here, with 0 for none where the index form uses -1. Node i is
    // stored at linked[4 - i].
    auto addr = [&](int16_t i) { return i < 0 ? 0u : guest::toGuest(&linked[4 - i]); };
    for (int16_t i = 0; i < 5; ++i) {
        const WqNode& n = *Node(i);
        WqTreeNode& t = linked[4 - i];
        std::memset(&t, 0, sizeof t);
        // This is the kind word that the clearing step at the end checks; without bit 0x2 the
        // nodes would be passed over.
        t.flags = 0x2;
        t.nodeFlags = n.flags;
        t.paletteSlot = n.paletteSlot;
        // The poses are shared with the index form, so the walk has to pick a pose by this index
        // and not by the position in memory or in the table.
        t.index = i;
        t.parent = addr(n.parent);
        t.child = addr(n.child);
        t.sibling = addr(n.sibling);
        std::memcpy(t.translation, n.translation, sizeof t.translation);
        std::memcpy(t.scale, n.scale, sizeof t.scale);
        t.offset = n.offset;
        t.bounds[0] = n.boxHalf[0];
        // The table order is 0, 4, 3, 2, 1, unlike both the node indices and the memory order, so
        // mixing them up cannot go unnoticed.
        table[i == 0 ? 0 : 5 - i] = guest::toGuest(&t);  // node 0 first, the rest reversed
    }
    std::memset(palette, 0, sizeof palette);
    wqDrawNodeBuildPalette(palette, object, poses, nullptr, &stack);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ExpectMatrix(palette[i], expect[i]);
    }
    WqMatrix single;
    // This argument counts table entries, whereas the pose is still found through the node's own
    // index.
    wqDrawNodeMatrixFromPoses(&single, object, 1, poses, nullptr);  // array entry 1: node 4
    ExpectMatrix(single, expect[4]);
    // Clearing parts: identity and transform of every node with bit 0x2 of its kind word.
    wqDrawObjectClearNodeParts(object, nullptr, 0x1 | 0x2);
    EXPECT_EQ(linked[0].index, -1);
    EXPECT_EQ(linked[0].paletteSlot, -1);
    EXPECT_EQ(linked[0].translation[1], 0.0f);
    EXPECT_EQ(linked[0].offset.m[0], 1.0f);
    EXPECT_EQ(linked[0].bounds[0], 0.0f);
    EXPECT_NE(linked[4].child, 0u);  // links are not part of any group
}

}  // namespace
