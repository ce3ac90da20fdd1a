/*
 * Drives the vertex-run, sprite-run and sprite-command calls inside a rendered frame and checks
 * the draw packets they leave behind. Runs write into the open primitive batch, so those tests
 * follow one order: open the batch, set its kind, begin the run, add, finish, then read the
 * batch's packet before ending it. A sprite command carries its own primitive record and needs no
 * open batch. The last test goes on to the picture, rendering a textured sprite through an
 * environment and reading a pixel back.
 */
#include <gtest/gtest.h>

#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/object/SvSpriteRun.h"
#include "tarn/sv/tests/SvGraphicsFixture.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tools/tarnfixtures/GimBuilder.h"

namespace {

// Gives each test a started graphics layer and a current environment. The environment is global
// state, so TearDown clears the current pointer before releasing the object it points to.
class SvSpriteRunTest : public svtest::GraphicsFixture {
  protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        SvLinkObjectLayer();
        start();
        env_ = new SvEnv(4);
        SvSetCurrentEnv(env_);
    }
    void TearDown() override {
        SvSetCurrentEnv(nullptr);
        env_->Release();
        GraphicsFixture::TearDown();
        SvSetObjectLayer(nullptr);
    }
    // Walks the packet list of a record and sums the vertex counts; the number of packets goes out
    // through the optional pointer.
    static int vertices(const SvPrimRecord& r, int* packets = nullptr) {
        int n = 0, k = 0;
        for (const SvDrawPacket* p = r.first; p; p = p->next, ++k)
            n += p->vertexCount;
        if (packets)
            *packets = k;
        return n;
    }
    SvEnv* env_ = nullptr;
};

TEST_F(SvSpriteRunTest, LongVertexRunsSplitWithoutDroppingVertices) {
    frame([&] {
        ASSERT_EQ(SvPrimBatchBegin(2), 1);
        ASSERT_EQ(SvPrimBatchSetKind(1), 1);
        // 3,000 quads: 12,000 vertices, far past one 64 KiB area of 2,730.
        ASSERT_EQ(SvVertexRunBegin(4), 1);
        // Each call returns how many vertices it took, so the sum shows that none was refused when
        // a run moved on to a new area. The low two bits of c give the corners (0,0), (1,0), (0,1)
        // and (1,1).
        int added = 0;
        for (int q = 0; q < 3000; ++q)
            for (int c = 0; c < 4; ++c)
                added += SvVertexRunAdd(0xFFFFFFFFu, nullptr, float(c & 1), float(c >> 1), 0.0f,
                                        0.0f, 0.0f);
        EXPECT_EQ(added, 12000);
        EXPECT_EQ(SvVertexRunFinish(), 1);
        const SvBatchPacket* p = SvPrimBatchGetPacket();
        ASSERT_NE(p, nullptr);
        int packets = 0;
        EXPECT_EQ(vertices(p->prim, &packets), 12000);
        for (const SvDrawPacket* d = p->prim.first; d; d = d->next)
            EXPECT_EQ(d->vertexCount % 4, 0);  // every area ends at a quad's boundary
        // 12,000 / 2,730 is about 4.4, so fewer than five areas cannot hold the run.
        EXPECT_GE(packets, 5);
        SvPrimBatchEnd();
        // Without an open batch, and for a run never begun, nothing is added.
        EXPECT_EQ(SvVertexRunBegin(4), 0);
        EXPECT_EQ(SvVertexRunAdd(0, nullptr, 0, 0, 0, 0, 0), 0);
        EXPECT_EQ(SvVertexRunFinish(), 0);
    });
}

