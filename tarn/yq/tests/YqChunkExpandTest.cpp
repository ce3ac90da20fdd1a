/*
 * Checks how packed chunk data is turned back into plain trees, and how offsets stored in chunks
 * become addresses and go back again. The first tests feed single blocks to YqLzDecodeBlock; the
 * next ones build whole trees, ask YqChunkExpandedSize for the room needed and let YqChunkExpand
 * fill it. The last ones fix up offset tables and containers in guest memory, with handlers
 * counting the elements they receive. Damaged input is made by changing single words of a good
 * build, and most refusals must also leave an entry in the fixture's reports.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/sv/SvError.h"
#include "tarn/yq/YqChunkExpand.h"
#include "tarn/yq/YqContainer.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/SvReports.h"

using namespace tarnfix;

namespace {

// gtest builds a new fixture for each test, so reports_ does not carry over between them. Tests
// that loop over cases clear it themselves.
class YqChunkTest : public ::testing::Test {
  protected:
    SvReports reports_;
};

// Repeats the first `period` letters, so period 5 gives "abcdeabcde". The repetition makes the
// data shrink when compressed, and different periods keep the chunks of one tree distinguishable.
Bytes pattern(size_t n, int period) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t('a' + int(i) % period);
    return b;
}

// A view into `b`, not a copy, so the bytes must outlive the returned pointer.
const SvChunkHeader* head(const Bytes& b) {
    return reinterpret_cast<const SvChunkHeader*>(b.data());
}

TEST_F(YqChunkTest, LzCodesDecodeLiteralsAndOverlappingReferences) {
    // 02 41 42 43: literal run "ABC"; 80 02: distance 1, length 5.
    Bytes block(16);
    // The 16-byte block header holds the method, the whole block size 16 + 6 = 22 and the expanded
    // size 8. Bytes 12 and 13 are the distance and length bit counts, 8 + 7 = 15.
    putU32(block, 0, kYqLzMethodBit);
    putU32(block, 4, 22);
    putU32(block, 8, 8);
    block[12] = 8;
    block[13] = 7;
    for (uint8_t b : {0x02, 0x41, 0x42, 0x43, 0x80, 0x02})
        block.push_back(b);
    uint8_t out[8];
    // With distance 1 the reference reads bytes it has just written, so the copy has to run
    // forward one byte at a time. Three literals and five copies of C make the 8 bytes the header
    // promises.
    ASSERT_EQ(YqLzDecodeBlock(out, block.data(), 22), 1);
    EXPECT_EQ(std::memcmp(out, "ABCCCCCC", 8), 0);
}

TEST_F(YqChunkTest, BrokenBlocksFail) {
    // The first case shortens the opening literal run to one byte and follows it with a reference
    // that reaches further back than that byte. The others each break one header rule and leave
    // the codes as they were.
    struct Case {
        const char* name;
        void (*edit)(Bytes&);
    } cases[] = {
        {"distance before the output", [](Bytes& b) { b[16] = 0x00, b[18] = 0x85; }},
        {"block size differs", [](Bytes& b) { putU32(b, 4, getU32(b, 4) + 1); }},
        {"expanded size too small", [](Bytes& b) { putU32(b, 8, getU32(b, 8) - 1); }},
        {"expanded size too large", [](Bytes& b) { putU32(b, 8, getU32(b, 8) + 1); }},
        {"parameters do not sum to 15", [](Bytes& b) { b[13] = 6; }},
        {"length bits above distance bits", [](Bytes& b) { b[12] = 7, b[13] = 8; }},
        {"method low bits set", [](Bytes& b) { b[0] = 1; }},
    };
    const Bytes data = pattern(300, 5);
    for (const Case& k : cases) {
        // Each case starts from a newly built block, so the edits do not add up.
        Bytes block = compressedBlock(data);
        k.edit(block);
        // The size is read after the edit, so the buffer follows the changed header, with 64 spare
        // bytes behind it.
        std::vector<uint8_t> out(getU32(block, 8) + 64);
        EXPECT_EQ(YqLzDecodeBlock(out.data(), block.data(), uint32_t(block.size())), 0) << k.name;
    }
    // A code cut short: the last reference lacks its second byte.
    Bytes cut = compressedBlock(data);
    cut.pop_back();
    // The size word is corrected after the cut. Otherwise the block would be refused for its size
    // and the missing code byte would not be tested.
    putU32(cut, 4, uint32_t(cut.size()));
    std::vector<uint8_t> out(300);
    EXPECT_EQ(YqLzDecodeBlock(out.data(), cut.data(), uint32_t(cut.size())), 0);
    // Stored blocks copy their bytes.
    const Bytes stored = compressedBlock(data, false);
    // A stored block goes through the same decoder and returns 1 like a packed one.
    ASSERT_EQ(YqLzDecodeBlock(out.data(), stored.data(), uint32_t(stored.size())), 1);
    EXPECT_EQ(std::memcmp(out.data(), data.data(), 300), 0);
}

// A tree with a compressed chunk among plain ones, children under the compressed chunk too.
std::vector<Chunk> sampleTree(bool compress) {
    Chunk leaf;
    leaf.tag = "SVMS";
    leaf.own = pattern(200, 7);
    Chunk mesh;
    mesh.tag = "SVMD";
    mesh.own = pattern(1000, 13);
    mesh.children = {leaf};
    Chunk light;
    light.tag = "HLIT";
    light.own = pattern(64, 3);
    if (compress) {
        // The mesh is packed after its leaf was attached and before the model takes its copy;
        // packing it later would not reach the copy in the model. The light uses the stored form,
        // so one tree covers both kinds of block.
        mesh = compressed(mesh);
        light = compressed(light, false);
    }
    Chunk model;
    model.tag = "HMDL";
    model.own = pattern(48, 11);
    model.children = {mesh};
    return {model, light};
}

TEST_F(YqChunkTest, ExpansionRebuildsTheUncompressedTree) {
    const Bytes plain = build(sampleTree(false));
    const Bytes packed = build(sampleTree(true));
    EXPECT_LT(packed.size(), plain.size());
    EXPECT_EQ(YqChunkHasCompressed(head(plain), plain.size()), 0);
    // A tree with nothing to expand reports its own size, so callers can ask for the size without
    // first checking for packed chunks.
    EXPECT_EQ(YqChunkExpandedSize(head(plain), plain.size()), plain.size());
    EXPECT_EQ(YqChunkHasCompressed(head(packed), packed.size()), 1);
    const uint32_t size = YqChunkExpandedSize(head(packed), packed.size());
    ASSERT_EQ(size, plain.size());
    // The destination is rounded up to 32 bytes (100 would become 128), so the true length has to
    // be read from the returned end pointer.
    std::vector<uint8_t> out((size + 31) & ~31u);
    uint8_t* end = YqChunkExpand(out.data(), out.size(), head(packed), packed.size());
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(size_t(end - out.data()), plain.size());
    EXPECT_EQ(std::memcmp(out.data(), plain.data(), plain.size()), 0);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(YqChunkTest, ExpansionRefusesLengthsPastTheData) {
    const Bytes packed = build(sampleTree(true));
    const uint32_t size = YqChunkExpandedSize(head(packed), packed.size());
    // Offsets in the edits follow the tree: the model's 32-byte header and 48 own bytes put the
    // mesh header at 80. Its own-size word is at 80 + 20 = 100, and its block starts at 112 with
    // the expanded size at 120.
    struct Case {
        const char* name;
        size_t dataSize;     // bytes of input given
        size_t destination;  // bytes of output given
        void (*edit)(Bytes&);
    } cases[] = {
        {"input cut short", packed.size() - 100, size, nullptr},
        {"destination too small", packed.size(), size - 1, nullptr},
        // The model's size word claims more than the list holds.
        {"chunk size past the data", packed.size(), size,
         [](Bytes& b) { putU32(b, 4, getU32(b, 4) + 0x1000); }},
        // The compressed mesh's expanded size claims 1 MiB.
        {"expansion length past the destination", packed.size(), size,
         [](Bytes& b) { putU32(b, 32 + 48 + 32 + 8, 0x100000); }},
        // The mesh's own data size claims more than its data area.
        {"own size past the data area", packed.size(), size,
         [](Bytes& b) { putU32(b, 32 + 48 + 20, 0x7FFFFFF0); }},
    };
    for (const Case& k : cases) {
        reports_.clear();
        Bytes b = packed;
        if (k.edit)
            k.edit(b);
        std::vector<uint8_t> out(k.destination);
        // The data size is passed apart from the bytes. In the first case the buffer is whole, and
        // only the smaller number tells the expander where to stop.
        EXPECT_EQ(YqChunkExpand(out.data(), out.size(), head(b), k.dataSize), nullptr) << k.name;
        EXPECT_TRUE(reports_.has(3, kSvErrBadChunkResolve)) << k.name;
    }
}

TEST_F(YqChunkTest, VersionZeroChunksSizeAndExpandWithTheirChildren) {
    // A version-0 chunk's data area is its own data and, when it reads as a chunk list, its
    // child list too: both are counted and copied.
    Chunk leaf;
    leaf.tag = "SVMS";
    leaf.own = pattern(8, 5);
    const Bytes children = build(leaf);  // 32 + 8, then "EOFC" of 32: 72 bytes
    Chunk parent;
    // A version-0 header takes 16 bytes instead of 32, so the parent's data starts at offset 16.
    parent.version = 0;
    parent.tag = "HMDL";
    parent.own = children;
    const Bytes tree = build(parent);
    EXPECT_EQ(YqChunkHasCompressed(head(tree), tree.size()), 0);
    // 16 + 72 own bytes + 72 child bytes + the end chunk's 32.
    ASSERT_EQ(YqChunkExpandedSize(head(tree), tree.size()), 192u);
    std::vector<uint8_t> out(192);
    uint8_t* end = YqChunkExpand(out.data(), out.size(), head(tree), tree.size());
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end - out.data(), 192);
    EXPECT_EQ(getU32(Bytes(out.begin(), out.begin() + 16), 4), 144u);  // own data + children
    // The same 72 bytes appear twice: as own data at 16 to 88 and as the expanded child list at 88
    // to 160. The end chunk fills 160 to 192.
    EXPECT_EQ(std::memcmp(out.data() + 16, children.data(), 72), 0);
    EXPECT_EQ(std::memcmp(out.data() + 88, children.data(), 72), 0);
    EXPECT_EQ(std::memcmp(out.data() + 160, "EOFC", 4), 0);
    EXPECT_TRUE(reports_.empty());

    // A compressed child below a version-0 chunk is found.
    parent.own = build(compressed(leaf, false));
    const Bytes packed = build(parent);
    // The stored form counts as compressed too, because its block header still has to be removed.
    EXPECT_EQ(YqChunkHasCompressed(head(packed), packed.size()), 1);

    // Plain data: sized as header and data; only a version-1 chunk expands without children.
    Chunk plain;
    plain.version = 0;
    plain.tag = "SVTX";
    plain.own = pattern(8, 3);
    const Bytes lone = build(plain);
    EXPECT_EQ(YqChunkExpandedSize(head(lone), lone.size()), 16u + 8u + 32u);
    // 64 bytes are more than the 56 just computed, so the refusal below comes from the data not
    // being a child list, not from lack of room.
    std::vector<uint8_t> out2(64);
    EXPECT_EQ(YqChunkExpand(out2.data(), out2.size(), head(lone), lone.size()), nullptr);
    EXPECT_TRUE(reports_.has(3, kSvErrBadChunkResolve));
}

TEST_F(YqChunkTest, OffsetTableAddsTheBase) {
    GuestBuffer buf(Bytes(32, 0));
    uint32_t words[4] = {0, 100, 0, 200};
    std::memcpy(buf.data(), words, sizeof words);
    const Bytes table = {6, 0, 0, 0, 0x41, 0x42};  // length 6; steps of 1 and 2 words
    // The steps add up from the start of the buffer: 1 word leads to offset 4 and 2 more to offset
    // 12. The words at 0 and 8 are not listed and stay zero.
    EXPECT_EQ(YqOffsetTableApply(buf.data(), 32, table.data(), uint32_t(table.size())), 1);
    EXPECT_EQ(buf.word(0), 0u);
    EXPECT_EQ(buf.word(4), buf.address() + 100);
    EXPECT_EQ(buf.word(8), 0u);
    EXPECT_EQ(buf.word(12), buf.address() + 200);
    EXPECT_EQ(YqOffsetTableApply(nullptr, 32, table.data(), 6), 0);

    const Bytes past = offsetTable({4, 32});  // the second word lies past 32 bytes
    EXPECT_EQ(YqOffsetTableApply(buf.data(), 32, past.data(), uint32_t(past.size())), 0);
    EXPECT_TRUE(reports_.has(3, kSvErrBadChunkResolve));
    // Offset 4 was valid and came first in the table, so its old value shows that the whole table
    // is checked before any word is changed.
    EXPECT_EQ(buf.word(4), buf.address() + 100);  // unchanged
    Bytes longer = table;
    longer[0] = 60;  // claims more table than given
    EXPECT_EQ(YqOffsetTableApply(buf.data(), 32, longer.data(), uint32_t(longer.size())), 0);

    // The table may lie in the block it fixes and list words anywhere in it, its own included.
    GuestBuffer block(Bytes(32, 0));
    const Bytes inBlock = {8, 0, 0, 0, 0x41, 0x42, 0x00, 0x00};  // words at 4 and 12
    std::memcpy(block.data() + 8, inBlock.data(), inBlock.size());
    // The word at 12 holds the table's own codes, 0x41 and 0x42, and is overwritten by the fix-up.
    // The codes must therefore be read before that word changes.
    EXPECT_EQ(YqOffsetTableApply(block.data(), 32, block.data() + 8, 8), 1);
    EXPECT_EQ(block.word(4), block.address());
    EXPECT_EQ(block.word(12), block.address() + 0x4241);  // the table's codes, fixed up
}

// The handlers are plain functions without a context argument, so they count in globals, which a
// test must zero before use. Each returns its new count, which is nonzero.
int g_resolved = 0, g_visited = 0, g_unresolved = 0;
int onResolve(SvChunkHeader*, YqChunkHandlerRegistry*, int, int) {
    return ++g_resolved;
}
int onVisit(SvChunkHeader*, YqChunkHandlerRegistry*, int, int) {
    return ++g_visited;
}
int onUnresolve(SvChunkHeader*, YqChunkHandlerRegistry*, int, int) {
    return ++g_unresolved;
}

// The fill byte identifies an element: tests read the first own byte to see which one they were
// given.
Chunk element(const char* tag, uint8_t fill) {
    Chunk c;
    c.tag = tag;
    c.own = Bytes(8, fill);
    return c;
}

TEST_F(YqChunkTest, ContainerResolvesRowsAndHandsElementsToHandlers) {
    const Chunk inner = container({{element("LEAF", 3)}});
    // Three rows: two elements, none, and one nested container. They cover an ordinary row, an
    // empty one and recursion.
    const Chunk outer = container({{element("SVMD", 1), element("LEAF", 2)}, {}, {inner}});
    const Bytes bytes = build(outer);
    GuestBuffer buf(bytes);
    auto* c = buf.as<SvChunkHeader>();
    YqChunkHandler svmd{nullptr, YqChunkTagValue("SVMD"), onResolve, onVisit, onUnresolve};
    YqChunkHandlerRegistry registry{};
    YqChunkHandlerAdd(&registry, 2, &svmd);
    // Nested containers are reached through this handler like any other element type, so without
    // it the inner container would stay unresolved.
    YqChunkHandlerAdd(&registry, 0, YqContainerHandler());
    g_resolved = g_visited = g_unresolved = 0;

    ASSERT_EQ(YqContainerResolve(c, &registry), 1);
    EXPECT_TRUE(c->flags & kSvChunkResolved);
    EXPECT_EQ(YqContainerRowCount(c), 3u);
    EXPECT_EQ(YqContainerElementCount(c, 0), 2u);
    EXPECT_EQ(YqContainerElementCount(c, 1), 0u);
    // A row past the end counts as empty, and an element index past its row gives null below, so
    // callers may probe without checking the range first.
    EXPECT_EQ(YqContainerElementCount(c, 7), 0u);
    SvChunkHeader* e01 = YqContainerElement(c, 0, 1);
    ASSERT_NE(e01, nullptr);
    EXPECT_TRUE(SvChunkIsTag(e01, "LEAF"));
    EXPECT_EQ(SvChunkOwnData(e01)[0], 2);
    EXPECT_EQ(YqContainerElement(c, 0, 2), nullptr);
    EXPECT_EQ(g_resolved, 1);  // the SVMD element; LEAF has no handler
    SvChunkHeader* nested = YqContainerElement(c, 2, 0);
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(nested->flags & kSvChunkResolved);  // resolved through the registry
    EXPECT_EQ(SvChunkOwnData(YqContainerElement(nested, 0, 0))[0], 3);

    // Resolving again changes nothing.
    const Bytes resolved(buf.data(), buf.data() + bytes.size());
    // Resolving rewrites offsets as addresses in place, so adding the base a second time would
    // ruin them. The comparison with the snapshot shows that it does not happen.
    EXPECT_EQ(YqContainerResolve(c, &registry), 1);
    EXPECT_EQ(std::memcmp(buf.data(), resolved.data(), resolved.size()), 0);
    EXPECT_EQ(YqContainerVisit(c, &registry), 1);
    EXPECT_EQ(g_visited, 1);
    EXPECT_EQ(YqContainerUnresolve(c, &registry), 1);
    EXPECT_EQ(g_unresolved, 1);
    // Unresolving must also clear the resolved flag, as the whole buffer is compared with the
    // built bytes.
    EXPECT_EQ(std::memcmp(buf.data(), bytes.data(), bytes.size()), 0);         // offsets again
    EXPECT_EQ(YqContainerResolve(buf.as<SvChunkHeader>(32 + 0), nullptr), 0);  // not YQCA
}

TEST_F(YqChunkTest, ContainerEntriesPastItsEndAreRefused) {
    const Chunk c = container({{element("LEAF", 1), element("LEAF", 2)}});
    const Bytes good = build(c);
    // The own data starts at 32 with the row count. Row 0 has its list offset at 40 and its
    // element count at 44, and the two element entries follow at 48 and 52.
    struct Case {
        const char* name;
        size_t at;  // byte offset of the word to change
        uint32_t value;
    } cases[] = {
        {"row count past the own data", 32, 1000},
        {"row list past the container", 40, 0x10000},
        {"element count past the container", 44, 0x4000000},
        {"element entry past the container", 48, 0x10000},
        {"element entry not aligned", 52, 0x41},
        {"row list over the row table", 40, 36},
    };
    for (const Case& k : cases) {
        reports_.clear();
        Bytes b = good;
        putU32(b, k.at, k.value);
        GuestBuffer buf(b);
        EXPECT_EQ(YqContainerResolve(buf.as<SvChunkHeader>(), nullptr), 0) << k.name;
        EXPECT_TRUE(reports_.has(3, kSvErrBadChunkResolve)) << k.name;
        // A refused container keeps its bytes. The case at 52 is the telling one: the first entry
        // is good, yet it must not have been turned into an address when the second is found bad.
        EXPECT_EQ(std::memcmp(buf.data(), b.data(), b.size()), 0) << k.name;
    }
}

}  // namespace
