/*
 * Draws tiny fixture models through the direct-draw calls and checks the GE command words they
 * write, without rendering anything. A test describes a model, loads it into guest memory,
 * captures one draw as a vector of words and then counts or locates commands in it. Expected call
 * targets are worked out from the loaded material records and the texture table, so they follow
 * wherever the loader put them. The fixture sets the library's global state before each test and
 * takes its own buffers back afterwards, while overrides set inside a test are undone by that
 * test.
 */
#include "standard/wq/wqDirectDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/wq/tests/GeWords.h"
#include "standard/wq/tests/ModelLoad.h"
#include "standard/wq/wqLight.h"
#include "standard/wq/wqMaterial.h"
#include "standard/wq/wqNode.h"
#include "standard/wq/wqTexture.h"

namespace {

using stdfix::ModelObjectDesc;
using wqtest::GeWords;
using wqtest::W;

// Every model is loaded at this one address, so loading a second one overwrites the first and its
// old object pointer must not be used again. The texture images point here too, which does no harm
// because the tests look at command words and not at texels.
constexpr uint32_t kImage = guest::kUserBase + 0x100000;
constexpr uint32_t kTable = guest::kUserBase + 0x300000;
constexpr uint32_t kPosFloat = 3u << 7;

// Builds a vertex list with just enough zeroed 12-byte positions for its strips: {4, 3} gives 7
// vertices, or 84 bytes. Types 4 and 8 are the indexed kinds and also get the plain indices 0 to n
// - 1.
stdfix::ModelVertexListDesc List(uint32_t type, std::vector<uint16_t> strips) {
    stdfix::ModelVertexListDesc v;
    v.type = type;
    v.vertexType = kPosFloat;
    v.stride = 12;
    uint32_t n = 0;
    for (uint16_t s : strips) {
        n += s;
    }
    v.strips = std::move(strips);
    v.vertices = stdfix::Bytes(12 * n, 0);
    if (type == 4 || type == 8) {
        v.vertexType |= 2u << 11;  // 16-bit indices
        for (uint16_t i = 0; i < n; ++i) {
            v.indices.push_back(i);
        }
    }
    return v;
}

// One subobject of `meshes` meshes, each with its material and vertex list 0.
ModelObjectDesc Object(int meshes, stdfix::ModelVertexListDesc v = List(1, {4, 3})) {
    ModelObjectDesc d;
    d.objectFlags = 1;
    d.paletteCount = 2;
    d.materials = {stdfix::ModelMaterialDesc{}};
    d.vertexLists = {v};
    stdfix::ModelSubObjectDesc s;
    // These flags make it a pass-1 subobject, which a mask that selects pass 2 alone leaves out.
    s.flags = 0x101;
    for (int i = 0; i < meshes; ++i) {
        s.meshes.push_back(stdfix::ModelMeshDesc{});
    }
    d.subobjects = {s};
    return d;
}

// Matches the whole word, command and argument together, and so can tell a call to one list from a
// call to another.
int Count(const std::vector<uint32_t>& words, uint32_t word) {
    return static_cast<int>(std::count(words.begin(), words.end(), word));
}

// Matches the command byte alone, whatever the argument; with 0x04 this gives the number of
// primitives drawn.
int Commands(const std::vector<uint32_t>& words, uint32_t command) {
    return static_cast<int>(std::count_if(words.begin(), words.end(),
                                          [command](uint32_t w) { return w >> 24 == command; }));
}

// Guest address of the colour list inside a material's record, which the draw calls with GE
// command 0x0A. W keeps the low 24 bits of it, as the call word does.
uint32_t ColourList(const WqObject* o, int material) {
    return guest::toHost<const WqTableEntry>(o->materials)[material].record + 0x0C;
}

// Gives each test a fresh platform, two small textures and four identity node matrices.
class WqDirectDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        wqInitLights();
        wqSetFogMode(0);
        wqInitTextureTable(&table_, 2, guest::toHost(kTable));
        for (int i = 0; i < 2; ++i) {
            WqTexture* t = wqTextureTableEntry(table_, i);
            t->format = 0x8003;
            t->width = t->height = 8;
            // Comes after the format and the size, which have to be known when the image is set.
            wqSetTextureImage(t, guest::toHost(kImage), nullptr, 0);
        }
        wqSetTextureTable(table_);
        wqSetMatrixPaletteBuffer(palette_, 32);
        for (WqMatrix& m : m_) {
            wqMatIdentity(&m);
        }
    }
    void TearDown() override {
        // The palette is a member of the fixture and dies with it, so the library must let go of
        // it before the next test.
        wqSetMatrixPaletteBuffer(nullptr, 0);
        wqSetTextureTable(nullptr);
    }
    uint32_t TextureList(int i) const {
        return guest::toGuest(wqTextureTableEntry(table_, i)->commands);
    }
    WqTextureTable* table_ = nullptr;
    WqMatrix palette_[32];
    WqMatrix m_[4];
};

