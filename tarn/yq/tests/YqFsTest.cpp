/*
 * Runs the file system against two temporary directories mapped as the host and disc devices. A
 * test binds a device name with YqFsAssign, opens a YqFile on it and queues requests; each frame()
 * then advances the file system and the kit by one step until the file is idle. Outcomes are read
 * from the failure flag, the error code and the log lines caught from standard output. The server
 * must exist before a device is assigned, and tests that use disc files, ROFS volumes or packed
 * archives start the kit first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/kit/AdxFile.h"
#include "platform/kit/AdxPlayer.h"
#include "platform/kit/CriFs.h"
#include "platform/kit/Rofs.h"
#include "tarn/yq/YqAdx.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqFsDevice.h"
#include "tarn/yq/YqSystem.h"
#include "tarn/yq/tests/YqTestSupport.h"
#include "tools/kitbuilders/KitBuilders.h"

namespace fs = std::filesystem;

namespace {

// The i >> 8 term shifts each 256-byte run by one: byte 0 is `seed` and byte 256 is seed + 1.
// Without it the data would repeat every 256 bytes, and a read from the wrong sector would still
// match.
std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return v;
}

// The stream is a temporary that closes at the end of its statement, so the file is complete on
// disk when this returns.
void writeFile(const fs::path& p, const std::vector<uint8_t>& data) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

class YqFsTest : public YqTestBase {
  protected:
    void SetUp() override {
        host::resetPlatform();
        YqTestBase::SetUp();
        YqLogSetPrintLevel(3);
        // The heap lives inside this block, so the block comes first here and goes last in
        // TearDown.
        block_ = std::make_unique<PartitionBlock>(0x400000);
        heap_.emplace(block_->data(), block_->size(), 16);
        YqSetDefaultHeap(&*heap_);
        // Each test gets a directory named after itself. It is emptied first, so files left by an
        // earlier run cannot change the result.
        root_ = fs::path(TEST_TMP_ROOT) /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root_);
        fs::create_directories(root_ / "host");
        fs::create_directories(root_ / "disc");
        ASSERT_TRUE(host::mapDevice("host0:", (root_ / "host").string()));
        ASSERT_TRUE(host::mapDevice("disc0:", (root_ / "disc").string()));
        host::setDeviceReady("disc0:", true);
        ASSERT_EQ(YqFsCreateServer(), 1);
    }
    void TearDown() override {
        // A test may have destroyed the server itself, hence the check. YqAdxTerm has none: it
        // also runs when the kit was not started or has already been ended.
        if (g_pYqFsServer)
            YqFsDestroyServer();
        YqAdxTerm();
        heap_.reset();
        block_.reset();
        YqTestBase::TearDown();
    }
    void startKit(bool crifs) {
        YqAdxConfig c{};
        // Four handles are the whole supply that the handle-limit test divides up.
        c.maxHandles = 4;
        c.crifsEnabled = crifs ? 1 : 0;
        ASSERT_EQ(YqAdxInit(&c), 1);
    }
    // One frame of the file system and the kit.
    void frame() {
        // The file system goes first, so requests it passes on can be taken up by the kit's step
        // in the same frame; it sees their results in a later frame.
        YqFsUpdate();
        YqAdxUpdate();
    }
    // Frames until the file is idle; the number taken, or -1 after 100.
    int runUntilIdle(YqFile& f) {
        // The frame comes before the check, so a file that is already idle still returns 1, and a
        // positive result means the file became idle in time.
        for (int i = 1; i <= 100; ++i) {
            frame();
            if (!f.IsBusy())
                return i;
        }
        return -1;
    }
    // An ASSERT that fails inside `fn` leaves only `fn`; the capture is still ended and the test
    // goes on.
    static std::string capture(const std::function<void()>& fn) {
        testing::internal::CaptureStdout();
        fn();
        return testing::internal::GetCapturedStdout();
    }

    // Declared before heap_, so it is also destroyed after it should TearDown not have released
    // both.
    std::unique_ptr<PartitionBlock> block_;
    std::optional<YqHeap> heap_;
    fs::path root_;
};

TEST_F(YqFsTest, DevicesAreBoundByNameWithTheirFailureLines) {
    // The plus sign ends a device name, so a missing one, an empty name and a 17-letter name fail
    // alike. The ROFS names of 2 and 9 letters lie just outside the allowed 3 to 8.
    struct Case {
        const char* text;
        int32_t type;
        uint32_t flags;
        const char* line;
    } cases[] = {
        {"root", 9, 1, "YQFS: device: Illegal letter delimitation"},
        {"+x", 9, 1, "YQFS: device: Illegal letter delimitation"},
        {"abcdefghijklmnopq+", 9, 1, "YQFS: device: Illegal letter delimitation"},
        {"other+", 5, 1, "YQFS: device: illegal type"},
        {"ab+", 2, kYqFsRofs, "YQFS: device: ROFS name must be 3-8 characters"},
        {"abcdefghi+", 2, kYqFsRofs, "YQFS: device: ROFS name must be 3-8 characters"},
        {"trc+", 1, 1, "YQFS: *** Illegal device access. (TRC) ***"},
        {"trc+", 6, 1, "YQFS: *** Illegal device access. (TRC) ***"},
    };
    for (const Case& c : cases) {
        std::string log = capture([&] { EXPECT_EQ(YqFsAssign(c.text, c.type, "x", c.flags), 0); });
        EXPECT_NE(log.find(c.line), std::string::npos) << c.text << ": " << log;
        // A refused assignment must not leave a half-made device that a later lookup would find.
        EXPECT_EQ(YqFsFindDevice(c.text), nullptr) << c.text;
    }
    std::string log = capture([] { EXPECT_EQ(YqFsAssign("root+", 2, "/GAME", 0x80000002u), 1); });
    EXPECT_NE(log.find("YQFS: assigned: ROOT as disc0:/GAME"), std::string::npos) << log;
    // Lookup ignores letter case and whatever follows the plus sign.
    EXPECT_EQ(YqFsFindDevice("ROOT+x"), YqFsFindDevice("root+x"));
    EXPECT_EQ(YqFsGetDeviceType("Root+"), 2);
    // Because case is ignored, ROOT+ collides with root+ even though the path and flags differ.
    log = capture([] { EXPECT_EQ(YqFsAssign("ROOT+", 2, "/other", 2), 0); });
    EXPECT_NE(log.find("YQFS: Assign: already exists."), std::string::npos);
    log = capture([] { EXPECT_EQ(YqFsAssign("plain+", 9, "host0:/", 0), 1); });
    EXPECT_EQ(YqFsGetDeviceFlags("plain+"), kYqFsHost);  // no kind named: host files
    EXPECT_EQ(YqFsUnassign("plain+"), 1);
    log = capture([] { EXPECT_EQ(YqFsUnassign("plain+"), 0); });
    EXPECT_NE(log.find("YQFS: assign is not found."), std::string::npos);
}

TEST_F(YqFsTest, PathsAreBuiltFromTheDeviceRootAndStayInsideIt) {
    ASSERT_EQ(YqFsAssign("root+", 2, "/GAME", 0x80000002u), 1);
    ASSERT_EQ(YqFsAssign("cpk+", 9, "host0:/a.cpk", kYqFsPacked | 0), 0);  // no kit: bind fails
    ASSERT_EQ(YqFsAssign("host+", 9, "host0:/files\\", 1), 1);
    // Disc paths are put in upper case, while host paths keep their case and have backslashes
    // turned into slashes; "." and empty parts are dropped. "dlc/../../x" is refused because it
    // steps back to the root and then one level above it. A path that names its own device is
    // refused as well.
    struct Case {
        const char* device;
        const char* path;
        const char* result;  // null: refused
    } cases[] = {
        {"root+", "data/x.bin", "disc0:/GAME/DATA/X.BIN"},
        {"ROOT+sub", "./a//b.bin", "disc0:/GAME/SUB/A/B.BIN"},
        {"host+", "x/y.txt", "host0:/files/x/y.txt"},
        {"host+in\\side", "f", "host0:/files/in/side/f"},
        {"root+", "../secret", nullptr},
        {"root+", "dlc/../../x", nullptr},
        {"host+", "ms0:/SAVE", nullptr},
        {"host+..", "x", nullptr},
        {"host+", "a\\..\\..\\b", nullptr},
    };
    for (const Case& c : cases) {
        char out[128] = {};
        // The length is an upper bound for a buffer, terminator included. It may exceed the built
        // path but must not fall below it.
        int32_t need = YqFsPathLength(c.device, c.path);
        int ok = YqFsBuildPath(out, sizeof out, c.device, c.path);
        if (!c.result) {
            EXPECT_EQ(ok, 0) << c.path << " -> " << out;
            continue;
        }
        ASSERT_EQ(ok, 1) << c.device << c.path;
        EXPECT_STREQ(out, c.result);
        EXPECT_GE(need, int32_t(std::strlen(out) + 1));
    }
    // "disc0:/GAME/DATA/X.BIN" needs 23 bytes with its terminator. A short buffer makes the call
    // fail instead of giving a cut path, which could name another file.
    char tiny[8];
    EXPECT_EQ(YqFsBuildPath(tiny, sizeof tiny, "root+", "data/x.bin"), 0);
    // A refused name makes a failed file that reads nothing.
    int failed = 0, read = 1;
    std::string log = capture([&] {
        YqFile f("root+", "../../etc/passwd");
        failed = f.IsFailed();
        char b[4];
        read = f.ReadSync(b, 0, 4);
    });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(read, 0);
    EXPECT_NE(log.find("Creating YqFile was failed."), std::string::npos);
}

TEST_F(YqFsTest, HostFilesThroughQueuedAndBlockingRequests) {
    auto data = pattern(1000, 3);
    writeFile(root_ / "host/files/a.bin", data);
    ASSERT_EQ(YqFsAssign("host+", 9, "host0:/files", 1), 1);
    YqFile f("host+", "a.bin");
    ASSERT_EQ(f.IsFailed(), 0);

    // The 0xEE fill marks untouched bytes. Reading from offset 100 to the end gives 900 bytes, so
    // buf[900] must still hold the mark.
    std::vector<uint8_t> buf(2000, 0xEE);
    ASSERT_EQ(f.Read(buf.data(), 100, 0), 1);        // size 0: to the end
    ASSERT_EQ(f.Read(buf.data() + 1000, 0, 10), 1);  // queued behind the first
    EXPECT_TRUE(f.IsBusy());
    EXPECT_GT(runUntilIdle(f), 0);
    EXPECT_EQ(f.IsFailed(), 0);
    EXPECT_EQ(f.GetSize(), 1000);
    EXPECT_TRUE(std::equal(data.begin() + 100, data.end(), buf.begin()));
    EXPECT_EQ(buf[900], 0xEE);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 10, buf.begin() + 1000));

    std::string log = capture([&] {
        // 100 + 2000 passes the end of the 1000-byte file, so the read is cut to 900 bytes. That
        // produces a log line but no failure.
        ASSERT_EQ(f.Read(buf.data(), 100, 2000), 1);
        runUntilIdle(f);
    });
    EXPECT_NE(log.find("read request size is too large. limited to file-end.(@1:100,2000,1000)"),
              std::string::npos)
        << log;
    EXPECT_EQ(f.IsFailed(), 0);

    log = capture([&] {
        // The offset equals the file size. Unlike a length that is too long, a start at the end is
        // an error, even for a single byte.
        ASSERT_EQ(f.Read(buf.data(), 1000, 1), 1);
        runUntilIdle(f);
    });
    EXPECT_NE(log.find("bad seek point."), std::string::npos);
    EXPECT_EQ(f.IsFailed(), 1);
    EXPECT_EQ(f.GetObject()->GetErrorCode(), kYqFileErrSeek);

    // A failed file works again: queueing clears the error.
    std::vector<uint8_t> back(1000);
    EXPECT_EQ(f.ReadSync(back.data(), 0, 1000), 1);
    EXPECT_EQ(back, data);

    YqFile out("host+", "new/out.bin");
    auto written = pattern(300, 9);
    ASSERT_EQ(fs::create_directories(root_ / "host/files/new"), true);
    EXPECT_EQ(out.WriteSync(written.data(), 0, 300), 1);
    YqFile in("host+", "new/out.bin");
    // With a null buffer the file provides its own, which GetBuffer returns; size 0 loads the
    // whole file.
    ASSERT_EQ(in.LoadSync(nullptr, 0, 0), 1);
    ASSERT_EQ(in.GetSize(), 300);
    EXPECT_EQ(std::memcmp(in.GetBuffer(), written.data(), 300), 0);

    YqFile missing("host+", "none.bin");
    EXPECT_EQ(missing.ReadSync(back.data(), 0, 10), 0);
    EXPECT_EQ(missing.GetObject()->GetErrorCode(), kYqFileErrOpen);

    log = capture([] {
        YqFile nodev("nodev+", "a.bin");
        EXPECT_EQ(nodev.IsFailed(), 1);
        EXPECT_EQ(nodev.ReadSync(nullptr, 0, 0), 0);
    });
    EXPECT_NE(log.find("caution: no device name."), std::string::npos);
}

TEST_F(YqFsTest, DiscFilesReadWholeSectorsThroughTheKit) {
    startKit(false);
    auto data = pattern(5000, 1);
    writeFile(root_ / "disc/DATA/X.BIN", data);
    ASSERT_EQ(YqFsAssign("disc+", 2, "", 0x80000002u), 1);
    // The lower-case path still finds DATA/X.BIN, because disc paths are turned to upper case.
    YqFile f("disc+", "data/x.bin");
    ASSERT_EQ(f.IsFailed(), 0);
    ASSERT_NE(dynamic_cast<YqFsaFile*>(f.GetObject()), nullptr);

    std::vector<uint8_t> buf(4096);
    // The 5000-byte file takes three sectors of 2048, or 6144 bytes, and this read asks for the
    // last two. Only 5000 - 2048 = 2952 bytes are file data, so the comparison stops there.
    ASSERT_EQ(f.Read(buf.data(), 2048, 4096), 1);
    EXPECT_GT(runUntilIdle(f), 1);  // the kit completes opens and reads in its server step
    ASSERT_EQ(f.IsFailed(), 0);
    EXPECT_EQ(f.GetSize(), 6144);  // sector aligned
    EXPECT_TRUE(std::equal(data.begin() + 2048, data.begin() + 5000, buf.begin()));

    // 3000 is not a multiple of the sector size and fails as a read error. The offset of 100
    // further down is not one either, but fails as a seek error.
    ASSERT_EQ(f.Read(buf.data(), 0, 3000), 1);
    runUntilIdle(f);
    EXPECT_EQ(f.IsFailed(), 1);
    EXPECT_EQ(f.GetObject()->GetErrorCode(), kYqFileErrRead);

    ASSERT_EQ(f.Read(buf.data(), 100, 2048), 1);
    runUntilIdle(f);
    EXPECT_EQ(f.GetObject()->GetErrorCode(), kYqFileErrSeek);

    // The kit's file layer cannot write: the write fails instead of reporting success.
    EXPECT_EQ(f.WriteSync(buf.data(), 0, 2048), 0);
    EXPECT_EQ(f.GetObject()->GetErrorCode(), kYqFileErrWrite);
}

TEST_F(YqFsTest, RofsDeviceRegistersItsVolumeUntilReleased) {
    YqAdxConfig c{};
    c.maxHandles = 4;
    c.rofsEnabled = 1;
    // Two volumes are allowed, so the refusal of the missing image below cannot come from a full
    // volume table.
    c.rofsVolumes = 2;
    c.rofsRecords = 8;
    ASSERT_EQ(YqAdxInit(&c), 1);
    writeFile(root_ / "disc/VOL.IMG", pattern(2048, 3));
    std::string log =
        capture([] { EXPECT_EQ(YqFsAssign("tarnvol+", 2, "VOL.IMG", kYqFsRofs), 1); });
    EXPECT_EQ(log.find("YQFS: device:"), std::string::npos) << log;
    EXPECT_EQ(rofs_VolumeCount(), 1);
    EXPECT_EQ(YqFsGetDeviceFlags("tarnvol+"), kYqFsRofs);
    // A missing image refuses the bind and leaves no device behind.
    log = capture([] { EXPECT_EQ(YqFsAssign("absent+", 2, "NONE.IMG", kYqFsRofs), 0); });
    EXPECT_NE(log.find("YQFS: device: ROFS assign failed"), std::string::npos) << log;
    EXPECT_EQ(YqFsFindDevice("absent+"), nullptr);
    // The failed bind must not use up a volume: the count still shows only the first device, and
    // releasing that one brings it to 0.
    EXPECT_EQ(rofs_VolumeCount(), 1);
    EXPECT_EQ(YqFsUnassign("tarnvol+"), 1);
    EXPECT_EQ(rofs_VolumeCount(), 0);
}

TEST_F(YqFsTest, KitStartInstallsThePlayerMessageLine) {
    startKit(false);
    // The work area is sized with the same argument that adxt_Create receives and must stay
    // allocated for as long as the handle exists.
    const int32_t size = adxt_MinWorkSize(2);
    void* work = YqAlloc(uint32_t(size), 0);
    ASSERT_NE(work, nullptr);
    ADXT h = adxt_Create(2, work, size);
    ASSERT_NE(h, nullptr);
    // A stream the player cannot decode: the player's message comes out as an error line.
    void* junk = YqAlloc(64, 0);
    ASSERT_NE(junk, nullptr);
    // Bytes of 0x11 do not form a stream header the player accepts, so the start ends in its error
    // state.
    std::memset(junk, 0x11, 64);
    const std::string log = capture([&] { adxt_StartMem2(h, junk); });
    EXPECT_NE(log.find("[ADX] ADXT: the stream cannot be decoded"), std::string::npos) << log;
    EXPECT_EQ(adxt_GetStat(h), ADXT_STAT_ERROR);
    // The kit ends before the two blocks are freed, because the player's handle still uses them.
    YqAdxTerm();  // ends the player's handles too
    YqFree(junk, 0);
    YqFree(work, 0);
}

TEST_F(YqFsTest, OpensWaitForAFreeKitHandle) {
    startKit(false);
    writeFile(root_ / "disc/A.BIN", pattern(2048, 1));
    ASSERT_EQ(YqFsAssign("disc+", 2, "", 2), 1);
    YqAdxSetReservedHandles(3);  // one of four left
    YqFile a("disc+", "A.BIN");
    YqFile b("disc+", "A.BIN");
    std::vector<uint8_t> buf(2048);
    ASSERT_EQ(a.Read(buf.data(), 0, 2048), 1);
    ASSERT_GT(runUntilIdle(a), 0);
    // The finished read leaves the first file open, still holding the only handle that is not
    // reserved.
    EXPECT_EQ(YqAdxGetCurrentHandles(), 1);
    ASSERT_EQ(b.Read(buf.data(), 0, 2048), 1);
    EXPECT_GT(runUntilIdle(b), 0);  // the idle first file was closed for it
    EXPECT_EQ(b.IsFailed(), 0);
    // The waiting open took its handle from the idle file. That file is closed but not failed, and
    // the number in use stays at 1.
    EXPECT_FALSE(a.GetObject()->IsOpened());
    EXPECT_EQ(YqAdxGetCurrentHandles(), 1);
    // With all four handles reserved no open is allowed, so the request ends with an error instead
    // of waiting forever.
    YqAdxSetReservedHandles(4);
    YqFile c("disc+", "A.BIN");
    std::string log = capture([&] {
        c.Read(buf.data(), 0, 2048);
        runUntilIdle(c);
    });
    EXPECT_NE(log.find("**** Open error (num over) ****"), std::string::npos);
    EXPECT_EQ(c.GetObject()->GetErrorCode(), kYqFileErrOpen);
}

TEST_F(YqFsTest, AfsPartitionFilesLoadOneLoaderAtATime) {
    startKit(false);
    auto one = pattern(3000, 5), two = pattern(4096, 6);
    writeFile(root_ / "disc/SND.AFS", kitbuild::buildAfs({{"one", one}, {"two", two}}));
    writeFile(root_ / "disc/SND2.AFS", kitbuild::buildAfs({{"x", one}}));
    ASSERT_EQ(YqFsAssign("disc+", 2, "", 2), 1);
    // The first number is the partition id, which the failure line further down repeats. The
    // second matches the number of files in each archive built above.
    YqAfsPartitionParams p1{0, 2, nullptr}, p2{1, 1, nullptr};
    YqAfsPartitionLoader first("disc+", "SND.AFS", &p1);
    YqAfsPartitionLoader second("disc+", "SND2.AFS", &p2);
    first.Start();
    second.Start();
    // State 2 is the loader at work and state 1 one that is queued. Both were started, but the
    // second gets its turn only when the first has finished.
    EXPECT_EQ(first.GetState(), 2);
    EXPECT_EQ(second.GetState(), 1);  // waits for the first
    for (int i = 0; i < 20 && !(first.IsIdle() && second.IsIdle()); ++i)
        frame();
    EXPECT_TRUE(first.IsLoaded());
    EXPECT_TRUE(second.IsLoaded());

    YqFile f("disc+", "SND.AFS");
    auto* fsa = dynamic_cast<YqFsaFile*>(f.GetObject());
    ASSERT_NE(fsa, nullptr);
    // Index 1 selects the second file of the archive. Offset 0 now means the start of "two", not
    // the start of the archive, which the comparison with `two` confirms.
    fsa->AttachPartition(&first, 1);
    std::vector<uint8_t> buf(4096);
    ASSERT_EQ(f.Read(buf.data(), 0, 4096), 1);
    ASSERT_GT(runUntilIdle(f), 0);
    ASSERT_EQ(f.IsFailed(), 0);
    EXPECT_EQ(buf, two);

    YqAfsPartitionParams p3{2, 1, nullptr};
    YqAfsPartitionLoader broken("disc+", "NONE.AFS", &p3);
    std::string log = capture([&] {
        broken.Start();
        for (int i = 0; i < 5; ++i)
            frame();
    });
    EXPECT_TRUE(broken.GetFlags() & YqAfsPartitionLoader::kError);
    // Either line is accepted, since the failure may be reported by one message or the other.
    EXPECT_TRUE(log.find("[ADX] AFS partition loading is failed. ( id = 2 )") !=
                    std::string::npos ||
                log.find("[ADX] Load Partition failed(") != std::string::npos)
        << log;
}

TEST_F(YqFsTest, PackedArchiveFilesWaitForTheBindThenRead) {
    startKit(true);
    auto a = pattern(5000, 2), b = pattern(900, 4);
    writeFile(root_ / "host/game.cpk",
              kitbuild::buildCpk({{"", "a.bin", a, true}, {"dir", "b.bin", b, false}}));
    ASSERT_EQ(YqFsAssign("root_crifs+", 9, "host0:/game.cpk", kYqFsPacked), 1);
    YqFsDevice* dev = YqFsFindDevice("root_crifs+");
    ASSERT_NE(dev, nullptr);
    // The assignment returns before the archive is bound. The device stays busy until later frames
    // finish the bind, and the two reads below are queued during that time.
    EXPECT_TRUE(dev->Status() & kYqFsBusy);

    YqFile fa("root_crifs+", "a.bin");
    YqFile fb("root_crifs+", "dir/b.bin");
    ASSERT_NE(dynamic_cast<YqFscFile*>(fa.GetObject()), nullptr);
    std::vector<uint8_t> ba(5000), bb(900);
    ASSERT_EQ(fa.Read(ba.data(), 0, 0), 1);
    ASSERT_EQ(fb.Read(bb.data(), 0, 0), 1);
    // More than one frame is needed, because the bind has to finish before the file can be opened
    // and read.
    EXPECT_GT(runUntilIdle(fa), 1);
    runUntilIdle(fb);
    EXPECT_TRUE(dev->Status() & kYqFsReady);
    ASSERT_EQ(fa.IsFailed(), 0);
    ASSERT_EQ(fb.IsFailed(), 0);
    EXPECT_EQ(ba, a);
    EXPECT_EQ(bb, b);

    // Blocking forms are not served by a packed archive.
    EXPECT_EQ(fa.ReadSync(ba.data(), 0, 10), 0);
    EXPECT_EQ(fa.GetObject()->GetErrorCode(),
              kYqFileErrSeek);  // opened: the seek is the first step

    // A bind that fails (the archive went away before the kit bound it) leaves its files
    // failing with code 5.
    writeFile(root_ / "host/gone.cpk", kitbuild::buildCpk({{"", "a.bin", a, false}}));
    ASSERT_EQ(YqFsAssign("gone+", 9, "host0:/gone.cpk", kYqFsPacked), 1);
    // The archive existed when the assignment was accepted and vanishes before the first frame, so
    // the failure appears in the bind and not in YqFsAssign.
    fs::remove(root_ / "host/gone.cpk");
    YqFile fc("gone+", "a.bin");
    ASSERT_EQ(fc.Read(ba.data(), 0, 0), 1);
    runUntilIdle(fc);
    EXPECT_TRUE(YqFsFindDevice("gone+")->Status() & kYqFsError);
    EXPECT_EQ(fc.IsFailed(), 1);
    EXPECT_EQ(fc.GetObject()->GetErrorCode(), kYqFileErrDevice);
}

// Drains a ring into `out`.
void drain(YqFileRing& ring, std::vector<uint8_t>& out) {
    // Equal read and write indexes can mean a full or an empty ring, so the flag decides. It is
    // set as soon as the reader catches up: a full ring of 4 with both indexes at 0 gives 4 bytes
    // and then counts as empty.
    while (!(ring.empty)) {
        out.push_back(ring.base[ring.readIndex]);
        ring.readIndex = (ring.readIndex + 1) % ring.size;
        if (ring.readIndex == ring.writeIndex)
            ring.empty = 1;
    }
}

TEST_F(YqFsTest, StreamReadsRefillARingOnePiecePerFrame) {
    startKit(false);
    auto data = pattern(8192, 8);
    writeFile(root_ / "host/s.bin", data);
    writeFile(root_ / "disc/S.BIN", data);
    ASSERT_EQ(YqFsAssign("host+", 9, "host0:", 1), 1);
    ASSERT_EQ(YqFsAssign("disc+", 2, "", 2), 1);
    // 700 does not divide 1000, so host pieces run into the end of the ring: after the first one
    // only 300 bytes are left before the wrap. The disc sizes are whole sectors, as its reads
    // require.
    struct Case {
        const char* device;
        int32_t ringSize, largest;
    } cases[] = {{"host+", 1000, 700}, {"disc+", 4096, 2048}};
    for (const Case& c : cases) {
        YqFile f(c.device, c.device[0] == 'h' ? "s.bin" : "S.BIN");
        std::vector<uint8_t> ringBytes(c.ringSize);
        // Both indexes start at 0, so the last field has to mark the ring as empty.
        YqFileRing ring{ringBytes.data(), c.ringSize, 0, 0, 1};
        std::vector<uint8_t> storage(sizeof(YqFileStream) + 4096);
        // Placement new builds the stream at the front of raw storage, with 4096 more bytes behind
        // it in the same block. Storage and ring must stay alive until the file is idle.
        auto* stream = new (storage.data()) YqFileStream{8192, 0, c.largest, &ring};
        ASSERT_EQ(f.Open(), 1);
        ASSERT_EQ(f.GetObject()->StreamRead(stream), 1);
        std::vector<uint8_t> out;
        int frames = 0;
        // Draining after each frame makes room for the next piece, and the limit of 200 frames
        // turns a stalled stream into a failure instead of an endless loop.
        while (f.IsBusy() && frames < 200) {
            frame();
            ++frames;
            size_t before = out.size();
            drain(ring, out);
            EXPECT_LE(out.size() - before, size_t(c.largest)) << c.device;
        }
        EXPECT_EQ(f.IsFailed(), 0) << c.device;
        EXPECT_EQ(out, data) << c.device;
        // At most one piece arrives per frame, so the count has a lower bound: 8192 / 700 gives 11
        // for the host and 8192 / 2048 gives 4 for the disc.
        EXPECT_GE(frames, 8192 / c.largest) << c.device;
    }
}

TEST_F(YqFsTest, ServerIsSingleAndFilesOutliveIt) {
    std::string log = capture([] { EXPECT_EQ(YqFsCreateServer(), 0); });
    EXPECT_NE(log.find("YQFS: server already exists."), std::string::npos);
    writeFile(root_ / "host/a.bin", pattern(10, 1));
    ASSERT_EQ(YqFsAssign("host+", 9, "host0:", 1), 1);
    auto f = std::make_unique<YqFile>("host+", "a.bin");
    // The file object still exists here on purpose. TearDown later finds no server and skips its
    // own destroy call.
    EXPECT_EQ(YqFsDestroyServer(), 1);
    log = capture([&] {
        EXPECT_EQ(YqFsUpdate(), 0);
        EXPECT_EQ(YqFsDestroyServer(), 0);
        // Destroying a file after its server is gone must work without the server, so owners need
        // not release files first.
        f.reset();
    });
    EXPECT_NE(log.find("YQFS: server does not exist."), std::string::npos);
}

}  // namespace
