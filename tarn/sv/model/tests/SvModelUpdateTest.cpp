#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tarn/sv/model/SvModelUpdate.h"
#include "tarn/sv/system/SvGraphicsState.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace {

SvMatrix at(float x, float y, float z) {
    SvMatrix m;
    SvMtxIdentity(&m);
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

bool same(const SvMatrix& a, const SvMatrix& b, float eps = 1e-5f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a.m[r][c] - b.m[r][c]) > eps)
                return false;
    return true;
}

TEST(SvModelUpdate, WorkLayoutCoversEveryNode) {
    const struct {
        int nodes, extra;
        uint32_t size, matrices, flags;
    } cases[] = {
        {10, 0, 1328, 656, 1296},
        {1, 0, 160, 80, 144},
        // Extra nodes get flags too: 16 of them need 32 bytes, not the 16 of 8 nodes.
        {8, 8, 2096, 1040, 2064},
    };
    for (const auto& c : cases) {
        SvModelWorkHeader h;
        SvModelWorkLayout(&h, c.nodes, c.extra);
        EXPECT_EQ(SvModelWorkSize(c.nodes, c.extra), c.size) << c.nodes << "+" << c.extra;
        EXPECT_EQ(h.count, c.nodes + c.extra);
        EXPECT_EQ(h.palette, 16u);
        EXPECT_EQ(h.matrices, c.matrices);
        EXPECT_EQ(h.flags, c.flags);
        EXPECT_LE(h.flags + 2u * uint32_t(h.count), c.size);
    }
}

TEST(SvModelUpdate, FaceEyeBillboards) {
    // Straight ahead with -Z already pointing away from the eye: kept (s = 2).
    const SvMatrix ahead = at(0, 0, -5);
    SvMatrix out;
    EXPECT_NEAR(SvBillboardFaceEye(&out, &ahead), 1.0f, 1e-6f);
    EXPECT_TRUE(same(out, ahead));
    // -Z straight at the eye (a.b = -1): half a turn about X.
    SvMatrix facing;
    SvMtxRotateY(&facing, &ahead, 0x8000);
    EXPECT_NEAR(SvBillboardFaceEye(&out, &facing), -1.0f, 1e-6f);
    SvMatrix want;
    SvMtxRotateX(&want, &facing, 0x8000);
    EXPECT_TRUE(same(out, want));
    EXPECT_EQ(out.m[3][2], -5.0f);
}

class SvModelUpdateCull : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = SvGetProjection3D();
        // Depth in front of the eye positive (w = -z), x and y unscaled.
        SvMatrix p{};
        p.m[0][0] = 1;
        p.m[1][1] = 1;
        p.m[2][2] = -1;
        p.m[2][3] = -1;
        p.m[3][2] = 0;
        SvGetProjection3D() = p;
    }
    void TearDown() override { SvGetProjection3D() = saved_; }
    SvMatrix saved_;
};

TEST_F(SvModelUpdateCull, PointsBehindTheEyeCullTheNode) {
    const SvVector box[2] = {{-1, -1, -1, 1}, {1, 1, 1, 1}};
    const struct {
        const char* what;
        float z, x;
        int want;
    } cases[] = {
        {"in front", -10, 0, 1},
        {"behind the eye", 10, 0, 0},
        {"beyond the far distance", -500, 0, 0},
        {"straddling the right edge", -10, 10, 1},
        {"off to the right", -10, 30, 0},
    };
    for (const auto& c : cases) {
        const SvMatrix node = at(c.x, 0, c.z);
        EXPECT_EQ(SvNodeCullTest(&node, box, 2, 0, 100.0f), c.want) << c.what;
    }
    const SvMatrix behind = at(0, 0, 10);
    EXPECT_EQ(SvNodeCullTest(&behind, box, 0, 0, 100.0f), 1);  // no points: visible
}

