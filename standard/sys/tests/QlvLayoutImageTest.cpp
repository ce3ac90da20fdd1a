/*
 * Checks the reading of relocatable layout images, relocation tables and the text lists that name
 * data files. An image starts with offsets in its pointer words; the check walks it against its
 * size and base, and relocation then turns those words into guest addresses. The tests rely on
 * three rules: relocating again changes nothing, a shared table is moved once, and a refused image
 * keeps its bytes. The list tests feed text to the parser and compare the lines it hands back.
 */
#include "standard/sys/QlvLayoutImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "standard/sys/DataList.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

using stdfix::Bytes;
constexpr uint32_t kBase = 0x08900000;

// One item with parts, a picture and an animation, and two textures, so the damaged cases have an
// entry of each table to spoil.
Bytes Sample() {
    stdfix::QlvItemDesc item;
    item.name = "item";
    item.parts = {{1, 0, 0}, {0, 2, 0xFFFF}, {0, 0, 0}};
    item.pictures = 1;
    item.anims = {{{2, 1}}};
    return stdfix::qlvLayout({item}, {"tex0", "tex1"});
}

uint32_t ItemTable(const Bytes& b) {
    return stdfix::getU32(b, stdfix::kQlvItemTableField);
}

TEST(QlvLayoutImage, RelocatesOnceAndNamesTextures) {
    Bytes image = Sample();
    uint32_t size = static_cast<uint32_t>(image.size());
    ASSERT_TRUE(QlvLayoutCheck(image.data(), size, kBase));
    uint32_t items = ItemTable(image);
    uint32_t nameOffset = stdfix::getU32(image, items);
    QlvLayoutRelocate(image.data(), size, kBase);
    EXPECT_EQ(ItemTable(image), kBase + items);
    EXPECT_EQ(stdfix::getU32(image, items), kBase + nameOffset);
    // Only pointer words move; adding the base to a count would break every later walk.
    EXPECT_EQ(stdfix::getU32(image, stdfix::kQlvItemCountField), 1u);  // counts stay
    Bytes once = image;
    // The check accepts words that already hold addresses inside the image, and the second
    // relocation leaves them alone instead of adding the base again.
    ASSERT_TRUE(QlvLayoutCheck(image.data(), size, kBase));
    QlvLayoutRelocate(image.data(), size, kBase);
    EXPECT_EQ(image, once);
    ASSERT_EQ(QlvLayoutTextureCount(image.data()), 2u);
    // The name words are guest addresses by now, so the base is needed to find the text in the
    // host copy.
    EXPECT_STREQ(QlvLayoutTextureName(image.data(), kBase, 1), "tex1");
    // In one walk: the same bytes as the check and the relocation.
    Bytes fresh = Sample();
    EXPECT_TRUE(QlvLayoutCheckAndRelocate(fresh.data(), size, kBase));
    EXPECT_EQ(fresh, once);
    EXPECT_TRUE(QlvLayoutCheckAndRelocate(fresh.data(), size, kBase));
    EXPECT_EQ(fresh, once);
}

// Two items sharing one animation table: its pointer words are met twice and relocated once;
// the table one word on puts the second item's pointer words on the first's counts: refused.
TEST(QlvLayoutImage, SharedTablesRelocateOnceAndShiftedOnesAreRefused) {
    stdfix::QlvItemDesc first;
    first.name = "first";
    first.parts = {{0, 0, 0}};
    first.pictures = 1;
    first.anims = {{{2, 1}}};
    stdfix::QlvItemDesc second = first;
    second.name = "second";
    Bytes image = stdfix::qlvLayout({first, second}, {});
    const uint32_t items = ItemTable(image);
    // An item record is 28 bytes with its animation table word at 20, so the second item's word is
    // at items + 48. Writing the first item's offset there makes both share one table.
    const uint32_t anims = stdfix::getU32(image, items + 20);
    stdfix::putU32(image, items + 28 + 20, anims);
    const uint32_t tracks = stdfix::getU32(image, anims + 12);
    const uint32_t size = static_cast<uint32_t>(image.size());
    // Taken before the relocation, so this copy still holds plain offsets.
    Bytes shifted = image;
    ASSERT_TRUE(QlvLayoutCheckAndRelocate(image.data(), size, kBase));
    EXPECT_EQ(stdfix::getU32(image, items + 20), kBase + anims);
    EXPECT_EQ(stdfix::getU32(image, items + 28 + 20), kBase + anims);
    EXPECT_EQ(stdfix::getU32(image, anims + 12), kBase + tracks);  // once, not twice
    stdfix::putU32(shifted, items + 28 + 20, anims + 4);
    EXPECT_FALSE(QlvLayoutCheck(shifted.data(), size, kBase));
}

