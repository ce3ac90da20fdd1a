/*
 * Checks how texture files and raw pixels in guest memory become table entries holding a ready
 * list of GE commands, and how binding calls that list. Most tests put data at kData, take entry 0
 * from Fresh, run wqCreateTexture or wqSetTextureImage and compare the stored words. The rest
 * cover mip counting, chunk parsing, entry reset and the palette pool. The current texture table
 * and the GE sink are shared by the tests, so SetUp clears the one and TearDown the other.
 */
#include "standard/wq/wqTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ge/Gu.h"
#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/GuFrameDevice.h"
#include "standard/wq/wqFrame.h"
#include "tools/stdfixtures/ModelFixtures.h"

namespace {

using stdfix::Bytes;

// The three areas lie apart so that writing one leaves the others whole: texture data has 0x70000
// bytes before it would reach the table.
constexpr uint32_t kData = guest::kUserBase + 0x10000;
constexpr uint32_t kTable = guest::kUserBase + 0x80000;
constexpr uint32_t kList = guest::kUserBase + 0x90000;

class WqTextureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        wqSetTextureTable(nullptr);
    }
    // The binding tests register a sink that lives on their own stack, so the pointer must not
    // remain for the next test.
    void TearDown() override { wqSetGeSink(nullptr); }
    static void* Place(const Bytes& b, uint32_t address = kData) {
        void* p = guest::toHost(address);
        std::memcpy(p, b.data(), b.size());
        return p;
    }
    // Sets up the four-entry table at the same address every time, so a pointer from an earlier
    // call names the same entry 0.
    static WqTexture* Fresh() {
        WqTextureTable* table = nullptr;
        wqInitTextureTable(&table, 4, guest::toHost(kTable));
        return wqTextureTableEntry(table, 0);
    }
    static std::vector<uint32_t> Commands(const WqTexture* t) {
        return std::vector<uint32_t>(t->commands, t->commands + t->commandCount);
    }
};

// The command takes the top byte, so a value must fit in 24 bits or it would change the command.
uint32_t W(uint32_t command, uint32_t value) {
    return command << 24 | value;
}

TEST_F(WqTextureTest, DirectTextureListWithMipLevels) {
    stdfix::TextureFileDesc d;
    d.format = 0x8103;
    d.width = d.height = 64;
    // A full 32-bit chain from 64 by 64 down to 1 by 1: (4096 + 1024 + 256 + 64 + 16 + 4 + 1) * 4
    // = 21844 bytes.
    d.imageBytes = 21844;
    void* file = Place(stdfix::textureFile(d));
    WqTexture* t = Fresh();
    ASSERT_EQ(wqCreateTexture(t, file, 16 + 16 + 21844, 5, 1, 9, 0), 1);
    EXPECT_EQ(t->globalIndex[0], 0x11u);
    // Counts the levels after the first, so 4 means five levels, 64 down to 4.
    EXPECT_EQ(t->mipCount, 4);
    EXPECT_EQ(t->swizzled, 1);
    EXPECT_EQ(t->userWord, 9);
    // The pixels follow two 16-byte headers: the global index chunk and the texture header.
    uint32_t pixels = kData + 16 + 16;
    EXPECT_EQ(t->pixels, pixels);
    // The mode word (0xC2) has the last level, 4, from bit 16 up and the swizzle flag in bit 0.
    std::vector<uint32_t> want = {W(0x1E, 1), W(0xC6, 7 | 1 << 8), W(0xC2, 4 << 16 | 1),
                                  W(0xC3, 3)};
    uint32_t a = pixels;
    // Each level adds three words: buffer width with the high address bits, the low address bits,
    // and the size as powers of two. For 64, l is 6 and the size word holds 0x0606. Levels are
    // packed, so the second starts 64 * 64 * 4 = 16384 bytes after the first.
    for (uint32_t i = 0, w = 64; i <= 4; ++i, w /= 2) {
        uint32_t l = 31 - static_cast<uint32_t>(__builtin_clz(w));
        want.push_back(W(0xA8 + i, w | 0x080000));
        want.push_back(W(0xA0 + i, a & 0xFFFFFF));
        want.push_back(W(0xB8 + i, l << 8 | l));
        a += w * w * 4;
    }
    want.push_back(W(0xCB, 0));
    // Binding calls the list as a subroutine, so it has to end with the return command.
    want.push_back(W(0x0B, 0));
    EXPECT_EQ(Commands(t), want);
}

