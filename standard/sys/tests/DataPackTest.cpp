/*
 * Checks the static readers of DataPack against packs built in memory: entry sizes and positions,
 * the two name lookups, the aligned data start and the bounds check. The readers take a bare
 * pointer with no length, so Check is the one call here that is given the pack's size.
 */
#include "standard/sys/DataPack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tools/stdfixtures/StdFixtures.h"

namespace {

using stdfix::Bytes;

TEST(DataPack, InlineReadersAndNames) {
    Bytes pack = stdfix::buildPack({{"bg", stdfix::bytesOf("first")},
                                    {"bg2", stdfix::bytesOf("second!")},
                                    {"data.list", stdfix::bytesOf("x")}},
                                   true, 16);
    ASSERT_TRUE(DataPack::Check(pack.data(), static_cast<uint32_t>(pack.size())));
    EXPECT_EQ(DataPack::GetCount(pack.data()), 3u);
    EXPECT_EQ(DataPack::GetDataStartOffset(pack.data()) % 16, 0u);
    EXPECT_EQ(DataPack::GetEntrySize(pack.data(), 1), 7);
    EXPECT_EQ(DataPack::GetEntrySize(pack.data(), 2), 1);  // the last runs to the data size
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(DataPack::GetEntry(pack.data(), 1)), 7),
              "second!");
    // Length-limited compare: the stored "bg" is a prefix of "bg2" and comes first.
    EXPECT_EQ(DataPack::FindIndexByName(pack.data(), "bg2"), 0u);
    EXPECT_EQ(DataPack::FindIndexByName(pack.data(), "data.list"), 2u);
    // A name that is not found also gives 0, the same answer as a hit on the first entry;
    // FindExactIndex below tells the two apart with -1.
    EXPECT_EQ(DataPack::FindIndexByName(pack.data(), "nothing"), 0u);
    EXPECT_EQ(DataPack::FindExactIndex(pack.data(), "bg2"), 1);
    EXPECT_EQ(DataPack::FindExactIndex(pack.data(), "b"), -1);
}

TEST(DataPack, AlignmentWithoutNames) {
    Bytes pack = stdfix::buildPack({{"", Bytes(3)}, {"", Bytes(4)}, {"", Bytes(5)}}, false, 16);
    EXPECT_EQ(DataPack::GetDataStartOffset(pack.data()), 32u);  // 16 + 4 * 3 rounded up
    EXPECT_EQ(DataPack::FindIndexByName(pack.data(), "x"), 0u);
    EXPECT_TRUE(DataPack::Check(pack.data(), static_cast<uint32_t>(pack.size())));
}

TEST(DataPack, CheckRefusesDamagedPacks) {
    // Two 8-byte entries give offsets 0 and 8 and a data size of 16. Each case overwrites one
    // header word: 17 lies past the data, and 9 as the first offset exceeds the second.
    Bytes good = stdfix::buildPack({{"a", Bytes(8, 1)}, {"bb", Bytes(8, 2)}}, true, 16);
    uint32_t size = static_cast<uint32_t>(good.size());
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"count beyond the file", 0, 0x40000000},
        {"data size beyond the file", 4, 0x1000},
        {"offset beyond the data", 20, 17},
        {"offsets falling", 16, 9},
        {"name block beyond the file", 24, 0x7FFFFFFF},
        {"table form in a file", 12, 2},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        stdfix::putU32(bad, c.at, c.value);
        EXPECT_FALSE(DataPack::Check(bad.data(), size)) << c.what;
    }
    // Twelve bytes cannot hold the 16 that precede the offset table.
    EXPECT_FALSE(DataPack::Check(good.data(), 12));
    EXPECT_TRUE(DataPack::Check(good.data(), size));
}

}  // namespace
