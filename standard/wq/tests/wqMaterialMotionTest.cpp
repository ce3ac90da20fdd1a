/*
 * Runs material motion on a three-material object and checks the command words it patches. The
 * object and the motion are loaded into guest memory, wqMaterialMotionWorkInit lays out a work
 * block with a command list for each animated material, and wqMaterialMotionApply writes the track
 * values of a frame into those lists. Init has to come before Apply and before List is used,
 * because the lists read here lie in the work block.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/PlatformReset.h"
#include "standard/wq/tests/ModelLoad.h"
#include "standard/wq/wqLibrary.h"

namespace {

using stdfix::appendF32;
using stdfix::appendU32;

// Fixed guest regions for the object, the motion and the work block, far enough apart for these
// small fixtures.
constexpr uint32_t kImage = guest::kUserBase + 0x100000;
constexpr uint32_t kMotion = guest::kUserBase + 0x180000;
constexpr uint32_t kWork = guest::kUserBase + 0x1C0000;

class WqMaterialMotionTest : public ::testing::Test {
  protected:
    const WqObject* object = nullptr;
    void* work = guest::toHost(kWork);

    // Materials: 0 single layer, 1 two layers, 2 single layer.
    void SetUp() override {
        host::resetPlatform();
        stdfix::ModelObjectDesc d;
        stdfix::ModelMaterialDesc single;
        stdfix::ModelMaterialDesc dual;
        dual.dual = true;
        d.materials = {single, dual, single};
        object = wqtest::LoadObject(d, kImage);
        // A failed ASSERT in SetUp keeps the test body from running with a null object.
        ASSERT_NE(object, nullptr);
    }

    const WqMotion* Load(std::vector<stdfix::MotionTrackDesc> tracks, uint32_t flags = 0x11) {
        stdfix::MotionDesc d;
        // The default 0x11 includes bit 0x10, which enables material motion; a test passes 0x1 to
        // leave it out.
        d.flags = flags | 0x20000;
        d.tracks = std::move(tracks);
        stdfix::ModelImageDesc image;
        image.chunks = {stdfix::motionChunk(d)};
        const stdfix::Bytes bytes = stdfix::modelImage(image);
        void* host = guest::toHost(kMotion);
        // Each call overwrites the same region, so a motion from an earlier Load is no longer
        // valid.
        std::memcpy(host, bytes.data(), bytes.size());
        const void* root = nullptr;
        EXPECT_EQ(ModelFile::FindMotion(&root, host, static_cast<uint32_t>(bytes.size())), 1);
        EXPECT_NE(root, nullptr);
        return static_cast<const WqMotion*>(root);
    }

    static stdfix::MotionTrackDesc Track(uint32_t kind, uint32_t type, int32_t target,
                                         std::initializer_list<float> keys, uint32_t stride) {
        // Each key is a time followed by its values, and the stride is its size in bytes: {0, 1,
        // 1, 1} is one key of 16 bytes, {0, 1, 10, 1} two keys of 8. The low half of `target` is
        // the material and the bits from 16 up are the layer, so 1 | 1 << 16 means layer 1 of
        // material 1.
        stdfix::MotionTrackDesc t;
        t.kind = kind;
        t.keyType = type | 0x20000;
        t.target = target;
        t.keyStride = stride;
        for (float f : keys) {
            appendF32(t.keys, f);
        }
        return t;
    }

    const uint32_t* List(int material) const {
        const auto* entries = guest::toHost<const WqTableEntry>(object->materials);
        const uint8_t* rec = guest::toHost<const uint8_t>(entries[material].record);
        uint32_t at;
        // The list address sits at a different offset in a two-layer record, and material 1 is the
        // only one of that kind.
        std::memcpy(&at, rec + (material == 1 ? 344 : 200), 4);
        return guest::toHost<const uint32_t>(at);
    }
};

TEST_F(WqMaterialMotionTest, WorkBlockSizeAndLayout) {
    const WqMotion* m = Load({Track(0xE00, 2, 1, {0, 1, 1, 1}, 16)});
    // Only material 1 is animated: 88 bytes of header, 3 * 8 of table entries and 84 for its
    // two-layer list make 196. Without a motion all three materials get a list, the single-layer
    // ones taking 44 bytes each.
    EXPECT_EQ(wqMaterialMotionWorkSize(object, m), 196u);
    EXPECT_EQ(wqMaterialMotionWorkSize(object, nullptr), 88u + 24u + 44u + 84u + 44u);
    wqMaterialMotionWorkInit(work, object, m);
    const auto* head = static_cast<const WqObject*>(work);
    EXPECT_EQ(head->flags & 0x10000000u, 0x10000000u);
    EXPECT_EQ(head->materials, kWork + 88);
    const auto* entries = guest::toHost<const WqTableEntry>(head->materials);
    EXPECT_EQ(entries[0].type, 1u);
    // The top bit marks the animated material, while the other two entries keep their plain type.
    EXPECT_EQ(entries[1].type, 0x80000002u);
    EXPECT_EQ(entries[2].type, 1u);
    const uint32_t* list = List(1);
    EXPECT_EQ(guest::toGuest(list), kWork + 88 + 24);
    EXPECT_EQ(list[6], 0x56C0C0C0u);  // diffuse, reset from the record
    EXPECT_EQ(list[12], 0x0B000000u);
    EXPECT_EQ(list[14], 0x56C0C0C0u);
    EXPECT_EQ(list[20], 0x0B000000u);
}

TEST_F(WqMaterialMotionTest, ColourTracksPatchTheirWords) {
    stdfix::MotionTrackDesc tex = Track(0x200000, 4, 2 | 1 << 16, {0}, 8);
    // The texture number is an integer, so it is appended as raw bits after the float time. It
    // aims at layer 1 of material 2, which has one layer.
    appendU32(tex.keys, 7);
    const WqMotion* m = Load({Track(0xE00, 2, 0, {0, 1.0f, 0.5f, 0.0f}, 16),
                              Track(0x400, 2, 2, {0, 1.0f, 10, 1.0f}, 8), tex});
    wqMaterialMotionWorkInit(work, object, m);
    // Frame 3 uses the key at 0 for material 0: 1.0, 0.5 and 0.0 become FF, 7F and 00, with red in
    // the low byte. For material 2 it lies between two equal keys, so green is FF.
    wqMaterialMotionApply(work, object, m, 3.0f);
    EXPECT_EQ(List(0)[4], 0x56007FFFu);
    EXPECT_EQ(List(2)[4], 0x56C0FFC0u);  // G only: R, B and the command byte stay
    EXPECT_EQ(List(2)[1], 0u);           // layer 1 of a single-layer material: nothing
    // Without material motion nothing changes; the next applied frame starts from the record.
    const WqMotion* off = Load({Track(0xE00, 2, 0, {0, 1.0f, 0.5f, 0.0f}, 16)}, 0x1);
    wqMaterialMotionApply(work, object, off, 3.0f);
    EXPECT_EQ(List(0)[4], 0x56007FFFu);
    stdfix::MotionTrackDesc t = Track(0x200, 2, 0, {0, 0.0f}, 8);
    // The track starts at frame 5, so at frame 3 it writes nothing and the colour shows the reset
    // from the record.
    t.first = 5.0f;
    const WqMotion* gated = Load({t});
    wqMaterialMotionApply(work, object, gated, 3.0f);
    EXPECT_EQ(List(0)[4], 0x56C0C0C0u);
}

TEST_F(WqMaterialMotionTest, PowerTextureAndOffsets) {
    stdfix::MotionTrackDesc uv = Track(0x1800000, 2, 0, {0, 0.5f, 0.25f}, 12);
    stdfix::MotionTrackDesc uv1 = Track(0x800000, 4, 1 | 1 << 16, {0, 2.0f}, 8);
    stdfix::MotionTrackDesc tex = Track(0x200000, 4, 1 | 1 << 16, {}, 8);
    appendF32(tex.keys, 0);
    // Wider than 16 bits on purpose: only the low half, 0x2345, is expected in the list.
    appendU32(tex.keys, 0x12345);
    const WqMotion* m = Load({Track(0x20000, 4, 0, {0, 8.0f}, 8), uv, tex, uv1});
    wqMaterialMotionWorkInit(work, object, m);
    wqMaterialMotionApply(work, object, m, 1.0f);
    const uint32_t* l0 = List(0);
    EXPECT_EQ(l0[7], 0x5B000000u | (0x41000000u >> 8));  // 8.0 as a 24-bit float
    // The offsets use the same 24-bit form as the power, the upper 24 bits of the float: 0.5 is
    // 0x3F000000 and is sent as 0x3F0000.
    EXPECT_EQ(l0[8], 0x4A000000u | (0x3F000000u >> 8));
    EXPECT_EQ(l0[9], 0x4B000000u | (0x3E800000u >> 8));
    const uint32_t* l1 = List(1);
    EXPECT_EQ(l1[2], 0x2345u);  // texture number of layer 1
    // The two-layer material's record has texture mode 0x20000 (single layout): layer 1 offsets
    // do not apply to it.
    EXPECT_EQ(l1[18] >> 24, 0x4Au);
    EXPECT_EQ(l1[18] & 0xFFFFFF, 0u);
}

}  // namespace