TEST_F(WqTextureTest, IndexedTextureListLoadsItsPalette) {
    // The palette lies in front of the pixels. It holds 16 or 256 entries of 2 or 4 bytes, for
    // example 256 * 2 = 512. The mask is the last entry number, and blocks counts units of 32
    // bytes, so 512 gives 16.
    struct Case {
        uint16_t format;
        uint32_t paletteBytes, mask, blocks;
    } cases[] = {
        {0x8601, 32, 0x0F, 1},
        {0x8803, 64, 0x0F, 2},
        {0x8A00, 512, 0xFF, 16},
        {0x8C03, 1024, 0xFF, 32},
    };
    for (const Case& c : cases) {
        stdfix::TextureFileDesc d;
        d.format = c.format;
        d.gbix = false;
        d.width = d.height = 16;
        d.imageBytes = c.paletteBytes + 256;
        void* file = Place(stdfix::textureFile(d));
        WqTexture* t = Fresh();
        ASSERT_EQ(wqCreateTexture(t, file, 16 + d.imageBytes, 0, 0, 0, 0), 1);
        uint32_t palette = kData + 16;
        uint32_t pixels = palette + c.paletteBytes;
        // Codes 0 and 1 change places between the file and the GE palette format, while 3 stays 3.
        uint32_t colour = (c.format & 0xFF) == 0 ? 1 : (c.format & 0xFF) == 1 ? 0 : 3;
        uint32_t geFormat = (c.format >> 8) <= 0x89 ? 4 : 5;
        // The palette address words (0xB1, 0xB0) must come before the load command (0xC4), which
        // reads from the address they set.
        std::vector<uint32_t> want = {W(0x1E, 1),
                                      W(0xC6, 0),
                                      W(0xC2, 1),
                                      W(0xC3, geFormat),
                                      W(0xC5, colour | c.mask << 8),
                                      W(0xB1, 0x080000),
                                      W(0xB0, palette & 0xFFFFFF),
                                      W(0xC4, c.blocks),
                                      W(0xA8, 16 | 0x080000),
                                      W(0xA0, pixels & 0xFFFFFF),
                                      W(0xB8, 0x0404),
                                      W(0xCB, 0),
                                      W(0x0B, 0)};
        EXPECT_EQ(Commands(t), want) << std::hex << c.format;
    }
}

TEST_F(WqTextureTest, MipCountOfDataThatCannotHoldItsFirstLevelIsZero) {
    // A 32-bit texture 65,536 wide would need 16 GiB for its first level.
    EXPECT_EQ(wqCountMipLevels(0x8103, 65536, 0xFFFFFFFF), 0);
    // An internal-palette kind whose data is shorter than its palette.
    EXPECT_EQ(wqCountMipLevels(0x8D03, 64, 16), 0);
}

// A list holds at most 24 words. A direct one needs 4 words of setup, 3 per level and 2 to end, so
// six levels fill it exactly: 4 + 18 + 2. An indexed one has 8 words of setup, so four levels take
// 22 and a fifth would need 25.
TEST_F(WqTextureTest, MipCountsFitTheList) {
    struct Case {
        uint16_t format;
        uint32_t width, bytes;
        uint16_t counted, listed;
    } cases[] = {
        {0x8103, 64, 21844, 4, 4},        // the 2x2 and 1x1 levels fall within the slack
        {0x8003, 64, 100000, 0, 0},       // an even kind has no further levels
        {0x8103, 256, 400000, 10, 5},     // six levels fit a direct list
        {0x8500, 256, 100000, 9, 3},      // four levels fit an indexed list
        {0x8D03, 64, 1024 + 8192, 7, 3},  // the internal palette is not counted
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wqCountMipLevels(c.format, c.width, c.bytes), c.counted) << std::hex << c.format;
        WqTexture* t = Fresh();
        t->format = c.format;
        t->width = t->height = static_cast<uint16_t>(c.width);
        t->mipCount = c.counted;
        // Lowers t->mipCount to the levels it could list, so the entry and its commands agree.
        wqSetTextureImage(t, guest::toHost(kData), guest::toHost(kData), 0);
        EXPECT_EQ(t->mipCount, c.listed);
        EXPECT_LE(t->commandCount, 24u);
        EXPECT_EQ(t->commands[t->commandCount - 1], W(0x0B, 0));
    }
}