TEST_F(WqDirectDrawTest, OneMaterialOnConsecutiveMeshesIsAppliedOnce) {
    const WqObject* o = wqtest::LoadObject(Object(2), kImage);
    std::vector<uint32_t> words = GeWords([&] { wqDrawObject(o, m_, nullptr, 0x80000000u, 0); });
    // The draw opens by selecting smooth shading.
    EXPECT_EQ(words.front(), 0x50000001u);
    EXPECT_EQ(Count(words, W(0x0A, ColourList(o, 0))), 1);
    EXPECT_EQ(Count(words, W(0x0A, TextureList(0))), 1);
    EXPECT_EQ(Commands(words, 0x04), 4);  // two strips per mesh
    // Debug colour by material kind re-applies the material for every mesh.
    words = GeWords([&] { wqDrawObject(o, m_, nullptr, 0x80000000u, 0x2000); });
    // Texturing is switched off once per mesh, and the debug colour takes the place of the
    // material's own colour list.
    EXPECT_EQ(Count(words, 0x1E000000), 2);
    EXPECT_EQ(Count(words, W(0x0A, ColourList(o, 0))), 0);
}

TEST_F(WqDirectDrawTest, RenderFlagBitZeroStopsOnlyTheFullVariants) {
    const WqObject* o = wqtest::LoadObject(Object(1), kImage);
    // An empty result means that the draw wrote no state at all, not merely that it drew no
    // strips.
    EXPECT_TRUE(GeWords([&] { wqDrawObject(o, m_, nullptr, 0x80000000u, 1); }).empty());
    EXPECT_TRUE(GeWords([&] { wqDrawObjectSingle(o, m_, nullptr, 0x80000000u, 1); }).empty());
    EXPECT_EQ(Commands(GeWords([&] { wqDrawObjectPlain(o, m_, nullptr, 0x80000000u, 1); }), 0x04),
              2);
}

TEST_F(WqDirectDrawTest, DrawWithNodesTakesTheFullDrawForFlagsAndThePlainOneWithout) {
    const WqObject* o = wqtest::LoadObject(Object(1), kImage);
    // Hidden nodes are bits here: bit 0 of the first word hides node 0, the node the fixture's
    // mesh hangs on.
    const uint32_t hideNode0[1] = {1};
    const struct {
        uint32_t flags;
        const uint32_t* hidden;
        uint32_t mask;
        int strips;      // primitive commands: two strips per drawn mesh
        int textureOff;  // 0x1E000000 words: the material kind debug colour
    } cases[] = {
        {0, nullptr, 0x80000000u, 2, 0},
        {1, nullptr, 0x80000000u, 0, 0},  // only the full draw stops at bit 0
        {0x2000, nullptr, 0x80000000u, 2, 1},
        {0, hideNode0, 0x80000000u, 0, 0},
        {0x20, nullptr, 0x302, 0, 0},  // pass 2 only: the pass-1 subobject is not drawn
    };
    for (const auto& c : cases) {
        const std::vector<uint32_t> words =
            GeWords([&] { wqDrawObjectDrawWithNodes(o, m_, c.hidden, c.mask, c.flags); });
        EXPECT_EQ(Commands(words, 0x04), c.strips) << c.flags;
        EXPECT_EQ(Count(words, 0x1E000000), c.textureOff) << c.flags;
        // The counts alone could agree by chance, so the same draw is repeated through the routine
        // expected to be chosen, and both word lists must be identical.
        const std::vector<uint32_t> direct = GeWords([&] {
            if (c.flags != 0) {
                wqDrawObject(o, m_, c.hidden, c.mask, c.flags);
            } else {
                wqDrawObjectPlain(o, m_, c.hidden, c.mask, 0);
            }
        });
        EXPECT_EQ(words, direct) << c.flags;
    }
}

