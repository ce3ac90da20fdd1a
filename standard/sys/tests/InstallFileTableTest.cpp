#include "standard/sys/InstallFileTable.h"

#include <gtest/gtest.h>

#include <string>

#include "tools/stdfixtures/StdFixtures.h"

namespace {

TEST(InstallFileTable, RecordsAndNames) {
    InstallTableResetDigests();
    InstallFileInfo info;
    ASSERT_TRUE(InstallTableGetFile(23, &info));
    EXPECT_STREQ(info.name, "00000022.DAT");
    EXPECT_EQ(info.digest, nullptr);  // no data file of the build: no copy passes
    struct Case {
        int32_t id;
        const char* name;
    } cases[] = {{1, "00000000.DAT"},   {87, "00000086.DAT"},  {94, "00000087.DAT"},
                 {298, "00000291.DAT"}, {300, "00000292.DAT"}, {445, "00000437.DAT"},
                 {447, "00000438.DAT"}, {448, "00000439.DAT"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(InstallTableGetFile(c.id, &info)) << c.id;
        EXPECT_STREQ(info.name, c.name);
        // The fixtures name the copies they write the same way.
        EXPECT_EQ(stdfix::installedName(c.id), c.name);
    }
    for (int32_t id : {0, 88, 93, 299, 446}) {
        EXPECT_FALSE(InstallTableHasFile(id)) << id;
        EXPECT_FALSE(InstallTableGetFile(id, &info));
        EXPECT_EQ(info.name[0], 0);
        EXPECT_EQ(info.size, 0);
    }
    EXPECT_TRUE(InstallTableHasFile(900));  // clamped to 448
}

// The built table holds the size and head digest of every data file the disc maker writes.
TEST(InstallFileTable, BuiltFromTheSampleDataFiles) {
    InstallTableResetDigests();
    int checked = 0;
    for (auto& [id, data] : stdfix::sampleDiscFiles()) {
        InstallFileInfo info;
        if (!InstallTableGetFile(id, &info)) {
            continue;
        }
        SCOPED_TRACE(id);
        ASSERT_NE(info.digest, nullptr);
        EXPECT_EQ(info.size, static_cast<int32_t>(data.size()));
        EXPECT_TRUE(FileDigestCheck(data.data(), static_cast<uint32_t>(data.size()), info.digest));
        data[0] ^= 1;
        EXPECT_FALSE(FileDigestCheck(data.data(), static_cast<uint32_t>(data.size()), info.digest));
        ++checked;
    }
    EXPECT_GT(checked, 100);
    // A built digest replaced for a test is restored by the reset.
    InstallFileInfo before;
    ASSERT_TRUE(InstallTableGetFile(298, &before));
    const std::string other = "other data";
    ASSERT_TRUE(InstallTableSetFromData(298, other.data(), 10, 10));
    InstallTableResetDigests();
    InstallFileInfo after;
    ASSERT_TRUE(InstallTableGetFile(298, &after));
    EXPECT_EQ(after.size, before.size);
}

TEST(InstallFileTable, DigestCoversAtMost16KiB) {
    std::string small(100, 'a'), big(20000, 'b');
    ASSERT_TRUE(InstallTableSetFromData(5, small.data(), 100, 100));
    InstallFileInfo info;
    ASSERT_TRUE(InstallTableGetFile(5, &info));
    ASSERT_NE(info.digest, nullptr);
    EXPECT_EQ(info.size, 100);
    EXPECT_TRUE(FileDigestCheck(small.data(), 100, info.digest));
    small[99] = 'c';
    EXPECT_FALSE(FileDigestCheck(small.data(), 100, info.digest));

    ASSERT_TRUE(InstallTableSetFromData(6, big.data(), 20000, 20000));
    ASSERT_TRUE(InstallTableGetFile(6, &info));
    big[19999] = 'z';  // beyond the first 16 KiB
    EXPECT_TRUE(FileDigestCheck(big.data(), 20000, info.digest));
    big[16383] = 'z';
    EXPECT_FALSE(FileDigestCheck(big.data(), 20000, info.digest));
    EXPECT_FALSE(FileDigestCheck(big.data(), 20000, nullptr));
    InstallTableResetDigests();
}

}  // namespace
