/*
 * Builds model, light and morph chunks in memory, binds or loads them into their runtime records
 * and checks the fields, the lookups and the reports raised for bad data. A bound model keeps
 * pointing into its chunk, so each buffer has to outlive the record that uses it. Vertex formats
 * are set up before each test because binding looks them up. Failures show twice, as a 0 result
 * and as a severity and code collected by reports_, which gathers entries until it is cleared.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/model/SvModelData.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"
#include "tools/tarnfixtures/SvReports.h"

namespace {

using tarnfix::GuestBuffer;
using tarnfix::LodSpec;
using tarnfix::NodeSpec;

SvChunkHeader* head(GuestBuffer& b) {
    return b.as<SvChunkHeader>();
}

// The nodes form a single line, each the parent of the next: node 0 has parent -1 and node i has
// parent i - 1. Identifiers are 100 + i, so an index and an identifier cannot be mistaken for each
// other in the lookups.
LodSpec lod(int16_t level = 0, int nodes = 2) {
    LodSpec l;
    l.level = level;
    for (int i = 0; i < nodes; ++i) {
        NodeSpec n;
        n.parent = i - 1;
        n.id = 100u + uint32_t(i);
        l.nodes.push_back(n);
    }
    for (int v = 0; v < 3; ++v)
        tarnfix::appendLitVertex(l.vertices, float(v), 0, 0, 0, 0, 1);
    l.indices = {0, 1, 2};
    return l;
}

class SvModelDataTest : public ::testing::Test {
  protected:
    // The assertion stops a test whose format table failed to set up, since its bind results would
    // mean nothing.
    void SetUp() override { ASSERT_EQ(SvVertexFormatsInit(), 1); }
    void TearDown() override { SvVertexFormatsTerm(); }
    tarnfix::SvReports reports_;
};

TEST_F(SvModelDataTest, LodByDepthCountsLeadingDistances) {
    GuestBuffer b(tarnfix::build(tarnfix::hmdl({lod(0), lod(1), lod(2), lod(3)}), false));
    SvModelData m;
    ASSERT_EQ(SvModelData::Bind(&m, head(b), nullptr, 0), 1);
    EXPECT_EQ(m.lodCount, 4);
    // This bit is set for a model with several LODs and clear for one with a single LOD, as the
    // next test shows.
    EXPECT_TRUE(m.flags & 0x8000);
    const struct {
        float depth;
        int lod;
    } cases[] = {{-100.0f, 1}, {-600.0f, 3}, {-10.0f, 0}, {-300.0f, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(SvModelData::SelectLodByDepthFocal(&m, c.depth, 443.54f), c.lod) << c.depth;
    // A focal length twice as long halves the scaled depth.
    EXPECT_EQ(SvModelData::SelectLodByDepthFocal(&m, -600.0f, 887.08f), 2);
    // The level lookup does not fail: a request below the lowest level falls back to the first
    // LOD, and one above the highest gives the last.
    EXPECT_EQ(SvModelData::SelectLodByLevel(&m, -1), 0);  // every level above
    EXPECT_EQ(SvModelData::SelectLodByLevel(&m, 9), 3);   // none above
    EXPECT_EQ(SvModelData::SelectLodByLevel(&m, 1), 1);
    // The index and the mesh pointer are changed together; code that reads currentMesh relies on
    // the two agreeing.
    SvModelData::SetLod(&m, 2);
    EXPECT_EQ(m.currentLod, 2);
    EXPECT_EQ(m.currentMesh, m.mesh[2]);
}

TEST_F(SvModelDataTest, LodCountsAndSingleLod) {
    GuestBuffer five(
        tarnfix::build(tarnfix::hmdl({lod(0), lod(1), lod(2), lod(3), lod(4)}), false));
    SvModelData m;
    ASSERT_EQ(SvModelData::Bind(&m, head(five), nullptr, 0), 1);
    // A model keeps at most four LODs. The fifth is dropped without failing the bind, so the last
    // mesh kept is the one of level 3.
    EXPECT_EQ(m.lodCount, 4);
    EXPECT_EQ(m.mesh[3]->level, 3);

    GuestBuffer one(tarnfix::build(tarnfix::hmdl({lod(0)}), false));
    ASSERT_EQ(SvModelData::Bind(&m, head(one), nullptr, 0), 1);
    EXPECT_EQ(m.flags & 0x8000u, 0u);
    EXPECT_EQ(m.flags & 0xE0u, 0x80u);  // opaque primitives only
    // The negative distance does not reach the record; the first distance stays 0.
    SvModelData::SetLodDistance(&m, 0, -5.0f);
    EXPECT_EQ(m.lodDistance[0], 0.0f);
    EXPECT_EQ(SvModelData::GetNodeCount(&m), 2);
    EXPECT_EQ(SvModelData::FindNode(&m, 101), 1);
    EXPECT_EQ(SvModelData::FindNode(&m, 7), -1);
    EXPECT_EQ(SvModelData::GetValue16(&m), 10.0f);
    EXPECT_EQ(SvModelData::GetKind(&m), 1);
    // Geometry stays with the chunk (no copy, no source kept).
    EXPECT_EQ(m.geometry[0], nullptr);
    EXPECT_NE(m.stream[0].indexData, 0u);
    EXPECT_EQ(m.stream[0].stride, 36u);
    EXPECT_NE(m.format[0], nullptr);
    // Reports of lower severity are allowed here. Severity 3 is the one that the failed binds and
    // loads in these tests raise.
    for (const auto& [severity, code] : reports_.all())
        EXPECT_LT(severity, 3) << code;
}

TEST_F(SvModelDataTest, SeparateGeometryMustMatchLevels) {
    GuestBuffer structure(tarnfix::build(tarnfix::hmdl({lod(0), lod(1)}, 7, true, false), false));
    GuestBuffer geometry2(tarnfix::build(tarnfix::hmdl({lod(0), lod(1)}, 7, false, true), false));
    GuestBuffer geometry1(tarnfix::build(tarnfix::hmdl({lod(0)}, 7, false, true), false));
    SvModelData m;
    // The structure has two LODs and this geometry only one, so the bind is refused as a whole
    // rather than cut down to the one LOD that matches.
    EXPECT_EQ(SvModelData::Bind(&m, head(structure), head(geometry1), 1), 0);
    EXPECT_TRUE(reports_.has(3, 11));
    reports_.clear();
    ASSERT_EQ(SvModelData::Bind(&m, head(structure), head(geometry2), 1), 1);
    EXPECT_EQ(m.lodCount, 2);
    EXPECT_TRUE(m.flags & 0x4000);  // source kept
    // With the last argument 1 and a separate source, the record holds geometry of its own; with
    // 0, as in the test above, this pointer stays null and the streams refer to the chunk.
    EXPECT_NE(m.geometry[1], nullptr);
}

TEST_F(SvModelDataTest, HeaderRulesAndBadData) {
    GuestBuffer six(tarnfix::build(tarnfix::hmdl({lod(0)}, 6), false));
    EXPECT_EQ(SvModelData::GetDataType(head(six)), 0);
    EXPECT_TRUE(reports_.has(3, 11));
    SvModelData m;
    EXPECT_EQ(SvModelData::Bind(&m, head(six), nullptr, 0), 0);
    // A failed bind has already written to the record, so after a 0 result its fields must not be
    // read as a valid model.
    EXPECT_EQ(m.flags & 7u, 6u);  // the data-kind nibble still lands in the flags

    LodSpec typed = lod(0);
    // The value splits into 0x30000000 for the kind code, 0x1800 for the two bits, 0x20 for the
    // sub-type and 0x1 for the type. Each getter must pick out its own part without the
    // neighbours.
    typed.header = 0x30001821;  // kind code 3, keep-whole and copy bits, sub-type 2, type 1
    GuestBuffer b(tarnfix::build(tarnfix::hmdl({typed}), false));
    EXPECT_EQ(SvModelData::GetDataType(head(b)), 1);
    EXPECT_EQ(SvModelData::GetSubType(head(b)), 2);
    EXPECT_EQ(SvModelData::GetCopyGeometryBit(head(b)), 1);
    EXPECT_EQ(SvModelData::GetKeepWholeBit(head(b)), 1);
    ASSERT_EQ(SvModelData::Bind(&m, head(b), nullptr, 0), 1);
    EXPECT_EQ(SvModelData::GetKind(&m), 3);

    LodSpec noIndex = lod(0);
    noIndex.indices.clear();
    GuestBuffer c(tarnfix::build(tarnfix::hmdl({noIndex}), false));
    ASSERT_EQ(SvModelData::Bind(&m, head(c), nullptr, 0), 1);
    // Indices are optional: the bind succeeds and a zero indexData marks the stream as unindexed,
    // while the vertices are still there.
    EXPECT_EQ(m.stream[0].indexData, 0u);
    EXPECT_NE(m.stream[0].vertexData, 0u);

    // The refused header above left the same severity and code behind, so without clearing them
    // the last check would pass on the old report.
    reports_.clear();
    LodSpec badDesc = lod(0);
    badDesc.descriptorType = 2;
    GuestBuffer d(tarnfix::build(tarnfix::hmdl({badDesc}), false));
    EXPECT_EQ(SvModelData::Bind(&m, head(d), nullptr, 0), 0);
    EXPECT_TRUE(reports_.has(3, 11));
}

// The walk compares the node itself first and then its parents: from 3 it goes to 2 and 1, so 1 is
// found, and 3 counts as its own ancestor. Reaching parent 0 ends the walk before a comparison, so
// node 0 is found only when it is also the starting node.
TEST_F(SvModelDataTest, AncestorWalkStopsAtNodeZero) {
    GuestBuffer b(tarnfix::build(tarnfix::hmdl({lod(0, 4)}), false));
    SvModelData m;
    ASSERT_EQ(SvModelData::Bind(&m, head(b), nullptr, 0), 1);
    EXPECT_EQ(SvModelData::GetParentIndex(&m, 0, 3), 2);
    EXPECT_EQ(SvModelData::IsAncestor(&m, 0, 1, 3), 1);
    EXPECT_EQ(SvModelData::IsAncestor(&m, 0, 3, 3), 1);
    EXPECT_EQ(SvModelData::IsAncestor(&m, 0, 0, 0), 1);
    EXPECT_EQ(SvModelData::IsAncestor(&m, 0, 0, 3), 0);  // the parent 0 ends the walk
    EXPECT_EQ(SvModelData::IsAncestor(&m, 0, 3, 1), 0);
}

TEST_F(SvModelDataTest, StructureCopyKeepsOnlyMeshStructures) {
    GuestBuffer b(tarnfix::build(tarnfix::hmdl({lod(0), lod(1)}), false));
    // CopySize gives an upper bound to allocate by, and CopyStructure returns the bytes really
    // written. The tree is checked against the written size because the rest of the buffer is not
    // part of the chunk.
    const uint32_t size = SvModelData::CopySize(head(b));
    ASSERT_GT(size, 0u);
    GuestBuffer out(size);
    const uint32_t written = SvModelData::CopyStructure(out.data(), head(b));
    EXPECT_LE(written, size);
    EXPECT_EQ(SvChunkCheckTree(head(out), written), 1);
    SvModelData m;
    // The copy holds no geometry, so the original chunk has to be passed as the geometry source
    // for the bind to succeed.
    ASSERT_EQ(SvModelData::Bind(&m, head(out), head(b), 1), 1);
    EXPECT_EQ(m.lodCount, 2);
    EXPECT_EQ(SvModelData::GetNodeCount(&m), 2);
}

TEST_F(SvModelDataTest, LightRecordLoadByKind) {
    GuestBuffer dir(tarnfix::build(
        tarnfix::hlit(1, {0, -1, 0, 0}, {4, 9, 2, 3}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}), false));
    SvLightData l;
    ASSERT_EQ(SvLightData::Load(&l, head(dir)), 1);
    // For this kind the stored vector is negated and its w becomes 1: (0, -1, 0, 0) turns into (0,
    // 1, 0, 1). The comparison treats -0 and 0 as equal.
    EXPECT_EQ(l.vector.x, -0.0f);
    EXPECT_EQ(l.vector.y, 1.0f);
    EXPECT_EQ(l.vector.w, 1.0f);
    // The range values 4, 9, 2, 3 in the chunk are ignored for this kind and replaced by this
    // fixed set. The byte comparison covers nearSq and the three floats that follow it.
    const float range1[4] = {0, 0, 0, 1.0f};
    EXPECT_EQ(std::memcmp(&l.nearSq, range1, 16), 0);
    EXPECT_EQ(SvLightData::GetType(&l), 3);

    GuestBuffer point(tarnfix::build(
        tarnfix::hlit(18, {1, 2, 3, 1}, {4, 9, 2, 3}, {1, 1, 1, 1}, {0, 0, 0, 1}), false));
    ASSERT_EQ(SvLightData::Load(&l, head(point)), 1);
    // For kind 18 the vector is taken as it stands, and the range values come from the chunk.
    EXPECT_EQ(l.vector.x, 1.0f);
    EXPECT_EQ(l.vector.z, 3.0f);
    EXPECT_EQ(l.nearSq, 4.0f);
    EXPECT_EQ(l.farRange, 3.0f);
    EXPECT_EQ(SvLightData::GetType(&l), 5);
    // Setting the type rewrites the low half of the kind and keeps the high half: type 4 is stored
    // as 2, and type 9, which has no kind, as 0.
    l.kind = 0xABCD0012;
    SvLightData::SetType(&l, 9);
    EXPECT_EQ(l.kind, 0xABCD0000u);
    SvLightData::SetType(&l, 4);
    EXPECT_EQ(l.kind, 0xABCD0002u);

    GuestBuffer bad(tarnfix::build(tarnfix::hmdl({lod(0)}), false));
    EXPECT_EQ(SvLightData::Load(&l, head(bad)), 0);
    EXPECT_TRUE(reports_.has(3, 17));
}

TEST_F(SvModelDataTest, MorphMotionWeightsAtFrames) {
    const tarnfix::Id16 a = tarnfix::id16(0, 0x41), b = tarnfix::id16(0, 0x42);
    GuestBuffer chunk(tarnfix::build(
        tarnfix::hmrp({tarnfix::hshp(0x81000100, &b), tarnfix::hshp(0x81000100, &a)}, {a, b}, 60.0f,
                      {{{0, 10, 20}, {0.25f, 0, 1}}, {{0, 30}, {1, 0}}}),
        false));
    SvMorphMotionData r;
    ASSERT_EQ(SvMorphMotionData::Load(&r, head(chunk)), 1);
    EXPECT_EQ(r.targetCount, 2);
    // The chunk lists the shapes as b, a but the slots as a, b, so slot 0 must point to the second
    // shape.
    EXPECT_EQ(r.slots[0], &r.targets[1]);  // bound by identifier, not by order
    EXPECT_EQ(r.slots[1], &r.targets[0]);

    SvMorphTarget targets[3];
    SvMorphState s;
    ASSERT_EQ(SvMorphInit(&s, nullptr, targets, 3, nullptr), 1);
    // The frame is wrapped into the length of 60 and each channel blends between its neighbouring
    // keys. Frame 15.5 lies between keys 10 and 20 of the first channel, from 0 to 1, which gives
    // 0.55; on the second, from 1 at 0 to 0 at 30, it gives about 0.483. Past the last key the
    // last value holds.
    const struct {
        float frame;
        float w0, w1;
    } cases[] = {
        {15.5f, 0.55f, 1.0f - 15.5f / 30.0f},
        {-10.0f, 1.0f, 0.0f},  // evaluates at 50: past the last key of both channels
        {60.0f, 0.25f, 1.0f},  // evaluates at 0
        {5.0f, 0.125f, 1.0f - 5.0f / 30.0f},
    };
    for (const auto& c : cases) {
        SvMorphMotionData::Evaluate(&s, &r, c.frame);
        EXPECT_NEAR(SvMorphGetWeight(&s, 0), c.w0, 1e-6f) << c.frame;
        EXPECT_NEAR(SvMorphGetWeight(&s, 1), c.w1, 1e-6f) << c.frame;
        EXPECT_EQ(SvMorphGetWeight(&s, 2), 0.0f);  // no channel
    }
    // The last case above also evaluated frame 5, so the weights are already in place and the
    // marks must survive a second evaluation. Moving that case would break this check.
    s.dirty[0] = s.dirty[1] = 1;
    SvMorphMotionData::Evaluate(&s, &r, 5.0f);
    EXPECT_EQ(s.dirty[0], 1);  // unchanged weights keep the result
    EXPECT_EQ(s.dirty[1], 1);
    SvMorphMotionData::Release(&r);
    EXPECT_EQ(r.targets, nullptr);
}

TEST_F(SvModelDataTest, MorphMotionFaults) {
    const tarnfix::Id16 a = tarnfix::id16(0, 0x41), c = tarnfix::id16(0, 0x43);
    GuestBuffer zero(tarnfix::build(
        tarnfix::hmrp({tarnfix::hshp(1, &c)}, {a}, 0.0f, {{{0, 10}, {1, 1}}}), false));
    SvMorphMotionData r;
    // A shape without a slot is reported at severity 1 only: the load succeeds and leaves the slot
    // null, so users of slots must expect null.
    ASSERT_EQ(SvMorphMotionData::Load(&r, head(zero)), 1);
    EXPECT_TRUE(reports_.has(1, 81));  // the shape matches no slot
    EXPECT_EQ(r.slots[0], nullptr);
    SvMorphTarget targets[2];
    SvMorphState s;
    ASSERT_EQ(SvMorphInit(&s, nullptr, targets, 2, nullptr), 1);
    // A weight other than 0 is set first, so that the 0 expected afterwards has to come from the
    // evaluation.
    SvMorphSetWeight(&s, 0, 0.5f);
    SvMorphMotionData::Evaluate(&s, &r, 3.0f);  // length 0: every weight 0
    EXPECT_EQ(SvMorphGetWeight(&s, 0), 0.0f);
    SvMorphMotionData::Release(&r);

    GuestBuffer notMorph(tarnfix::build(tarnfix::hshp(1), false));
    EXPECT_EQ(SvMorphMotionData::Load(&r, head(notMorph)), 0);
    EXPECT_TRUE(reports_.has(3, 79));
    SvShapeTarget t;
    // The chunk refused above is a valid shape by itself, and the motion chunk is refused in turn
    // below. The loaders report different codes, so the checks do not need the reports cleared
    // between them.
    EXPECT_EQ(SvShapeTarget::Load(&t, head(notMorph)), 1);
    EXPECT_EQ(SvShapeTarget::GetFormat(&t), 1u);
    EXPECT_EQ(t.extra, nullptr);
    EXPECT_EQ(SvShapeTarget::Load(&t, head(zero)), 0);
    EXPECT_TRUE(reports_.has(3, 76));
}

}  // namespace