TEST_F(WqDirectDrawTest, SecondLayerListsDrawTheirStripsTwice) {
    for (uint32_t type : {1u, 2u}) {
        ModelObjectDesc d = Object(1, List(type, {4, 3}));
        // Both list types get a dual material, which shows that the list type decides on the
        // second pass and not the material alone.
        d.materials[0].dual = true;
        const WqObject* o = wqtest::LoadObject(d, kImage);
        std::vector<uint32_t> words =
            GeWords([&] { wqDrawObject(o, m_, nullptr, 0x80000000u, 0); });
        EXPECT_EQ(Commands(words, 0x04), type == 2 ? 4 : 2) << type;
        if (type == 2) {
            // The second pass continues after the first pass's 7 vertices, with layer 2 bound.
            const uint32_t rec = guest::toHost<const WqTableEntry>(o->materials)[0].record;
            EXPECT_EQ(Count(words, W(0x0A, rec + 0xC0)), 1);
            EXPECT_EQ(Count(words, W(0x0A, TextureList(1))), 1);
            const WqVertexList* vl = guest::toHost<const WqVertexList>(
                guest::toHost<const WqTableEntry>(o->vertexLists)[0].record);
            // The strips of 4 and 3 take 7 vertices of 12 bytes, so the second pass starts 84
            // bytes into the vertex data.
            EXPECT_EQ(Count(words, W(0x01, vl->vertices + 7 * 12)), 1);
        }
    }
}

TEST_F(WqDirectDrawTest, EdgesTraceEveryTriangleEdge) {
    const WqObject* o = wqtest::LoadObject(Object(1, List(1, {4})), kImage);
    std::vector<uint32_t> words =
        GeWords([&] { wqDrawObject(o, m_, nullptr, 0x80000000u, 0x1000); });
    uint32_t base = 0, indices = 0;
    // An address is split over two commands: 0x10 carries bits 24 to 27 in its bits 16 to 19, and
    // 0x02 carries the low 24 bits. The words 0x10080000 and 0x02812340 give 0x08812340. The base
    // has to be tracked in list order, since it applies to the addresses after it.
    for (uint32_t w : words) {
        if (w >> 24 == 0x10) {
            base = (w & 0x0F0000) << 8;
        } else if (w >> 24 == 0x02) {
            indices = base | (w & 0xFFFFFF);
        }
    }
    // Primitive type 2 is a line strip, here of 6 vertices.
    ASSERT_EQ(Count(words, W(0x04, 2u << 16 | 6)), 1);
    ASSERT_NE(indices, 0u);
    const uint16_t* idx = guest::toHost<const uint16_t>(indices);
    // The strip holds the triangles 0-1-2 and 1-2-3. The path 1, 0, 2, 1, 3, 2 covers their five
    // distinct edges in one line strip and draws the shared edge 1-2 once.
    EXPECT_EQ(std::vector<uint16_t>(idx, idx + 6), (std::vector<uint16_t>{1, 0, 2, 1, 3, 2}));
}

