/*
 * Builds small models whose vertex data sits in separate element streams, loads them into guest
 * memory and checks how they are decoded and drawn. The decoder tests call wqInitStreamState, then
 * wqDecodeStreams, then the size, bone or fill functions, since each step works on the state the
 * earlier ones left. The draw tests capture the command words of a draw, pick out its last
 * primitive of one kind with LastDraw and read the vertices back through the address found there.
 * Loads reuse one guest address, so results of an earlier Load are to be read before the next.
 */
#include "standard/wq/wqStream.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/wq/tests/GeWords.h"
#include "standard/wq/tests/ModelLoad.h"
#include "standard/wq/wqMaterial.h"

namespace {

using stdfix::Bytes;
using stdfix::ModelObjectDesc;
using stdfix::ModelVertexListDesc;
using wqtest::FloatAt;
using wqtest::GeWords;
using wqtest::PutFloat;

constexpr uint32_t kImage = guest::kUserBase + 0x100000;

void Floats(Bytes& b, std::initializer_list<float> v) {
    for (float f : v) {
        PutFloat(b, f);
    }
}

// Position (i, 10 + i, 0) and normal (0, 0, 2) of element i of a type-3 slot.
Bytes PositionsWithNormals(int n) {
    Bytes b;
    // Six floats make one 24-byte element: element 3 is (3, 13, 0) followed by (0, 0, 2). A normal
    // of length 2 lets a test tell a normalised tip from an unscaled one.
    for (int i = 0; i < n; ++i) {
        Floats(b, {static_cast<float>(i), 10.0f + static_cast<float>(i), 0, 0, 0, 2});
    }
    return b;
}

// Fills slot 0 only, so mask bit 0 is set and the attribute count is 1. A test that adds a slot
// must raise both the mask and the count itself.
ModelVertexListDesc Stream(uint32_t slot0, uint32_t count, Bytes elements) {
    ModelVertexListDesc v;
    v.type = 0x10000;
    v.slots[0] = {slot0, count, std::move(elements)};
    v.streamMask = 1;
    v.attributeCount = 1;
    return v;
}

ModelObjectDesc Object(const ModelVertexListDesc& v) {
    ModelObjectDesc d;
    d.objectFlags = 0x10001;
    d.materials = {stdfix::ModelMaterialDesc{}};
    d.vertexLists = {v};
    stdfix::ModelSubObjectDesc s;
    s.flags = 0x101;
    s.meshes = {stdfix::ModelMeshDesc{}};
    d.subobjects = {s};
    return d;
}

// Host pointers into the loaded image: the first entry of each table and the record it refers to.
// Nothing here is owned.
struct Loaded {
    const WqTableEntry* vertexList;
    const WqTableEntry* primList;
    const WqVertexStreams* streams;
    const WqStreamStrips* strips;
};

// Object builds a single vertex list, so the first table entry is the one under test. Two
// translations are needed, first of the table's guest address and then of the record address held
// in the entry.
Loaded Load(const ModelVertexListDesc& v) {
    const WqObject* o = wqtest::LoadObject(Object(v), kImage);
    Loaded l;
    l.vertexList = guest::toHost<const WqTableEntry>(o->vertexLists);
    l.primList = guest::toHost<const WqTableEntry>(o->primLists);
    l.streams = guest::toHost<const WqVertexStreams>(l.vertexList->record);
    l.strips = guest::toHost<const WqStreamStrips>(l.primList->record);
    return l;
}

class WqStreamTest : public ::testing::Test {
  protected:
    // The material cache and the draw state outlive a test, so they are cleared here to keep one
    // test's draws from affecting the next.
    void SetUp() override {
        host::resetPlatform();
        wqResetMaterialCache();
        *wqGetDrawState() = WqDrawState{};
    }
};

// Mask 0b0101 leaves out slot 1. An index group has one entry per masked slot, so slot 2 reads
// entry 1 of the group, not entry 2.
TEST_F(WqStreamTest, IndicesTakeTheMaskedSlotsLowestFirst) {
    ModelVertexListDesc v = Stream(1, 1, Bytes(12, 0));
    Bytes uv;
    Floats(uv, {0.25f, 0.75f});
    v.slots[2] = {0x20, 1, uv};
    v.streamMask = 0b0101;
    v.attributeCount = 2;
    Loaded l = Load(v);
    WqStreamState s;
    wqInitStreamState(&s);
    uint32_t type = 0;
    wqDecodeStreams(&s, &type, l.strips, l.streams);
    // 0x180 stands for float positions and 3 for float texture coordinates.
    EXPECT_EQ(type, 0x183u);
    EXPECT_EQ(s.positionIndex, 0);
    EXPECT_EQ(s.textureIndex, 1);
    EXPECT_EQ(s.positionStride, 12);
    EXPECT_EQ(s.textureStride, 8);
    EXPECT_EQ(s.normal, 0u);
    uint32_t size = 0;
    wqStreamVertexSize(&s, &size, 0);
    EXPECT_EQ(size, 20u);  // texture coordinates, position
}

TEST_F(WqStreamTest, BonesAndWeights) {
    // Four-bone elements naming bones 3, 7 and 3.
    Bytes four;
    auto element = [&four](std::initializer_list<std::pair<int32_t, float>> pairs) {
        Floats(four, {0, 0, 0});
        for (auto [bone, w] : pairs) {
            stdfix::appendU32(four, static_cast<uint32_t>(bone));
            PutFloat(four, w);
        }
    };
    // Spare pairs repeat a bone with weight 0. The expected list {3, 7} shows that neither repeats
    // nor later elements add a bone twice.
    element({{3, 1}, {3, 0}, {3, 0}, {3, 0}});
    element({{7, 0.25f}, {3, 0.75f}, {7, 0}, {7, 0}});
    element({{3, 1}, {3, 0}, {3, 0}, {3, 0}});
    // Two-bone element: bone a 5, bone b 9, w 0.3.
    Bytes two;
    Floats(two, {0, 0, 0});
    stdfix::appendU32(two, 5);
    stdfix::appendU32(two, 9);
    PutFloat(two, 0.3f);
    // Weights must follow the order of the collected bones, not the order stored in the element.
    // Vertex 1 stores bone 7 with 0.25 before bone 3 with 0.75, but the list is {3, 7}, so 0.75
    // comes first. The two-bone element stores only 0.3, and the other weight is 1 - 0.3 = 0.7.
    struct Case {
        const char* what;
        ModelVertexListDesc v;
        uint16_t vertex;
        std::vector<int32_t> bones;
        uint32_t weightCount;
        std::vector<float> weights;
    } cases[] = {
        {"four bones", Stream(0x1001, 3, four), 1, {3, 7}, 0x4000, {0.75f, 0.25f}},
        {"two bones", Stream(0x401, 1, two), 0, {5, 9}, 0x4000, {0.3f, 0.7f}},
    };
    for (const Case& c : cases) {
        Loaded l = Load(c.v);
        WqStreamState s;
        wqInitStreamState(&s);
        uint32_t type = 0;
        wqDecodeStreams(&s, &type, l.strips, l.streams);
        // Decoding alone gives float weights (0x600) and float positions (0x180). The number of
        // weights is not in the type yet; wqCollectStreamBones adds it.
        EXPECT_EQ(type, 0x780u) << c.what;
        int32_t count = 0, bones[8];
        wqCollectStreamBones(&count, bones, &s, &type, l.streams);
        ASSERT_EQ(count, static_cast<int32_t>(c.bones.size())) << c.what;
        EXPECT_EQ(std::vector<int32_t>(bones, bones + count), c.bones) << c.what;
        // The list is closed by -1, so the array needs one place more than the bones found.
        EXPECT_EQ(bones[count], -1) << c.what;
        // Bits 14 to 16 hold the number of weights less one, so two bones give 0x4000.
        EXPECT_EQ(type & 0x1C000, c.weightCount) << c.what;
        uint8_t out[64];
        const uint16_t group[1] = {c.vertex};
        uint8_t* end = wqFillStreamVertex(out, &s, group, bones, count, false);
        // One float per bone comes before three floats of position: 4 * 2 + 12 = 20 bytes.
        EXPECT_EQ(end - out, 4 * count + 12) << c.what;
        for (size_t j = 0; j < c.weights.size(); ++j) {
            EXPECT_FLOAT_EQ(FloatAt(out, j), c.weights[j]) << c.what << " bone " << j;
        }
    }
}

TEST_F(WqStreamTest, ColoursAreClampedIntoOneWord) {
    ModelVertexListDesc v = Stream(1, 1, Bytes(12, 0));
    Bytes colour;
    Floats(colour, {1.5f, 0.5f, -1.0f, 1.0f});
    v.slots[1] = {8, 1, colour};
    v.streamMask = 0b0011;
    v.attributeCount = 2;
    Loaded l = Load(v);
    WqStreamState s;
    wqInitStreamState(&s);
    uint32_t type = 0;
    wqDecodeStreams(&s, &type, l.strips, l.streams);
    // 0x1C is the 32-bit colour format, added to float positions (0x180).
    EXPECT_EQ(type, 0x19Cu);
    uint8_t out[32];
    const uint16_t group[2] = {0, 0};
    wqFillStreamVertex(out, &s, group, nullptr, 0, false);
    uint32_t word;
    std::memcpy(&word, out, 4);
    // Red sits in the lowest byte. 1.5 clamps to 0xFF, 0.5 becomes 0x7F, -1 clamps to 0 and alpha
    // 1 becomes 0xFF.
    EXPECT_EQ(word, 0xFF007FFFu);
}

// The vertices of the last draw of `primitive`: its count and the guest address of its data.
struct Drawn {
    // Stays -1 when no draw of the wanted primitive is found, which tells "nothing drawn" apart
    // from a draw of zero vertices.
    int count = -1;
    uint32_t type = 0;
    uint32_t address = 0;
};
// Replays the words while tracking the address base, vertex address and vertex type, because a
// primitive word carries only its kind and count. A later match replaces an earlier one.
Drawn LastDraw(const std::vector<uint32_t>& words, uint32_t primitive) {
    Drawn d;
    uint32_t base = 0, address = 0, type = 0;
    for (uint32_t w : words) {
        switch (w >> 24) {
            case 0x10:
                // The base word holds address bits 24 to 27 at its bits 16 to 19, so 0x080000
                // becomes 0x08000000. It must come before the address word that uses it.
                base = (w & 0x0F0000) << 8;
                break;
            case 0x01:
                address = base | (w & 0xFFFFFF);
                break;
            case 0x12:
                type = w & 0xFFFFFF;
                break;
            case 0x04:
                if (((w >> 16) & 7) == primitive) {
                    d = {static_cast<int>(w & 0xFFFF), type, address};
                }
                break;
            default:
                break;
        }
    }
    return d;
}

TEST_F(WqStreamTest, EdgesAndNormalsDisplays) {
    ModelVertexListDesc v = Stream(3, 4, PositionsWithNormals(4));
    v.strips = {4};
    v.indices = {0, 1, 2, 3};
    Loaded l = Load(v);
    std::vector<uint32_t> words =
        GeWords([&] { wqDrawStreamedEdges(0, 0x100, nullptr, l.vertexList, l.primList, 0x1000); });
    Drawn edges = LastDraw(words, 2);
    // Primitive 2 is a line strip. The order 1, 0, 2, 1, 3, 2 passes along all five edges of the
    // two triangles and needs 2 * 4 - 2 = 6 vertices.
    ASSERT_EQ(edges.count, 6);
    EXPECT_EQ(edges.type, 0x180u);
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        xs.push_back(FloatAt(guest::toHost(edges.address), 3 * static_cast<size_t>(i)));
    }
    EXPECT_EQ(xs, (std::vector<float>{1, 0, 2, 1, 3, 2}));
    words = GeWords([&] { wqDrawStreamedNormals(0, 0x100, nullptr, l.vertexList, l.primList, 0); });
    Drawn lines = LastDraw(words, 1);
    ASSERT_EQ(lines.count, 8);
    const void* p = guest::toHost(lines.address);
    // Vertex 1 and its tip one unit along the normalised normal.
    EXPECT_EQ(FloatAt(p, 6), 1.0f);
    // Each vertex gives two ends of three floats, so vertex 1 starts at float 6 and its tip at
    // float 9. The tip's z, float 11, is 1 and not 2 because the normal is normalised.
    EXPECT_EQ(FloatAt(p, 7), 11.0f);
    EXPECT_EQ(FloatAt(p, 8), 0.0f);
    EXPECT_EQ(FloatAt(p, 11), 1.0f);
    // A stream without normals draws nothing in either display.
    ModelVertexListDesc bare = Stream(1, 4, Bytes(48, 0));
    bare.strips = {4};
    bare.indices = {0, 1, 2, 3};
    Loaded b = Load(bare);
    for (auto draw : {wqDrawStreamedEdges, wqDrawStreamedNormals}) {
        words = GeWords([&] { draw(0, 0x100, nullptr, b.vertexList, b.primList, 0); });
        EXPECT_EQ(LastDraw(words, 1).count, -1);
        EXPECT_EQ(LastDraw(words, 2).count, -1);
    }
}

