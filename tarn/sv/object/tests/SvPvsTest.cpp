// Visibility files: loading and its refusals, view cells of world points, node and target-cell
// tests, the node key table, target queries and the one-time node check.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/object/SvPvs.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/PvsBuilder.h"

using namespace tarnfix;

namespace {

// A 2 x 2 x 2 view grid of 10-unit cells around the origin (x, z, y from -10 to 10) over four
// nodes, and a target grid of 2 x 1 x 1 cells (x from -10 to 10).
PvsFile sample() {
    PvsFile f;
    f.viewCount[0] = f.viewCount[1] = f.viewCount[2] = 2;
    f.targetCount[0] = 2;
    f.nodeCount = 4;
    f.cells.resize(8);
    f.cells[0] = {true, {0x5}, true, {0x1}};  // nodes 0 and 2; target cell 0
    f.cells[1] = {};                          // no sets: all visible
    f.cells[2] = {true, {0x2}, true, {0x2}};  // node 1; target cell 1
    f.cells[4] = {true, {0x8}, false, {}};    // node 3
    return f;
}

class PvsTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        startProcess();
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
    }
    void TearDown() override {
        SvObjectManager::Update();
        SvObjectManager::Destroy();
        GraphicsFixture::TearDown();
    }
    SvPvs* load(const Bytes& file) {
        buffers_.push_back(std::make_unique<GuestBuffer>(file));
        auto* pvs = new SvPvs(buffers_.back()->as<SvChunkHeader>());
        objects_.push_back(pvs);
        return pvs;
    }
    void releaseAll() {
        for (SvPvs* p : objects_)
            p->Release();
        objects_.clear();
    }
    std::vector<std::unique_ptr<GuestBuffer>> buffers_;
    std::vector<SvPvs*> objects_;
};

TEST_F(PvsTest, CellsOfWorldPointsAndTheirSets) {
    SvPvs* pvs = load(pvsFile(sample()));
    ASSERT_TRUE(pvs->IsValid());
    ASSERT_TRUE(pvs->IsCreated());
    const SvPvsHandle* h = pvs->GetHandle();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetNodeCount(), 4u);
    // The cell array follows the 192-byte table header; the first record follows the 8 cells.
    EXPECT_EQ(h->table->cells, guest::toGuest(h->table) + 192);
    struct Case {
        float x, y, z;
        int found;
        int32_t ix, iy, iz;
        int nodes[4];  // node tests 0..3
        int targets[2];
    } cases[] = {
        {-5, -5, -5, 1, 0, 0, 0, {1, 0, 1, 0}, {1, 0}},
        {5, -5, -5, 1, 1, 0, 0, {1, 1, 1, 1}, {1, 1}},  // no sets
        {-5, -5, 5, 1, 0, 0, 1, {0, 1, 0, 0}, {0, 1}},
        {-5, 5, -5, 1, 0, 1, 0, {0, 0, 0, 1}, {1, 1}},      // y and z swapped: another cell
        {-10, -10, -10, 1, 0, 0, 0, {1, 0, 1, 0}, {1, 0}},  // lower faces: index 0
        {10, -5, -5, 0, 2, 0, 0, {}, {}},                   // upper face: outside
        {-5, 10, -5, 0, 0, 2, 0, {}, {}},
        {-10.01f, -5, -5, 0, -1, 0, 0, {}, {}},  // a hair below: -1
    };
    for (const Case& c : cases) {
        SvPvsCell* cell = reinterpret_cast<SvPvsCell*>(1);
        int32_t ix = 99, iy = 99, iz = 99;
        const float p[3] = {c.x, c.y, c.z};
        ASSERT_EQ(h->FindCell(&cell, &ix, &iy, &iz, p), c.found) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(ix, c.ix);
        EXPECT_EQ(iy, c.iy);
        EXPECT_EQ(iz, c.iz);
        if (!c.found) {
            EXPECT_EQ(cell, nullptr);
            continue;
        }
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(SvPvsTestNode(&cell, uint32_t(n)), c.nodes[n]) << c.x << " node " << n;
        for (int t = 0; t < 2; ++t)
            EXPECT_EQ(SvPvsTestTargetCell(&cell, t, 0, 0), c.targets[t]) << c.x << " target " << t;
    }
    // Cell 0's node set is the first record after the array, its words 16 bytes on.
    SvPvsCell* cell0 = guest::toHost<SvPvsCell>(h->table->cells);
    EXPECT_EQ(cell0->nodeSet, h->table->cells + 64);
    EXPECT_EQ(guest::toHost<SvPvsSet>(cell0->nodeSet)->words, h->table->cells + 80);
    EXPECT_EQ(cell0->target, h->table->cells + 84);
    releaseAll();
}

