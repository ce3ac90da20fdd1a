#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/SvReports.h"

using namespace tarnfix;

namespace {

class SvChunkTest : public ::testing::Test {
  protected:
    SvReports reports_;
};

Bytes words(std::initializer_list<uint32_t> list) {
    Bytes b;
    for (uint32_t w : list)
        appendU32(b, w);
    return b;
}

// A model chunk whose own data holds a pointer to its own word 3, a null pointer and a plain
// value; POF0 (a child) lists the first two words.
Chunk modelWithPointers() {
    Chunk c;
    c.tag = "HMDL";
    c.extraFlags = 2u << kSvChunkColorShift;  // native colour order
    c.own = words({32 + 12, 0, 12345, 0xABCD});
    c.children = {pof0Chunk({32, 36})};
    return c;
}

TEST_F(SvChunkTest, PointerTableTurnsOffsetsIntoGuestAddresses) {
    GuestBuffer buf(build(modelWithPointers()));
    auto* chunk = buf.as<SvChunkHeader>();
    ASSERT_EQ(SvChunkCheckTree(chunk, buf.size()), 1);
    EXPECT_EQ(SvResolveChunk(chunk), 1);
    EXPECT_EQ(buf.word(32), buf.address() + 44);
    EXPECT_EQ(buf.word(36), 0u);  // a null pointer stays null
    EXPECT_EQ(buf.word(40), 12345u);
    EXPECT_TRUE(chunk->flags & kSvChunkResolved);
    EXPECT_TRUE(reports_.empty());

    // A second resolve reports "already applied" and leaves the data alone.
    EXPECT_EQ(SvResolvePointers(chunk), 1);
    EXPECT_TRUE(reports_.has(1, kSvErrPointerApplied));
    EXPECT_EQ(buf.word(32), buf.address() + 44);
    reports_.clear();
    EXPECT_EQ(SvResolveChunk(chunk), 1);
    EXPECT_TRUE(reports_.empty());

    EXPECT_EQ(SvRebasePointers(chunk, 0x100000000ull | 0x40), 1);
    EXPECT_EQ(buf.word(32), buf.address() + 44 + 0x40);
    EXPECT_EQ(buf.word(36), 0u);
}

TEST_F(SvChunkTest, VersionZeroChunkTakesItsPointerTableFromTheNextSibling) {
    Chunk model;
    model.version = 0;
    model.tag = "SVMD";
    model.own = words({16 + 4, 7});
    Chunk pof = pof0Chunk({16});
    pof.version = 0;
    GuestBuffer buf(build({model, pof}));
    auto* chunk = buf.as<SvChunkHeader>();
    EXPECT_EQ(SvResolvePointers(chunk), 1);
    EXPECT_EQ(buf.word(16), buf.address() + 20);

    GuestBuffer lone(build(model));  // next sibling is the end chunk
    EXPECT_EQ(SvResolvePointers(lone.as<SvChunkHeader>()), 0);
    EXPECT_TRUE(reports_.has(1, kSvErrPointerNotFound));
    EXPECT_EQ(SvRebasePointers(lone.as<SvChunkHeader>(), 4), 0);
    EXPECT_TRUE(reports_.has(1, kSvErrPointerNotApplied));
}

TEST_F(SvChunkTest, ListedPointerWordsLieInTheChunk) {
    struct Case {
        const char* name;
        std::vector<uint32_t> listed;  // byte offsets listed by POF0
        uint32_t firstWord;            // value of own word 0
        bool resolves;
        uint32_t at;      // a listed word to look at
        uint32_t before;  // its value before the fix-up (0: the offset is not in the chunk)
    } cases[] = {
        // A pointer value past the chunk's own bytes: the base is added all the same.
        {"pointer value past the end", {32}, 0x7FF0, true, 32, 0x7FF0},
        // A listed word in the memory after the chunk (the buffer holds 8 KiB): that memory is
        // not the chunk's, so the table is refused and nothing changes.
        {"listed word past the end", {32, 4096}, 44, false, 32, 44},
        // A listed word beyond the end of main memory.
        {"listed word past the memory", {32, 0x02000000}, 44, false, 32, 44},
    };
    for (const Case& k : cases) {
        reports_.clear();
        Chunk c = modelWithPointers();
        c.own = words({k.firstWord, 0, 12345, 0});
        c.children = {pof0Chunk(k.listed)};
        const Bytes bytes = build(c);
        GuestBuffer buf(bytes, 8192);
        std::memcpy(buf.data() + 4096, "\x34\x12\0\0", 4);
        auto* chunk = buf.as<SvChunkHeader>();
        EXPECT_EQ(SvResolvePointers(chunk), k.resolves ? 1 : 0) << k.name;
        EXPECT_EQ((chunk->flags & kSvChunkResolved) != 0, k.resolves) << k.name;
        EXPECT_EQ(buf.word(k.at), k.resolves ? k.before + buf.address() : k.before) << k.name;
        EXPECT_EQ(reports_.has(3, kSvErrBadChunkResolve), !k.resolves) << k.name;
        EXPECT_EQ(buf.word(4096), 0x1234u) << k.name;  // memory after the chunk is never patched
        if (!k.resolves) {
            EXPECT_EQ(std::memcmp(buf.data(), bytes.data(), bytes.size()), 0) << k.name;
        }
    }
}

TEST_F(SvChunkTest, PointerTableLengthBeyondItsChunkIsRefused) {
    Chunk c = modelWithPointers();
    c.children[0].own = words({0x1000, 0x48000000});  // claims 4 KiB of codes
    GuestBuffer buf(build(c));
    EXPECT_EQ(SvResolvePointers(buf.as<SvChunkHeader>()), 0);
    EXPECT_TRUE(reports_.has(3, kSvErrBadChunkResolve));
}

TEST_F(SvChunkTest, PackedValues) {
    struct Case {
        Bytes bytes;
        uint32_t mask, value;
        size_t length;
    } cases[] = {
        {{0x05}, 63, 5, 1},           {{0x35}, 15, 5, 1},
        {{0x41, 0x02}, 63, 0x102, 2}, {{0x81, 0x02, 0x03, 0x04}, 63, 0x01020304, 4},
        {{0xC1, 0x02}, 63, 0, 1},  // invalid length: error 41, reads 0
    };
    for (const Case& k : cases) {
        reports_.clear();
        const uint8_t* p = k.bytes.data();
        EXPECT_EQ(SvReadPackedValue(&p, k.mask), k.value);
        EXPECT_EQ(size_t(p - k.bytes.data()), k.length);
        EXPECT_EQ(reports_.has(3, kSvErrBadChunkResolve), k.bytes[0] >= 0xC0);
    }
}

// ENRS data: word 1 the block count, blocks from byte 16.
Bytes enrsData(const Bytes& blocks, uint32_t count) {
    Bytes d = words({0, count, 0, 0});
    d.insert(d.end(), blocks.begin(), blocks.end());
    return d;
}

TEST_F(SvChunkTest, EndianTableConvertsEveryRecord) {
    // One block: offset 0, two elements per record, stride 16, three records. Element 1: a
    // 32-bit unit at +0; element 2: a 16-bit unit 2 bytes after it.
    Chunk c;
    c.tag = "HLIT";
    c.extraFlags = kSvChunkEndianPending | (2u << kSvChunkColorShift);
    for (int r = 0; r < 3; ++r) {
        const uint8_t rec[16] = {1, 2, 3, 4, 9, 9, 5, 6, 7, 7, 7, 7, 7, 7, 7, 7};
        c.own.insert(c.own.end(), rec, rec + 16);
    }
    Chunk enrs;
    enrs.tag = "ENRS";
    enrs.own = enrsData({0x00, 0x02, 0x10, 0x03, 0x10, 0x01, 0x02, 0x01}, 1);
    c.children = {enrs, pof0Chunk({})};
    GuestBuffer buf(build(c));
    auto* chunk = buf.as<SvChunkHeader>();
    EXPECT_EQ(SvResolveChunk(chunk), 1);
    EXPECT_FALSE(chunk->flags & kSvChunkEndianPending);
    for (int r = 0; r < 3; ++r) {
        const uint8_t* rec = buf.data() + 32 + 16 * r;
        const uint8_t expect[16] = {4, 3, 2, 1, 9, 9, 6, 5, 7, 7, 7, 7, 7, 7, 7, 7};
        EXPECT_EQ(std::memcmp(rec, expect, 16), 0) << r;
    }
}

TEST_F(SvChunkTest, EndianTableMayReachPastTheOwnData) {
    // Four records of 16 bytes from an own data of 16: the last three lie in the bytes after it
    // (the table chunk and the memory behind the chunk).
    Chunk c;
    c.tag = "HLIT";
    c.extraFlags = kSvChunkEndianPending;
    c.own = Bytes(16, 0x11);
    c.own[0] = 1;
    Chunk enrs;
    enrs.tag = "ENRS";
    enrs.own = enrsData({0x00, 0x01, 0x10, 0x04, 0x10, 0x01}, 1);  // a 32-bit unit per record
    c.children = {enrs};
    const Bytes bytes = build(c);
    GuestBuffer buf(bytes, 256);
    auto* chunk = buf.as<SvChunkHeader>();
    EXPECT_EQ(SvApplyEndianInfo(chunk), 1);
    EXPECT_FALSE(chunk->flags & kSvChunkEndianPending);
    EXPECT_EQ(buf.word(32), 0x01111111u);  // own data: 01 11 11 11 reversed
    for (uint32_t at : {48u, 64u, 80u}) {
        uint32_t was;
        std::memcpy(&was, bytes.data() + at, 4);
        EXPECT_EQ(buf.word(at), __builtin_bswap32(was)) << at;
    }
}

TEST_F(SvChunkTest, BrokenEndianTableChangesNothing) {
    struct Case {
        const char* name;
        Bytes blocks;
    } cases[] = {
        {"kind 3", {0x00, 0x01, 0x10, 0x01, 0x30, 0x01}},
        {"element list past the table", {0x00, 0x3F, 0x10, 0x01, 0x10, 0x01}},
        {"offset past the memory", {0xBF, 0x00, 0x00, 0x00, 0x01, 0x10, 0x01, 0x10, 0x01}},
        // 2^30 - 1 records on one spot: more work than the memory holds bytes.
        {"endless records", {0x00, 0x01, 0x00, 0xBF, 0xFF, 0xFF, 0xFF, 0x10, 0x01}},
    };
    for (const Case& k : cases) {
        reports_.clear();
        Chunk c;
        c.tag = "HLIT";
        c.extraFlags = kSvChunkEndianPending;
        c.own = Bytes(48, 0x11);
        c.own[0] = 1;
        Chunk enrs;
        enrs.tag = "ENRS";
        enrs.own = enrsData(k.blocks, 1);
        c.children = {enrs};
        const Bytes bytes = build(c);
        GuestBuffer buf(bytes);
        auto* chunk = buf.as<SvChunkHeader>();
        EXPECT_EQ(SvApplyEndianInfo(chunk), 0) << k.name;
        EXPECT_TRUE(reports_.has(3, kSvErrBadEndian)) << k.name;
        EXPECT_TRUE(chunk->flags & kSvChunkEndianPending) << k.name;
        EXPECT_EQ(std::memcmp(buf.data(), bytes.data(), bytes.size()), 0) << k.name;
    }
    Chunk noTable;
    noTable.tag = "HLIT";
    noTable.extraFlags = kSvChunkEndianPending;
    noTable.own = Bytes(16, 0);
    GuestBuffer buf(build(noTable));
    EXPECT_EQ(SvApplyEndianInfo(buf.as<SvChunkHeader>()), 0);
    EXPECT_TRUE(reports_.has(1, kSvErrEndianNotFound));
}

TEST_F(SvChunkTest, ColourOrderConversions) {
    struct Case {
        uint32_t kind, order;
        Bytes in, out;
    } cases[] = {
        {1, 0, {0x11, 0x22, 0x33, 0x44}, {0x44, 0x33, 0x22, 0x11}},
        {1, 1, {0x11, 0x22, 0x33, 0x44}, {0x33, 0x22, 0x11, 0x44}},
        // 5-5-5-1, stored 0x0001 (bit 0) -> bit 15; stored bits 1-5 = 1 -> bits 10-14.
        {2, 0, {0x03, 0x00}, {0x00, 0x84}},
        {2, 1, {0x1F, 0x00}, {0x00, 0x7C}},
        {3, 0, {0x1F, 0x00}, {0x00, 0xF8}},
        {5, 0, {0x21, 0x43}, {0x34, 0x12}},
        {5, 1, {0x21, 0x43}, {0x23, 0x41}},
        {0,
         1,
         {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0},
         {3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        reports_.clear();
        Chunk c;
        c.tag = "HTSF";
        c.extraFlags = k.order << kSvChunkColorShift;
        c.own = k.in;
        Chunk ccrs;
        ccrs.tag = "CCRS";
        // One block: offset 0, one element per record, stride 0, one record; the element:
        // offset 0, one unit, the colour kind.
        ccrs.own = words({0, 1, 0, 0});
        for (uint8_t b : {0x00, 0x01, 0x00, 0x01, 0x00, 0x01})
            ccrs.own.push_back(b);
        ccrs.own.push_back(uint8_t(k.kind));
        c.children = {ccrs};
        GuestBuffer buf(build(c));
        auto* chunk = buf.as<SvChunkHeader>();
        EXPECT_EQ(SvApplyColorOrder(chunk), 1) << k.kind << "/" << k.order;
        EXPECT_EQ(std::memcmp(buf.data() + 32, k.out.data(), k.out.size()), 0)
            << k.kind << "/" << k.order;
        EXPECT_EQ((chunk->flags & kSvChunkColorMask) >> kSvChunkColorShift, 2u);
    }
}

TEST_F(SvChunkTest, InvertedBlocksAndBadTables) {
    Chunk c;
    c.tag = "HMDL";
    c.own = Bytes(16, 0x0F);
    Chunk bprs;
    bprs.tag = "BPRS";
    // Flags word (bit 31), one block at byte 32: offset 8, one element, stride 0, one record;
    // the element: kind 3 offset 0, one 8-byte unit.
    bprs.own = words({0x80000000u, 1, 0, 0, 0, 0, 0, 0});
    for (uint8_t b : {0x08, 0x01, 0x00, 0x01, 0x30, 0x01})
        bprs.own.push_back(b);
    c.children = {bprs};
    GuestBuffer buf(build(c));
    auto* chunk = buf.as<SvChunkHeader>();
    EXPECT_EQ(SvRestoreInvertedBlocks(chunk), 1);
    EXPECT_EQ(buf.data()[32 + 7], 0x0F);
    EXPECT_EQ(buf.data()[32 + 8], 0xF0);
    EXPECT_EQ(buf.data()[32 + 15], 0xF0);
    EXPECT_TRUE(chunk->flags & kSvChunkInvertedRestored);
    EXPECT_EQ(SvRestoreInvertedBlocks(chunk), 1);  // already restored: untouched
    EXPECT_EQ(buf.data()[32 + 8], 0xF0);

    c.children[0].own[3] = 0x08;  // flags bit 27 set: bad table
    GuestBuffer bad(build(c));
    EXPECT_EQ(SvRestoreInvertedBlocks(bad.as<SvChunkHeader>()), 0);
    EXPECT_TRUE(reports_.has(3, kSvErrBadInverted));
    EXPECT_EQ(bad.data()[32 + 8], 0x0F);
}

TEST_F(SvChunkTest, DescrambleCoversTheFirst512BytesInMode1) {
    for (size_t size : {size_t(100), size_t(4000)}) {
        Bytes plain(size);
        for (size_t i = 0; i < size; ++i)
            plain[i] = uint8_t(i * 7 + 3);
        Chunk c;
        c.tag = "HSCR";
        c.own = plain;
        c.extraFlags = 1u << kSvChunkScrambleShift;
        Bytes bytes = build(c);
        scramble(bytes.data() + 32, bytes.data() + 32 + std::min<size_t>(size, 512));
        GuestBuffer buf(bytes);
        auto* chunk = buf.as<SvChunkHeader>();
        EXPECT_EQ(SvDescrambleChunk(chunk), 1);
        EXPECT_EQ(std::memcmp(buf.data() + 32, plain.data(), size), 0) << size;
        EXPECT_EQ(chunk->flags & kSvChunkScrambleMask, 0u);
    }
}

TEST_F(SvChunkTest, Checksums) {
    const char* text = "123456789";
    EXPECT_EQ(SvCrc16(reinterpret_cast<const uint8_t*>(text), 9, 0xFFFF), 0x29B1);
    // CRC-8 polynomial 0x8D, most significant bit first, against a bitwise reference.
    uint8_t ref = 255;
    for (int i = 0; i < 9; ++i) {
        ref ^= uint8_t(text[i]);
        for (int b = 0; b < 8; ++b)
            ref = (ref & 0x80) ? uint8_t((ref << 1) ^ 0x8D) : uint8_t(ref << 1);
    }
    EXPECT_EQ(SvCrc8(reinterpret_cast<const uint8_t*>(text), 9, 255), ref);

    Chunk c = modelWithPointers();
    c.checks = true;
    c.extraFlags = kSvChunkVerifyChecks;
    GuestBuffer buf(build(c));
    auto* chunk = buf.as<SvChunkHeader>();
    EXPECT_EQ(SvChunkVerify(chunk, 0), 1);
    buf.data()[40] ^= 1;  // own data
    EXPECT_EQ(SvChunkVerifyHeader(chunk, 0), 1);
    EXPECT_EQ(SvChunkVerify(chunk, 0), 0);
    buf.data()[5] ^= 1;  // header
    EXPECT_EQ(SvChunkVerifyHeader(chunk, 1), 0);
    chunk->flags &= ~kSvChunkVerifyChecks;
    EXPECT_EQ(SvChunkVerify(chunk, 0), 1);  // not asked for
}

TEST_F(SvChunkTest, TreeCheckFindsChunksRunningPastTheirParent) {
    Bytes good = build(modelWithPointers());
    EXPECT_EQ(SvChunkCheckTree(reinterpret_cast<SvChunkHeader*>(good.data()), good.size()), 1);
    EXPECT_EQ(SvChunkCheckTree(reinterpret_cast<SvChunkHeader*>(good.data()), good.size() - 40), 0);
    Bytes bad = good;
    putU32(bad, 48 + 4, 0x1000);  // the POF0 child claims 4 KiB
    EXPECT_EQ(SvChunkCheckTree(reinterpret_cast<SvChunkHeader*>(bad.data()), bad.size()), 0);
    SvChunkHeader* found = nullptr;
    EXPECT_EQ(SvChunkFindChild(reinterpret_cast<SvChunkHeader*>(bad.data()), "POF0", &found),
              SvChunkFind::Broken);
    Bytes end(32);
    SvChunkInitEnd(reinterpret_cast<SvChunkHeader*>(end.data()));
    EXPECT_EQ(std::memcmp(end.data(), "EOFC", 4), 0);
    EXPECT_EQ(getU32(end, 8), 32u);
    EXPECT_EQ(getU32(end, 12), kSvChunkVersion1);
}

}  // namespace
