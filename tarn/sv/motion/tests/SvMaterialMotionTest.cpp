/*
 * Binds a work block to two hand-built meshes, evaluates a material motion on it and checks the
 * results. The fixture lays meshes, materials and work block in one guest buffer. Binding copies
 * materials and layers into the work block, and evaluating writes animated values into those
 * copies, so a test binds before it evaluates and reads results through SvMaterialMotionEntries.
 * The last test stops earlier: its motion is already turned down at load.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/motion/SvMaterialMotion.h"
#include "tarn/sv/motion/SvMotionChunk.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/MotionBuilder.h"
#include "tools/tarnfixtures/SvReports.h"

namespace {

using tarnfix::constant;

// Two meshes: mesh 0's list 0 holds material A (one layer with a matrix) and material B (no
// layers); mesh 1's list 1 holds material C (two layers, the second without a matrix).
class SvMaterialMotionTest : public ::testing::Test {
  protected:
    // Hands out the next n zeroed records of mem_. Nothing is given back, so all that a test takes
    // has to fit in the buffer's 16384 bytes. The zero fill leaves unset lists with a null pointer
    // and a count of 0.
    template <class T>
    T* take(size_t n = 1) {
        // Rounds the offset up to a multiple of 16: 20 becomes 35, and clearing the low four bits
        // gives 32.
        used_ = (used_ + 15) & ~size_t(15);
        T* p = mem_.as<T>(used_);
        std::memset(static_cast<void*>(p), 0, n * sizeof(T));
        used_ += n * sizeof(T);
        return p;
    }
    SvMaterial* material(float red, int layers) {
        SvMaterial* m = take<SvMaterial>();
        m->colourA[0] = red;
        m->layerCount = uint8_t(layers);
        for (int l = 0; l < layers; ++l) {
            auto* layer = take<SvMaterialLayer>();
            layer->texture = int16_t(l);
            if (l == 0) {
                auto* mtx = take<SvMatrix>();
                SvMtxIdentity(mtx);
                // A value the identity does not have, so a matrix copied from the model can be
                // told from a filled-in one.
                mtx->m[3][1] = 9.0f;
                layer->matrix = guest::GuestPtr<const SvMatrix>(mtx);
            }
            m->layers[l] = guest::GuestPtr<const SvMaterialLayer>(layer);
        }
        return m;
    }
    void SetUp() override {
        a_ = material(0.1f, 1);
        b_ = material(0.2f, 0);
        c_ = material(0.3f, 2);
        meshes_ = take<SvMeshRecord>(2);
        auto* list0 = take<SvMaterialEntry>(2);
        list0[0].material = guest::GuestPtr<const SvMaterial>(a_);
        list0[1].material = guest::GuestPtr<const SvMaterial>(b_);
        meshes_[0].lists[0] = guest::GuestPtr<const SvMaterialEntry>(list0);
        meshes_[0].listCount[0] = 2;
        auto* list1 = take<SvMaterialEntry>();
        list1[0].material = guest::GuestPtr<const SvMaterial>(c_);
        meshes_[1].lists[1] = guest::GuestPtr<const SvMaterialEntry>(list1);
        meshes_[1].listCount[1] = 1;
        // The work block has a variable size: these meshes need 16 + 64 + 576 + 384 = 1040 bytes,
        // so room for many records is taken, not for one.
        work_ = take<SvMaterialMotionWork>(64);
    }
    tarnfix::GuestBuffer mem_{size_t(16384)};
    size_t used_ = 0;
    SvMaterial *a_ = nullptr, *b_ = nullptr, *c_ = nullptr;
    SvMeshRecord* meshes_ = nullptr;
    SvMaterialMotionWork* work_ = nullptr;
};

TEST_F(SvMaterialMotionTest, WorkHoldsCopiesThatPointAtEachOther) {
    // align16(2 x 6) + 64 + 3 materials x 192 + 3 layers x 128.
    EXPECT_EQ(SvMaterialMotionWorkSize(meshes_, 2), 16u + 64u + 576u + 384u);
    ASSERT_EQ(SvMaterialMotionBindWork(work_, meshes_, 2), 1);
    EXPECT_EQ(work_->materials, 3);
    EXPECT_EQ(work_->layers, 3);
    // Materials and layers are numbered straight through the meshes: A is 0, B is 1 and C is 2,
    // while only A has a layer before C's, so mesh 1 starts at material 2 and layer 1.
    EXPECT_EQ(work_->firstMaterial[1], 2);
    EXPECT_EQ(work_->firstLayer[1], 1);
    EXPECT_EQ(work_->index[0].get()[0], 0);
    EXPECT_EQ(work_->index[0].get()[1], 2);
    EXPECT_EQ(work_->index[1].get()[1], 2);
    const SvMaterialEntry* e = SvMaterialMotionEntries(work_, 1, 1);
    ASSERT_NE(e, nullptr);
    const SvMaterial* copy = e->material.get();
    EXPECT_NE(copy, c_);
    EXPECT_EQ(copy->colourA[0], 0.3f);
    const SvMaterialLayer* l1 = copy->layers[1].get();
    EXPECT_EQ(l1->texture, 1);
    const SvMatrix* identity = l1->matrix.get();  // a layer without a matrix gets the identity
    EXPECT_EQ(identity->m[0][0], 1.0f);
    EXPECT_EQ(identity->m[3][1], 0.0f);
    EXPECT_EQ(SvMaterialMotionEntries(work_, 0, 0)->material->layers[0]->matrix->m[3][1], 9.0f);
}

TEST_F(SvMaterialMotionTest, TracksAnimateTheCopiesOnly) {
    tarnfix::MaterialMotionSpec desc;
    // Mesh 0: entry 0 animated by track 0, entry 1 not (-1); mesh 1's list 1 by track 1.
    desc.meshes = {{{{0, -1}, {}, {}}}, {{{}, {1}, {}}}};
    // Each entry gives a material set, then one layer track per layer, with -1 for none. Track 0
    // uses set 0 and layer track 0; track 1 has no set, leaves layer 0 alone and gives layer 1
    // layer track 1.
    desc.materialTracks = {{0, {0}}, {-1, {-1, 1}}};
    // The last two numbers pick a layer set and a matrix set: the first track has only matrix set
    // 0, the second has layer set 0 and matrix set 1.
    desc.layerTracks = {{0x10000000u, -1, 0}, {0x04000000u, 0, 1}};
    desc.materialSets = {{constant(20, 0.75f)}};  // colour A red
    desc.layerSets = {{constant(1, 5.0f)}};       // word 1: texture index and scroll slot
    desc.matrixSets = {{constant(0, 0.5f)}, {constant(8, 2.0f), constant(9, 3.0f)}};
    tarnfix::GuestBuffer buf(tarnfix::build(tarnfix::hmmt(desc), false));
    SvMotionRef ref;
    ASSERT_EQ(SvMaterialMotionLoad(&ref, buf.as<SvChunkHeader>()), 1);
    ASSERT_EQ(ref.kind, 1u);
    // The cast holds only for kind 1, which is why the kind is asserted first.
    const auto* motion = reinterpret_cast<const SvMaterialMotionTracks*>(ref.data.get());
    ASSERT_EQ(SvMaterialMotionBindWork(work_, meshes_, 2), 1);
    EXPECT_EQ(SvMaterialMotionEval(work_, 2, motion, 3.0f), 0);
    const SvMaterial* copyA = SvMaterialMotionEntries(work_, 0, 0)[0].material.get();
    const SvMaterial* copyB = SvMaterialMotionEntries(work_, 0, 0)[1].material.get();
    EXPECT_EQ(copyA->colourA[0], 0.75f);
    EXPECT_EQ(copyB->colourA[0], 0.2f);  // track -1: untouched
    EXPECT_EQ(a_->colourA[0], 0.1f);     // the model's own material keeps its value
    // Translation alone: the identity with row 3 = (0.5, 0, 0, 1), and the matrix bit set.
    const SvMaterialLayer* la = copyA->layers[0].get();
    const float want[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.5f, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(la->matrix->m[r][c], want[r][c]) << r << c;
    EXPECT_EQ(la->flags & 1u, 1u);
    // Mesh 1: layer 0 not animated, layer 1 scaled and its set written (its matrix pointer
    // kept).
    const SvMaterial* copyC = SvMaterialMotionEntries(work_, 1, 1)[0].material.get();
    EXPECT_EQ(copyC->layers[0]->flags, 0u);
    const SvMaterialLayer* lc = copyC->layers[1].get();
    EXPECT_EQ(lc->matrix->m[0][0], 2.0f);
    EXPECT_EQ(lc->matrix->m[1][1], 3.0f);
    // The set stores the bits of a float over the integer texture index, so the word is copied out
    // raw; reading the texture field would not give 5.
    uint32_t word1;
    std::memcpy(&word1, reinterpret_cast<const uint8_t*>(lc) + 4, 4);
    float f1;
    std::memcpy(&f1, &word1, 4);
    EXPECT_EQ(f1, 5.0f);
}

TEST_F(SvMaterialMotionTest, TracksOutsideTheChunkAreRefused) {
    tarnfix::SvReports reports;
    tarnfix::MaterialMotionSpec desc;
    // With one material track, 0 is the only valid index besides -1. The load itself has to find
    // this, since evaluation uses the indices it is given.
    desc.meshes = {{{{200}, {}, {}}}};  // track 200 of one
    desc.materialTracks = {{-1, {}}};
    tarnfix::GuestBuffer buf(tarnfix::build(tarnfix::hmmt(desc), false));
    SvMotionRef ref;
    EXPECT_EQ(SvMaterialMotionLoad(&ref, buf.as<SvChunkHeader>()), 0);
    EXPECT_FALSE(ref.data);
    EXPECT_TRUE(reports.has(3, 22));
}

}  // namespace