TEST_F(PvsTest, TargetQueriesCountAndFillUpToCapacity) {
    SvPvs* pvs = load(pvsFile(sample()));
    const SvPvsHandle* h = pvs->GetHandle();
    ASSERT_NE(h, nullptr);
    struct Sphere {
        float s[5];
        int32_t count;
    } spheres[] = {{{-5, 0, 0, 0, 1}, 1},
                   {{0, 0, 0, 0, 1}, 2},
                   {{5, 4, 0, 0, 1}, 1},
                   {{100, 0, 0, 0, 1}, 0},
                   {{0, 0, 0, 0, 1000}, 2}};
    for (const Sphere& s : spheres)
        EXPECT_EQ(h->QuerySphere(s.s, nullptr, 0), s.count) << s.s[0];
    const float both[5] = {0, 0, 0, 0, 1};
    SvPvsTargetRecord out[2] = {{7, 7, 7, 7}, {7, 7, 7, 7}};
    EXPECT_EQ(h->QuerySphere(both, out, 1), 2);
    EXPECT_EQ(out[0].ix, 0);
    EXPECT_EQ(out[0].iz, 0);
    EXPECT_EQ(out[0].iy, 0);
    EXPECT_EQ(out[1].ix, 7);  // past the capacity: untouched
    EXPECT_EQ(h->QuerySphere(both, out, 2), 2);
    EXPECT_EQ(out[1].ix, 1);
    struct Box {
        float b[9];
        int32_t count;
    } boxes[] = {{{-9, -1, -1, 0, -8, 1, 1, 0, 0}, 1},
                 {{-9, -1, -1, 0, -8, 1, 1, 0, 10}, 2},
                 {{8, -1, -1, 0, -9, 1, 1, 0, 0}, 2},  // corners in either order
                 {{20, 0, 0, 0, 30, 1, 1, 0, 1}, 0}};
    for (const Box& b : boxes)
        EXPECT_EQ(h->QueryBox(b.b, nullptr, 0), b.count) << b.b[0] << " margin " << b.b[8];
    releaseAll();
}

TEST_F(PvsTest, NodeKeyTable) {
    SvPvs* none = load(pvsFile(sample()));
    uint32_t node = 99;
    EXPECT_EQ(none->GetHandle()->LookupNodeKey(&node, 5, 0), 0);
    EXPECT_EQ(none->GetHandle()->keys, nullptr);
    PvsFile f = sample();
    f.keyTable = true;
    f.keys = {{0x100000005ull, 7}, {5, 3}, {12, 1}};  // 5 and 12 share bucket 5 of 7
    SvPvs* pvs = load(pvsFile(f));
    ASSERT_TRUE(pvs->IsValid());
    struct Case {
        uint64_t key;
        int found;
        uint32_t node;
    } cases[] = {
        {0x100000005ull, 1, 7}, {5, 1, 3}, {12, 1, 1}, {19, 0, 99}, {0x500000000ull, 0, 99}};
    for (const Case& c : cases) {
        node = 99;
        EXPECT_EQ(pvs->GetHandle()->LookupNodeKey(&node, uint32_t(c.key), uint32_t(c.key >> 32)),
                  c.found)
            << c.key;
        EXPECT_EQ(node, c.node);
    }
    // No buckets: the bucket address is not a pointer and is never read.
    f.buckets = 0;
    f.keys.clear();
    Bytes empty = pvsFile(f);
    SvPvs* bare = load(empty);
    ASSERT_TRUE(bare->IsValid());
    EXPECT_EQ(bare->GetHandle()->LookupNodeKey(&node, 5, 0), 0);
    releaseAll();
}

TEST_F(PvsTest, BadFilesFailTheObject) {
    const Bytes good = pvsFile(sample());
    // File offsets: "QZPC" at 32 (key-table flag at 68), table at 128, cells at 320, cell 0's
    // node set header at 384.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        int loads;
    } cases[] = {
        {"version 16", 128, 16, 1},
        {"version 15", 128, 15, 0},
        {"outer tag", 0, 0x56505A58, 0},  // "XZPV"
        {"inner tag", 32, 0x4350515A, 0},
        {"data offset", 40, 112, 0},
        {"key table flag without QZPT", 68, 1, 0},
        {"view count", 132, 100, 0},
        {"zero view count", 136, 0, 0},
        {"target count", 180, 0, 0},
        {"node set word count", 392, 0x10000000, 0},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        putU32(b, c.at, c.value);
        testing::internal::CaptureStderr();
        SvPvs* pvs = load(b);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(pvs->IsValid(), c.loads) << c.what;
        EXPECT_EQ(pvs->IsFailed(), !c.loads) << c.what;
        EXPECT_EQ(pvs->GetHandle() != nullptr, c.loads != 0) << c.what;
        EXPECT_EQ(err.find("Pvs file version is too old.\n") != std::string::npos,
                  c.value == 15 && c.at == 128)
            << c.what;
    }
    // A cell record stream that runs past the chunk.
    PvsFile f = sample();
    Bytes b = pvsFile(f);
    putU32(b, 320 + 8 * 7, 1);  // cell 7 claims a node set after the last record
    EXPECT_FALSE(load(b)->IsValid());
    releaseAll();
}

TEST_F(PvsTest, ValidateNodesChecksOnce) {
    SvPvs* pvs = load(pvsFile(sample()));
    const uint32_t inRange[] = {0, 3}, beyond[] = {1, 4};
    EXPECT_EQ(pvs->ValidateNodes(inRange, 2), 1);
    EXPECT_EQ(pvs->ValidateNodes(beyond, 2), 1);  // already checked
    EXPECT_NE(pvs->GetHandle(), nullptr);
    SvPvs* bad = load(pvsFile(sample()));
    EXPECT_EQ(bad->ValidateNodes(beyond, 2), 0);
    EXPECT_EQ(bad->GetHandle(), nullptr);
    EXPECT_EQ(bad->ValidateNodes(inRange, 2), 1);
    EXPECT_EQ(bad->GetHandle(), nullptr);
    EXPECT_FALSE(bad->IsValid());
    releaseAll();
}

}  // namespace