// The indices split into strips {3, 2, 1} and {0, 3}, each drawn on its own, so the last draw has
// two vertices.
TEST_F(WqStreamTest, StripsExpandIntoTheListAndOtherStripTypesDrawNothing) {
    ModelVertexListDesc v = Stream(3, 4, PositionsWithNormals(4));
    v.strips = {3, 2};
    v.indices = {3, 2, 1, 0, 3};
    Loaded l = Load(v);
    std::vector<uint32_t> words =
        GeWords([&] { wqDrawStreamedMesh(0, 0x100, nullptr, l.vertexList, l.primList, 0x1000); });
    Drawn last = LastDraw(words, 4);
    ASSERT_EQ(last.count, 2);
    EXPECT_EQ(last.type, 0x1E0u);  // normal and position as floats
    const void* p = guest::toHost(last.address);
    // A vertex is six floats here, so positions start at floats 3 and 9.
    EXPECT_EQ(FloatAt(p, 3), 0.0f);  // vertex 0 of the second strip: element 0 (normal first)
    EXPECT_EQ(FloatAt(p, 9), 3.0f);  // element 3
    EXPECT_EQ(FloatAt(p, 10), 13.0f);
    // Only the strip type changes between these loads, so it alone accounts for the missing draw.
    for (uint32_t type : {0x40000u, 0x80000u, 0x100000u}) {
        v.stripsType = type;
        Loaded other = Load(v);
        words = GeWords(
            [&] { wqDrawStreamedMesh(0, 0x100, nullptr, other.vertexList, other.primList, 0); });
        EXPECT_EQ(LastDraw(words, 4).count, -1) << type;
    }
}

}  // namespace