TEST(QlvLayoutImage, DamagedImagesAreRefused) {
    Bytes good = Sample();
    uint32_t items = ItemTable(good);
    // The places to spoil are found through the good image's own offsets, which works only while
    // it is not relocated.
    uint32_t parts = stdfix::getU32(good, items + 8);
    uint32_t anims = stdfix::getU32(good, items + 20);
    uint32_t tracks = stdfix::getU32(good, anims + 12);
    uint32_t textures = stdfix::getU32(good, stdfix::kQlvTextureTableField);
    // With `half` set, the value replaces 16 bits at `at`, otherwise 32.
    struct Case {
        const char* what;
        uint32_t at;
        uint32_t value;
        bool half;
    } cases[] = {
        {"item count beyond the file", stdfix::kQlvItemCountField, 1000, false},
        {"item table beyond the file", stdfix::kQlvItemTableField, 0x100000, false},
        {"texture count beyond the file", stdfix::kQlvTextureCountField, 0x1000000, false},
        {"animation count beyond the file", items + 24, 5000, false},
        {"key count beyond the file", tracks + 2, 0xFFFF, true},
        {"child index beyond the file", parts + 44, 0x7777, true},
        {"part tree with a cycle", parts + 48 + 44, 1, true},
        {"picture beyond the table", parts + 10, 0x4000, true},
        {"pointer word out of the file", parts, 0x00FFFFFF, false},
        {"relocated pointer out of the file", parts, kBase + 0x100000, false},
        {"pointer word sharing the item count", stdfix::kQlvItemTableField,
         stdfix::kQlvItemCountField - 8, false},
        {"texture name without an end", textures + 4, static_cast<uint32_t>(good.size()) - 2,
         false},
    };
    // Some cases need their numbers followed. Part records are 48 bytes, so a 1 at parts + 48 + 44
    // makes the second part its own child. An item table placed 8 bytes before the item count puts
    // the item's word at 8, its parts pointer, on top of that count. The value 0x00FFFFFF is too
    // large for an offset and below the base, so it fits neither reading.
    for (const Case& c : cases) {
        Bytes bad = good;
        if (c.half) {
            stdfix::putU16(bad, c.at, static_cast<uint16_t>(c.value));
        } else {
            stdfix::putU32(bad, c.at, c.value);
        }
        // This case is picked by its label, so both strings must change together. Its name starts
        // two bytes before the end, and filling those bytes leaves no terminator inside the image.
        if (std::string(c.what) == "texture name without an end") {
            bad[bad.size() - 2] = 'x';
            bad[bad.size() - 1] = 'y';
        }
        EXPECT_FALSE(QlvLayoutCheck(bad.data(), static_cast<uint32_t>(bad.size()), kBase))
            << c.what;
        // The combined call must find the fault before any of its writes remain, so the bytes are
        // compared with this copy.
        const Bytes before = bad;
        EXPECT_FALSE(
            QlvLayoutCheckAndRelocate(bad.data(), static_cast<uint32_t>(bad.size()), kBase))
            << c.what;
        EXPECT_EQ(bad, before) << c.what;  // a refused image is left as it was
    }
    EXPECT_FALSE(QlvLayoutCheck(good.data(), 20, kBase));
}

TEST(RelocTable, ChecksRecordsAgainstTheSize) {
    // A 24-byte head with the record offset at 16 and the count at 20, then two records of 76
    // bytes.
    Bytes t(24 + 2 * 76, 0);
    stdfix::putU32(t, 16, 24);
    stdfix::putU32(t, 20, 2);
    // Word 4 of the first record, the first of its words that gets the base added.
    stdfix::putU32(t, 24 + 4 * 4, 8);
    ASSERT_TRUE(RelocTableCheck(t.data(), static_cast<uint32_t>(t.size())));
    RelocTableRelocate(t.data(), kBase);
    EXPECT_EQ(stdfix::getU32(t, 16), kBase + 24);
    EXPECT_EQ(stdfix::getU32(t, 24 + 4 * 4), kBase + 8);
    EXPECT_EQ(stdfix::getU32(t, 24), 0u);  // words 0-3 of a record stay
    // Two records need 24 + 2 x 76 = 176 bytes, and this table has 100.
    Bytes bad(24 + 76, 0);
    stdfix::putU32(bad, 16, 24);
    stdfix::putU32(bad, 20, 2);  // two records in the room of one
    EXPECT_FALSE(RelocTableCheck(bad.data(), static_cast<uint32_t>(bad.size())));
}

// Joins each line's three fields with "|". The callback returns true for every line, so a list
// that stops early was ended by its text and not by the callback.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    DataListParse(
        text.data(), static_cast<uint32_t>(text.size()),
        [](const DataListLine& l, void* ctx) {
            static_cast<std::vector<std::string>*>(ctx)->push_back(std::string(l.type) + "|" +
                                                                   l.name + "|" + l.entry);
            return true;
        },
        &out);
    return out;
}

TEST(DataList, LinesAndTheirEnds) {
    // Any of \n, \r and \r\n ends a line, and blank lines are passed over. A line without exactly
    // three fields ends the list: after "D:4:4:4" the good line "E:5:5" is not read.
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"QLV:a:a.qlv\nPAL:p:p.pal\n", {"QLV|a|a.qlv", "PAL|p|p.pal"}},
        {"QLV:a:x\r\nQLV:b:y\rQLV:c:z\n\nQLV:d:w\n", {"QLV|a|x", "QLV|b|y", "QLV|c|z", "QLV|d|w"}},
        {"A:1:1\nB:2:2\nC:3:3\nD:4:4:4\nE:5:5\n", {"A|1|1", "B|2|2", "C|3|3"}},
        {"A:1:1\nnothing here\nB:2:2\n", {"A|1|1"}},
        {"A:1:1\nB:2:2", {"A|1|1"}},  // the last line has no break
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(c.text), c.lines) << c.text;
    }
    // Fields longer than their buffers are cut.
    std::vector<std::string> cut =
        Lines(std::string(100, 'T') + ":" + std::string(300, 'n') + ":e\n");
    ASSERT_EQ(cut.size(), 1u);
    // 63 and 255 characters are kept, which with the terminator fills 64 and 256.
    EXPECT_EQ(cut[0], std::string(63, 'T') + "|" + std::string(255, 'n') + "|e");
}

}  // namespace
