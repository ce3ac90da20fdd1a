/*
 * Builds models in guest memory, turns them into display-list objects and compares the GE command
 * words that drawing emits with words worked out by hand. Data runs from a model description
 * through Load, which writes an image and finds its object, to Build, which prepares the items,
 * and then to a draw call captured by GeWords. Load and Build write to fixed addresses, so a later
 * call replaces the earlier result. Lights, fog, the texture table and the matrix palette buffer
 * are library state shared by the tests, which is why the fixture sets them again before each one.
 */
#include "standard/wq/wqDrawObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/human3d/ModelFile.h"
#include "standard/wq/tests/GeWords.h"
#include "standard/wq/tests/ModelLoad.h"
#include "standard/wq/wqLight.h"
#include "standard/wq/wqTexture.h"
#include "tools/stdfixtures/ModelFixtures.h"

namespace {

using stdfix::ModelObjectDesc;
using wqtest::GeWords;
using wqtest::W;

// Separate guest regions for the model image, the built object and the texture table. They lie
// 0x100000 bytes apart, so each must stay below that size or it runs into the next.
constexpr uint32_t kImage = guest::kUserBase + 0x100000;
constexpr uint32_t kDl = guest::kUserBase + 0x200000;
constexpr uint32_t kTable = guest::kUserBase + 0x300000;

// Vertex type: 32-bit float position only (12-byte vertices).
constexpr uint32_t kPosFloat = 3u << 7;

// Two strips of 4 and 3 vertices over zeroed data, 7 * 12 = 84 bytes. The stride stays 12 whatever
// type is passed, which fits the position-only default.
stdfix::ModelVertexListDesc Strip(uint32_t vertexType = kPosFloat) {
    stdfix::ModelVertexListDesc v;
    v.vertexType = vertexType;
    v.stride = 12;
    v.strips = {4, 3};
    v.vertices = stdfix::Bytes(7 * 12, 0);
    return v;
}

// Makes one subobject with one mesh for each entry of `passes`. The object flags gather the low
// three bits of the entries, so {1, 4} gives 5 and an empty list leaves them 0.
ModelObjectDesc Object(const std::vector<uint32_t>& passes) {
    ModelObjectDesc d;
    d.materials = {stdfix::ModelMaterialDesc{}};
    d.vertexLists = {Strip()};
    d.paletteCount = 4;
    d.objectFlags = 0;
    for (uint32_t pass : passes) {
        stdfix::ModelSubObjectDesc s;
        s.flags = 0x100 | pass;
        s.meshes = {stdfix::ModelMeshDesc{}};
        d.subobjects.push_back(s);
        d.objectFlags |= pass & 7;
    }
    return d;
}

class WqDrawObjectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The platform reset comes first, since the calls below set library state on top of it.
        host::resetPlatform();
        wqInitLights();
        wqSetTextureTable(nullptr);
        // The capacity passed is 32, one less than the array holds. It has to exceed the palette
        // count of 4 that Object() sets, or the draws stop after the preamble.
        wqSetMatrixPaletteBuffer(palette_, 32);
        wqSetFogMode(0);
    }
    // The buffer is a member of the fixture, which is destroyed after each test, so the library
    // must not keep pointing at it.
    void TearDown() override { wqSetMatrixPaletteBuffer(nullptr, 0); }
    // The object of an image built from `d`, found and relocated by the model file reader.
    static const WqObject* Load(const ModelObjectDesc& d) {
        stdfix::ModelImageDesc image;
        image.chunks = {stdfix::modelObjectChunk(d)};
        stdfix::Bytes bytes = stdfix::modelImage(image);
        void* at = guest::toHost(kImage);
        // Copying over the same address means an object from an earlier Load must not be used
        // after this one.
        std::memcpy(at, bytes.data(), bytes.size());
        const void* root = nullptr;
        // A failed EXPECT does not return, so in that case the caller gets the null that `root`
        // started with.
        EXPECT_EQ(ModelFile::FindObject(&root, at, static_cast<uint32_t>(bytes.size())), 1);
        return static_cast<const WqObject*>(root);
    }
    static WqDlObject* Build(const WqObject* o, const WqTextureTable* table = nullptr) {
        auto* dl = guest::toHost<WqDlObject>(kDl);
        // Each build also checks that the builder's return value matches the size computed from
        // the object beforehand, so the two calculations cannot drift apart unnoticed.
        EXPECT_EQ(wqBuildDlObject(dl, o, table), wqDlObjectSize(o));
        return dl;
    }
    static WqTextureTable* Textures() {
        WqTextureTable* table = nullptr;
        // Two entries, so 0 and 1 are the valid indices; the item cases use 2 and -1 to step
        // outside on either side.
        wqInitTextureTable(&table, 2, guest::toHost(kTable));
        return table;
    }
    static const WqDlItem& Item(const WqDlObject* dl, int list, int i) {
        // Indexing uses the size of a plain WqDlItem. Lists of streamed items have larger elements
        // and must be read as WqDlStreamedItem instead.
        return guest::toHost<const WqDlItem>(dl->lists[list].items)[i];
    }
    static uint32_t Colours(const WqObject* o) {
        // Guest address of the words at offset 0x0C of the first material record, which sub-list A
        // is expected to call before its texture words.
        return guest::toHost<const WqTableEntry>(o->materials)[0].record + 0x0C;
    }
    WqMatrix palette_[33];
};