TEST_F(WqDirectDrawTest, InstanceDrawsSkipIndexedListsAndHiddenOrMissingInstances) {
    const WqObject* indexed = wqtest::LoadObject(Object(1, List(4, {4})), kImage);
    std::vector<uint32_t> words =
        GeWords([&] { wqDrawObjectInstances(indexed, m_, nullptr, 0x80000000u, 0, 2, 1); });
    // The material is still applied for an indexed list; it is the strips that are left out.
    EXPECT_EQ(Count(words, W(0x0A, ColourList(indexed, 0))), 1);
    EXPECT_EQ(Commands(words, 0x04), 0);

    const WqObject* o = wqtest::LoadObject(Object(1, List(1, {4})), kImage);
    // With 0 as the last argument the matrices come as an array of pointers, one per instance,
    // while the call above passes 1 and a plain matrix array. The null entry is skipped, so three
    // instances draw two strips.
    const WqMatrix* list[3] = {&m_[0], nullptr, &m_[1]};
    const uint32_t hide[1] = {1}, show[1] = {0};
    // One hide mask per instance: the third is hidden and the second has no matrix, which leaves
    // one strip.
    const uint32_t* hidden[3] = {show, show, hide};
    words = GeWords([&] { wqDrawObjectInstances(o, list, nullptr, 0x80000000u, 0, 3, 0); });
    EXPECT_EQ(Commands(words, 0x04), 2);
    words = GeWords([&] { wqDrawObjectInstances(o, list, hidden, 0x80000000u, 0, 3, 0); });
    EXPECT_EQ(Commands(words, 0x04), 1);
}

TEST_F(WqDirectDrawTest, TreeNodesNotExactlyDrawableStillLeadToTheirChildren) {
    // No flat meshes: each of the three nodes added below brings one mesh with one strip, so the
    // primitive count equals the number of nodes drawn.
    ModelObjectDesc d = Object(0, List(1, {4}));
    d.objectFlags = 0x80001;
    stdfix::ModelMeshGroupDesc group;
    group.meshes = {stdfix::ModelTreeMeshDesc{}};
    for (int i = 0; i < 3; ++i) {
        stdfix::ModelTreeNodeDesc n;
        n.index = static_cast<int16_t>(i);
        n.groups = {group};
        d.nodes.push_back(n);
    }
    // Flag 2 keeps the root itself from being drawn, yet its child 1 and its sibling 2 must still
    // be reached through it.
    d.nodes[0].flags = 2;
    d.nodes[0].child = 1;
    d.nodes[0].sibling = 2;
    const WqObject* o = wqtest::LoadObject(d, kImage);
    std::vector<uint32_t> words =
        GeWords([&] { wqDrawTreeObject(o, m_, nullptr, 0x80000000u, 0); });
    EXPECT_EQ(Commands(words, 0x04), 2);
    // Every drawn node gets a full material set-up.
    EXPECT_EQ(Count(words, W(0x0A, ColourList(o, 0))), 2);
    // For trees the hide array has one word per node, unlike the bit masks of the flat draws: word
    // 1 hides node 1 and node 2 remains.
    const uint32_t hidden[3] = {0, 1, 0};
    words = GeWords([&] { wqDrawTreeObject(o, m_, hidden, 0x80000000u, 0); });
    EXPECT_EQ(Commands(words, 0x04), 1);
}