TEST_F(WqTextureTest, ChunkWalkAndRawData) {
    stdfix::TextureFileDesc d;
    d.before = {"TIPS", "REGS"};
    Bytes file = stdfix::textureFile(d);
    WqTexture* t = Fresh();
    ASSERT_EQ(wqCreateTexture(t, Place(file), static_cast<uint32_t>(file.size()), 0, 0, 0, 0), 1);
    EXPECT_EQ(t->width, 8);
    // The pixels are the last 256 bytes of the file, so the walk has to step over both leading
    // chunks and the headers.
    EXPECT_EQ(t->data, kData + static_cast<uint32_t>(file.size()) - 256);

    // A "UVRT" after an unknown chunk is never reached: the data is raw pixels.
    d.before = {"ABCD"};
    file = stdfix::textureFile(d);
    t = Fresh();
    // Raw data brings no header, so the format and size already in the entry are the ones used and
    // must survive the call.
    t->format = 0x8001;
    t->width = t->height = 4;
    ASSERT_EQ(wqCreateTexture(t, Place(file), static_cast<uint32_t>(file.size()), 0, 0, 0, 0), 1);
    EXPECT_EQ(t->data, kData);
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(t->swizzled, 1);

    // DXT formats are never swizzled.
    t = Fresh();
    t->format = 0x800A;
    ASSERT_EQ(wqCreateTexture(t, Place(Bytes(64, 0)), 64, 0, 0, 0, 0), 1);
    EXPECT_EQ(t->swizzled, 0);

    // An image that does not hold its level 0, or a chunk past the data, is refused.
    d.before = {};
    // The header now claims 32 by 32 while the pixel data keeps its old size.
    d.width = d.height = 32;
    file = stdfix::textureFile(d);
    EXPECT_EQ(wqCreateTexture(Fresh(), Place(file), static_cast<uint32_t>(file.size()), 0, 0, 0, 0),
              0);
    WqTextureHeader h{};
    uint32_t bytes = 0;
    // With the size one byte short, the last chunk would end past the data.
    EXPECT_EQ(wqParseTextureChunks(&h, nullptr, Place(file), static_cast<uint32_t>(file.size()) - 1,
                                   &bytes),
              nullptr);
}

// A nonzero data address marks an entry as in use and reset leaves it alone. Once the address is
// 0, the same call clears the width and sets userWord back to -1.
TEST_F(WqTextureTest, ResetKeepsTexturesWithData) {
    WqTexture* t = Fresh();
    EXPECT_EQ(t->userWord, -1);
    t->width = 5;
    t->data = kData;
    wqResetTexture(t);
    EXPECT_EQ(t->width, 5);
    t->data = 0;
    t->userWord = 3;
    wqResetTexture(t);
    EXPECT_EQ(t->width, 0);
    EXPECT_EQ(t->userWord, -1);
}

