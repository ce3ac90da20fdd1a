/*
 * Drives the save folder writer from a guest thread, with a host directory mapped as the memory
 * stick "ms0:". The calls follow the order init, open, write, close, and SaveFolderPhase shows the
 * step reached: 0 after a refused init, 2 while a folder is open, 1 after a close or a refused
 * write. Outcomes are checked both by the returned code and by looking at the mapped directory
 * through std::filesystem. The writer is a set of free functions with shared state, so the fixture
 * resets it around each test.
 */
#include "standard/sys/SaveFolderWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"

namespace fs = std::filesystem;

namespace {

// Write data must be aligned: the table below passes buffer + 1 and expects 0x80A00024. 128 bytes
// leave room for that case, which spans bytes 1 to 64.
alignas(64) uint8_t gBuffer[128];

class SaveFolderWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The directory carries the test's name, so tests do not see each other's files, and
        // leftovers of an earlier run are removed before it is used.
        root_ = fs::path(TEST_TMP_ROOT) / (std::string("Writer.") + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        host::resetPlatform();
        host::mapDevice("ms0:", root_.string());
        SaveFolderReset();
    }
    void TearDown() override { SaveFolderReset(); }
    // Returns only once the scheduler has run out of threads, so a body may capture this, and
    // checks after the call see the final state. An ASSERT that fails in a body leaves just that
    // body; the code after RunGuest still runs.
    void RunGuest(std::function<void()> body) {
        host::startGuestThread("writer", [body] {
            body();
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }
    fs::path folder() const { return root_ / "PSP" / "SAVEDATA" / "XKTS40217DAT"; }
    fs::path root_;
};

TEST_F(SaveFolderWriterTest, CodesNamesAndOffsets) {
    RunGuest([this] {
        // The length is checked apart from the characters: 8 or 10 characters give 0x80A00001,
        // while 9 characters with a lower-case letter, at either end, give 0x80A00012.
        const struct {
            const char* code;
            int32_t result;
        } codes[] = {{"XKTS4021", static_cast<int32_t>(0x80A00001)},
                     {"XKTS402170", static_cast<int32_t>(0x80A00001)},
                     {"xKTS40217", static_cast<int32_t>(0x80A00012)},
                     {"XKTS4021a", static_cast<int32_t>(0x80A00012)}};
        for (const auto& c : codes) {
            EXPECT_EQ(SaveFolderInit(c.code), c.result) << c.code;
            EXPECT_EQ(SaveFolderPhase(), 0);
        }
        ASSERT_EQ(SaveFolderInit("XKTS40217"), 0);
        EXPECT_EQ(SaveFolderInit("XKTS40217"), static_cast<int32_t>(0x80A00003));
        ASSERT_EQ(SaveFolderBuildPath("DAT"), 0);
        EXPECT_STREQ(SaveFolderPath(), "ms0:/PSP/SAVEDATA/XKTS40217DAT");
        // Building the path only fills the string; no folder exists on the stick until one is
        // opened.
        EXPECT_EQ(SaveFolderExists("DAT"), static_cast<int32_t>(0x80010002));

        uint8_t* buffer = gBuffer;
        for (int i = 0; i < 128; ++i) {
            buffer[i] = static_cast<uint8_t>(i);
        }
        // A good write returns its byte count. 8388608 is a multiple of 64 and passes, 100 is not,
        // and -64 is a multiple but negative, so it has a code of its own. "ABCDEFGHI.DA" is only
        // 12 characters long in all, yet its nine-character stem is refused.
        const struct {
            const char* name;
            int64_t offset;
            const void* data;
            uint32_t size;
            int32_t result;
        } writes[] = {
            {"DATA.BIN", 0, buffer, 64, 64},
            {"00000001.DAT", 8388608, buffer, 64, 64},
            {"00000002.DAT", 100, buffer, 64, static_cast<int32_t>(0x80A00025)},
            {"00000002.DAT", -64, buffer, 64, static_cast<int32_t>(0x80A00026)},
            {"00000002.DAT", 0, buffer + 1, 64, static_cast<int32_t>(0x80A00024)},
            {"00000002.DAT", 0, nullptr, 64, static_cast<int32_t>(0x80A00022)},
            {"00000002.DAT", 0, buffer, 0, static_cast<int32_t>(0x80A00023)},
            {"ICON0.PNG", 0, buffer, 64, static_cast<int32_t>(0x80A00015)},
            {"PIC1.PNG", 0, buffer, 64, static_cast<int32_t>(0x80A00015)},
            {"SND0.AT3", 0, buffer, 64, static_cast<int32_t>(0x80A00015)},
            {"PARAM.SFO", 0, buffer, 64, static_cast<int32_t>(0x80A00015)},
            {"A.B.C", 0, buffer, 64, static_cast<int32_t>(0x80A00021)},
            {"data.bin", 0, buffer, 64, static_cast<int32_t>(0x80A00021)},
            {"", 0, buffer, 64, static_cast<int32_t>(0x80A00021)},
            {"ABCDEFGHI.DA", 0, buffer, 64, static_cast<int32_t>(0x80A00001)},
            {"ABCDEFGH.DATA", 0, buffer, 64, static_cast<int32_t>(0x80A00014)},
        };
        for (const auto& w : writes) {
            // Both outcomes end in phase 1, so every row has to open the folder again. The third
            // row opens it with the files of the first two rounds behind it, and its refusal must
            // still leave no folder.
            ASSERT_EQ(SaveFolderOpen("DAT"), 0) << w.name;
            EXPECT_EQ(SaveFolderPhase(), 2);
            EXPECT_EQ(SaveFolderWriteAt(w.name, w.offset, w.data, w.size), w.result) << w.name;
            if (w.result >= 0) {
                EXPECT_EQ(SaveFolderClose(), 0);
                EXPECT_TRUE(fs::exists(folder() / w.name)) << w.name;
            } else {
                // A refused write removes the folder it was writing.
                EXPECT_FALSE(fs::exists(folder())) << w.name;
            }
            EXPECT_EQ(SaveFolderPhase(), 1);
        }
        // Not open: a write is in the wrong phase.
        EXPECT_EQ(SaveFolderWriteAt("DATA.BIN", 0, buffer, 64), static_cast<int32_t>(0x80A00003));
    });
}

TEST_F(SaveFolderWriterTest, OffsetWritesLandAtTheirPlace) {
    RunGuest([this] {
        ASSERT_EQ(SaveFolderInit("XKTS40217"), 0);
        ASSERT_EQ(SaveFolderOpen("DAT"), 0);
        uint8_t* buffer = gBuffer;
        std::memset(buffer, 0x5C, 64);
        EXPECT_EQ(SaveFolderWriteAt("00000001.DAT", 8388608, buffer, 64), 64);
        EXPECT_EQ(SaveFolderClose(), 0);
        // The file ends at offset plus size, 8388608 + 64 = 8388672, although nothing was written
        // before the offset.
        EXPECT_EQ(fs::file_size(folder() / "00000001.DAT"), 8388608u + 64u);
        std::ifstream in(folder() / "00000001.DAT", std::ios::binary);
        in.seekg(8388608);
        EXPECT_EQ(in.get(), 0x5C);
    });
}

// The tree goes bottom-up; an entry that cannot be removed stops the walk with its code.
TEST_F(SaveFolderWriterTest, TreeRemoval) {
    const fs::path base = root_ / "PSP" / "SAVEDATA" / "XKTS40217DAT";
    fs::create_directories(base / "A" / "B");
    fs::create_directories(base / "C");
    for (const fs::path& p : {base / "F1.DAT", base / "A" / "F2.DAT", base / "A" / "B" / "F3.DAT",
                              base / "C" / "F4.DAT"}) {
        std::ofstream(p) << "x";
    }
    RunGuest([] {
        host::setMemoryStickWriteProtected(true);
        // A write-protected stick makes the removal fail with a code instead of reporting success.
        // The same path is given again below, once the protection is off, and then returns 0.
        EXPECT_EQ(SaveFolderRemoveTree("ms0:/PSP/SAVEDATA/XKTS40217DAT"),
                  static_cast<int32_t>(0x80A00032));
        host::setMemoryStickWriteProtected(false);
        EXPECT_EQ(SaveFolderRemoveTree("disc0:/PSP"), static_cast<int32_t>(0x800001FE));
        EXPECT_EQ(SaveFolderRemoveTree("ms0:/PSP/SAVEDATA/XKTS40217DAT"), 0);
        host::removeMemoryStick();
        // The tree is already gone here, so this code reports the absent stick and not a failed
        // removal.
        EXPECT_EQ(SaveFolderRemoveTree("ms0:/PSP/SAVEDATA/XKTS40217DAT"),
                  static_cast<int32_t>(0x80020321));
    });
    EXPECT_FALSE(fs::exists(base));
    // Only the named folder goes; its parent stays.
    EXPECT_TRUE(fs::exists(root_ / "PSP" / "SAVEDATA"));
}

// A stick pulled out while the folder is open: the next write is refused with 0x80A00031 and
// the folder is removed once the stick is back.
TEST_F(SaveFolderWriterTest, APulledStickAbortsTheFolder) {
    RunGuest([this] {
        ASSERT_EQ(SaveFolderInit("XKTS40217"), 0);
        ASSERT_EQ(SaveFolderOpen("DAT"), 0);
        uint8_t* buffer = gBuffer;
        EXPECT_EQ(SaveFolderWriteAt("00000000.DAT", 0, buffer, 64), 64);
        host::removeMemoryStick();
        // The CB form of the delay matters: callbacks waiting for this thread are delivered during
        // it, which a plain delay does not do.
        sceKernelDelayThreadCB(1000);  // the stick callback runs
        // The stick is back before the next write, so the refusal comes from the removal having
        // been remembered, not from a device that fails at that moment.
        ASSERT_TRUE(host::insertMemoryStick());
        EXPECT_EQ(SaveFolderWriteAt("00000001.DAT", 0, buffer, 64),
                  static_cast<int32_t>(0x80A00031));
        EXPECT_FALSE(fs::exists(folder()));
        EXPECT_EQ(SaveFolderPhase(), 1);
        EXPECT_EQ(SaveFolderTerm(), 0);
    });
}

}  // namespace