TEST_F(WqDirectDrawTest, UnlitColouringAndTheAmbientAfterIt) {
    ModelObjectDesc d = Object(0);
    d.materials = {stdfix::ModelMaterialDesc{}, stdfix::ModelMaterialDesc{}};
    d.materials[0].flags = 0x20002;  // unlit
    d.materials[0].diffuse = 0x123456;
    stdfix::ModelMeshDesc unlit, lit;
    lit.material = 1;
    d.subobjects[0].meshes = {unlit, lit};
    const WqObject* o = wqtest::LoadObject(d, kImage);
    // Gives the library a known ambient and uploads it, so that the kept words compared below are
    // current.
    wqSetAmbientColour(0.2f, 0.2f, 0.2f);
    wqUploadLights();
    std::vector<uint32_t> words = GeWords([&] { wqDrawObject(o, m_, nullptr, 0x80000000u, 0); });
    // Returns the n words that follow the first occurrence of a call. When the call is missing,
    // the test fails and an empty vector comes back, which avoids reading past the end.
    auto after = [&](uint32_t call, size_t n) {
        auto at = std::find(words.begin(), words.end(), call);
        EXPECT_NE(at, words.end());
        return at == words.end() ? std::vector<uint32_t>{}
                                 : std::vector<uint32_t>(at + 1, at + 1 + n);
    };
    // Unlit colouring sets a white ambient light, no emission and the diffuse colour as ambient
    // material, so the surface shows 0x123456 without any light falling on it.
    EXPECT_EQ(after(W(0x0A, ColourList(o, 0)), 3),
              (std::vector<uint32_t>{0x5CFFFFFF, 0x54000000, W(0x55, 0x123456)}));
    // The lit material that follows has to put the real ambient back, or it would be drawn under
    // the white one.
    EXPECT_EQ(after(W(0x0A, ColourList(o, 1)), 2),
              (std::vector<uint32_t>{wqKeptAmbientColour(), wqKeptAmbientAlpha()}));
    // The unlit material alone leaves its colouring in force: the draw ends with the ambient.
    d.subobjects[0].meshes = {unlit};
    o = wqtest::LoadObject(d, kImage);
    words = GeWords([&] { wqDrawObject(o, m_, nullptr, 0x80000000u, 0); });
    ASSERT_GE(words.size(), 2u);
    // With no lit mesh after it, the draw itself restores the ambient as its last two words, so
    // that the next draw does not inherit the white.
    EXPECT_EQ(words[words.size() - 2], wqKeptAmbientColour());
    EXPECT_EQ(words.back(), wqKeptAmbientAlpha());
}

TEST_F(WqDirectDrawTest, HiddenMaterialRefusesAndEmitsNothing) {
    ModelObjectDesc d = Object(1);
    d.materials[0].flags = 0x20008;
    const WqObject* o = wqtest::LoadObject(d, kImage);
    WqDrawState state{};
    // -1 matches no material index, so the material cannot be skipped as already applied, and the
    // refusal has to come from its flags.
    state.lastMaterial = -1;
    state.materialEntry = guest::toHost<const WqTableEntry>(o->materials);
    // Starts at a value other than the expected 0, which shows that the call really returned it.
    int result = -1;
    EXPECT_TRUE(GeWords([&] { result = wqApplyMaterial(&state); }).empty());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Commands(GeWords([&] { wqDrawObject(o, m_, nullptr, 0x80000000u, 0); }), 0x04), 0);
}

TEST_F(WqDirectDrawTest, MotionTargets) {
    // A motion whose two 40-byte tracks drive targets 5 and 9.
    constexpr uint32_t kMotion = guest::kUserBase + 0x400000;
    uint32_t* m = guest::toHost<uint32_t>(kMotion);
    // The header fills words 0 to 7, with the track count in word 3 and the guest address of the
    // tracks in word 4. The tracks begin at word 8 and are 10 words long, with the target in their
    // third word, so the two targets sit in words 10 and 20.
    std::memset(m, 0, 128);
    m[3] = 2;
    m[4] = kMotion + 32;
    m[8 + 2] = 5;
    m[8 + 10 + 2] = 9;
    EXPECT_EQ(wqMotionHasTarget(9, m), 1);
    EXPECT_EQ(wqMotionHasTarget(5, m), 1);
    EXPECT_EQ(wqMotionHasTarget(4, m), 0);
}