TEST_F(SvModelUpdateCull, LinkedEntriesFollowersAndAlternativeCullNodes) {
    // Nodes at (1, 0, -10), (0, 2, 10) (behind the eye) and (0, 0, 50), each with a palette
    // entry of its own (the orthonormal inverse). Node 0 links {L = (0, 0, -13), 1 -> 2}:
    // palette[2] = palette[1] x (L x node 0) = (1, -2, -33). Node 1 lists node 2: node 2 follows
    // it, node[2] = node[1] x palette[2] = (1, 0, -23), and node 1's points, failing through its
    // own matrix, reach the view through node 2's: node 1 is not culled.
    tarnfix::GuestBuffer extra(size_t(256));
    const SvVector box[2] = {{-1, -1, -1, 1}, {1, 1, 1, 1}};
    std::memcpy(extra.data(), box, sizeof box);
    SvNodeLink link{};
    link.matrix = at(0, 0, -13);
    link.source = 1;
    link.target = 2;
    std::memcpy(extra.data() + 32, &link, sizeof link);
    const int16_t list[1] = {2};
    std::memcpy(extra.data() + 112, list, sizeof list);
    std::vector<SvNodeRecord> records(3, SvNodeRecord{});
    for (auto& r : records) {
        r.vectors = guest::GuestPtr<SvVector>(extra.as<SvVector>());
        r.vectorCount = 2;
        r.flags = kSvNodeOwnPalette;
    }
    records[0].flags |= kSvNodeLinked;
    records[0].links =
        guest::GuestPtr<SvNodeLink>(reinterpret_cast<SvNodeLink*>(extra.data() + 32));
    records[0].linkCount = 1;
    records[1].flags |= kSvNodeListed;
    records[1].nodeList = guest::GuestPtr<int16_t>(reinterpret_cast<int16_t*>(extra.data() + 112));
    records[1].nodeListCount = 1;
    const uint16_t flags[3] = {0xE000, 0xE000, 0xE000};
    const SvMatrix model[3] = {at(1, 0, -10), at(0, 2, 10), at(0, 0, 50)};
    SvMatrix root;
    SvMtxIdentity(&root);
    const SvModelNodeSet set = {3, 0, 0, flags, records.data(), model};
    std::vector<uint8_t> block(SvModelWorkSize(3) + 16);
    auto* work = reinterpret_cast<SvModelWorkHeader*>(
        (reinterpret_cast<uintptr_t>(block.data()) + 15) & ~uintptr_t(15));
    SvModelWorkLayout(work, 3, 0);
    ASSERT_EQ(SvModelUpdateMatrices(work, &set, &root, 1, 100.0f), 1);
    EXPECT_TRUE(same(SvModelWorkPalette(work)[2], at(1, -2, -33)));
    EXPECT_TRUE(same(SvModelWorkMatrices(work)[2], at(1, 0, -23)));
    EXPECT_TRUE(same(SvModelWorkMatrices(work)[1], at(0, 2, 10)));
    EXPECT_EQ(SvModelWorkFlags(work)[1], 0xE000);
    EXPECT_EQ(SvModelWorkFlags(work)[2], 0xE000);
    // Without its list node 1 is culled, and node 2 keeps its own place (culled behind).
    records[1].flags &= ~kSvNodeListed;
    ASSERT_EQ(SvModelUpdateMatrices(work, &set, &root, 1, 100.0f), 1);
    EXPECT_TRUE(same(SvModelWorkMatrices(work)[2], model[2]));
    EXPECT_EQ(SvModelWorkFlags(work)[1], 0xE100);
    // With no skinning neither the palette nor the followers are built.
    records[1].flags |= kSvNodeListed;
    const SvModelNodeSet plain = {3, 0, kSvNodeSetNoSkin, flags, records.data(), model};
    ASSERT_EQ(SvModelUpdateMatrices(work, &plain, &root, 0, 100.0f), 1);
    EXPECT_TRUE(same(SvModelWorkMatrices(work)[2], model[2]));
}

