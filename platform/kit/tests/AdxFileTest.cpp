/*
 * Exercises file handles and AFS partitions against files that the fixture's put places on the
 * test media. Open, read and partition load calls only queue work, and adxf_ExecServer carries it
 * out, so the tests look at the status on both sides of a step. The immediate opens give a usable
 * handle without one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/kit/AdxFile.h"
#include "platform/kit/tests/KitTestSupport.h"
#include "tools/kitbuilders/KitBuilders.h"

namespace {

// The i / 2048 term makes sectors differ, since i * 7 alone repeats every 256 bytes. With salt 1,
// byte 0 is 1 and byte 2048 is 2, so a read from the wrong sector shows up.
std::vector<uint8_t> counting(size_t n, uint8_t salt) {
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(i * 7 + salt + i / 2048);
    return b;
}

using AdxFileTest = KitMedia;

TEST_F(AdxFileTest, OpenAndSectorReadsCompleteOnTheServerStep) {
    const auto data = counting(5000, 1);
    put("a.bin", data);
    ADXF f = adxf_Open("a.bin");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(adxf_GetStat(f), ADXF_STAT_OPENING);
    // The buffer dies at the end of this statement, so the test depends on the refusal: an
    // accepted read would later write through a dangling pointer.
    EXPECT_EQ(adxf_ReadStart(f, 1, std::vector<uint8_t>(2048).data()), ADXF_ERR_BUSY);
    adxf_ExecServer();
    ASSERT_EQ(adxf_GetStat(f), ADXF_STAT_STOP);
    // Two whole sectors hold 4096 bytes and the remaining 904 need a third.
    EXPECT_EQ(adxf_GetSizeSct(f), 3);
    EXPECT_EQ(adxf_GetSizeBytes(f), 5000);

    // The 0xEE fill tells bytes that were never written from the zero padding.
    std::vector<uint8_t> buf(3 * 2048, 0xEE);
    EXPECT_EQ(adxf_Seek(f, 1, 0), 1);
    EXPECT_EQ(adxf_ReadStart(f, 5, buf.data()), 2);  // two sectors are left
    EXPECT_EQ(adxf_GetStat(f), ADXF_STAT_READING);
    EXPECT_EQ(adxf_Seek(f, 0, 0), ADXF_ERR_BUSY);
    adxf_ExecServer();
    ASSERT_EQ(adxf_GetStat(f), ADXF_STAT_READEND);
    EXPECT_EQ(adxf_GetReadSectors(f), 2);
    EXPECT_EQ(adxf_Tell(f), 3);
    EXPECT_TRUE(std::equal(data.begin() + 2048, data.end(), buf.begin()));
    // From sector 1 on the file has 2952 bytes, so bytes 2952 to 4095 of the buffer must be
    // padding.
    for (size_t i = 5000 - 2048; i < 2 * 2048; ++i)
        ASSERT_EQ(buf[i], 0) << "the last sector is padded";
    EXPECT_EQ(buf[2 * 2048], 0xEE) << "nothing past the sectors read";
    EXPECT_EQ(adxf_Seek(f, 4, 0), ADXF_ERR_PARAM);
    // Origin 2 counts from the end, so -1 in a file of 3 sectors lands on sector 2.
    EXPECT_EQ(adxf_Seek(f, -1, 2), 2);
    adxf_Close(f);
    EXPECT_EQ(adxf_GetStat(f), ADXF_STAT_ERROR);
}

TEST_F(AdxFileTest, MissingFilesAndTheHandleBudget) {
    // A queued open hands out a handle even for a missing file and reports the failure through the
    // status after a step; the immediate open returns null instead.
    ADXF missing = adxf_Open("none.bin");
    ASSERT_NE(missing, nullptr);
    adxf_ExecServer();
    EXPECT_EQ(adxf_GetStat(missing), ADXF_STAT_ERROR);
    EXPECT_EQ(adxf_OpenImmediate("none.bin"), nullptr);
    EXPECT_EQ(adxf_OpenImmediate("../escape.bin"), nullptr);
    adxf_Close(missing);

    put("b.bin", counting(10, 2));
    // Starts the layer again with room for two handles, so the third open below must fail until
    // one is closed.
    adxf_Init(2);
    adxf_SetRootDir("disc0:/data/");
    ADXF a = adxf_OpenImmediate("b.bin");
    // The full path and the path relative to the root reach the same file, and each open takes a
    // handle of its own.
    ADXF b = adxf_OpenImmediate("disc0:/data/b.bin");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(adxf_OpenCount(), 2);
    EXPECT_EQ(adxf_Open("b.bin"), nullptr);
    adxf_Close(a);
    EXPECT_NE(adxf_Open("b.bin"), nullptr);
}

TEST_F(AdxFileTest, PartitionsLoadOneAfterTheOtherAndServeFilesById) {
    const auto one = counting(3000, 3), two = counting(100, 4);
    put("snd/A.AFS", kitbuild::buildAfs({{"one", one}, {"two", two}}));
    put("snd/B.AFS", kitbuild::buildAfs({{"x", two}}));
    std::vector<uint8_t> infoA(adxf_PartitionInfoSize(4)), infoB(adxf_PartitionInfoSize(1));
    ASSERT_EQ(adxf_LoadPartition(1, "snd/A.AFS", infoA.data(), 4), 0);
    ASSERT_EQ(adxf_LoadPartition(2, "snd/B.AFS", infoB.data(), 1), 0);
    EXPECT_EQ(adxf_OpenAfs(1, 0), nullptr) << "not loaded yet";
    // One step finishes one partition, which is why the second is still loading afterwards.
    adxf_ExecServer();
    EXPECT_EQ(adxf_GetPartitionStat(1), ADXF_PT_STAT_DONE);
    EXPECT_EQ(adxf_GetPartitionStat(2), ADXF_PT_STAT_LOADING);
    adxf_ExecServer();
    EXPECT_EQ(adxf_GetPartitionStat(2), ADXF_PT_STAT_DONE);
    EXPECT_EQ(adxf_GetPartitionFileCount(1), 2);

    // Index 1 is "two", whose 100 bytes fill one sector with zeros after them.
    ADXF f = adxf_OpenAfsImmediate(1, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(adxf_GetSizeSct(f), 1);
    std::vector<uint8_t> buf(2048);
    ASSERT_EQ(adxf_ReadStart(f, 1, buf.data()), 1);
    adxf_ExecServer();
    ASSERT_EQ(adxf_GetStat(f), ADXF_STAT_READEND);
    EXPECT_TRUE(std::equal(two.begin(), two.end(), buf.begin()));
    EXPECT_EQ(buf[100], 0);
    // The archive holds indexes 0 and 1 only, and partition 3 was never loaded.
    EXPECT_EQ(adxf_OpenAfs(1, 2), nullptr);
    EXPECT_EQ(adxf_OpenAfs(3, 0), nullptr);
}

TEST_F(AdxFileTest, BadPartitionsEndInTheErrorStatus) {
    const auto afs = kitbuild::buildAfs({{"one", counting(3000, 5)}, {"two", counting(9, 6)}});
    put("small.afs", std::vector<uint8_t>(afs.begin(), afs.begin() + 20));    // table cut short
    put("short.afs", std::vector<uint8_t>(afs.begin(), afs.begin() + 4096));  // files cut off
    put("ok.afs", afs);
    put("junk.afs", std::vector<uint8_t>(64, 0x41));
    std::vector<uint8_t> info(adxf_PartitionInfoSize(8));
    const struct {
        const char* path;
        int32_t room;
    } cases[] = {{"small.afs", 8},
                 {"short.afs", 8},
                 {"junk.afs", 8},
                 {"none.afs", 8},
                 {"ok.afs", 1}};  // more files than the info buffer holds
    for (const auto& c : cases) {
        // Each request is accepted and fails only in the step. Partition 5 is used again each
        // time, so an earlier error must not block a new load.
        ASSERT_EQ(adxf_LoadPartition(5, c.path, info.data(), c.room), 0);
        adxf_ExecServer();
        EXPECT_EQ(adxf_GetPartitionStat(5), ADXF_PT_STAT_ERROR) << c.path;
    }
    // Ids stop below ADXF_MAX_PARTITIONS, and a bad id is refused by the call itself, not through
    // the status.
    EXPECT_EQ(adxf_LoadPartition(ADXF_MAX_PARTITIONS, "ok.afs", info.data(), 8), ADXF_ERR_PARAM);
}

}  // namespace
