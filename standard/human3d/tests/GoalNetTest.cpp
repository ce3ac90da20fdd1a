#include "standard/human3d/GoalNet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "tools/stdfixtures/StadiumFixtures.h"

namespace {

constexpr uint32_t kImageA = guest::kUserBase + 0x100000;
constexpr uint32_t kImageB = guest::kUserBase + 0x140000;

struct Loaded {
    void* image;
    uint32_t size;
};

Loaded Place(const stdfix::ModelImageDesc& desc, uint32_t address) {
    const stdfix::Bytes bytes = stdfix::modelImage(desc);
    void* at = guest::toHost(address);
    std::memcpy(at, bytes.data(), bytes.size());
    return {at, static_cast<uint32_t>(bytes.size())};
}

float Distance(const float* a, const float* b) {
    const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

class GoalNetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        const Loaded a = Place(stdfix::goalModel(), kImageA);
        netA_.Build(a.image, a.size);
        const Loaded b = Place(stdfix::goalModel(), kImageB);
        netB_.Build(b.image, b.size);
        ASSERT_TRUE(netA_.IsBuilt());
    }
    GoalNet netA_;
    GoalNet netB_;
};

TEST_F(GoalNetTest, BuildSortsMergesFixesAndLaysTheFaces) {
    const stdfix::GoalNetPositions layout = stdfix::goalNetPositions();
    int fixed = 0;
    for (int i = 0; i < 128; ++i) {
        const GoalNetVertex& v = netA_.Vertex(i);
        // Sorted by x, then y, then z: the layout's order, whatever order the mesh has.
        EXPECT_FLOAT_EQ(v.rest[0], layout.p[i][0]) << i;
        EXPECT_FLOAT_EQ(v.rest[1], layout.p[i][1]) << i;
        EXPECT_FLOAT_EQ(v.rest[2], layout.p[i][2]) << i;
        // Its repeats in the strips, 0.05 higher, are refs of the one vertex, all at rest.
        EXPECT_EQ(std::memcmp(v.ref[v.refCount - 1], v.rest, 12), 0) << i;
        fixed += v.fixed;
    }
    // Each row pair of a face lists a row's positions once; the joins between pairs repeat the
    // last position of one and the first of the next.
    const struct {
        int vertex, refs;
    } kRefs[] = {
        {0, 3},    // back corner on the ground: back row 0, side 1 and its join
        {32, 2},   // back middle: two back row pairs
        {64, 4},   // back top corner: back, side 2 and top
        {69, 2},   // side 1 inside
        {100, 2},  // top inside
        {107, 1},  // side 1 at the goal line, on the ground
        {127, 3},  // top corner at the goal line: side 2 and its join, top
    };
    for (const auto& k : kRefs) {
        EXPECT_EQ(netA_.Vertex(k.vertex).refCount, k.refs) << k.vertex;
    }
    EXPECT_EQ(fixed, 43);
    for (int i : {0, 12, 52, 64, 65, 73, 85, 86, 87, 94, 106, 127}) {
        EXPECT_EQ(netA_.Vertex(i).fixed, 1) << i;
    }
    for (int i : {13, 51, 53, 66, 74, 105}) {
        EXPECT_EQ(netA_.Vertex(i).fixed, 0) << i;
    }
    const int counts[4] = {65, 20, 20, 52};
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(netA_.Face(f).count, counts[f]) << f;
    }
    EXPECT_EQ(netA_.Face(0).cols, 13);
    EXPECT_FLOAT_EQ(netA_.Face(0).cellW, 6.1666665f);
    // Back cell (c, r) is z column c, height row r.
    EXPECT_EQ(netA_.GetCell(0, 3, 2), &netA_.Vertex(3 + 2 * 13));
    EXPECT_EQ(netA_.GetCell(0, 13, 0), nullptr);
    // Across the back's left edge lies side 1 one row forward; above it the top.
    const GoalNetVertex* left = netA_.GetCellAcross(0, -1, 2);
    ASSERT_NE(left, nullptr);
    EXPECT_FLOAT_EQ(left->rest[0], -539.0f);
    EXPECT_FLOAT_EQ(left->rest[1], 12.0f);
    EXPECT_FLOAT_EQ(left->rest[2], -37.0f);
    const GoalNetVertex* above = netA_.GetCellAcross(0, 4, 5);
    ASSERT_NE(above, nullptr);
    EXPECT_FLOAT_EQ(above->rest[0], -539.0f);
    EXPECT_FLOAT_EQ(above->rest[1], 24.0f);
    EXPECT_EQ(netA_.GetCellAcross(0, 4, -1), nullptr);
    // A back vertex in the middle: its eight neighbours are the back's cells around it, 6 away
    // along the axes.
    const GoalNetVertex& mid = netA_.Vertex(6 + 2 * 13);
    EXPECT_EQ(mid.neighbour[0], &netA_.Vertex(5 + 2 * 13));
    EXPECT_EQ(mid.neighbour[3], &netA_.Vertex(6 + 3 * 13));
    EXPECT_FLOAT_EQ(mid.restLength[3], 6.0f);
    EXPECT_NEAR(mid.restLength[7], std::sqrt(36.0f + 6.1666665f * 6.1666665f), 1e-4f);
}