TEST_F(SvModelUpdateCull, ModeTwoAlsoCoversThePointsShiftedByTheCullOffset) {
    // A box off to the right (x 30 at depth 10) is culled; its copy shifted by the offset
    // (-30, 0, 0) lies in the middle, so mode 2 keeps the node, mode 0 does not. The offset is
    // taken through the library's matrix: a half turn about Y makes (30, 0, 0) the same shift.
    const SvVector box[2] = {{-1, -1, -1, 1}, {1, 1, 1, 1}};
    const SvMatrix node = at(30, 0, -10);
    SvMatrix halfTurn, identity;
    SvMtxIdentity(&identity);
    SvMtxRotateY(&halfTurn, &identity, 0x8000);
    const SvVector left{-30, 0, 0, 0}, right{30, 0, 0, 0}, short_{-5, 0, 0, 0};
    const struct {
        const SvVector* offset;
        const SvMatrix* matrix;
        int mode, want;
    } cases[] = {
        {&left, nullptr, 0, 0},  {&left, nullptr, 2, 1},   {&right, &halfTurn, 2, 1},
        {&right, nullptr, 2, 0}, {&short_, nullptr, 2, 0}, {nullptr, nullptr, 2, 0},
    };
    for (const auto& c : cases) {
        SvSetCullOffset(c.offset, c.matrix);
        EXPECT_EQ(SvNodeCullTest(&node, box, 2, c.mode, 100.0f), c.want)
            << (c.offset ? c.offset->x : 0.0f) << " " << c.mode;
    }
    SvSetCullOffset(nullptr, nullptr);
}

TEST_F(SvModelUpdateCull, UpdateTurnsBillboardsBuildsThePaletteAndCulls) {
    // Node 0 plain, node 1 a face-eye billboard turned towards the eye, node 2 behind the eye.
    tarnfix::GuestBuffer points(size_t(64));
    const SvVector box[2] = {{-1, -1, -1, 1}, {1, 1, 1, 1}};
    std::memcpy(points.data(), box, sizeof box);
    std::vector<SvNodeRecord> records(3, SvNodeRecord{});
    for (auto& r : records) {
        r.vectors = guest::GuestPtr<SvVector>(points.as<SvVector>());
        r.vectorCount = 2;
        r.flags = kSvNodeOwnPalette;
    }
    const uint16_t flags[3] = {0xE000, 0xE010, 0xE000};
    SvMatrix model[3];
    model[0] = at(0, 0, 0);
    SvMtxRotateY(&model[1], &model[0], 0x8000);
    model[2] = at(0, 0, 20);
    const SvMatrix root = at(0, 0, -10);
    const SvModelNodeSet set = {3, 0, 0, flags, records.data(), model};
    std::vector<uint8_t> block(SvModelWorkSize(3) + 16);
    auto* work = reinterpret_cast<SvModelWorkHeader*>(
        (reinterpret_cast<uintptr_t>(block.data()) + 15) & ~uintptr_t(15));
    SvModelWorkLayout(work, 3, 0);
    EXPECT_EQ(SvModelUpdateMatrices(work, &set, &root, 1, 100.0f), 1);
    const SvMatrix* nodes = SvModelWorkMatrices(work);
    EXPECT_TRUE(same(nodes[0], root));
    SvMatrix turned, want;
    SvMtxMultiply(&turned, &model[1], &root);
    SvMtxRotateX(&want, &turned, 0x8000);
    EXPECT_TRUE(same(nodes[1], want));
    const uint16_t* out = SvModelWorkFlags(work);
    EXPECT_EQ(out[0], 0xE000);
    EXPECT_EQ(out[1], 0xE010);
    EXPECT_EQ(out[2], 0xE100);
    // Palette entry = the orthonormal inverse: node x palette is the identity.
    SvMatrix product, identity;
    SvMtxIdentity(&identity);
    SvMtxMultiply(&product, &nodes[1], &SvModelWorkPalette(work)[1]);
    EXPECT_TRUE(same(product, identity));
    // Without culling no node gets the flag.
    EXPECT_EQ(SvModelUpdateMatrices(work, &set, &root, 0, 100.0f), 1);
    EXPECT_EQ(SvModelWorkFlags(work)[2], 0xE000);
    // With inverse bind matrices a skin entry carries a bind-pose point into view space: node
    // 2's origin in a bind pose at z 5 lands where its matrix now puts it (z 20, view z 10).
    SvMatrix bind[3];
    for (int i = 0; i < 3; ++i)
        SvMtxInverse(&bind[i], &model[i]);
    const SvMatrix bound = at(0, 0, 5);
    SvMtxInverse(&bind[2], &bound);
    SvModelNodeSet skinned = set;
    skinned.bindInverse = bind;
    EXPECT_EQ(SvModelUpdateMatrices(work, &skinned, &root, 0, 100.0f), 1);
    SvVector p;
    const SvVector bindPoint{0, 0, 5, 1};
    SvMtxTransformPoint(&p, &SvModelWorkPalette(work)[2], &bindPoint);
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, 10.0f, 1e-5f);
}

}  // namespace
