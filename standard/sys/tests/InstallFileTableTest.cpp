#include "standard/sys/InstallFileTable.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace {

TEST(InstallFileTable, RecordsAndNames) {
    InstallTableResetDigests();
    InstallFileInfo info;
    ASSERT_TRUE(InstallTableGetFile(22, &info));
    EXPECT_STREQ(info.name, "00000021.DAT");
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

// The sample disc holds every installed data file (1..448 without 88-93, 299 and 446), so the
// installer finds each one and every record has a digest to check a copy against.
TEST(InstallFileTable, SampleDiscHoldsEveryInstalledFile) {
    InstallTableResetDigests();
    std::set<int32_t> onDisc;
    for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
        EXPECT_FALSE(data.empty()) << id;
        onDisc.insert(id);
    }
    std::string missing;
    for (int32_t id = 1; id <= 448; ++id) {
        if ((id >= 88 && id <= 93) || id == 299 || id == 446) {
            continue;
        }
        if (onDisc.count(id) == 0) {
            missing += " " + std::to_string(id);
        }
        InstallFileInfo info;
        ASSERT_TRUE(InstallTableGetFile(id, &info)) << id;
        EXPECT_NE(info.digest, nullptr) << id;
    }
    EXPECT_EQ(missing, "") << "installed data files not on the sample disc";
}

// Files without a directory keep the layout the program's built-in headers give: their total
// size, and an entry (a two-entry pack or a texture image) at each fixed offset.
TEST(InstallFileTable, SampleFilesKeepTheirBuiltInLayouts) {
    std::map<int32_t, stdfix::Bytes> files;
    for (auto& [id, data] : stdfix::sampleDiscFiles()) {
        files[id] = std::move(data);
    }
    struct Case {
        int32_t id;
        size_t size;
        std::vector<size_t> packs;     // offsets of two-entry packs
        std::vector<size_t> textures;  // offsets of texture images
    } cases[] = {
        {36, 70576, {0, 6416, 64160}, {}},
        {37, 4197040, {0, 28752, 57504, 86256, 115008, 4173360}, {}},
        {38, 10896, {}, {0, 4656, 7776}},
        {55, 4302400, {}, {0, 65584, 3935040, 3940464, 4260480, 4300304}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(files.count(c.id), 1u);
        const stdfix::Bytes& f = files[c.id];
        EXPECT_EQ(f.size(), c.size);
        for (size_t at : c.packs) {
            EXPECT_EQ(stdfix::getU32(f, at), 2u) << at;
        }
        for (size_t at : c.textures) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data() + at), 4), "GBIX") << at;
        }
    }
    // An event script: the record table after the 16-byte header, one 76-byte record of id 0,
    // whose instruction stream starts with opcode 0 (end).
    const stdfix::Bytes& talk = files[77];
    ASSERT_GE(talk.size(), 24u + 76u);
    const uint32_t table = stdfix::getU32(talk, 16);
    EXPECT_EQ(stdfix::getU32(talk, 20), 1u);
    EXPECT_EQ(stdfix::getU32(talk, table), 0u);
    const uint32_t stream = stdfix::getU32(talk, table + 16);
    ASSERT_LT(stream + 1, talk.size());
    EXPECT_EQ(talk[stream + 1] >> 3, 0);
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