uint32_t Base(uint32_t a) {
    // Moves address bits 24 to 27 into bits 16 to 19 of the word, because the call or address word
    // after it has room for only 24 bits. For example, 0x08900000 gives the argument 0x080000.
    return W(0x10, (a >> 8) & 0x0F0000);
}

TEST_F(WqDrawObjectTest, SizesCountMeshesOfSinglePasses) {
    // Five of the seven meshes name exactly one pass bit. Pass 3 has two bits and pass 0 none, so
    // neither is counted: 64 + 5 * 180 = 964.
    ModelObjectDesc d = Object({1, 1, 1, 4, 4, 3, 0});
    EXPECT_EQ(wqDlObjectSize(Load(d)), 964u);
    // With this flag the items are streamed ones of 316 bytes: 64 + 5 * 316 = 1644.
    d.objectFlags |= 0x10000;
    EXPECT_EQ(wqDlObjectSize(Load(d)), 1644u);
}

// Checks all 24 words of an item: sub-list A with material and texture state, sub-list B with the
// geometry, then zeros. Cases without a usable texture expect the single word 0x1E000000 in place
// of the texture call.
TEST_F(WqDrawObjectTest, ItemSubLists) {
    struct Case {
        const char* what;
        uint32_t materialFlags, layerFlags;
        bool table;
        // Two leading zeros are placeholders, replaced below by the base and call words of the
        // texture's command list, whose address is known only once the table exists.
        std::vector<uint32_t> texture;  // words after the material call
        int32_t index = 1;
    } cases[] = {
        {"textured", 0x20000, 0, true, {0, 0, 0xC0000000}},
        {"untextured", 0x10000, 0, true, {0x1E000000}},
        {"no texture table", 0x20000, 0, false, {0x1E000000}},
        {"environment-mapped", 0x20000, 0x100, true, {0, 0, 0xC0000201, 0xC1000100}},
        {"index past the table", 0x20000, 0, true, {0x1E000000}, 2},
        {"negative index", 0x20000, 0, true, {0x1E000000}, -1},
    };
    for (const Case& c : cases) {
        ModelObjectDesc d = Object({1});
        d.materials[0].flags = c.materialFlags;
        d.materials[0].layerFlags = c.layerFlags;
        d.materials[0].textureIndex = c.index;
        const WqObject* o = Load(d);
        WqTextureTable* table = c.table ? Textures() : nullptr;
        // A build makes its table the default one, so the default is cleared here to keep one case
        // from supplying a table to the next.
        wqSetTextureTable(nullptr);
        WqDlObject* dl = Build(o, table);
        const WqDlItem& item = Item(dl, 0, 0);
        std::vector<uint32_t> want = {Base(Colours(o)), W(0x0A, Colours(o))};
        std::vector<uint32_t> tex = c.texture;
        if (tex[0] == 0) {
            uint32_t list = guest::toGuest(wqTextureTableEntry(table, 1)->commands);
            tex[0] = Base(list);
            tex[1] = W(0x0A, list);
        }
        want.insert(want.end(), tex.begin(), tex.end());
        want.push_back(0x0B000000);
        const WqVertexList* vl = guest::toHost<const WqVertexList>(
            guest::toHost<const WqTableEntry>(o->vertexLists)[0].record);
        // Only the first strip of four vertices is drawn by this mesh, hence the count 4 in the
        // 0x04 word. The three-vertex strip does not appear.
        std::vector<uint32_t> geometry = {0x53000000,           W(0x12, kPosFloat),
                                          Base(vl->vertices),   W(0x01, vl->vertices),
                                          W(0x04, 4 << 16 | 4), 0x0B000000};
        want.insert(want.end(), geometry.begin(), geometry.end());
        // Padding with zeros makes the comparison cover the unused tail as well. The textured case
        // uses 6 + 6 words and leaves 12 at zero.
        want.resize(24, 0);
        EXPECT_EQ(std::vector<uint32_t>(item.area, item.area + 24), want) << c.what;
        // The 3 stands for the base and call of the material colours plus the closing 0x0B word.
        // Sub-list B must start directly after that word.
        EXPECT_EQ(item.countA, c.texture.size() + 3) << c.what;
        EXPECT_EQ(item.listB, guest::toGuest(&item.area[item.countA])) << c.what;
        EXPECT_EQ(item.countC, 0u);
        EXPECT_EQ(item.diffuse, 0xC0C0C0u);
        EXPECT_EQ((item.flags & kWqItemEnvFirst) != 0, c.layerFlags == 0x100) << c.what;
        // The object flag works the other way round from the item flag: 0x800 is clear for the
        // environment-mapped case and set for the others.
        EXPECT_EQ((dl->flags & 0x800) == 0, c.layerFlags == 0x100) << c.what;
    }
}

