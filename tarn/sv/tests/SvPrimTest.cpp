/*
 * Builds primitive records and checks the draw packets they produce, then executes two records and
 * reads the resulting pixels. The add calls append packets to a linked list that starts at the
 * record's first pointer; an immediate run does the same from vertices given one at a time.
 * Packets and vertices take their memory from the open frame's display list, so a frame must be
 * open during the body and again when the tear-down closes it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ge/Gu.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"

using namespace svtest;

namespace {

class SvPrimTest : public GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        start();
        SvBeginFrame();  // packets and list memory come from the open frame
    }
    void TearDown() override {
        // The frame has to be closed before the base class shuts the graphics system down.
        SvEndFrame();
        SvFrameFlip();
        GraphicsFixture::TearDown();
    }
    // Follows the next links in order of adding; a record that got no packets gives an empty
    // vector.
    static std::vector<SvDrawPacket*> packets(const SvPrimRecord& r) {
        std::vector<SvDrawPacket*> out;
        for (SvDrawPacket* p = r.first; p; p = p->next)
            out.push_back(p);
        return out;
    }
};

TEST_F(SvPrimTest, PolygonsSplitAtTheSharedListCapacity) {
    // 40000 vertices make 10000 quads. One packet takes at most 8192 vertices, so four full
    // packets leave 40000 - 32768 = 7232 for the fifth.
    std::vector<SvTexturedVertex> v(40000, SvTexturedVertex{0, 0, 0xFFFFFFFF, 1, 2, 3});
    SvPrimRecord r;
    SvPrimRecord::Init(&r, 1, 0);
    EXPECT_EQ(SvPrimRecord::AddTextured(&r, v.data(), 40000, 4, nullptr), 0);
    SvPrimRecord::Terminate(&r);
    const auto list = packets(r);
    ASSERT_EQ(list.size(), 5u);
    const int counts[5] = {8192, 8192, 8192, 8192, 7232};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(list[i]->vertexCount, counts[i]);
        // Quads are joined into one strip by two extra indices between neighbours: the last vertex
        // of one and the first of the next. 8192 vertices are 2048 quads, so 8192 + 4096 - 2 =
        // 12286 indices.
        EXPECT_EQ(list[i]->indexCount, counts[i] + counts[i] / 2 - 2);
        EXPECT_EQ(list[i]->prim, GU_TRIANGLE_STRIP);
        EXPECT_EQ(list[i]->stride, 24);
        EXPECT_EQ(list[i]->blend, 2);
        EXPECT_EQ(list[i]->indices, list[0]->indices);  // every packet uses the list from its start
    }
    // The shared indices start at 0 in each packet, so it is the vertex pointer that moves on, by
    // 8192 vertices of 24 bytes.
    EXPECT_EQ(list[1]->vertices - list[0]->vertices, 8192 * 24);
    const uint16_t expect[12] = {0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 7, 8};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(list[0]->indices[i], expect[i]);
}

TEST_F(SvPrimTest, MissingSharedListFallsBackToAListOfTheCall) {
    SvPrimSystem* s = SvPrimSystem::Get();
    ASSERT_NE(s, nullptr);
    // With no shared capacity the call has to write its own indices: 3 quads need 12 + 6 - 2 = 16.
    s->capacity[0] = 0;  // as after a failed allocation
    std::vector<SvColouredVertex> v(12, SvColouredVertex{0xFF0000FF, 0, 0, 0});
    SvPrimRecord r;
    SvPrimRecord::Init(&r, 2, 0);
    SvPrimRecord::AddColoured(&r, v.data(), 12, 4, nullptr);
    const auto list = packets(r);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->indexCount, 12 + 6 - 2);
    const uint16_t expect[16] = {0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 7, 8, 8, 9, 10, 11};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(list[0]->indices[i], expect[i]);
}

TEST_F(SvPrimTest, LinesTrianglesSpritesAndOtherPolygons) {
    std::vector<SvColouredVertex> v(10, SvColouredVertex{0xFFFFFFFF, 0, 0, 0});
    struct Case {
        int kind, count, n, prim, indexCount;
        std::vector<uint16_t> indices;
    };
    // Indices appear only where vertices have to be repeated. Two polylines of 3 points are 4
    // segments with 2 indices each, hence 8, while a single polyline of all 6 points is drawn as a
    // plain strip with none.
    const Case cases[] = {
        {6, 6, 3, GU_LINES, 8, {0, 1, 1, 2, 3, 4, 4, 5}},
        {6, 6, 6, GU_LINE_STRIP, 0, {}},
        {8, 6, 2, GU_LINES, 0, {}},
        {2, 9, 3, GU_TRIANGLES, 0, {}},
        {2, 7, 7, GU_TRIANGLE_STRIP, 0, {}},
        {4, 10, 8, GU_TRIANGLE_STRIP, 10, {0, 1, 2, 3, 4, 5, 6, 7, 7, 8}},
        {20, 4, 2, GU_SPRITES, 0, {}},
    };
    for (const Case& c : cases) {
        // The trace number names the failing case: kind 6 with n = 3 shows as 603.
        SCOPED_TRACE(c.kind * 100 + c.n);
        SvPrimRecord r;
        SvPrimRecord::Init(&r, c.kind, 0);
        SvPrimRecord::AddColoured(&r, v.data(), c.count, c.n, nullptr);
        const auto list = packets(r);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->prim, c.prim);
        EXPECT_EQ(list[0]->vertexCount, c.count);
        EXPECT_EQ(list[0]->indexCount, c.indexCount);
        for (size_t i = 0; i < c.indices.size(); ++i)
            EXPECT_EQ(list[0]->indices[i], c.indices[i]);
    }
    // A coloured adder on a textured kind adds nothing.
    SvPrimRecord r;
    SvPrimRecord::Init(&r, 1, 0);
    SvPrimRecord::AddColoured(&r, v.data(), 4, 4, nullptr);
    EXPECT_EQ(r.first, nullptr);
}

TEST_F(SvPrimTest, BillboardsAndImmediateVertices) {
    SvBillboard b[3] = {};
    for (int i = 0; i < 3; ++i) {
        b[i].width = b[i].height = 2;
        b[i].texture = i & 1;
    }
    SvPrimRecord r;
    SvPrimRecord::Init(&r, 1, 0);
    EXPECT_EQ(SvPrimRecord::AddBillboards(&r, b, 3, nullptr), 3);
    auto list = packets(r);
    ASSERT_EQ(list.size(), 3u);  // alternating textures: one packet per billboard
    EXPECT_EQ(list[0]->texture, 0);
    EXPECT_EQ(list[1]->texture, 1);
    EXPECT_EQ(list[2]->texture, 0);
    // One quad has no neighbour to join: 4 + 2 x 1 - 2 = 4 indices.
    EXPECT_EQ(list[0]->indexCount, 4 + 2 - 2);
    EXPECT_EQ(list[1]->vertexCount, 4);
    EXPECT_NE(list[0]->preDraw, nullptr);

    SvPrimRecord untextured;
    SvPrimRecord::Init(&untextured, 2, 0);
    // Kind 2 takes coloured vertices without texture coordinates, so the run is refused. The calls
    // that follow find no open run, return 0 and leave the record empty.
    EXPECT_EQ(SvPrimImmediate::Begin(&untextured, 3), 0);
    EXPECT_EQ(SvPrimImmediate::AddVertex(0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(SvPrimImmediate::End(), 0);
    EXPECT_EQ(untextured.first, nullptr);

    SvPrimRecord imm;
    SvPrimRecord::Init(&imm, 5, 0);
    ASSERT_EQ(SvPrimImmediate::Begin(&imm, 2), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SvPrimImmediate::AddVertex(0xFFFFFFFF, float(i), 0, 0, 0, 0), 1);
    EXPECT_EQ(SvPrimImmediate::End(), 1);
    list = packets(imm);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->prim, GU_LINES);
    // The last vertex keeps its own x, so the four were stored in the order given.
    EXPECT_EQ(reinterpret_cast<SvTexturedVertex*>(list[0]->vertices)[3].x, 3.0f);
}

// An immediate run keeps only the list room its vertices (and a quad run's index list) take, so
// a frame holds any number of runs.
TEST_F(SvPrimTest, ImmediateRunsGiveBackTheRoomTheyDidNotUse) {
    SvPrimRecord lines, quads;
    SvPrimRecord::Init(&lines, 5, 0);
    SvPrimRecord::Init(&quads, 3, 0);
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        // The list pointer counts 32-bit words, so the difference below is multiplied by 4 to get
        // bytes.
        const uint32_t* before = sceGuGetListPointer();
        if (run % 2 == 0) {
            ASSERT_EQ(SvPrimImmediate::Begin(&lines, 2), 1);
            for (int i = 0; i < 4; ++i)
                ASSERT_EQ(SvPrimImmediate::AddVertex(0xFFFFFFFF, float(i), 0, 0, 0, 0), 1);
            EXPECT_EQ(SvPrimImmediate::End(), 1);
        } else {
            ASSERT_EQ(SvPrimImmediate::BeginQuads(&quads), 1);
            for (int i = 0; i < 4; ++i)
                ASSERT_EQ(SvPrimImmediate::AddQuadVertex(SvLitVertex{}), 1);
            EXPECT_EQ(SvPrimImmediate::EndQuads(), 1);
        }
        // Jump, alignment, 4 vertices of at most 36 bytes, 6 indices behind their own jump.
        const std::ptrdiff_t used = (sceGuGetListPointer() - before) * 4;
        // The bound is 204 bytes, sized for a quad run; a line run has no index list and needs
        // less.
        EXPECT_LE(used, 8 + 16 + 4 * 36 + 8 + 16 + 12);
    }
    const auto drawn = packets(lines);
    // The even runs, 6 of 12, drew lines. The last of them was followed by a quad run, so reading
    // its vertices back shows that the returned room did not overlap them.
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(reinterpret_cast<SvTexturedVertex*>(drawn[5]->vertices)[3].x, 3.0f);
}

TEST_F(SvPrimTest, ExecuteDrawsPacketsAndSkipsEmptyIndexedOnes) {
    // A screen-space coloured sprite covering (10, 10)-(20, 20) in red.
    SvColouredVertex v[2] = {{0xFF0000FF, 10, 10, 0}, {0xFF0000FF, 20, 20, 0}};
    SvPrimRecord r;
    SvPrimRecord::Init(&r, 22, 0);
    SvPrimRecord::AddColoured(&r, v, 2, 2, nullptr);
    SvPrimRecord skipped;
    SvPrimRecord::Init(&skipped, 22, 0);
    SvPrimRecord::AddColoured(&skipped, v, 2, 2, nullptr);
    // Unindexed packets also have an index count of 0, so a pointer that is not null is what marks
    // this one as indexed but empty.
    skipped.first->indices = reinterpret_cast<const uint16_t*>(skipped.first->vertices);
    skipped.first->indexCount = 0;
    SvColouredVertex w[2] = {{0xFFFFFFFF, 30, 30, 0}, {0xFFFFFFFF, 40, 40, 0}};
    // Point it at a white sprite elsewhere, so that drawing it by mistake would colour pixel (35,
    // 35).
    skipped.first->vertices = reinterpret_cast<uint8_t*>(w);
    SvPrimRecord::Terminate(&r);
    SvPrimRecord::Terminate(&skipped);
    SvSetDepthTest(0, 0, 0);
    SvPrimRecord::Execute(&r, nullptr);
    SvPrimRecord::Execute(&skipped, nullptr);
    EXPECT_EQ(device_->renderMode, kSvRenderModeNone);
    // shown() reads the display buffer, which holds this drawing only after the frame is ended and
    // flipped.
    SvEndFrame();
    SvFrameFlip();
    EXPECT_EQ(shown(15, 15) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(shown(5, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(shown(35, 35) & 0xFFFFFF, 0u);
    // The tear-down ends a frame, so another one has to be open by then.
    SvBeginFrame();
}

}  // namespace
