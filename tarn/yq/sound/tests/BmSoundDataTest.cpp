/*
 * Checks the parsing of sound chunks and the packing of them into a fixed memory area, on byte
 * buffers built by hand. A chunk here is a 32-byte header followed by a body, and sizes and
 * offsets read from it are tested at the last accepted value and just past it. The area tests run
 * several placements in sequence on one area, so each expectation depends on the fill level left
 * by the calls before it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/yq/sound/BmSoundData.h"

namespace {

// Stores the word in the machine's byte order at any alignment; the caller must keep `at + 4`
// within the buffer, as the index is unchecked.
void put(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    std::memcpy(&b[at], &v, 4);
}

// A pack with two entries whose data offsets are `off0` and `off1`, 64 body bytes in all.
std::vector<uint8_t> pack(uint32_t count, uint32_t off0, uint32_t off1) {
    // Header of 32 bytes, then the body: the count at body offset 4 and 16-byte entries from body
    // offset 8, each with its data offset in its last word.
    std::vector<uint8_t> b(32 + 64, 0);
    put(b, 4, 64);
    put(b, 8, 32);
    put(b, 36, count);
    put(b, 40, 7);          // request id
    put(b, 44, 800101010);  // voice id
    put(b, 52, off0);
    put(b, 56, 8);
    put(b, 60, 800101020);
    put(b, 68, off1);
    return b;
}

TEST(BmSoundDataTest, VoicePackOffsetsBecomeAddressesOnlyWhenAllLieInside) {
    struct Case {
        uint32_t count;
        uint32_t off0;
        uint32_t off1;
        bool ok;
    };
    // Offsets count from the body start, so 63 is the last valid one and 64 fails. Three entries
    // end at 8 + 3 * 16 = 56 and fit in 64, four end at 72 and don't. 0x10000000 entries of 16
    // bytes would wrap to 0 in 32 bits, and a count of 0 leaves the offsets 99 unread.
    const Case cases[] = {
        {2, 40, 63, true}, {2, 40, 64, false}, {2, 0xFFFFFFF0u, 40, false},
        {3, 40, 40, true}, {4, 40, 40, false}, {0x10000000u, 40, 40, false},
        {0, 99, 99, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> b = pack(c.count, c.off0, c.off1);
        const std::vector<uint8_t> before = b;
        EXPECT_EQ(BmFixVoicePack(b.data(), uint32_t(b.size()), 0x08100000u), c.ok) << c.count;
        // A refused pack must stay untouched, even when its first entry is valid and only the
        // second is bad, as with offsets 40 and 64.
        if (!c.ok) {
            EXPECT_EQ(b, before);
            continue;
        }
        if (c.count == 2) {
            EXPECT_EQ(BmVoicePackCount(b.data()), 2u);
            EXPECT_EQ(BmVoicePackEntry(b.data(), 0).data, 0x08100000u + 40);
            EXPECT_EQ(BmVoicePackEntry(b.data(), 1).voiceId, 800101020);
            EXPECT_EQ(BmVoicePackEntry(b.data(), 1).data, 0x08100000u + 63);
        }
    }
    std::vector<uint8_t> b = pack(2, 40, 40);
    EXPECT_FALSE(BmFixVoicePack(b.data(), 95, 0));  // body past the data
    EXPECT_FALSE(BmFixVoicePack(b.data(), 31, 0));
}

TEST(BmSoundDataTest, ChunkBodyAndPartCount) {
    std::vector<uint8_t> b(32 + 16, 0);
    put(b, 4, 16);
    // The part count sits in the upper half of this word.
    put(b, 28, 3u << 16);
    uint32_t body = 0;
    EXPECT_TRUE(BmChunkBody(b.data(), 48, body));
    EXPECT_EQ(body, 16u);
    EXPECT_FALSE(BmChunkBody(b.data(), 47, body));
    EXPECT_EQ(BmMusicPartCount(b.data(), 48), 3);
    // With this word set, the body size comes from the word at 20 instead of the one at 4, so 8
    // replaces 16.
    put(b, 12, 0x10000000u);  // the second size word
    put(b, 20, 8);
    EXPECT_TRUE(BmChunkBody(b.data(), 48, body));
    EXPECT_EQ(body, 8u);
}

TEST(BmSoundDataTest, AreaCapacity) {
    const uint32_t k512 = 512 * 1024;
    EXPECT_TRUE(BmAreaFits(0, k512, k512));
    EXPECT_FALSE(BmAreaFits(1, k512, k512));
    EXPECT_TRUE(BmAreaFits(k512 - 100, 100, k512));
    EXPECT_FALSE(BmAreaFits(k512 - 100, 101, k512));
    // A fill already past the capacity is refused even for zero bytes; an unsigned `capacity -
    // fill` would wrap to a huge room here.
    EXPECT_FALSE(BmAreaFits(k512 + 1, 0, k512));
    // 16 + 0xFFFFFFF8 wraps to 8, so a plain 32-bit sum would seem to fit.
    EXPECT_FALSE(BmAreaFits(16, 0xFFFFFFF8u, k512));
    EXPECT_FALSE(BmAreaFits(0, 1, 0));  // no area
}

}  // namespace

namespace {

std::vector<uint8_t> chunk(uint32_t body, uint8_t fillByte) {
    std::vector<uint8_t> b(32 + body, fillByte);
    std::memset(b.data(), 0, 32);
    put(b, 4, body);
    put(b, 8, 32);
    return b;
}

TEST(BmSoundDataTest, AreaPlacementsRefuseWhatDoesNotFit) {
    std::vector<uint8_t> block(256, 0xEE);
    // The capacity of 200 is less than the 256-byte block, so the 0xEE bytes behind it reveal a
    // write past the area.
    BmSoundArea area{block.data(), 200, 0};

    const std::vector<uint8_t> sheet = chunk(100, 0x11);
    uint8_t* a = area.PlaceChunk(sheet.data(), uint32_t(sheet.size()));
    ASSERT_EQ(a, block.data());
    EXPECT_EQ(area.fill, 132u);
    EXPECT_EQ(std::memcmp(a, sheet.data(), sheet.size()), 0);
    // 132 + 132 > 200: refused, nothing written past the fill.
    EXPECT_EQ(area.PlaceChunk(sheet.data(), uint32_t(sheet.size())), nullptr);
    EXPECT_EQ(area.fill, 132u);
    EXPECT_EQ(block[132], 0xEE);
    // A body claiming more than the data holds is broken.
    EXPECT_EQ(area.PlaceChunk(sheet.data(), 100), nullptr);

    // Only the 68 body bytes are appended, which fills the area exactly: 132 + 68 = 200. The first
    // byte is 0x22 and not a header zero.
    const std::vector<uint8_t> part = chunk(68, 0x22);
    uint8_t* b = area.AppendBody(part.data(), uint32_t(part.size()));
    ASSERT_EQ(b, block.data() + 132);
    EXPECT_EQ(area.fill, 200u);
    EXPECT_EQ(b[0], 0x22);
    EXPECT_EQ(area.AppendBody(chunk(1, 0x33).data(), 33), nullptr);
    EXPECT_EQ(block[200], 0xEE);

    BmSoundArea none;
    EXPECT_EQ(none.PlaceChunk(sheet.data(), uint32_t(sheet.size())), nullptr);
    EXPECT_EQ(none.PlaceVoicePack(pack(2, 40, 40).data(), 96, 0x08000000u), nullptr);
}

TEST(BmSoundDataTest, VoicePackPlacedWithAddressesOfTheCopy) {
    std::vector<uint8_t> block(512, 0);
    BmSoundArea area{block.data(), 512, 16};
    const std::vector<uint8_t> good = pack(2, 40, 48);
    uint8_t* at = area.PlaceVoicePack(good.data(), uint32_t(good.size()), 0x09000000u);
    ASSERT_EQ(at, block.data() + 16);
    EXPECT_EQ(area.fill, 16u + 96u);
    // The address follows the copy: area base, 16 bytes already filled, 32 of header, then the
    // entry's offset of 40.
    EXPECT_EQ(BmVoicePackEntry(at, 0).data, 0x09000000u + 16 + 32 + 40);
    const std::vector<uint8_t> bad = pack(2, 40, 64);
    EXPECT_EQ(area.PlaceVoicePack(bad.data(), uint32_t(bad.size()), 0x09000000u), nullptr);
    EXPECT_EQ(area.fill, 112u);
    EXPECT_EQ(block[112], 0);
}

}  // namespace