TEST_F(GoalNetTest, AVertexWithoutSpringForceSpringsBackAndLosesSpeed) {
    // A back vertex moved 0.1 out of the back plane stretches its springs (6.0 and more long)
    // by less than 0.001: no spring force acts, only the pull to rest (0.09 of the way a step)
    // and the damping (0.94 of the speed kept).
    const GoalNetVertex& v = netA_.Vertex(6 + 2 * 13);
    ASSERT_EQ(v.fixed, 0);
    const float rest = v.rest[0];
    v.ref[0][0] = rest - 0.1f;
    const float d0 = rest - v.ref[0][0];  // 0.1 as near as floats at x = -545 hold it
    netA_.Step();
    EXPECT_NEAR(v.velocity[0], d0 * 0.09f, 1e-7f);
    EXPECT_NEAR(v.ref[0][0] - rest, -d0 * 0.91f, 1e-4f);
    // The mesh's second record at this vertex moved with it; no other vertex moved.
    EXPECT_EQ(std::memcmp(v.ref[1], v.ref[0], 12), 0);
    for (int i = 0; i < 128; ++i) {
        if (i != 6 + 2 * 13) {
            ASSERT_EQ(std::memcmp(netA_.Vertex(i).ref[0], netA_.Vertex(i).rest, 12), 0) << i;
        }
    }
    const float v1 = v.velocity[0];
    const float d1 = rest - v.ref[0][0];
    netA_.Step();
    EXPECT_NEAR(v.velocity[0], v1 * 0.94f + d1 * 0.09f, 1e-7f);
    netA_.Reset();
    EXPECT_EQ(std::memcmp(v.ref[0], v.rest, 12), 0);
    EXPECT_EQ(std::memcmp(v.ref[1], v.rest, 12), 0);
    EXPECT_FLOAT_EQ(v.velocity[0], 0.0f);
}

TEST_F(GoalNetTest, NoVertexEndsFartherThanEightFromRest) {
    netA_.Vertex(40).ref[0][0] += 100.0f;
    const float ball[3] = {-540.0f, 12.0f, 0.0f};
    const float fast[3] = {-50.0f, 10.0f, 30.0f};
    float before[3];
    float after[3];
    for (int frame = 0; frame < 30; ++frame) {
        netA_.Push(before, after, ball, fast, frame % 4);
        netA_.Step();
        for (int i = 0; i < 128; ++i) {
            const GoalNetVertex& v = netA_.Vertex(i);
            ASSERT_LE(Distance(v.ref[0], v.rest), 8.0f + 1e-4f) << i << " frame " << frame;
        }
    }
}