// Compares the words sent before the first item. Flag bits 0x20 and 0x40 choose the culling words:
// neither or both give the default, 0x40 alone flips the direction, 0x20 alone turns culling off.
// Bit 0x80 switches off the four lights although 0 and 2 are enabled, while the 0x17 word stays
// on.
TEST_F(WqDrawObjectTest, DrawPreambleByRenderFlags) {
    wqSetLightEnable(0, 1);
    wqSetLightEnable(2, 1);
    const WqObject* o = Load(Object({1}));
    WqDlObject* dl = Build(o);
    WqMatrix m[4];
    for (WqMatrix& x : m) {
        wqMatIdentity(&x);
    }
    struct Case {
        uint32_t flags;
        std::vector<uint32_t> cull;
        std::vector<uint32_t> lights;
    } cases[] = {
        {0, {0x9B000000, 0x1D000001}, {0x18000001, 0x19000000, 0x1A000001, 0x1B000000}},
        {0x60, {0x9B000000, 0x1D000001}, {0x18000001, 0x19000000, 0x1A000001, 0x1B000000}},
        {0x40, {0x9B000001, 0x1D000001}, {0x18000001, 0x19000000, 0x1A000001, 0x1B000000}},
        {0x20, {0x1D000000}, {0x18000001, 0x19000000, 0x1A000001, 0x1B000000}},
        {0x80, {0x9B000000, 0x1D000001}, {0x18000000, 0x19000000, 0x1A000000, 0x1B000000}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> words =
            GeWords([&] { wqDrawDlObject(dl, m, nullptr, 1, c.flags, 1); });
        std::vector<uint32_t> want = {0x50000001};
        want.insert(want.end(), c.cull.begin(), c.cull.end());
        want.push_back(0x17000001);
        want.insert(want.end(), c.lights.begin(), c.lights.end());
        want.push_back(0x1F000000);  // fog off as the fog setting stands
        // Stops the test before a too short result is read past its end. As `want` has at least
        // eight words, it also covers taking the last four below.
        ASSERT_GE(words.size(), want.size());
        EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.begin() + want.size()), want)
            << c.flags;
        // Then the item: world matrix, calls of sub-lists A and B (fast routine).
        const WqDlItem& item = Item(dl, 0, 0);
        std::vector<uint32_t> tail(words.end() - 4, words.end());
        uint32_t a = guest::toGuest(item.area);
        EXPECT_EQ(tail, (std::vector<uint32_t>{Base(a), W(0x0A, a), Base(item.listB),
                                               W(0x0A, item.listB)}))
            << c.flags;
    }
    // A mask that selects no pass of the object emits nothing at all.
    EXPECT_TRUE(GeWords([&] { wqDrawDlObject(dl, m, nullptr, 2, 0, 0); }).empty());
}

