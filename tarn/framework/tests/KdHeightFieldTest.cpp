// Height fields with attribute maps, and MCL files: heights, triangles, attribute and nibble
// maps by format, segment hits, and the MCL table's bounds, accessors and release.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/KdMcl.h"
#include "tarn/framework/tests/CollisionFixture.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

using namespace tarnfix;

namespace {

// 3 x 3 points (2 x 2 cells of 10 units) from (100, 5, 200), scale 0.5; cell (1, 0) split along
// h10-h01, the others along h00-h11.
Bytes hills() {
    return heightData(3, 3, 10.0f, 0.5f, 100, 5, 200, {0, 10, 20, 10, 20, 30, 20, 30, 40}, {0x02});
}

// Attribute entry k: first triangle k + 1, second 0x100 + k; nibble k: first k + 1, second 8.
HeightAttributes attributes(uint32_t format, uint32_t flagBits = 0) {
    HeightAttributes a;
    a.format = format;
    a.flagBits = flagBits;
    a.width = 8;
    a.rows = 3;
    a.cellX = a.cellZ = 10.0f;
    for (uint32_t k = 0; k < 24; ++k) {
        a.map.push_back(((k + 1) << 16) | (0x100 + k));
        a.nibbles.push_back(uint8_t(((k + 1) << 4) | 8));
    }
    a.mapSplit = {0x02, 0, 0};
    a.nibbleSplit = {0x02, 0, 0};
    return a;
}

class HeightFieldTest : public CollisionTest {
  protected:
    void SetUp() override {
        CollisionTest::SetUp();
        data_ = std::make_unique<GuestBuffer>(hills());
        field_ = std::make_unique<KdHeightField>(data_->data(), uint32_t(data_->size()));
        ASSERT_FALSE(field_->IsFailed());
    }
    int attach(const HeightAttributes& a) {
        attr_ = std::make_unique<GuestBuffer>(build(heightAttributeChunk(a)));
        return field_->SetAttributeData(attr_->as<SvChunkHeader>());
    }
    std::unique_ptr<GuestBuffer> data_, attr_;
    std::unique_ptr<KdHeightField> field_;
};

TEST_F(HeightFieldTest, HeightsAndGroundFlagsFollowTheTriangleUnderThePoint) {
    ASSERT_EQ(attach(attributes(4)), 1);
    struct Case {
        float lx, lz, height;
        int32_t flags;
    } cases[] = {
        // Left edge, clear split: along the edge only, first triangle of entry 0.
        {0, 5, 2.5f * 1 + 5, 1},
        {5, 2, 0.5f * 7 + 5, 0x100},    // clear split, below the diagonal: second
        {2, 5, 0.5f * 7 + 5, 1},        // above it: first
        {12, 2, 0.5f * 14 + 5, 2},      // set split, fx + fz < 1: first of entry 1
        {18, 8, 0.5f * 26 + 5, 0x101},  // beyond the h10-h01 diagonal: second
        {-0.5f, 5, 0, 0},               // negative local x
        {5, -0.5f, 0, 0},               // negative local z
        {20, 5, 0, 0},                  // last column, past the last cell
        {5, 20, 0, 0},                  // last row
    };
    for (const Case& c : cases) {
        int32_t flags = -7;
        SvVector n;
        EXPECT_FLOAT_EQ(field_->GetHeight(100 + c.lx, 200 + c.lz, &n, &flags), c.height)
            << c.lx << "," << c.lz;
        EXPECT_EQ(flags, c.flags) << c.lx << "," << c.lz;
    }
}

TEST_F(HeightFieldTest, AttributeAndNibbleMapsByFormat) {
    struct Case {
        uint32_t format, flagBits;
        int32_t first, second, nibbleFirst, nibbleSecond;
    } cases[] = {
        {0, 0, 1, 0x100, -1, -1},  // map at 32, no nibble map
        {2, 0, 1, 0x100, -1, -1},
        {3, 0, 1, 0x100, 1, 8},           // map at A; nibble map after its bits at B
        {4, 0, 1, 0x100, 1, 8},           // both after their own bits
        {5, 1u << 16, 1, 0x100, -1, -1},  // map only
        {5, 1u << 19, 0, 0, 1, 8},        // nibble map only
        {6, 0, 0, 0, -1, -1},             // neither
    };
    for (const Case& c : cases) {
        ASSERT_EQ(attach(attributes(c.format, c.flagBits)), 1) << c.format;
        EXPECT_EQ(field_->GetCellAttribute(102, 205), c.first) << c.format;
        EXPECT_EQ(field_->GetCellAttribute(105, 202), c.second) << c.format;
        EXPECT_EQ(field_->GetCellNibble(102, 205), c.nibbleFirst) << c.format;
        EXPECT_EQ(field_->GetCellNibble(105, 202), c.nibbleSecond) << c.format;
    }
    // The map's own split bits (format 4): entry 1 is split along h10-h01.
    ASSERT_EQ(attach(attributes(4)), 1);
    struct Point {
        float lx, lz;
        int32_t attribute, nibble;
    } points[] = {
        {0, 5, 1, 1},       // left edge: first
        {12, 2, 2, 2},      // set bit, fx + fz < 1: first
        {18, 8, 0x101, 8},  // set bit, beyond: second
        {12, 8, 0x101, 8},  // set bit, fx + fz not below 1: second
        {-1, 5, 0, -1},     // outside: left
        {75, 5, 0, -1},     // column w - 1
        {5, 25, 0, -1},     // row rows - 1
        {2, 15, 9, 9},      // row 1: entry 8, first
    };
    for (const Point& p : points) {
        EXPECT_EQ(field_->GetCellAttribute(100 + p.lx, 200 + p.lz), p.attribute)
            << p.lx << "," << p.lz;
        EXPECT_EQ(field_->GetCellNibble(100 + p.lx, 200 + p.lz), p.nibble) << p.lx << "," << p.lz;
    }
}

TEST_F(HeightFieldTest, BadAttributeDataLeavesTheMapsUnset) {
    HeightAttributes wrongCell = attributes(4);
    wrongCell.cellDataSize = 8;
    ErrorDialogClear();
    EXPECT_EQ(attach(wrongCell), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 7001);
    EXPECT_STREQ(ErrorDialogLastText(), "[KdHeightField] cell_data_size Error.");
    EXPECT_EQ(field_->GetCellAttribute(102, 205), 0);
    EXPECT_EQ(field_->GetCellNibble(102, 205), -1);
    // Maps or offsets that run past the chunk's data.
    struct Cut {
        uint32_t format;
        size_t at;
        uint32_t value;
    } cuts[] = {{4, 12, 4000},         // rows
                {4, 24, 0xFFFFFFF0u},  // offset A
                {3, 28, 1000},         // offset B
                {0, 8, 0x10000}};      // width
    for (const Cut& c : cuts) {
        ASSERT_EQ(attach(attributes(c.format)), 1);
        Chunk chunk = heightAttributeChunk(attributes(c.format));
        putU32(chunk.own, c.at, c.value);
        attr_ = std::make_unique<GuestBuffer>(build(chunk));
        EXPECT_EQ(field_->SetAttributeData(attr_->as<SvChunkHeader>()), 0) << c.at;
        EXPECT_EQ(field_->GetCellAttribute(102, 205), 0) << c.at;
        int32_t flags = -1;
        field_->GetHeight(102, 205, nullptr, &flags);
        EXPECT_EQ(flags, 0) << c.at;
    }
}

TEST_F(HeightFieldTest, SegmentHits) {
    ASSERT_EQ(attach(attributes(4)), 1);
    KdCollisionRayHit hit{};
    uint32_t touched[2];
    // Straight down at (5, 5): ground 0.5 * 10 + 5 = 10, answered in world coordinates.
    struct Vertical {
        float top, bottom;
        int hits;
    } verticals[] = {{100, -100, 1}, {100, 20, 0}, {50, 10, 1}, {9.9f, -50, 0}};
    for (const Vertical& v : verticals) {
        const SvVector a = vec(105, v.top, 205), b = vec(105, v.bottom, 205);
        ASSERT_EQ(field_->IntersectSegment(&a, &b, &hit, touched), v.hits) << v.top;
        if (v.hits) {
            EXPECT_FLOAT_EQ(hit.point.x, 105);
            EXPECT_FLOAT_EQ(hit.point.y, 10);
            EXPECT_FLOAT_EQ(hit.point.z, 205);
            EXPECT_EQ(hit.attribute, 0x100);  // on the diagonal: d / e = 1 is the second triangle
        }
    }
    // Entirely outside along x or z: no hit and no block touched.
    struct Outside {
        SvVector a, b;
    } outside[] = {{vec(50, 100, 205), vec(99, -100, 205)},
                   {vec(121, 100, 205), vec(150, -100, 210)},
                   {vec(105, 100, 150), vec(110, -100, 199)}};
    for (const Outside& o : outside) {
        touched[0] = touched[1] = ~0u;
        EXPECT_EQ(field_->IntersectSegment(&o.a, &o.b, &hit, touched), 0);
        EXPECT_EQ(touched[0] | touched[1], 0u);
    }
    // A slanted segment lands on the ground, with the attribute under the hit.
    const SvVector a = vec(101, 100, 203), b = vec(119, -100, 205);
    ASSERT_EQ(field_->IntersectSegment(&a, &b, &hit, touched), 1);
    EXPECT_NEAR(hit.point.y, field_->GetHeight(hit.point.x, hit.point.z, nullptr, nullptr), 1e-3);
    EXPECT_EQ(hit.attribute, field_->GetCellAttribute(hit.point.x, hit.point.z));
    EXPECT_NE(touched[0], 0u);
    EXPECT_EQ(field_->IntersectSegment(&a, &b, nullptr, touched), 0);
    // From a point on the ground (a camera's target at a unit's feet) a segment that leaves it
    // upwards is not stopped; one from just above it that goes into it is.
    const SvVector on = vec(108, field_->GetHeight(108, 204, nullptr, nullptr), 204);
    const SvVector above = vec(108, on.y + 0.01f, 204);
    const SvVector up = vec(112, 100, 206), down = vec(112, -100, 206);
    EXPECT_EQ(field_->IntersectSegment(&on, &up, &hit, touched), 0);
    EXPECT_EQ(field_->IntersectSegment(&above, &down, &hit, touched), 1);
}

// MCL files.
using MclTest = CollisionTest;

TEST_F(MclTest, EmptyTableOutOfChunkBlocksAndAccessors) {
    ErrorDialogClear();
    GuestBuffer empty(build(mclChunk({})));
    KdMcl none(empty.as<SvChunkHeader>());
    EXPECT_EQ(none.GetRecordCount(), 0);
    EXPECT_EQ(none.GetRecord(0), nullptr);
    EXPECT_EQ(ErrorDialogReportCount(), 0);

    GuestBuffer data(build(
        mclChunk({mclSphere("BSPH", 2, 1, 2, 3, 4), mclCapsule("MPCM", 0, 0, 0, 0, 0, 1, 0, 1)})));
    KdMcl mcl(data.as<SvChunkHeader>());
    ASSERT_EQ(mcl.GetRecordCount(), 2);
    uint32_t params[5];
    ASSERT_EQ(KdMcl::GetParams(mcl.GetRecord(0), params), 1);
    EXPECT_EQ(std::bit_cast<float>(params[0]), 1.0f);
    EXPECT_EQ(std::bit_cast<float>(params[2]), 3.0f);
    EXPECT_EQ(std::bit_cast<float>(params[4]), 4.0f);
    EXPECT_EQ(KdMcl::GetParams(mcl.GetRecord(1), params), 0);  // parameter kind 1
    uint32_t centre[3];
    EXPECT_EQ(KdMcl::GetCenter(mcl.GetRecord(0), centre), 0);  // first form
    EXPECT_EQ(KdMcl::GetRadius(mcl.GetRecord(0), 0), 0.0f);
    EXPECT_EQ(KdMcl::KindOf(mcl.GetRecord(1)), KdMclKind("MPCM"));

    // A record whose block lies past the chunk fails the file.
    Chunk far = mclChunk({mclSphere("BSPH", 0, 0, 0, 0, 1)});
    putU32(far.own, 16 + 12, 0x100000);
    GuestBuffer farData(build(far));
    KdMcl farMcl(farData.as<SvChunkHeader>());
    EXPECT_EQ(farMcl.GetRecordCount(), 0);
    EXPECT_EQ(ErrorDialogLastCode(), 7000);
}

TEST_F(MclTest, ReleaseFreesOwnedRecordsToTheCollisionHeap) {
    YqHeap* heap = BmGameHeapsGet(kBmHeapCollision);
    YqHeapStats before, after;
    YqHeapGetStats(heap, &before);
    GuestBuffer data(build(mclChunk({mclSphere("BSPH", 0, 0, 0, 0, 1)})));
    KdMcl mcl(data.as<SvChunkHeader>());
    ASSERT_EQ(mcl.GetRecordCount(), 1);
    // A second-form record with its own block, owned by the table.
    auto* record = static_cast<uint32_t*>(KdCollisionHeapAlloc(64));
    void* block = KdCollisionHeapAlloc(32);
    ASSERT_TRUE(record && block);
    for (int k = 0; k < 16; ++k)
        record[k] = 0;
    record[2] = 7;
    record[4] = guest::toGuest(block);
    record[8] = 11;
    record[12] = std::bit_cast<uint32_t>(2.5f);
    *mcl.GetRecord(0) = {kKdMclBuilt | kKdMclOwned,
                         reinterpret_cast<KdCollisionShapeRecord*>(record)};
    EXPECT_EQ(KdMcl::NodeIdOf(mcl.GetRecord(0)), 7);
    uint32_t centre[3];
    ASSERT_EQ(KdMcl::GetCenter(mcl.GetRecord(0), centre), 1);
    EXPECT_EQ(centre[0], 11u);
    EXPECT_EQ(KdMcl::GetRadius(mcl.GetRecord(0), 0), 2.5f);
    mcl.Release();
    YqHeapGetStats(heap, &after);
    EXPECT_EQ(after.usedCount, before.usedCount);
    EXPECT_EQ(mcl.GetRecordCount(), 0);
}

}  // namespace
