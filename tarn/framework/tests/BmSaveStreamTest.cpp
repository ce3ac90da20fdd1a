/*
 * Tests a stream of tagged blocks laid one after another in a flat buffer. A block is zero
 * padding, a 12-byte header of head marker, tag and size, the data on a 16-byte boundary, more
 * zero padding and a tail marker. A write lays out the whole block and returns the data pointer
 * for the owner to fill; a read walks the same layout in the same order, checking tag and size.
 * Both return null on failure and leave a code in the error dialog.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/framework/BmSaveStream.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/yq/YqLog.h"
#include "tools/tarnfixtures/SaveBuilder.h"

namespace {

struct Buffer {
    // With the buffer itself on a 16-byte boundary, offsets and addresses align alike, so the
    // first data is at offset 16.
    alignas(16) uint8_t bytes[512];
};

uint32_t word(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

class BmSaveStreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        YqLogInit();
        ErrorDialogClear();
        // A fill other than zero shows whether the padding was really written.
        std::memset(buf_.bytes, 0xEE, sizeof(buf_.bytes));
    }
    Buffer buf_;
    BmSaveStream s_{};
};

TEST_F(BmSaveStreamTest, BlocksRoundTripWithTheirLayout) {
    BmSaveStreamInit(&s_, buf_.bytes, sizeof(buf_.bytes));
    // The tail padding is 4 - size % 4: size 1 gets 3 bytes, while sizes 4 and 16, already
    // multiples of four, still get a full 4.
    struct Case {
        uint32_t size;
        uint32_t tailPad;
        uint32_t tag;
    } cases[] = {{1, 3, BmSaveTag("AAAA")}, {4, 4, BmSaveTag("DIGB")}, {16, 4, BmSaveTag("SFLG")}};
    uint8_t* starts[3];
    // The data starts at offsets 16, 48 and 80. Block 0 ends at 16 + 1 + 3 + 4 = 24; a 12-byte
    // header after that reaches 36, which is rounded up to 48. Block 1 ends at 60 and block 2 at
    // 104.
    for (int i = 0; i < 3; ++i) {
        uint8_t* at = s_.cursor;
        auto* data = static_cast<uint8_t*>(BmSaveStreamWrite(&s_, cases[i].size, cases[i].tag));
        ASSERT_NE(data, nullptr);
        starts[i] = data;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
        EXPECT_EQ(word(data - 12), kBmSaveHeadMarker);
        EXPECT_EQ(word(data - 8), cases[i].tag);
        EXPECT_EQ(word(data - 4), cases[i].size);
        for (uint8_t* p = at; p < data - 12; ++p)
            EXPECT_EQ(*p, 0);  // leading padding
        for (uint32_t k = 0; k < cases[i].tailPad; ++k)
            EXPECT_EQ(data[cases[i].size + k], 0);
        EXPECT_EQ(word(data + cases[i].size + cases[i].tailPad), kBmSaveTailMarker);
        EXPECT_EQ(s_.cursor, data + cases[i].size + cases[i].tailPad + 4);
        EXPECT_EQ(s_.used, uint32_t(s_.cursor - buf_.bytes));
        // Filling comes after the write has closed the block, so the owner must stay within the
        // size it asked for.
        std::memset(data, 0x40 + i, cases[i].size);
    }
    BmSaveStream r{};
    // The reader gets the used length, not the buffer size, so the last block has to fit without
    // any slack.
    BmSaveStreamInit(&r, buf_.bytes, s_.used);
    for (int i = 0; i < 3; ++i) {
        // Block 1 is read with its exact size, the others with "any size".
        void* data = BmSaveStreamRead(&r, i == 1 ? cases[i].size : 0, cases[i].tag);
        ASSERT_EQ(data, starts[i]);
        EXPECT_EQ(BmSaveStreamBlockSize(data), cases[i].size);
        EXPECT_EQ(static_cast<uint8_t*>(data)[0], 0x40 + i);
    }
    EXPECT_EQ(r.cursor, s_.cursor);
    EXPECT_EQ(ErrorDialogReportCount(), 0);
}

TEST_F(BmSaveStreamTest, WriteChecksTheExactLength) {
    // At offset 0 a 12-byte block takes 16 (padding and header) + 12 + 4 + 4 = 36 bytes.
    BmSaveStreamInit(&s_, buf_.bytes, 35);
    EXPECT_EQ(BmSaveStreamWrite(&s_, 12, BmSaveTag("DIGB")), nullptr);
    EXPECT_EQ(ErrorDialogLastCode(), 551);
    EXPECT_EQ(s_.used, 0u);
    // Byte 35 is the first one beyond the capacity, so a write running over the end would show
    // here.
    EXPECT_EQ(buf_.bytes[35], 0xEE);
    BmSaveStreamInit(&s_, buf_.bytes, 36);
    EXPECT_NE(BmSaveStreamWrite(&s_, 12, BmSaveTag("DIGB")), nullptr);
    EXPECT_EQ(s_.used, 36u);
    EXPECT_EQ(BmSaveStreamWrite(&s_, 0, BmSaveTag("DIGB")), nullptr);  // size 0: nothing
}

TEST_F(BmSaveStreamTest, WriteAfterAnUnclosedBlockIsRefused) {
    BmSaveStreamInit(&s_, buf_.bytes, sizeof(buf_.bytes));
    ASSERT_NE(BmSaveStreamWrite(&s_, 8, BmSaveTag("DIGB")), nullptr);
    // The byte before the cursor is the last one of the tail marker. The next write checks that
    // marker first and must change nothing when it is damaged.
    s_.cursor[-1] = 0;  // the owner overran its block into the tail marker
    BmSaveStream before = s_;
    EXPECT_EQ(BmSaveStreamWrite(&s_, 8, BmSaveTag("GCAR")), nullptr);
    EXPECT_EQ(ErrorDialogLastCode(), 550);
    // The comparison ends at the first zero byte, so the expected text is "GCAR, " and nothing
    // after it.
    EXPECT_STREQ(ErrorDialogLastText(), std::string("GCAR, \0\0\0\0", 10).c_str());
    EXPECT_EQ(s_.cursor, before.cursor);
    EXPECT_EQ(s_.used, before.used);
}

TEST_F(BmSaveStreamTest, BadBlocksAreRefusedOnRead) {
    BmSaveStreamInit(&s_, buf_.bytes, sizeof(buf_.bytes));
    auto* data = static_cast<uint8_t*>(BmSaveStreamWrite(&s_, 20, BmSaveTag("DIGB")));
    ASSERT_NE(data, nullptr);
    const uint32_t length = s_.used;  // 16 + 20 + 4 + 4 = 44
    ASSERT_EQ(length, 44u);

    struct Case {
        const char* what;
        uint32_t capacity;
        uint32_t readSize;
        uint32_t readTag;
        uint32_t storedSize;  // written over the header's size word
        int32_t code;
    } cases[] = {
        {"wrong tag", length, 0, BmSaveTag("GCAR"), 20, 554},
        {"wrong size", length, 8, BmSaveTag("DIGB"), 20, 554},
        {"truncated", length - 1, 0, BmSaveTag("DIGB"), 20, 555},
        {"oversized stored size", length, 0, BmSaveTag("DIGB"), 0x7FFFFFF0u, 555},
        {"stored size past the end", length, 0, BmSaveTag("DIGB"), 400, 555},
        {"header cut off", 20, 0, BmSaveTag("DIGB"), 20, 552},
        {"no tail marker", length, 0, BmSaveTag("DIGB"), 16, 555},
    };
    // Each round rewrites just the size word of the one stored block. A stored size of 16 puts the
    // expected tail marker at 16 + 16 + 4 = 36, where the real block has zero padding, its marker
    // being at 40. A stored size of 400 would run far past the 44 bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ErrorDialogClear();
        std::memcpy(data - 4, &c.storedSize, 4);
        BmSaveStream r{};
        BmSaveStreamInit(&r, buf_.bytes, c.capacity);
        EXPECT_EQ(BmSaveStreamRead(&r, c.readSize, c.readTag), nullptr);
        EXPECT_EQ(ErrorDialogLastCode(), c.code);
        if (c.code != 552) {
            // A failed read may still have moved the cursor, so a caller can't simply try again
            // with another tag from the same place.
            EXPECT_EQ(r.cursor, data);  // left at the data start
        }
    }
    // The true size goes back in first, so that the missing head marker is the only thing wrong.
    uint32_t size = 20;
    std::memcpy(data - 4, &size, 4);
    std::memset(data - 12, 0, 4);  // head marker gone
    BmSaveStream r{};
    BmSaveStreamInit(&r, buf_.bytes, length);
    EXPECT_EQ(BmSaveStreamRead(&r, 0, BmSaveTag("DIGB")), nullptr);
    EXPECT_EQ(ErrorDialogLastCode(), 553);
}

}  // namespace

namespace {

// The builder the fuzz seeds and tools use writes what the game reads.
TEST_F(BmSaveStreamTest, BuiltStreamsReadBack) {
    const std::vector<uint8_t> bytes =
        tarnfix::saveStream({{"DIGB", {1, 2, 3, 4, 5}}, {"SFLG", std::vector<uint8_t>(8, 7)}});
    // Data at 16 (5 bytes, 3 of padding, the tail marker), the second head from 36, data at 48.
    ASSERT_EQ(bytes.size(), 64u);
    std::memcpy(buf_.bytes, bytes.data(), bytes.size());
    BmSaveStreamInit(&s_, buf_.bytes, uint32_t(bytes.size()));
    auto* first = static_cast<uint8_t*>(BmSaveStreamRead(&s_, 5, BmSaveTag("DIGB")));
    EXPECT_EQ(first, buf_.bytes + 16);
    auto* second = static_cast<uint8_t*>(BmSaveStreamRead(&s_, 0, BmSaveTag("SFLG")));
    EXPECT_EQ(second, buf_.bytes + 48);
    // Size 8 takes 4 bytes of padding like any multiple of four: 48 + 8 + 4 + 4 gives the 64
    // bytes.
    EXPECT_EQ(BmSaveStreamBlockSize(second), 8u);
    EXPECT_EQ(ErrorDialogReportCount(), 0);
}

}  // namespace
