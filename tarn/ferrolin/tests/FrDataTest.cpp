/*
 * Builds effect and resource images in both byte orders, has them checked in place and reads them
 * back through the accessors. sampleTree() supplies the contents, and values() flattens a checked
 * image into a list of words without its references, so that two images can be compared. An image
 * must pass its check before its definitions are read, as the check also prepares it. The refusal
 * tests start from a good image and change one thing, so that a null result can be traced to that
 * change.
 */
#include <cstring>

#include "tarn/ferrolin/tests/FrRig.h"
#include "tools/tarnfixtures/GimBuilder.h"

using namespace tarnfix;

namespace {

// One effect with events, a linked entity, an element of kind 0 with resource lists, and nodes
// with plain and nested cells.
std::vector<FxEffect> sampleTree() {
    // The tree covers the shapes a reader can trip over: a list cell among plain ones, a node
    // without cells, an empty resource list between two filled ones, a layer without nodes and a
    // default entity.
    FxNode a{7, 0x3, 0.5f, 2.25f, {fxFloat(1.5f), fxInt(-3), fxList({fxInt(9), fxFloat(0.25f)})}};
    FxNode b{10021, 0, 0.0f, -1.0f, {}};
    FxElement el;
    el.id = 4;
    el.kind = 0;
    el.start = 1.0f;
    el.lists = {{0, 1}, {}, {2}};
    el.layers = {{3, 0, {a, b}}, {5, 1, {}}};
    FxEntity en;
    en.group = 2;
    en.lifetime = 4.0f;
    en.links = {{0x3, 0, 1}};
    en.elements = {el};
    FxEffect e;
    e.number = 0x1234;
    e.startDelay = 0.5f;
    e.endTime = 9.0f;
    e.events = {{1.0f, 5, 6}, {2.0f, 7, 8}};
    e.entities = {en, FxEntity{}};
    return {e};
}

// The definition tree as values (pointers left out), for comparing two images.
void collectCells(std::vector<uint32_t>& out, uint32_t count, uint32_t cells) {
    // A cell is two words, a kind and a value. For kind 4 the value refers to a pair of count and
    // cells, so the count and the nested cells are recorded in its place; the reference itself may
    // differ between images. The recursion relies on the image having passed its check, which
    // limits the nesting.
    for (uint32_t i = 0; i < count; ++i) {
        const auto* c = FrPtr<const uint32_t>(cells + 8 * i);
        out.push_back(c[0]);
        if (c[0] == 4) {
            const auto* nested = FrPtr<const uint32_t>(c[1]);
            out.push_back(nested[0]);
            collectCells(out, nested[0], nested[1]);
        } else
            out.push_back(c[1]);
    }
}

std::vector<uint32_t> values(const void* image) {
    std::vector<uint32_t> out;
    // Copies the raw bits, so floats are compared exactly and not by value.
    auto word = [&](const void* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        out.push_back(v);
    };
    for (uint32_t i = 0; i < FrGetEffectCount(image); ++i) {
        out.push_back(FrGetEffectNumber(image, i));
        const FrEffectDef* e = FrGetEffectDef(image, i);
        word(&e->startDelay);
        word(&e->endTime);
        for (uint32_t k = 0; k < e->eventCount; ++k) {
            const auto* ev = FrPtrAt<const FrEventDef>(e->events, k);
            word(&ev->time);
            out.push_back(uint32_t(ev->a));
            out.push_back(uint32_t(ev->b));
        }
        for (uint32_t k = 0; k < e->entityCount; ++k) {
            const auto* en = FrPtrAt<const FrEntityDef>(e->entities, k);
            out.push_back(en->flags);
            out.push_back(uint32_t(en->groupId));
            word(&en->lifetime);
            for (uint32_t l = 0; l < en->linkCount; ++l) {
                const auto* link = FrPtrAt<const FrLinkDef>(en->links, l);
                out.push_back(link->flags);
                out.push_back(uint32_t(link->target));
            }
            for (uint32_t m = 0; m < en->elementCount; ++m) {
                const auto* el = FrPtrAt<const FrElementDef>(en->elements, m);
                out.push_back(uint32_t(el->kind));
                word(&el->start);
                for (const FrResourceList& list : el->lists)
                    for (uint32_t r = 0; r < list.count; ++r)
                        out.push_back(uint32_t(*FrPtrAt<const int32_t>(list.records, r)));
                for (uint32_t y = 0; y < el->layerCount; ++y) {
                    const auto* layer = FrPtrAt<const FrLayerDef>(el->layers, y);
                    out.push_back(uint32_t(layer->layerId));
                    out.push_back(layer->mode);
                    for (uint32_t n = 0; n < layer->nodeCount; ++n) {
                        const auto* node = FrPtrAt<const FrNodeDef>(layer->nodes, n);
                        out.push_back(uint32_t(node->type));
                        out.push_back(node->flags);
                        word(&node->start);
                        word(&node->end);
                        collectCells(out, node->cellCount, node->cells);
                    }
                }
            }
        }
    }
    return out;
}

class FrDataTest : public FrRig {};

TEST_F(FrDataTest, BigEndianImageReadsAsTheSameTreeWrittenLittleEndian) {
    void* little = native(buildNativeData(sampleTree(), false));
    void* big = native(buildNativeData(sampleTree(), true));
    ASSERT_NE(little, nullptr);
    ASSERT_NE(big, nullptr);
    const std::vector<uint32_t> v = values(little);
    EXPECT_EQ(v, values(big));
    // Spot values from the tree as written.
    ASSERT_GE(v.size(), 4u);
    // values() starts with the effect number and then the start delay, so these are v[0] and v[1].
    // Without such checks against the source, two images misread in the same way would still
    // compare equal.
    EXPECT_EQ(v[0], 0x1234u);
    float delay;
    std::memcpy(&delay, &v[1], 4);
    EXPECT_FLOAT_EQ(delay, 0.5f);
    // The big-endian image is read through the plain accessors and structs here: after the check
    // no reader has to know the byte order of the file.
    const FrEffectDef* e = FrGetEffectDef(big, 0);
    const auto* node = FrPtrAt<const FrNodeDef>(
        FrPtrAt<const FrLayerDef>(
            FrPtrAt<const FrElementDef>(FrPtrAt<const FrEntityDef>(e->entities, 0)->elements, 0)
                ->layers,
            0)
            ->nodes,
        0);
    EXPECT_EQ(node->type, 7);
    EXPECT_FLOAT_EQ(node->end, 2.25f);
    EXPECT_FLOAT_EQ(FrCellFloat(node->cells, 0), 1.5f);
    EXPECT_EQ(int32_t(FrCellWord(node->cells, 1)), -3);
}

TEST_F(FrDataTest, CheckedImageIsPreparedOnceAndAccessorsNeedIt) {
    const Bytes bytes = buildNativeData(sampleTree());
    uint8_t* image = place(bytes);
    // Not yet checked: counts answer by tag, the rest is refused.
    EXPECT_EQ(FrGetEffectCount(image), 1u);
    EXPECT_EQ(FrGetEffectNumber(image, 0), 0u);
    EXPECT_EQ(FrGetEffectDef(image, 0), nullptr);
    ASSERT_EQ(FrCheckNativeData(image, uint32_t(bytes.size())), image);
    // The second check must find the image prepared and leave its bytes alone. Preparing it twice
    // would convert fields that are already converted.
    const std::vector<uint8_t> after(image, image + bytes.size());
    ASSERT_EQ(FrCheckNativeData(image, uint32_t(bytes.size())), image);
    EXPECT_EQ(std::memcmp(after.data(), image, bytes.size()), 0);
    EXPECT_EQ(FrGetEffectNumber(image, 0), 0x1234u);
    // Index 1 is one past the only effect: the number falls back to 0 and the definition to null.
    EXPECT_EQ(FrGetEffectNumber(image, 1), 0u);
    EXPECT_EQ(FrGetEffectDef(image, 1), nullptr);
}

TEST_F(FrDataTest, BadImagesGiveNull) {
    struct Case {
        const char* what;
        bool big;
        // The changes write at fixed offsets, so a change to sampleTree() or to the builder's
        // layout can move the fields away from under them.
        void (*spoil)(Bytes& b);
    };
    // Offsets in the sample: effect chunk at 56, its definition at 88 (entity count at 128).
    const Case cases[] = {
        {"version one below", false, [](Bytes& b) { putU32(b, 32, 2007061800u); }},
        {"no POF0 at its offset", false, [](Bytes& b) { putU32(b, 40, 48); }},
        {"POF0 offset past the image", false,
         [](Bytes& b) { putU32(b, 40, uint32_t(b.size()) + 8); }},
        {"effect count past the image", false, [](Bytes& b) { putU32(b, 36, 0x10000000u); }},
        {"entity count past the image", false, [](Bytes& b) { putU32(b, 128, 100000); }},
        {"entity count past the image, big-endian", true,
         [](Bytes& b) { putU32(b, 128, 0x000186A0u); }},
        {"prepared bit from the file", false,
         [](Bytes& b) {
             // The bit that marks a prepared image is set in the file together with a bad entity
             // count. A check that believed the bit would skip the work and accept the count.
             putU32(b, 12, getU32(b, 12) | 0x100);
             putU32(b, 128, 100000);
         }},
        {"not the tag", false, [](Bytes& b) { b[0] = 'X'; }},
    };
    for (const Case& c : cases) {
        // A new image for each case, so no change carries over to the next.
        Bytes b = buildNativeData(sampleTree(), c.big);
        c.spoil(b);
        EXPECT_EQ(native(b), nullptr) << c.what;
    }
    EXPECT_EQ(FrCheckNativeData(nullptr, 100), nullptr);
    // Too short for its header.
    const Bytes good = buildNativeData(sampleTree());
    // 40 bytes end just before the word at offset 40, which holds the POF0 offset.
    EXPECT_EQ(FrCheckNativeData(place(good), 40), nullptr);
}

TEST_F(FrDataTest, ElementKindAndCellNestingAreChecked) {
    struct Case {
        int32_t kind;
        int depth;
        bool ok;
    };
    // Kinds 0 and 5 are accepted, 2 and 11 refused. Eight lists inside each other are the limit:
    // depth 8 passes and depth 9 fails, with the same kind so that only the depth decides.
    const Case cases[] = {{5, 1, true}, {2, 1, false}, {11, 1, false},
                          {5, 8, true}, {5, 9, false}, {0, 3, true}};
    for (const Case& c : cases) {
        FxCell cell = fxInt(1);
        // Each pass wraps the cell in one more list, so depth counts the lists around the
        // innermost number.
        for (int d = 0; d < c.depth; ++d)
            cell = fxList({cell});
        FxElement el;
        el.kind = c.kind;
        el.layers = {{0, 0, {FxNode{1, 0, 0, -1, {cell}}}}};
        FxEntity en;
        en.elements = {el};
        FxEffect e;
        e.entities = {en};
        for (bool big : {false, true})
            EXPECT_EQ(native(buildNativeData({e}, big)) != nullptr, c.ok)
                << "kind " << c.kind << " depth " << c.depth << " big " << big;
    }
}

TEST_F(FrDataTest, ResourceDataEntriesAndSwappedIds) {
    for (bool big : {false, true}) {
        // Entry 0 has an id but no chunk, so its id reads back while its chunk is null. The id
        // 0x01020304 would read as 0x04030201 if the swap were left out, while a symmetric id
        // would hide that.
        const Bytes b = buildResourceData({{77, {}}, {0x01020304u, build(hcam({}))}}, big);
        uint8_t* image = place(b);
        ASSERT_EQ(FrCheckResourceData(image, uint32_t(b.size())), image);
        EXPECT_EQ(FrGetResourceCount(image), 2u);
        EXPECT_EQ(FrGetResourceChunk(image, 0), nullptr);
        EXPECT_EQ(FrGetResourceId(image, 0), 77u);
        EXPECT_EQ(FrGetResourceId(image, 1), 0x01020304u);
        ASSERT_NE(FrGetResourceChunk(image, 1), nullptr);
        EXPECT_EQ(std::memcmp(FrGetResourceChunk(image, 1), "HCAM", 4), 0);
        EXPECT_EQ(FrGetResourceChunk(image, 2), nullptr);
    }
    Bytes b = buildResourceData({{1, {}}});
    // Resource images carry a version at offset 32 as well, and a wrong one is refused.
    putU32(b, 32, 2007061802u);
    EXPECT_EQ(FrCheckResourceData(place(b), uint32_t(b.size())), nullptr);
}

}  // namespace