TEST_F(WqDirectDrawTest, FormatColoursByListKind) {
    constexpr uint32_t kRecord = guest::kUserBase + 0x500000;
    struct Case {
        uint32_t type, word1, colour;
    } cases[] = {
        {1, 0x180, 0xFFFF0000},               // no weights: blue
        {0x800, 0x780 | 0x4000, 0xFF00FF00},  // two weights: green
        {0x10000, 0x200, 0xFFFFFF00},         // cyan
        {0x10000, 0x2000, 0xFFFFFFFF},        // white
        {0x10000, 0x600, 0xFF000000},         // any other: black
        {0x10000, 0, 0xFFFF0000},
        {0x40, 0x180, 0},  // no known kind: no colour
    };
    for (const Case& c : cases) {
        // The same record is reused for all cases; the word at index 1 is the one the format is
        // read from.
        guest::toHost<uint32_t>(kRecord)[1] = c.word1;
        const WqTableEntry entry{c.type, kRecord};
        // Starts at 1 so that a returned 0, meaning no colour, can be told from a result that was
        // never set.
        uint32_t colour = 1;
        std::vector<uint32_t> words = GeWords([&] { colour = wqSetDebugFormatColor(&entry); });
        EXPECT_EQ(colour, c.colour) << c.type << " " << c.word1;
        EXPECT_EQ(words.empty(), c.colour == 0) << c.type;
        if (c.colour != 0) {
            // The GE diffuse command holds 24 bits, so the alpha byte of the returned colour is
            // dropped.
            EXPECT_EQ(wqtest::Last(words, 0x56), c.colour & 0xFFFFFF);
        }
    }
}

TEST_F(WqDirectDrawTest, OverridesReachTheBoundLayer) {
    ModelObjectDesc d = Object(1);
    d.materials[0].alphaFactor = 0.8f;
    const WqObject* o = wqtest::LoadObject(d, kImage);
    // Setting an override has no effect by itself; the draw flag 0x800000 makes this one count,
    // and 0x10000000 does the same for the texture offset.
    wqSetAlphaOverride(1, 0.5f);
    std::vector<uint32_t> words =
        GeWords([&] { wqDrawObject(o, m_, nullptr, 0x80000000u, 0x800000); });
    // Overrides are library state that outlives the draw, so each is switched off as soon as its
    // words are captured.
    wqSetAlphaOverride(0, 0);
    EXPECT_EQ(wqtest::Last(words, 0x58), 102);  // 0.5 x 0.8 x 255, truncated
    EXPECT_EQ(wqtest::Last(words, 0x5D), 102);
    // Texture offset override of layer 1, mode 1, in GE floats.
    wqSetTextureOffsetOverride(1, 1, 0.25f, 0.5f);
    words = GeWords([&] { wqDrawObject(o, m_, nullptr, 0x80000000u, 0x10000000); });
    wqSetTextureOffsetOverride(1, 0, 0, 0);
    // A GE float is the upper 24 bits of a normal float: 0.25 is 0x3E800000 and is sent as
    // 0x3E8000, and 0.5 is sent as 0x3F0000.
    EXPECT_EQ(wqtest::Last(words, 0x4A), 0x3E8000);
    EXPECT_EQ(wqtest::Last(words, 0x4B), 0x3F0000);
}

TEST_F(WqDirectDrawTest, NormalsDisplayDecodesShortNormals) {
    // 16-bit normals (padded to 8 bytes) before float positions.
    stdfix::ModelVertexListDesc v;
    v.vertexType = 2u << 5 | 3u << 7;
    v.stride = 20;
    // The 8 bytes of normal and 12 of position add up to the stride of 20, and the position is
    // therefore copied in at offset 8.
    v.sizes[3] = 8;
    v.sizes[4] = 12;
    v.strips = {3};
    for (int i = 0; i < 3; ++i) {
        stdfix::Bytes vertex(20, 0);
        // The stored length is about 0.49 when read as a fraction of 32768, so a tip exactly one
        // unit away shows that the normal was normalised.
        const int16_t normal[3] = {0, -16000, 0};
        std::memcpy(vertex.data(), normal, 6);
        const float position[3] = {static_cast<float>(i), 2, 0};
        std::memcpy(vertex.data() + 8, position, 12);
        v.vertices.insert(v.vertices.end(), vertex.begin(), vertex.end());
    }
    const WqObject* o = wqtest::LoadObject(Object(1, v), kImage);
    std::vector<uint32_t> words =
        GeWords([&] { wqDrawObject(o, m_, nullptr, 0x80000000u, 0x100); });
    // Primitive type 1 is separate lines: three vertices with two ends each make 6.
    ASSERT_EQ(Count(words, W(0x04, 1u << 16 | 6)), 1);
    EXPECT_EQ(wqtest::Last(words, 0x12), 0x180);
    uint32_t base = 0, address = 0;
    for (uint32_t w : words) {
        if (w >> 24 == 0x10) {
            base = (w & 0x0F0000) << 8;
        } else if (w >> 24 == 0x01) {
            address = base | (w & 0xFFFFFF);
        }
    }
    const void* lines = guest::toHost(address);
    // Vertex 2, then its tip one unit along the normalised normal (0, -1, 0).
    const float want[6] = {2, 2, 0, 2, 1, 0};
    // The line vertices are bare float positions, two per line, so the line of vertex 2 starts at
    // float 2 x 2 x 3 = 12.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(wqtest::FloatAt(lines, 12 + static_cast<size_t>(k)), want[k]) << k;
    }
}