TEST_F(WqDrawObjectTest, HiddenNodesAndPaletteChecks) {
    ModelObjectDesc d = Object({1, 1});
    // The second mesh hangs on node 2, so the visibility word at index 2 decides about it alone.
    d.subobjects[1].meshes[0].node = 2;
    const WqObject* o = Load(d);
    WqDlObject* dl = Build(o);
    WqMatrix m[4];
    for (WqMatrix& x : m) {
        wqMatIdentity(&x);
    }
    // Counts the 0x0A words. A drawn item contributes two, one for sub-list A and one for B, so
    // two visible items give 4.
    auto calls = [](const std::vector<uint32_t>& words) {
        int n = 0;
        for (uint32_t w : words) {
            n += w >> 24 == 0x0A ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(calls(GeWords([&] { wqDrawDlObject(dl, m, nullptr, 0x80000000u, 0, 0); })), 4);
    const uint32_t hidden[4] = {0xFE, 0, 1, 0};  // bit 0 alone hides
    EXPECT_EQ(calls(GeWords([&] { wqDrawDlObject(dl, m, hidden, 0x80000000u, 0, 0); })), 2);
    // A palette count equal to the capacity draws nothing past the preamble.
    wqSetMatrixPaletteBuffer(palette_, 4);
    EXPECT_EQ(calls(GeWords([&] { wqDrawDlObject(dl, m, nullptr, 0x80000000u, 0, 0); })), 0);
}

// An unlit material needs its colour sent with each item, so words are expected between the calls
// of sub-lists A and B.
TEST_F(WqDrawObjectTest, UnlitItemsUseThePerItemRoutine) {
    ModelObjectDesc d = Object({1});
    d.materials[0].flags = 0x10002;  // unlit, untextured
    const WqObject* o = Load(d);
    WqDlObject* dl = Build(o);
    EXPECT_EQ(dl->flags & 0x4400, 0x4000u);
    WqMatrix m[4];
    for (WqMatrix& x : m) {
        wqMatIdentity(&x);
    }
    // Uploading first sets the kept ambient words, which the end of the draw is compared with.
    wqUploadLights();
    std::vector<uint32_t> words = GeWords([&] { wqDrawDlObject(dl, m, nullptr, 1, 0, 0); });
    const WqDlItem& item = Item(dl, 0, 0);
    // The search starts from the call of sub-list A because the length of what comes before it
    // does not matter here.
    auto at = std::find(words.begin(), words.end(), W(0x0A, guest::toGuest(item.area)));
    ASSERT_NE(at, words.end());
    std::vector<uint32_t> after(at + 1, at + 4);
    EXPECT_EQ(after, (std::vector<uint32_t>{0x5CFFFFFF, 0x54000000, W(0x55, 0xC0C0C0)}));
    // The global ambient comes back at the end.
    EXPECT_EQ(words[words.size() - 2], wqKeptAmbientColour());
    EXPECT_EQ(words.back(), wqKeptAmbientAlpha());
}

int Calls(const std::vector<uint32_t>& words, uint32_t address) {
    // Compares the call word only, so the upper address bits, carried by the base word before it,
    // are not checked.
    return static_cast<int>(std::count(words.begin(), words.end(), W(0x0A, address)));
}

TEST_F(WqDrawObjectTest, PaletteErrorsReportAnAssertion) {
    const WqObject* o = Load(Object({1}));
    WqDlObject* dl = Build(o);
    WqMatrix m[4];
    for (WqMatrix& x : m) {
        wqMatIdentity(&x);
    }
    // The object's palette count is 4, and a capacity of 4 already counts as too small. The
    // assertion prints and returns, so the test can go on to the null buffer.
    wqSetMatrixPaletteBuffer(palette_, 4);
    testing::internal::CaptureStdout();
    GeWords([&] { wqDrawDlObject(dl, m, nullptr, 1, 0, 0); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "MatrixPaletteBuffer Size Error.\nAssertion failed.\nwqdrawdlobjpsp: assertion "
              "failure\n");
    wqSetMatrixPaletteBuffer(nullptr, 0);
    testing::internal::CaptureStdout();
    GeWords([&] { wqDrawDlObject(dl, m, nullptr, 1, 0, 0); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "MatrixPaletteBuffer NULL Error.\nAssertion failed.\nwqdrawdlobjpsp: assertion "
              "failure\n");
}

TEST_F(WqDrawObjectTest, InstancesDrawOncePerPresentMatrix) {
    const WqObject* o = Load(Object({1}));
    WqDlObject* dl = Build(o);
    WqMatrix m[2];
    wqMatIdentity(&m[0]);
    wqMatTranslation(&m[1], 1, 2, 3);
    const uint32_t a = guest::toGuest(Item(dl, 0, 0).area);
    EXPECT_EQ(Calls(GeWords([&] { wqDrawDlObjectInstances(dl, m, nullptr, 1, 0, 2, 1, 0); }), a),
              2);
    // The null matrix drops the middle instance, leaving two draws. With the hide words, instance
    // 0 is dropped too and only the last one is drawn.
    const WqMatrix* list[3] = {&m[0], nullptr, &m[1]};
    const uint32_t hide[1] = {1}, show[1] = {0};
    const uint32_t* hidden[3] = {hide, show, show};
    EXPECT_EQ(Calls(GeWords([&] { wqDrawDlObjectInstanceList(dl, list, nullptr, 1, 0, 3, 0); }), a),
              2);
    EXPECT_EQ(Calls(GeWords([&] { wqDrawDlObjectInstanceList(dl, list, hidden, 1, 0, 3, 0); }), a),
              1);
}

// For tree objects the items come from the mesh groups of the nodes. Two meshes in `opaque` and
// one in `late` are prepared, `mixed` is left out, giving 64 + 3 * 180 bytes. Pass bit 1 fills
// list 0 and pass bit 4 fills list 2.
TEST_F(WqDrawObjectTest, TreeObjectsTakeTheirItemsFromMeshGroups) {
    ModelObjectDesc d = Object({});
    // Object({}) collects no pass bits, so the low bits 5 name passes 1 and 4 by hand.
    d.objectFlags = 0x80005;
    stdfix::ModelMeshGroupDesc opaque, late, mixed;
    opaque.meshes = {stdfix::ModelTreeMeshDesc{}, stdfix::ModelTreeMeshDesc{}};
    late.flags = 0x104;
    late.meshes = {stdfix::ModelTreeMeshDesc{}};
    mixed.flags = 0x103;  // two pass bits: not prepared
    mixed.meshes = {stdfix::ModelTreeMeshDesc{}};
    stdfix::ModelTreeNodeDesc root, child;
    root.index = 4;
    // `child` is a position in d.nodes, whereas `index` is the node number that the built items
    // carry.
    root.child = 1;
    root.groups = {opaque, mixed};
    child.index = 6;
    child.groups = {late};
    d.nodes = {root, child};
    const WqObject* o = Load(d);
    EXPECT_EQ(wqDlObjectSize(o), 64u + 3 * 180);
    WqDlObject* dl = Build(o, Textures());
    EXPECT_EQ(dl->lists[0].count, 2);
    EXPECT_EQ(dl->lists[2].count, 1);
    EXPECT_EQ(Item(dl, 0, 1).node, 4);
    EXPECT_EQ(Item(dl, 2, 0).node, 6);
    // The default texture table is the one of the build.
    uint32_t list = guest::toGuest(wqTextureTableEntry(wqGetTextureTable(), 0)->commands);
    // Words 0 and 1 belong to the material colours and word 2 is the texture's base, so the
    // texture call is word 3.
    EXPECT_EQ(Item(dl, 2, 0).area[3], W(0x0A, list));
}

// A skinned stream of three four-bone elements naming bones 3, 7 and 3, with colours, as two
// strips of 3 and 2 vertices.
ModelObjectDesc SkinnedStreamObject() {
    stdfix::Bytes four, colours;
    // The weights of each element add up to 1. Zero-weight entries repeat a bone already in use,
    // so the distinct bones stay 3 and 7, with 3 met first.
    const std::pair<int32_t, float> pairs[3][4] = {{{3, 1}, {3, 0}, {3, 0}, {3, 0}},
                                                   {{7, 0.25f}, {3, 0.75f}, {7, 0}, {7, 0}},
                                                   {{3, 1}, {3, 0}, {3, 0}, {3, 0}}};
    for (const auto& element : pairs) {
        for (int k = 0; k < 3; ++k) {
            wqtest::PutFloat(four, 0.0f);
        }
        for (auto [bone, w] : element) {
            stdfix::appendU32(four, static_cast<uint32_t>(bone));
            wqtest::PutFloat(four, w);
        }
        for (float c : {1.0f, 0.5f, 0.25f, 1.0f}) {
            wqtest::PutFloat(colours, c);
        }
    }
    stdfix::ModelVertexListDesc v;
    v.type = 0x10000;
    v.slots[0] = {0x1001, 3, four};
    v.slots[1] = {8, 3, colours};
    v.streamMask = 3;
    v.attributeCount = 2;
    v.strips = {3, 2};
    // One index per attribute for each vertex: the pairs select elements 0, 1, 2 for the first
    // strip and 1, 0 for the second.
    v.indices = {0, 0, 1, 1, 2, 2, 1, 1, 0, 0};
    ModelObjectDesc d = Object({1});
    d.objectFlags |= 0x10000;
    d.vertexLists = {v};
    // Bone 7 is the highest one named, so the palette needs at least eight entries.
    d.paletteCount = 8;
    return d;
}

TEST_F(WqDrawObjectTest, StreamedItemsExpandAllTheirStripsAtDrawTime) {
    ModelObjectDesc d = SkinnedStreamObject();
    const WqObject* o = Load(d);
    EXPECT_EQ(wqDlObjectSize(o), 64u + 316);
    WqDlObject* dl = Build(o);
    EXPECT_EQ(dl->flags & 0x80000000u, 0x80000000u);
    EXPECT_EQ(dl->scale[0], 1.0f);
    const auto& item = guest::toHost<const WqDlStreamedItem>(dl->lists[0].items)[0];
    // The item's palette holds each distinct bone once, in order of first use, so bones 3 and 7
    // become local matrices 0 and 1.
    EXPECT_EQ(item.item.paletteCount, 2);
    EXPECT_EQ(item.item.palette[0], 3);
    EXPECT_EQ(item.item.palette[1], 7);
    EXPECT_EQ(item.item.area[item.item.countA - 2], 0x53000007u);
    EXPECT_EQ(item.item.area[item.item.countA - 1], 0x0B000000u);
    EXPECT_EQ(item.stream.totalVertices, 5u);
    // Two float weights, a four-byte colour and a three-float position make 24 bytes.
    EXPECT_EQ(item.stream.vertexSize, 8u + 4 + 12);
    WqMatrix m[8];
    for (WqMatrix& x : m) {
        wqMatIdentity(&x);
    }
    std::vector<uint32_t> words = GeWords([&] { wqDrawDlObject(dl, m, nullptr, 1, 0, 0); });
    // Bone matrices 0 and 1, then one strip of all five vertices with two weights.
    EXPECT_EQ(std::count(words.begin(), words.end(), W(0x2A, 0)), 1);
    // The argument counts matrix words. A bone matrix has 12, so matrix 1 starts at 12.
    EXPECT_EQ(std::count(words.begin(), words.end(), W(0x2A, 12)), 1);
    EXPECT_EQ(std::count(words.begin(), words.end(), W(0x04, 4u << 16 | 5)), 1);
    EXPECT_EQ(wqtest::Last(words, 0x12), 0x4000 | 0x780 | 0x1C);
}

// Records what the library writes back from the data cache.
class RecordingSink : public GuGeSink {
  public:
    void WritebackRange(const void* p, uint32_t size) override {
        ranges.emplace_back(p, size);
        // Passing the call on keeps the normal write-back in place while it is being recorded.
        GuGeSink::WritebackRange(p, size);
    }
    bool Has(const void* p, uint32_t size) const {
        // Matches the exact start and size; a larger range that contains the block does not count.
        return std::find(ranges.begin(), ranges.end(), std::make_pair(p, size)) != ranges.end();
    }
    std::vector<std::pair<const void*, uint32_t>> ranges;
};

TEST_F(WqDrawObjectTest, SubListsAndStreamedArraysAreWrittenBack) {
    RecordingSink sink;
    wqSetGeSink(&sink);
    const WqObject* o = Load(SkinnedStreamObject());
    WqDlObject* dl = Build(o);
    const auto& item = guest::toHost<const WqDlStreamedItem>(dl->lists[0].items)[0];
    // The whole area is written back, 24 words of 4 bytes, including the unused tail.
    EXPECT_TRUE(sink.Has(item.item.area, 96));
    WqMatrix m[8];
    for (WqMatrix& x : m) {
        wqMatIdentity(&x);
    }
    sceGuStart(0, guest::toHost(wqtest::kListAddress), 0x10000);
    // Cleared after the list is started, so that only ranges written back by the draw itself are
    // counted.
    sink.ranges.clear();
    wqDrawDlObject(dl, m, nullptr, 1, 0, 0);
    // The sink is a local object, so it is removed before the ASSERT below can leave the function.
    wqSetGeSink(nullptr);
    ASSERT_EQ(sink.ranges.size(), 1u);
    EXPECT_EQ(sink.ranges[0].second, 5u * 24);  // five generated vertices of 24 bytes
}

}  // namespace
