/*
 * Checks a fixed-size text queue and a textured frame part, first as plain objects and then
 * through the drawing layer. The queue tests push and pop strings and look into the slots in
 * between. The frame tests set size and colour, call BuildVertices and read back the 24 vertices.
 * The last test sends the same Draw call first to the environment and then to an open batch,
 * comparing what each one recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarn/if/IfManager.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/if/tests/IfGraphicsTestSupport.h"
#include "tarn/script/talk/IfFramePart.h"
#include "tarn/script/talk/IfTickerQueue.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

TEST(IfTickerQueue, KeepsElevenTextsFirstInFirstOut) {
    IfTickerQueue q;
    // Filled beforehand, so a Pop that fails but still writes to its output is noticed.
    WjString out("untouched");
    EXPECT_EQ(q.Pop(&out), 0);
    EXPECT_STREQ(out.Text(), "untouched");
    // Entry 3 is an empty string on purpose: it takes a slot like the others, so only Pop's return
    // value tells an empty queue from an empty text. The pushed pointers die with each statement,
    // so the later reads need the queue's own copies.
    for (int i = 0; i < 11; ++i)
        ASSERT_EQ(q.Push(i == 3 ? "" : ("text " + std::to_string(i)).c_str()), 1) << i;
    EXPECT_EQ(q.Push("twelfth"), 0);  // dropped
    EXPECT_EQ(q.GetCount(), 11);
    // Six characters and the terminator need 7 bytes; the check pins the buffer at exactly 8.
    EXPECT_EQ(q.GetSlot(4).Capacity(), 8u);  // "text 4": 6 characters
    for (int i = 0; i < 11; ++i) {
        ASSERT_EQ(q.Pop(&out), 1) << i;
        EXPECT_EQ(std::string(out.Text()), i == 3 ? "" : "text " + std::to_string(i));
    }
    EXPECT_EQ(q.Pop(&out), 0);
    // The freed slots went to the end: the queue fills again from its first slot.
    ASSERT_EQ(q.Push("again"), 1);
    ASSERT_EQ(q.Pop(&out), 1);
    EXPECT_STREQ(out.Text(), "again");
    // The popped string has one owner, so the queue's slot must have given up its reference.
    EXPECT_EQ(out.RefCount(), 1u);
}

TEST(IfTickerQueue, PushAfterPopReleasesTheSlotsOldText) {
    IfTickerQueue q;
    WjString kept;
    ASSERT_EQ(q.Push("first"), 1);
    ASSERT_EQ(q.Push("second"), 1);
    ASSERT_EQ(q.Pop(&kept), 1);
    ASSERT_EQ(q.Push("third"), 1);
    EXPECT_EQ(q.GetCount(), 2);
    // Slot 0 is the oldest waiting text: popping "first" moves "second" down from slot 1, and
    // "third" lands behind it. The text already handed out must survive that later Push.
    EXPECT_STREQ(q.GetSlot(0).Text(), "second");
    EXPECT_STREQ(q.GetSlot(1).Text(), "third");
    EXPECT_STREQ(q.GetSlot(2).Text(), "");
    EXPECT_STREQ(kept.Text(), "first");
}

// The outer size given to the frame, and the inner size expected once a 16-unit border is taken
// from each side, never below zero. 176x65 leaves 144x33; 32x20 leaves 0x0, since 20 - 32 is
// clamped.
struct FrameCase {
    float width, height;
    float innerW, innerH;
};

TEST(IfFramePart, StripColumnsRowsAndTexelBands) {
    for (const FrameCase& c :
         std::vector<FrameCase>{{176, 65, 144, 33}, {32, 20, 0, 0}, {0, 0, 0, 0}}) {
        IfFramePart frame(0, nullptr, nullptr);
        EXPECT_EQ(frame.GetKind(), 3);
        EXPECT_EQ(frame.GetTextureEntry(), 0);
        frame.SetFrameWidth(c.width);
        frame.SetFrameHeight(c.height);
        frame.BuildVertices();
        const SvTexturedVertex* v = frame.GetVertices();
        // Height 65 gives rows 0, 16, 49 and 65. Height 20 gives 0, 16, 16 and 32, so a frame
        // smaller than its borders comes out larger than asked.
        const float rows[4] = {0, 16, 16 + c.innerH, 32 + c.innerH};
        // Three columns of eight vertices form one strip: left downwards (0-7), middle upwards
        // (8-15), right downwards (16-23). Turning at the ends keeps the joining triangles on one
        // row, where they have no area. The side columns use texel rows 0 to 48 and the middle 48
        // to 96, divided by 128 for v.
        for (int k = 0; k < 4; ++k) {
            // {vertex, x, y, u, texel row}
            const std::vector<std::vector<float>> expect = {
                {float(2 * k), 1, rows[k], 1, 16.0f * k},
                {float(2 * k + 1), 16, rows[k], 2, 16.0f * k},
                {float(8 + 2 * (3 - k)), 16 + c.innerW, rows[k], 1, 48 + 16.0f * k},
                {float(9 + 2 * (3 - k)), 16, rows[k], 0, 48 + 16.0f * k},
                {float(16 + 2 * k), 31 + c.innerW, rows[k], -1, 16.0f * k},
                {float(17 + 2 * k), 16 + c.innerW, rows[k], 0, 16.0f * k},
            };
            for (const auto& e : expect) {
                const SvTexturedVertex& got = v[int(e[0])];
                SCOPED_TRACE(testing::Message()
                             << c.width << "x" << c.height << " vertex " << e[0]);
                EXPECT_FLOAT_EQ(got.x, e[1]);
                EXPECT_FLOAT_EQ(got.y, e[2]);
                EXPECT_FLOAT_EQ(got.z, 0.0f);
                EXPECT_FLOAT_EQ(got.u, e[3]);
                EXPECT_FLOAT_EQ(got.v, e[4] / 128.0f);
            }
        }
    }
}

TEST(IfFramePart, ColourIsScaledByTheAlphaAndBrightnessFactors) {
    IfFramePart frame(0, nullptr, nullptr);
    frame.SetColour(0x80FF4020u);
    frame.BuildVertices();
    EXPECT_EQ(frame.GetVertices()[0].colour, 0x80FF4020u);  // factors 1 at construction
    // Each byte is halved once and the fraction dropped: 0x80 becomes 0x40 and 0xFF becomes 0x7F.
    // If both factors reached the top byte, it would be 0x20.
    frame.SetAlphaFactor(0.5f);
    frame.SetBrightnessFactor(0.5f);
    frame.BuildVertices();
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(frame.GetVertices()[i].colour, 0x407F2010u) << i;
}

class IfFrameDrawTest : public iftest::IfGraphicsTest {};

TEST_F(IfFrameDrawTest, DrawsOneStripInTheEnvironmentOrTheBatch) {
    // The test owns this texture and deletes it itself, after the last draw.
    SvTextureSurface* tex = SvTextureSurfaceCreate(32, 128, int32_t(0xF6000002u), nullptr);
    ASSERT_NE(tex, nullptr);
    IfTransformPass place({0, 0, 0, 1}, 0);

    // Without a texture nothing is drawn.
    IfFramePart bare(0, nullptr, nullptr);
    bare.SetFrameWidth(100);
    bare.SetFrameHeight(50);
    const int before = env_->entryCount;
    bare.Draw(nullptr, 1.0f);
    EXPECT_EQ(env_->entryCount, before);

    IfFramePart frame(0, nullptr, tex);
    frame.SetFrameWidth(100);
    frame.SetFrameHeight(50);
    frame.SetPosition(12, 34, 0);
    // The pass visits the frame before Draw; the position 12, 34 is then expected in the matrix's
    // translation row, m[3].
    frame.Accept(&place);
    const uint8_t blend = SvEnv::GetWritableAttr(env_)->blendMode;
    frame.Draw(nullptr, 1.0f);
    EXPECT_EQ(env_->entryCount, before + 1);
    EXPECT_FLOAT_EQ(SvEnv::GetMatrix(env_)->m[3][0], 12.0f);
    EXPECT_FLOAT_EQ(SvEnv::GetMatrix(env_)->m[3][1], 34.0f);
    EXPECT_EQ(SvEnv::GetWritableAttr(env_)->blendMode, blend);  // restored after the draw

    // From here the unchanged frame is drawn with a batch open, and its output is looked for in
    // the batch record instead of the environment.
    IfManager::SetSlgActive(1);
    ASSERT_EQ(SvPrimBatchBegin(0), 1);
    frame.Draw(nullptr, 1.0f);
    const SvBatchRecord* rec = SvPrimBatchGetRecord();
    ASSERT_NE(rec, nullptr);
    // Batch packets each hold their own list of draw packets, so both levels are walked, before
    // the batch is ended. One packet of 24 vertices shows that the three columns went out as a
    // single strip.
    int packets = 0, vertices = 0;
    for (const SvBatchPacket* b = rec->first; b; b = b->next)
        for (const SvDrawPacket* p = b->prim.first; p; p = p->next) {
            ++packets;
            vertices += p->vertexCount;
            EXPECT_FLOAT_EQ(p->matrix.m[3][0], 12.0f);
        }
    EXPECT_EQ(packets, 1);
    EXPECT_EQ(vertices, 24);
    SvPrimBatchEnd();
    delete tex;
}

}  // namespace