TEST_F(WqTextureTest, ClutPoolRegions) {
    uint8_t* small = guest::toHost<uint8_t>(kData);
    uint8_t* large = guest::toHost<uint8_t>(kData + 0x4000);
    // 100 + 29 is one slot too many, so the pool stays without slots and the lookup below returns
    // null.
    wqInitClutPool(small, 100, large, 29);  // more than 128 slots: ignored
    EXPECT_EQ(wqClutSlot(0, 0), nullptr);
    wqInitClutPool(small, 4, large, 2);
    Bytes p16 = stdfix::paletteChunk(1, 16, 3);
    Bytes p17 = stdfix::paletteChunk(3, 17, 5);
    WqTextureHeader h{};
    const uint8_t* e16 = wqReadPaletteChunk(&h, p16.data(), static_cast<uint32_t>(p16.size()));
    ASSERT_NE(e16, nullptr);
    EXPECT_EQ(h.format, 1);
    EXPECT_EQ(h.height, 16);
    // The result names the region used: 0 for small, 1 for large, -1 for refused. Sixteen entries
    // go to the small region, seventeen to the large one.
    EXPECT_EQ(wqLoadClut(h.format, h.height, 2, e16), 0);
    // Slot 2 starts at 2 * 256 bytes. The chunk's entries follow a 16-byte header and take 16 * 2
    // = 32 bytes.
    EXPECT_EQ(std::memcmp(small + 512, p16.data() + 16, 32), 0);
    const uint8_t* e17 = wqReadPaletteChunk(&h, p17.data(), static_cast<uint32_t>(p17.size()));
    ASSERT_NE(e17, nullptr);
    EXPECT_EQ(wqLoadClut(h.format, h.height, 1, e17), 1);
    // Large slots are 1024 bytes apart, and 17 entries of 4 bytes make 68.
    EXPECT_EQ(std::memcmp(large + 1024, p17.data() + 16, 68), 0);
    EXPECT_EQ(wqClutSlot(1, 1)->loaded, 1u);
    EXPECT_EQ(wqClutSlot(1, 1)->geFormat, 3);
    EXPECT_EQ(wqLoadClut(3, 17, 2, e17), -1);  // the large region has two slots
    EXPECT_EQ(wqReadPaletteChunk(&h, p17.data(), static_cast<uint32_t>(p17.size()) - 1), nullptr);
}

TEST_F(WqTextureTest, BindingCallsTheTextureList) {
    GuGeSink sink;
    wqSetGeSink(&sink);
    WqTexture* t = Fresh();
    t->format = 0x8003;
    t->width = t->height = 8;
    wqSetTextureImage(t, guest::toHost(kData), nullptr, 0);
    uint32_t* list = guest::toHost<uint32_t>(kList);
    sceGuStart(0, list, 4096);
    EXPECT_EQ(wqBindTextureIndex(nullptr, 0), -1);  // no current table
    WqTextureTable* table = reinterpret_cast<WqTextureTable*>(guest::toHost(kTable));
    wqSetTextureTable(table);
    EXPECT_EQ(wqBindTextureIndex(nullptr, 0), 1);
    // A negative index counts as success and only turns texturing off.
    EXPECT_EQ(wqBindTextureIndex(nullptr, -1), 1);
    uint32_t* end = sceGuGetListPointer();
    uint32_t address = guest::toGuest(t->commands);
    // The call address is split in two: bits 24 to 27 go in the base word, the low 24 bits in the
    // call word. The bind that returned -1 has left no words.
    std::vector<uint32_t> want = {W(0x10, (address >> 8) & 0x0F0000), W(0x0A, address & 0xFFFFFF),
                                  W(0x1E, 0)};
    EXPECT_EQ(std::vector<uint32_t>(list, end), want);
}

TEST_F(WqTextureTest, AnEntryWithoutAListBindsNoTexture) {
    GuGeSink sink;
    wqSetGeSink(&sink);
    WqTextureTable* table = nullptr;
    wqInitTextureTable(&table, 2, guest::toHost(kTable));
    wqSetTextureTable(table);
    uint32_t* list = guest::toHost<uint32_t>(kList);
    sceGuStart(0, list, 4096);
    // Entry 1 was never created: its command words are all zero and end in no return.
    EXPECT_EQ(wqBindTextureIndex(nullptr, 1), 0);
    uint32_t* end = sceGuGetListPointer();
    // Only the word that turns texturing off is written, with no call word (0x0A) in front of it.
    EXPECT_EQ(std::vector<uint32_t>(list, end), std::vector<uint32_t>{W(0x1E, 0)});
}

}  // namespace
