/*
 * Evaluates motions into joint poses and node matrices and checks blending, layering, weight
 * tracks, curves, attach tables and node hooks. A test first binds a chain model, which sizes the
 * pose buffers, then builds motions, samples them into a pose and, where needed, turns the pose
 * into matrices down the chain. The scratch memory, the attach table and the hook are state of the
 * library, outside the buffers a test passes in, so set-up, clearing and the order of calls
 * matter. A few tests work on single poses or node records without a model.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/motion/SvMotionEval.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"
#include "tools/tarnfixtures/SvReports.h"

namespace {

using tarnfix::ChannelSpec;
using tarnfix::GuestBuffer;
using tarnfix::MotionSpec;

// Slot 0 is bit 63, so these are slots 0 to 2. Slot 3, the fourth float of the translation, has no
// bit here, and the rotation therefore starts at slot 4, bit 59.
constexpr uint64_t kT = 0xE000000000000000ull;  // translation x, y, z
constexpr uint64_t kR = 0x0F00000000000000ull;  // rotation x, y, z, w

// One base value goes with each set mask bit, in slot order. Without curves the channel is
// constant, so the time it is sampled at has no effect.
ChannelSpec translate(float x, float y, float z, uint16_t flags = 0xE000) {
    ChannelSpec c;
    c.mask = kT;
    c.bases = {x, y, z};
    c.flags = flags;
    return c;
}

// A chain of n nodes, each at (0, 1, 0) from its parent in the rest pose.
tarnfix::LodSpec chain(int n) {
    // Node 0 gets parent -1 and is the root. Each offset adds up along the chain, so node i rests
    // at height i + 1.
    tarnfix::LodSpec l;
    for (int i = 0; i < n; ++i) {
        tarnfix::NodeSpec s;
        s.parent = i - 1;
        s.t[1] = 1.0f;
        l.nodes.push_back(s);
    }
    return l;
}

class SvMotionEvalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SvVertexFormatsInit();
        SvScratchInit(scratch_.data(), uint32_t(scratch_.size()));
    }
    void TearDown() override {
        // Runs before the fixture's destructor frees scratch_, the memory SvScratchInit was given.
        SvScratchReset();
        SvVertexFormatsTerm();
    }
    // Binds data_ to a chain model and makes two empty pose buffers of matching size. It has to
    // run before a test uses pose_ or source_, which are null until then. model_ keeps the chunk
    // alive while data_ is in use.
    void bind(int nodes) {
        model_ =
            std::make_unique<GuestBuffer>(tarnfix::build(tarnfix::hmdl({chain(nodes)}), false));
        ASSERT_EQ(SvModelData::Bind(&data_, model_->as<SvChunkHeader>(), nullptr, 0), 1);
        // Counts in 16-byte blocks, with one extra to cover any remainder: 192 bytes give 13
        // blocks. The block type is what makes the vector's storage 16-byte aligned.
        poseBlock_.assign(SvPoseBuffer::GetSize(&data_) / 16 + 1, {});
        pose_ = SvPoseBuffer::Init(poseBlock_.data(), &data_);
        sourceBlock_.assign(SvPoseBuffer::GetSize(&data_) / 16 + 1, {});
        source_ = SvPoseBuffer::Init(sourceBlock_.data(), &data_);
    }
    // Builds a motion and keeps its chunk in motions_ until the test ends. The buffers are held by
    // pointer, so a growing vector does not move them and earlier results stay valid. The result
    // is null when the chunk is refused.
    const SvMotionData* motion(const MotionSpec& m) {
        motions_.push_back(std::make_unique<GuestBuffer>(tarnfix::build(tarnfix::hmot(m), false)));
        return SvMotionData::FromChunk(motions_.back()->as<SvChunkHeader>());
    }

    struct alignas(16) Block {
        uint8_t b[16];
    };
    std::vector<uint8_t> scratch_ = std::vector<uint8_t>(64 * 1024);
    std::unique_ptr<GuestBuffer> model_;
    std::vector<std::unique_ptr<GuestBuffer>> motions_;
    SvModelData data_{};
    std::vector<Block> poseBlock_, sourceBlock_;
    SvPoseBuffer* pose_ = nullptr;
    SvPoseBuffer* source_ = nullptr;
    tarnfix::SvReports reports_;
};

TEST_F(SvMotionEvalTest, BufferLayoutAndSizes) {
    // Each pose takes 48 bytes. The first term grows with two bytes per joint, rounded up to 16: 3
    // joints need 6 and get 16, 9 need 18 and get 32.
    EXPECT_EQ(SvPoseBuffer::GetSizeFor(3), 16u + 144u + 32u);
    EXPECT_EQ(SvPoseBuffer::GetSizeFor(9), 32u + 432u + 32u);
    EXPECT_EQ(SvMatrixBuffer::GetSizeFor(3), 16u + 192u + 32u);
    bind(3);
    EXPECT_EQ(SvPoseBuffer::GetSize(&data_), 192u);
    EXPECT_EQ(pose_->count, 3);
    EXPECT_EQ(pose_->valid, 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pose_->elements) % 16, 0u);
    // Elements and flags fit in the block.
    EXPECT_LE(reinterpret_cast<uint8_t*>(pose_->flags + 3),
              reinterpret_cast<uint8_t*>(pose_) + SvPoseBuffer::GetSize(&data_));
}

TEST_F(SvMotionEvalTest, FewerChannelsLeaveRestPoses) {
    bind(3);
    MotionSpec m;
    m.channels = {translate(5, 6, 7)};
    const SvMotionData* mo = motion(m);
    ASSERT_NE(mo, nullptr);
    // The motion has one channel for three nodes. All three poses still become valid, because
    // nodes without a channel take their rest pose.
    ASSERT_EQ(SvPoseBuffer::SetFromMotion(pose_, &data_, 0, mo, 0.0f), 1);
    EXPECT_EQ(pose_->valid, 3);
    EXPECT_EQ(pose_->elements[0].t.x, 5.0f);
    EXPECT_EQ(pose_->elements[0].t.z, 7.0f);
    EXPECT_EQ(pose_->elements[0].r.w, 1.0f);  // neutral rotation
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(pose_->elements[i].t.x, 0.0f);
        EXPECT_EQ(pose_->elements[i].t.y, 1.0f);  // rest
    }
    // Node matrices down the chain: node 2 at (5, 8, 7).
    std::vector<Block> mb(SvMatrixBuffer::GetSize(&data_) / 16 + 1);
    SvMatrixBuffer* mat = SvMatrixBuffer::Init(mb.data(), &data_);
    // Node 0 stands at (5, 6, 7) and the two rest offsets of (0, 1, 0) add 2 to y. From the rest
    // poses alone the height is 1 + 1 + 1 = 3.
    ASSERT_EQ(SvMatrixBuffer::SetFromPose(mat, &data_, 0, pose_), 1);
    EXPECT_EQ(mat->matrices[2].m[3][0], 5.0f);
    EXPECT_EQ(mat->matrices[2].m[3][1], 8.0f);
    EXPECT_EQ(mat->matrices[2].m[3][2], 7.0f);
    ASSERT_EQ(SvMatrixBuffer::SetFromRest(mat, &data_, 0), 1);
    EXPECT_EQ(mat->matrices[2].m[3][1], 3.0f);
}

TEST_F(SvMotionEvalTest, ChannelFlagsPickRestAndRotation) {
    bind(3);
    MotionSpec m;
    ChannelSpec rot;
    rot.mask = kT | kR;
    // Seven values for the seven mask bits, translation first. The length of 2 in the rotation
    // shows whether it was normalised.
    rot.bases = {9, 9, 9, 0, 0, 2, 0};  // rotation unnormalised: (0, 0, 2, 0)
    rot.flags = 0xC000 | 0x0800;
    ChannelSpec unit = rot;
    unit.flags = 0xC000 | 0x1000;
    m.channels = {translate(4, 4, 4, 0xE002), rot, unit};
    ASSERT_EQ(SvPoseBuffer::SetFromMotion(pose_, &data_, 0, motion(m), 0.0f), 1);
    EXPECT_EQ(pose_->elements[0].t.x, 0.0f);  // bit 1: rest pose
    EXPECT_EQ(pose_->elements[0].t.y, 1.0f);
    EXPECT_EQ(pose_->elements[1].t.x, 0.0f);  // bit 11: rotation only
    EXPECT_EQ(pose_->elements[1].t.y, 1.0f);
    EXPECT_EQ(pose_->elements[1].r.z, 1.0f);  // normalised
    EXPECT_EQ(pose_->elements[2].t.x, 9.0f);
    EXPECT_EQ(pose_->elements[2].r.z, 2.0f);  // bit 12: left as sampled
    // The result is 0xE800. Bit 13 is not among the channel's 0xC800, so the pose flags are not
    // just a copy of the channel's.
    EXPECT_EQ(pose_->flags[1], 0xE000 | 0xC800);
}

TEST_F(SvMotionEvalTest, BlendWeightsClampAndLayerDoesNot) {
    bind(1);
    MotionSpec a, b;
    a.channels = {translate(0, 0, 0)};
    b.channels = {translate(10, 0, 0)};
    const SvMotionData* ma = motion(a);
    const SvMotionData* mb = motion(b);
    // The weight is held to 0..1: 1.5 counts as 1 and gives 10, -0.2 counts as 0, and 0.25 gives a
    // quarter of the way.
    const struct { float weight, x; } blends[] = {{1.5f, 10.0f}, {-0.2f, 0.0f}, {0.25f, 2.5f}};
    for (const auto& c : blends) {
        ASSERT_EQ(SvPoseBuffer::SetFromMotionBlend(pose_, &data_, 0, ma, mb, 0, 0, c.weight), 1);
        EXPECT_FLOAT_EQ(pose_->elements[0].t.x, c.x) << c.weight;
    }
    EXPECT_EQ(SvScratchGetUsed(), 0u);  // scratch given back
    ASSERT_EQ(SvPoseBuffer::SetFromMotion(source_, &data_, 0, ma, 0.0f), 1);
    // Here the weight is taken as it is: 0 + (10 - 0) x 1.5 = 15. BlendMotion below gets the same
    // weight and stops at 10. Both read source_, which has to be filled first.
    ASSERT_EQ(SvPoseBuffer::LayerMotion(pose_, mb, source_, 0.0f, 1.5f), 1);
    EXPECT_FLOAT_EQ(pose_->elements[0].t.x, 15.0f);
    ASSERT_EQ(SvPoseBuffer::BlendMotion(pose_, &data_, 0, source_, mb, 0.0f, 1.5f), 1);
    EXPECT_FLOAT_EQ(pose_->elements[0].t.x, 10.0f);
}

TEST_F(SvMotionEvalTest, OppositeQuaternionsBlendNegated) {
    SvJointPose a, b, out;
    SvPoseNeutral(&a);
    SvPoseNeutral(&b);
    a.r = {1, 0, 0, 0};
    // A dot product of exactly 0 already takes the negated side: half of (1, 0) plus half of (0,
    // -1) is (0.5, -0.5). Testing for less than 0 instead would give +0.5 in y.
    b.r = {0, 1, 0, 0};  // dot product 0
    SvPoseBlend(&out, &a, &b, 1, 0.5f);
    EXPECT_FLOAT_EQ(out.r.x, 0.5f);
    EXPECT_FLOAT_EQ(out.r.y, -0.5f);
    // Now the dot product is 0.6 and b keeps its sign: x is (1 + 0.6) / 2 and y is 0.8 / 2. The
    // result has a length of about 0.89, so the blend does not normalise.
    b.r = {0.6f, 0.8f, 0, 0};
    SvPoseBlend(&out, &a, &b, 1, 0.5f);
    EXPECT_FLOAT_EQ(out.r.x, 0.8f);
    EXPECT_FLOAT_EQ(out.r.y, 0.4f);
    SvPoseLerp(&out, &a, &b, 0.5f);
    EXPECT_FLOAT_EQ(out.r.y, 0.4f);
}

TEST_F(SvMotionEvalTest, AdditiveLayerAddsDelta) {
    SvJointPose base, delta, out;
    SvPoseNeutral(&base);
    SvPoseNeutral(&delta);
    base.t = {1, 2, 3, 1};
    base.s = {2, 2, 2, 1};
    delta.t = {10, 0, 0, 1};
    delta.s = {3, 1, 1, 1};
    // Bits 15 and 13 select translation and scale. Translation adds the weighted delta, 1 + 10 x
    // 0.5 = 6, while scale goes from the base towards base times delta: 1 + 3 = 4. With no bits
    // set the base passes through.
    SvPoseAdd(&out, &base, &delta, 0xA000, 0.5f);
    EXPECT_FLOAT_EQ(out.t.x, 6.0f);
    EXPECT_FLOAT_EQ(out.s.x, 2.0f * 0.5f + 3.0f * 2.0f * 0.5f);
    SvPoseAdd(&out, &base, &delta, 0x0000, 0.5f);
    EXPECT_FLOAT_EQ(out.t.x, 1.0f);
}

TEST_F(SvMotionEvalTest, LayerSkipsNotAnimatedAndSubtreeCopies) {
    bind(3);
    MotionSpec base, over;
    base.channels = {translate(1, 0, 0), translate(1, 0, 0), translate(1, 0, 0)};
    over.channels = {translate(3, 0, 0), translate(3, 0, 0, 0xE002), translate(3, 0, 0)};
    const SvMotionData* mo = motion(over);
    ASSERT_EQ(SvPoseBuffer::SetFromMotion(source_, &data_, 0, motion(base), 0.0f), 1);
    // A value that neither motion holds, to show which elements LayerMotion leaves alone.
    for (int i = 0; i < 3; ++i)
        pose_->elements[i].t.x = -7.0f;
    // Halfway from 1 to 3 is 2 for the animated channels. Channel 1 has bit 1 set and is skipped,
    // so the target must already hold something usable for it.
    ASSERT_EQ(SvPoseBuffer::LayerMotion(pose_, mo, source_, 0.0f, 0.5f), 1);
    EXPECT_FLOAT_EQ(pose_->elements[0].t.x, 2.0f);
    EXPECT_FLOAT_EQ(pose_->elements[1].t.x, -7.0f);  // untouched, not even copied
    EXPECT_FLOAT_EQ(pose_->elements[2].t.x, 2.0f);
    // Root node 0 is its own subtree only: the others come from the source.
    ASSERT_EQ(SvPoseBuffer::LayerMotionSubtree(pose_, &data_, 0, 0, mo, source_, 0.0f, 0.5f), 1);
    EXPECT_FLOAT_EQ(pose_->elements[0].t.x, 2.0f);
    EXPECT_FLOAT_EQ(pose_->elements[1].t.x, 1.0f);
    EXPECT_FLOAT_EQ(pose_->elements[2].t.x, 1.0f);
    // From node 1 the subtree covers nodes 1 and 2, which are layered to 2; node 0 lies outside it
    // and is copied from the source.
    ASSERT_EQ(SvPoseBuffer::LayerMotionSubtree(pose_, &data_, 0, 1, mo, source_, 0.0f, 0.5f), 1);
    EXPECT_FLOAT_EQ(pose_->elements[0].t.x, 1.0f);
    EXPECT_FLOAT_EQ(pose_->elements[1].t.x, 2.0f);  // bit 1 is not tested here
    EXPECT_FLOAT_EQ(pose_->elements[2].t.x, 2.0f);
}

TEST_F(SvMotionEvalTest, WeightTrackRefillsEverySixtyFourChannels) {
    bind(70);
    MotionSpec base, over;
    // Bit 30 announces the weight track. A motion with this bit but without the weight arrays is
    // refused, as BadMotionChunks shows.
    over.flags = 1 | (1u << 30);
    for (int i = 0; i < 70; ++i) {
        base.channels.push_back(translate(0, 1, 0));
        over.channels.push_back(translate(8, 1, 0, 0xE002));  // bit 1 selects the channel
    }
    // One bit per channel in words of 32: 32 + 32 + 6 = 70, so the last word uses its low six
    // bits.
    over.weightMasks = {0xFFFFFFFFu, 0xFFFFFFFFu, 0x3Fu};
    // A record holds at most 64 weights, one per mask bit, so 70 channels need two. The different
    // values, 0.5 and 0.25, show which record a channel was weighted from.
    ChannelSpec w0, w1;
    w0.mask = ~0ull;
    w0.bases.assign(64, 0.5f);
    w1.mask = 0xFC00000000000000ull;  // six weights
    w1.bases.assign(6, 0.25f);
    over.weightRecords = {w0, w1};
    const SvMotionData* mo = motion(over);
    ASSERT_NE(mo, nullptr);
    ASSERT_EQ(SvPoseBuffer::SetFromMotion(source_, &data_, 0, motion(base), 0.0f), 1);
    ASSERT_EQ(SvPoseBuffer::LayerMotion(pose_, mo, source_, 0.0f, 1.0f), 1);
    EXPECT_EQ(SvLayerGetLastRefills(), 2);  // the first fill, then one refill
    // Channel 63 takes the last weight of the first record, 8 x 0.5 = 4, and channel 64 the first
    // of the second, 8 x 0.25 = 2. A refill one channel early or late would fail one of the two.
    EXPECT_FLOAT_EQ(pose_->elements[63].t.x, 4.0f);
    EXPECT_FLOAT_EQ(pose_->elements[64].t.x, 2.0f);
    EXPECT_FLOAT_EQ(pose_->elements[69].t.x, 2.0f);
    EXPECT_EQ(SvScratchGetUsed(), 0u);
}

TEST_F(SvMotionEvalTest, CurvesAndChannelMatch) {
    MotionSpec m;
    ChannelSpec c = translate(1, 0, 0);
    // One curve for each of the three mask bits; only x gets keys. At 2.5 the line from (0, 0) to
    // (10, 10) gives 2.5, which is added to the base of 1.
    c.curves.resize(3);
    c.curves[0].keys = {{0, 0}, {10, 10}};
    m.channels = {c};
    bind(2);
    const SvMotionData* mo = motion(m);
    ASSERT_EQ(SvPoseBuffer::SetFromMotion(pose_, &data_, 0, mo, 2.5f), 1);
    EXPECT_FLOAT_EQ(pose_->elements[0].t.x, 3.5f);  // base + curve
    // Two nodes but a single channel, so one is shared.
    EXPECT_EQ(SvSharedNodeCount(data_.mesh[0], mo), 1);

    tarnfix::LodSpec l = chain(4);
    l.ids = {tarnfix::id16(2, 1), tarnfix::id16(3, 2), tarnfix::id16(0, 3)};
    GuestBuffer model(tarnfix::build(tarnfix::hmdl({l}), false));
    SvModelData d;
    ASSERT_EQ(SvModelData::Bind(&d, model.as<SvChunkHeader>(), nullptr, 0), 1);
    MotionSpec ids;
    ids.channels.assign(4, translate(0, 0, 0));
    // The entries agree up to (3, 2) and differ in the third, so the answer is that entry's count,
    // 3. With no entry in common it falls back to 4, the number both the model and the motion
    // have.
    ids.ids = {tarnfix::id16(2, 1), tarnfix::id16(3, 2), tarnfix::id16(5, 9)};
    EXPECT_EQ(SvSharedNodeCount(d.mesh[0], motion(ids)), 3);  // count of the last equal entry
    ids.ids = {tarnfix::id16(7, 7)};
    EXPECT_EQ(SvSharedNodeCount(d.mesh[0], motion(ids)), 4);  // no equal entry
}

TEST_F(SvMotionEvalTest, BadMotionChunks) {
    GuestBuffer model(tarnfix::build(tarnfix::hmdl({chain(1)}), false));
    EXPECT_EQ(SvMotionData::FromChunk(model.as<SvChunkHeader>()), nullptr);
    EXPECT_TRUE(reports_.has(3, 12));
    MotionSpec m;
    m.flags = 1 | (1u << 30);  // a weight track without its arrays
    m.channels = {translate(0, 0, 0)};
    EXPECT_EQ(motion(m), nullptr);
}

SvMatrix translation(float x, float y, float z) {
    SvMatrix m;
    SvMtxIdentity(&m);
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// Running totals that the test does not set back between builds, so each expected count includes
// the earlier builds. The array has room for node indices 0 to 2.
int g_hookCalls[3];
void countHook(void*, int index, SvMatrix*, uint32_t) {
    ++g_hookCalls[index];
}

TEST_F(SvMotionEvalTest, AttachTableOverridesAttachableNodes) {
    tarnfix::LodSpec source = chain(2);
    source.nodes[0].attachKey = 0x11;
    source.nodes[1].attachKey = 0x22;
    GuestBuffer sourceChunk(tarnfix::build(tarnfix::hmdl({source}), false));
    SvModelData attached;
    ASSERT_EQ(SvModelData::Bind(&attached, sourceChunk.as<SvChunkHeader>(), nullptr, 0), 1);
    // One matrix for each node of the attached model, in node order; the target's nodes find
    // theirs through an equal attach key.
    const SvMatrix matrices[2] = {translation(10, 0, 0), translation(0, 0, 20)};

    // Node 0 is in the table but not attachable, node 2 is attachable but not in the table.
    tarnfix::LodSpec target = chain(3);
    const uint32_t keys[3] = {0x11, 0x22, 0x33};
    // Bit 0 marks a node as attachable. Together with the keys this leaves node 1 as the only one
    // that meets both conditions.
    const uint16_t flags[3] = {0xE000, 0xE001, 0xE001};
    for (int i = 0; i < 3; ++i) {
        target.nodes[i].attachKey = keys[i];
        target.nodes[i].flags = flags[i];
        target.nodes[i].recordFlags = 1u << 18;
    }
    GuestBuffer targetChunk(tarnfix::build(tarnfix::hmdl({target}), false));
    SvModelData d;
    ASSERT_EQ(SvModelData::Bind(&d, targetChunk.as<SvChunkHeader>(), nullptr, 0), 1);
    const SvMeshStructure* mesh = d.mesh[0];
    const SvMatrix root = translation(100, 0, 0);
    SvMatrix out[3];
    // Changes to the table or the hook show up in out only after the matrices are built again,
    // hence a call after each change.
    auto build = [&] {
        SvBuildNodeMatrices(out, SvModelData::RestPoses(mesh), SvModelData::Nodes(mesh),
                            SvModelData::NodeFlags(mesh), 3, &root);
    };
    auto expectAt = [&](int i, float x, float y, float z) {
        EXPECT_FLOAT_EQ(out[i].m[3][0], x) << i;
        EXPECT_FLOAT_EQ(out[i].m[3][1], y) << i;
        EXPECT_FLOAT_EQ(out[i].m[3][2], z) << i;
    };

    SvSetNodeMatrixHook(countHook, nullptr, nullptr);
    ASSERT_EQ(SvSetAttachTable(&attached, matrices), 1);
    build();
    expectAt(0, 100, 1, 0);
    // Node 1 drops its rest offset and its parent's height: (0, 0, 20) moved by the root's 100
    // gives (100, 0, 20).
    expectAt(1, 100, 0, 20);  // the attached matrix, then the root
    expectAt(2, 100, 1, 20);  // the child builds on it
    EXPECT_EQ(g_hookCalls[0], 1);
    EXPECT_EQ(g_hookCalls[1], 0);  // an overridden node skips the hook
    EXPECT_EQ(g_hookCalls[2], 1);

    // A null model takes the table away but leaves the hook, so node 1 returns to height 2 and is
    // counted for the first time.
    ASSERT_EQ(SvSetAttachTable(nullptr, nullptr), 1);
    build();
    expectAt(1, 100, 2, 0);
    expectAt(2, 100, 3, 0);
    EXPECT_EQ(g_hookCalls[1], 1);
    // The library's reset clears both the table and the hook.
    ASSERT_EQ(SvSetAttachTable(&attached, matrices), 1);
    SvNodeHookReset();
    build();
    expectAt(1, 100, 2, 0);
    // Two builds ran with the hook in place, and the one after the reset adds nothing to either
    // count.
    EXPECT_EQ(g_hookCalls[0], 2);
    EXPECT_EQ(g_hookCalls[1], 1);

    // A model of another data type is refused and leaves no table.
    SvModelData other{};
    EXPECT_EQ(SvSetAttachTable(&other, matrices), 0);
    EXPECT_TRUE(reports_.has(3, 11));
    build();
    expectAt(1, 100, 2, 0);
}

}  // namespace

namespace {

TEST(SvJointPoses, FlagsSelectTheMatrixSteps) {
    // The rotation is the identity, so these rows tell translation and scale apart but show
    // nothing of the rotation bit. The scale does not touch row 3: the translation stays (1, 2,
    // 3).
    const SvJointPose pose = {{1, 2, 3, 1}, {0, 0, 0, 1}, {2, 2, 2, 1}};
    const struct {
        uint16_t flags;
        float rows[4][4];
    } cases[] = {
        {0xE000, {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {1, 2, 3, 1}}},
        {0x8000, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}}},
        {0x2000, {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}},
        {0x0000, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
    };
    for (const auto& c : cases) {
        SvMatrix m;
        SvPoseToMatrix(&m, &pose, c.flags);
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(m.m[r][k], c.rows[r][k]) << std::hex << c.flags << " " << r << k;
    }
}

TEST(SvJointPoses, BlendClampsAndTakesTheShortArc) {
    SvJointPose a = {{0, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}};
    SvJointPose b = {{10, 0, 0, 1}, {0, 0, 0, -1}, {3, 1, 1, 1}};  // -identity: the same turn
    SvJointPose over, one;
    SvPoseBlend(&over, &a, &b, 1, 1.7f);
    SvPoseBlend(&one, &a, &b, 1, 1.0f);
    EXPECT_EQ(std::memcmp(&over, &one, sizeof over), 0);
    EXPECT_EQ(one.t.x, 10.0f);
    EXPECT_EQ(one.s.x, 3.0f);
    SvJointPose half;
    // The dot product is -1, so b is negated and both halves add up to w = 1. Without that they
    // would cancel to 0, which is no rotation at all.
    SvPoseBlend(&half, &a, &b, 1, 0.5f);
    EXPECT_EQ(half.r.w, 1.0f);  // b negated: no turn through zero
}

TEST(SvJointPoses, NodeFindWalksChildrenThenSiblings) {
    GuestBuffer mem(size_t(4 * sizeof(SvNodeRecord)));
    auto* n = mem.as<SvNodeRecord>();
    for (int i = 0; i < 4; ++i) {
        n[i] = SvNodeRecord{};
        n[i].id = uint32_t(100 + i);
    }
    // Node 0 has child 1, whose sibling is 2, whose child is 3. Finding 103 therefore needs a step
    // down, a step sideways and another step down.
    n[0].firstChild = guest::GuestPtr<SvNodeRecord>(&n[1]);
    n[1].nextSibling = guest::GuestPtr<SvNodeRecord>(&n[2]);
    n[2].firstChild = guest::GuestPtr<SvNodeRecord>(&n[3]);
    EXPECT_EQ(SvNodeFind(n, 103, 4), &n[3]);
    EXPECT_EQ(SvNodeFind(n, 101, 4), &n[1]);
    EXPECT_EQ(SvNodeFind(n, 7, 4), nullptr);
    // Node 3 now leads back to node 0. The id 7 is not in the tree, so only the limit of 4 ends
    // this search.
    n[3].firstChild = guest::GuestPtr<SvNodeRecord>(&n[0]);  // a loop ends at the limit
    EXPECT_EQ(SvNodeFind(n, 7, 4), nullptr);
}

}  // namespace

TEST_F(SvMotionEvalTest, OneJointFromTheDefaultPose) {
    MotionSpec m;
    m.channels = {translate(1, 2, 3), translate(4, 5, 6)};
    // The local variable hides the fixture's method of the same name, so the call has to go
    // through this.
    const SvMotionData* motion = this->motion(m);
    ASSERT_NE(motion, nullptr);
    SvJointPose p;
    // No model is bound, so the parts the channel lacks come from the neutral pose: rotation w and
    // scale are 1. Joint 2 is past the motion's two channels and gives 0.
    EXPECT_EQ(SvMotionEvalJoint(&p, motion, 1, 0.0f), 1);
    EXPECT_EQ(p.t.x, 4.0f);
    EXPECT_EQ(p.r.w, 1.0f);
    EXPECT_EQ(p.s.y, 1.0f);
    EXPECT_EQ(SvMotionEvalJoint(&p, motion, 2, 0.0f), 0);
}