TEST_F(WqDirectDrawTest, StripColoursRepeatPerStrip) {
    const WqObject* o = wqtest::LoadObject(Object(1, List(1, {4, 3, 4})), kImage);
    auto diffuse = [](const std::vector<uint32_t>& words) {
        std::vector<uint32_t> out;
        for (uint32_t w : words) {
            if (w >> 24 == 0x56) {
                out.push_back(w);
            }
        }
        return out;
    };
    // Flags 0x3000 colour strip by strip, and each colour shows up as one diffuse word (0x56).
    std::vector<uint32_t> a =
        diffuse(GeWords([&] { wqDrawObject(o, m_, nullptr, 0x305, 0x3000); }));
    ASSERT_EQ(a.size(), 3u);  // one colour per strip
    EXPECT_NE(a[0], a[1]);
    EXPECT_NE(a[1], a[2]);
    // A second draw must give the same colours in the same order, so the sequence starts again
    // with each draw and a still picture does not flicker.
    EXPECT_EQ(diffuse(GeWords([&] { wqDrawObject(o, m_, nullptr, 0x305, 0x3000); })), a);
}

TEST_F(WqDirectDrawTest, AnimatedMaterialsSendTheirBlockWords) {
    ModelObjectDesc d = Object(1);
    d.materials[0].animated = true;
    d.materials[0].diffuse = 0x445566;
    const WqObject* o = wqtest::LoadObject(d, kImage);
    const uint32_t rec = guest::toHost<const WqTableEntry>(o->materials)[0].record;
    // The material record holds the guest address of its animated block at offset 0xC8, and the
    // words sent to the list are read from that block.
    const uint32_t* block =
        guest::toHost<const uint32_t>(guest::toHost<const uint32_t>(rec)[0xC8 / 4]);
    std::vector<uint32_t> words = GeWords([&] { wqDrawObject(o, m_, nullptr, 0x80000000u, 0); });
    // Words 3 to 9 of the block are the ones copied into the list.
    const std::vector<uint32_t> seven(block + 3, block + 10);
    // After the colour list and the ambient words, and after the texture-state list.
    for (uint32_t list : {rec + 0x0C, rec + 0x3C}) {
        auto at = std::find(words.begin(), words.end(), W(0x0A, list));
        ASSERT_NE(at, words.end());
        // Two ambient words stand between the colour list call and the block words; after the
        // texture-state list the block follows directly.
        const size_t skip = list == rec + 0x0C ? 2 : 0;
        // Makes sure that the slice below lies wholly inside the captured words.
        ASSERT_GE(static_cast<size_t>(words.end() - at), 1 + skip + 7);
        EXPECT_EQ(std::vector<uint32_t>(at + 1 + skip, at + 1 + skip + 7), seven) << list - rec;
    }
    // Ties the block to the material: its second sent word is the diffuse command with the colour
    // set above.
    EXPECT_EQ(seven[1], W(0x56, 0x445566));
}

}  // namespace