TEST_F(SvSpriteRunTest, SpriteRunsAndCommandsStartPacketsAtEntryChanges) {
    SvSpriteRecord r[3] = {};
    for (int i = 0; i < 3; ++i) {
        r[i].x = float(10 * i);
        r[i].width = r[i].height = 4.0f;
        r[i].u1 = r[i].v1 = 1.0f;
        r[i].colour = 0xFFFFFFFFu;
        // Records 0 and 1 share entry 0 and record 2 uses entry 1, which gives exactly one entry
        // change, between the second and third sprite.
        r[i].texture = i == 2 ? 1 : 0;
    }
    frame([&] {
        EXPECT_EQ(SvSpriteRunBegin(), 0);  // no batch
        EXPECT_EQ(SvSpriteRunAdd(r, 3, nullptr), 0);
        ASSERT_EQ(SvPrimBatchBegin(2), 1);
        ASSERT_EQ(SvPrimBatchSetKind(23), 1);
        ASSERT_EQ(SvSpriteRunBegin(), 1);
        EXPECT_EQ(SvSpriteRunAddRotated(r, 3, nullptr), 3);
        EXPECT_EQ(SvSpriteRunAdd(r, 2, nullptr), 2);
        EXPECT_EQ(SvSpriteRunFinish(), 1);
        int packets = 0;
        const SvPrimRecord& prim = SvPrimBatchGetPacket()->prim;
        // Rotated: quads of four vertices, a new packet at the third record's entry; plain:
        // two vertices a sprite in one packet. Every packet draws the batch's image.
        EXPECT_EQ(vertices(prim, &packets), 2 * 4 + 1 * 4 + 2 * 2);
        EXPECT_EQ(packets, 3);
        for (const SvDrawPacket* d = prim.first; d; d = d->next)
            EXPECT_EQ(d->texture, 0);
        SvPrimBatchEnd();

        // The batch is closed by now: the command collects sprites in its own record, and the
        // states set before the first add must show up in its first packet.
        SvSpriteCmd cmd;
        SvSpriteCmdInit(&cmd, 23, 2);
        SvSpriteCmdSetBlend(&cmd, 4);
        SvSpriteCmdSetFilter(&cmd, 1);
        SvSpriteCmdSetWrap(&cmd, 3);
        SvSpriteCmdSetDither(&cmd, 1);
        EXPECT_EQ(SvSpriteCmdAddRotated(&cmd, r, 3, nullptr), 3);
        EXPECT_EQ(SvSpriteCmdAddRotated(&cmd, r, 0, nullptr), 0);
        SvSpriteCmdFinish(&cmd);
        EXPECT_EQ(SvSpriteCmdAddRotated(&cmd, r, 3, nullptr), 0);  // finished
        EXPECT_EQ(cmd.count, 3);
        EXPECT_EQ(cmd.prim.kind, 23);
        ASSERT_NE(cmd.prim.first, nullptr);
        EXPECT_EQ(cmd.prim.first->blend, 4);
        EXPECT_EQ(cmd.prim.first->filter, 1);
        EXPECT_EQ(cmd.prim.first->wrap, 3);
        EXPECT_EQ(cmd.prim.first->dither, 1);
        // Three rotated sprites of four vertices make 12; the entry change at the third splits
        // them into 8 and 4, hence two packets.
        EXPECT_EQ(vertices(cmd.prim, &packets), 12);
        EXPECT_EQ(packets, 2);
    });
}

}  // namespace

namespace {

TEST_F(SvSpriteRunTest, SpritesReachTheFrame) {
    tarnfix::GimImage g;
    g.format = 3;
    g.width = g.height = 8;
    g.texels.assign(64, 0xFFFFFFFFu);
    tarnfix::GuestBuffer chunk(tarnfix::build(tarnfix::htex({tarnfix::htsf(tarnfix::gim(g))})));
    auto* texture = new SvTexture(reinterpret_cast<const SvChunkHeader*>(chunk.data()));
    auto* camera = new SvCamera;
    auto* screen = new SvScreen;
    camera->SetPosition(0, 0, 10);
    env_->camera = camera;
    env_->screen = screen;
    SvSpriteRecord r{};
    r.width = r.height = 4.0f;
    r.u1 = r.v1 = 1.0f;
    r.colour = 0xFF0000FFu;
    // The batch has to be ended before Render, which then draws what it gathered.
    frame([&] {
        ASSERT_EQ(SvPrimBatchBegin(2), 1);
        SvPrimBatchSetKind(23);
        SvPrimBatchSetTexture(texture->images[0], texture->cluts[0]);
        SvSpriteRunBegin();
        EXPECT_EQ(SvSpriteRunAddRotated(&r, 1, nullptr), 1);
        SvSpriteRunFinish();
        SvPrimBatchEnd();
        env_->Render(0xFFFFFFFFu, 1);
    });
    // White texels leave the sprite's colour 0xFF0000FF unchanged; the mask drops the top byte,
    // leaving 0x0000FF.
    EXPECT_EQ(shown(240, 136) & 0xFFFFFFu, 0x0000FFu);
    // The environment lives on until TearDown, so its pointers are cleared before the objects are
    // released.
    env_->camera = nullptr;
    env_->screen = nullptr;
    camera->Release();
    screen->Release();
    texture->Release();
}

}  // namespace