TEST_F(GoalNetTest, APushAtPositiveXMirrorsTheSameVertices) {
    const float ballA[3] = {-530.0f, 10.0f, 5.0f};
    const float velA[3] = {-2.0f, 0.5f, 1.0f};
    const float ballB[3] = {530.0f, 10.0f, -5.0f};
    const float velB[3] = {2.0f, 0.5f, -1.0f};
    for (int face : {0, 1, 3}) {
        float beforeA[3], afterA[3], beforeB[3], afterB[3];
        netA_.Push(beforeA, afterA, ballA, velA, face);
        netB_.Push(beforeB, afterB, ballB, velB, face);
        EXPECT_FLOAT_EQ(beforeB[0], -beforeA[0]) << face;
        EXPECT_FLOAT_EQ(beforeB[1], beforeA[1]) << face;
        EXPECT_FLOAT_EQ(beforeB[2], -beforeA[2]) << face;
        EXPECT_FLOAT_EQ(afterB[0], -afterA[0]) << face;
        EXPECT_FLOAT_EQ(afterB[2], -afterA[2]) << face;
        for (int i = 0; i < 128; ++i) {
            EXPECT_EQ(std::memcmp(netA_.Vertex(i).ref[0], netB_.Vertex(i).ref[0], 12), 0) << i;
        }
    }
    // The back push touched the net: its candidates sit on the back plane at x = -545.
    netA_.Reset();
    float before[3], after[3];
    netA_.Push(before, after, ballA, velA, 0);
    EXPECT_FLOAT_EQ(before[0], -545.0f);
    EXPECT_LT(after[0], before[0]);  // pushed outwards, along the ball's -x
}

TEST_F(GoalNetTest, PushAndStepInOneFrameMoveTheNetOnce) {
    const float ball[3] = {-535.0f, 8.0f, 0.0f};
    const float vel[3] = {-3.0f, 0.0f, 0.0f};
    float before[3], after[3];
    netA_.Push(before, after, ball, vel, 0);
    netA_.Step();
    netB_.Push(before, after, ball, vel, 0);
    for (int i = 0; i < 128; ++i) {
        ASSERT_EQ(std::memcmp(netA_.Vertex(i).ref[0], netB_.Vertex(i).ref[0], 12), 0) << i;
    }
    // The next frame's step runs again.
    float moved[3];
    std::memcpy(moved, netA_.Vertex(6 + 1 * 13).ref[0], 12);
    netA_.Step();
    EXPECT_NE(std::memcmp(moved, netA_.Vertex(6 + 1 * 13).ref[0], 12), 0);
}

TEST(GoalNetBuild, AnUnbuiltNetAndMeshesOutsideTheLimits) {
    host::resetPlatform();
    GoalNet net;
    float before[3] = {7, 7, 7};
    float after[3] = {7, 7, 7};
    const float ball[3] = {-535.0f, 8.0f, 0.0f};
    net.Push(before, after, ball, ball, 0);
    net.Step();
    net.Reset();
    EXPECT_FLOAT_EQ(before[0], 7.0f);
    EXPECT_FALSE(net.IsBuilt());

    // Cut short of its records, the image is refused whole; fewer than 128 positions give no
    // net either.
    const stdfix::Bytes bytes = stdfix::modelImage(stdfix::goalModel());
    void* at = guest::toHost(kImageA);
    std::memcpy(at, bytes.data(), bytes.size());
    net.Build(at, static_cast<uint32_t>(bytes.size() / 2));
    EXPECT_FALSE(net.IsBuilt());
    Loaded few = Place(stdfix::goalModel({0, 1, 0}), kImageA);
    net.Build(few.image, few.size);
    EXPECT_FALSE(net.IsBuilt());
    net.Push(before, after, ball, ball, 0);
    EXPECT_FLOAT_EQ(before[0], 7.0f);

    // A 129th position is left out and stays where it is; a position listed more than nine
    // times keeps nine refs.
    Loaded more = Place(stdfix::goalModel({1, 0, 9}), kImageB);
    net.Build(more.image, more.size);
    ASSERT_TRUE(net.IsBuilt());
    EXPECT_EQ(net.Vertex(0).refCount, 9);
    for (int frame = 0; frame < 5; ++frame) {
        const float push[3] = {-530.0f, 8.0f, 0.0f};
        const float vel[3] = {-3.0f, 1.0f, 0.0f};
        net.Push(before, after, push, vel, 0);
        net.Step();
    }
    for (int i = 0; i < 128; ++i) {
        EXPECT_GT(net.Vertex(i).rest[0], -550.0f) << i;
    }
}

}  // namespace
