/*
 * Checks how the volatile heap fills itself from files 298 and 438, gives its memory back and
 * fills again. The fixture registers gzip copies of both files in memory and keeps the unpacked
 * bytes to compare with. The tests drive the heap through Lock, the power and dialog calls and
 * Step, then look at its state number, its two blocks and the season data's view of the archive.
 * Files have to be registered before Lock, because the fill reads them, and the effect of a
 * suspend or resume is checked after the next Step.
 */
#include "standard/app/VolatileHeap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

// The unpacked default world (built once): what file 298 holds on the sample disc.
const stdfix::Bytes& WorldContainer() {
    static const stdfix::Bytes c =
        simtables::packContainer(simtables::buildTables(simtables::defaultWorld()));
    return c;
}

// The volatile heap, the file manager pointer and the season data are shared by the whole process,
// so SetUp and TearDown put them back around each test instead of relying on fresh objects.
class VolatileHeapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gFileManager = new FileManager;
        sim_state_clear();
        archive_ = WorldContainer();
        second_ = stdfix::bytesOf("second file unpacked");
        // archive_ and second_ stay unpacked as the expected contents, while Register stores the
        // packed bytes in a fixture member, so the pointer given to InitFromMemory stays valid
        // after the call.
        Register(298, stdfix::gzip(archive_), &packed298_);
        Register(438, stdfix::gzip(second_), &packed438_);
    }
    void TearDown() override {
        // The heap is unlocked while the file manager and memory manager still exist; Term comes
        // last because deleting the file manager still needs the memory manager.
        GetVolatileHeap().Unlock();
        sim_state_clear();
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            gFileManager->ReleaseAll();
            delete gFileManager;
            gFileManager = nullptr;
        }
        GetMemoryManager().Term();
    }
    void Register(int32_t id, const stdfix::Bytes& data, stdfix::Bytes* keep) {
        *keep = data;
        char path[kFileIdPathSize];
        FilePathById(path, id);
        HeapScope scope(MemRootHeap(kHeapInstance));
        FileBase* f = new FileBase;
        f->InitFromMemory(path, keep->data(), MemRootHeap(kHeapInstance), 0,
                          static_cast<int32_t>(keep->size()));
        gFileManager->AddFile(nullptr, f);
    }
    // Both unpacked files present, and the archive the season data's current one.
    bool ContentsPresent() {
        // The null tests come first so that memcmp is not reached with a missing block. The season
        // data must point at the heap's own copy, so equal bytes at another address would fail.
        VolatileHeap& v = GetVolatileHeap();
        return v.GetMasterArchive() != nullptr && v.GetSecondBlock() != nullptr &&
               sim_current_master_archive() == v.GetMasterArchive() &&
               sim_archive_slot(kSimResidentSlot) == v.GetMasterArchive() &&
               std::memcmp(v.GetMasterArchive(), archive_.data(), archive_.size()) == 0 &&
               std::memcmp(v.GetSecondBlock(), second_.data(), second_.size()) == 0;
    }
    // Probes with a try-lock: 0 means nobody held the volatile memory. The probe's own lock is
    // dropped at once, and a failed probe must not unlock, since that lock belongs to the holder.
    static bool SystemMemoryFree() {
        void* p = nullptr;
        int size = 0;
        if (sceKernelVolatileMemTryLock(0, &p, &size) != 0) {
            return false;
        }
        sceKernelVolatileMemUnlock(0);
        return true;
    }
    stdfix::Bytes archive_, second_, packed298_, packed438_;
};

// Walks state 1 (filled) to 2 (released) and back. Step returns true on each frame while released,
// not just on the one that releases, and false again once the memory is refilled.
TEST_F(VolatileHeapTest, SuspendReleasesTheMemoryAndResumeRefillsIt) {
    VolatileHeap& v = GetVolatileHeap();
    v.Lock();
    ASSERT_EQ(v.GetState(), 1);
    EXPECT_TRUE(ContentsPresent());
    EXPECT_FALSE(SystemMemoryFree());
    EXPECT_FALSE(v.Step());

    v.OnPowerSuspend();
    EXPECT_TRUE(v.Step());  // released: the frame only presents
    EXPECT_EQ(v.GetState(), 2);
    EXPECT_EQ(v.GetMasterArchive(), nullptr);
    // The season data forgot the copy before its memory went.
    EXPECT_FALSE(sim_master_archive_ready());
    EXPECT_EQ(sim_archive_slot(kSimResidentSlot), nullptr);
    EXPECT_EQ(sim_master_count(0), 0);
    EXPECT_TRUE(SystemMemoryFree());
    EXPECT_TRUE(v.Step());

    v.OnPowerResume();
    EXPECT_FALSE(v.Step());
    EXPECT_EQ(v.GetState(), 1);
    EXPECT_TRUE(ContentsPresent());  // rebuilt from the files
}

// No Step runs between the two calls, so the first one sees both. The contents are compared by
// value, so the test passes whether the memory was kept or refilled.
TEST_F(VolatileHeapTest, SuspendAndResumeBeforeAFrameCancelOut) {
    VolatileHeap& v = GetVolatileHeap();
    v.Lock();
    v.OnPowerSuspend();
    v.OnPowerResume();
    EXPECT_FALSE(v.Step());
    EXPECT_EQ(v.GetState(), 1);
    EXPECT_TRUE(ContentsPresent());
}

// The states run 1, 3, 4, 3, 1: the dialog release gives 3, a suspend on top of it 4, and the
// resume returns to 3 and not to 1, because the dialog still holds its release.
TEST_F(VolatileHeapTest, SuspendDuringAUtilityThenTheUtilityEnds) {
    VolatileHeap& v = GetVolatileHeap();
    v.Lock();
    v.RequestDialogRelease();
    EXPECT_FALSE(v.Step());
    EXPECT_EQ(v.GetState(), 3);
    EXPECT_TRUE(v.IsReleasedForDialog());
    v.OnPowerSuspend();
    EXPECT_FALSE(v.Step());  // states 3 and 4 keep running the frame
    EXPECT_EQ(v.GetState(), 4);
    v.OnPowerResume();
    v.Step();
    EXPECT_EQ(v.GetState(), 3);
    v.EndDialogRelease();
    v.Step();
    EXPECT_EQ(v.GetState(), 1);
    EXPECT_TRUE(ContentsPresent());
}

// A broken file 298 is refused by the season data's checks: the failure is reported, no
// unchecked bytes are kept, season reads see empty tables, the rest of the fill goes on, and
// the next fill (after a suspend) tries again.
TEST_F(VolatileHeapTest, ABrokenArchiveFileIsRefusedAndRetriedAtTheNextFill) {
    stdfix::Bytes truncated = stdfix::gzip(archive_);
    truncated.resize(truncated.size() / 2);
    // A gzip stream ends with four CRC bytes and four length bytes, so size - 8 is the first CRC
    // byte. The compressed data stays intact and just the checksum can give this case away.
    stdfix::Bytes flipped = stdfix::gzip(archive_);
    flipped[flipped.size() - 8] ^= 0x40;  // the trailer's CRC
    // This one is packed after the damage, so it inflates correctly and gets as far as the
    // container check.
    stdfix::Bytes zeroedHead = archive_;
    std::memset(zeroedHead.data(), 0, 16);  // entry count 0: no tables
    const struct {
        const char* what;
        stdfix::Bytes data;
        int status;
    } cases[] = {
        {"truncated gzip", truncated, kSimArchiveInflateFailed},
        {"damaged gzip", flipped, kSimArchiveInflateFailed},
        {"not a container", stdfix::gzip(zeroedHead), kSimArchiveBadContainer},
        {"larger than 2 MB", stdfix::gzip(stdfix::Bytes(0x200001, 1)), kSimArchiveTooLarge},
    };
    VolatileHeap& v = GetVolatileHeap();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old files go before Register overwrites packed298_ and packed438_, the storage they
        // were given.
        gFileManager->ReleaseAll();
        Register(298, c.data, &packed298_);
        Register(438, stdfix::gzip(second_), &packed438_);
        testing::internal::CaptureStderr();
        v.Lock();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("season master archive refused"), std::string::npos) << err;
        EXPECT_EQ(v.GetMasterArchiveStatus(), c.status);
        EXPECT_EQ(v.GetMasterArchive(), nullptr);
        EXPECT_EQ(sim_archive_slot(kSimResidentSlot), nullptr);
        EXPECT_FALSE(sim_master_archive_ready());
        EXPECT_NE(std::string(sim_archive_last_error()), "");
        EXPECT_EQ(sim_master_count(1), 0);
        EXPECT_NE(v.GetSecondBlock(), nullptr);
        // Unlocking ends this fill, so the Lock of the next case reads the newly registered files.
        v.Unlock();
    }

    // The disc's file is mended: the refill after a resume takes it.
    gFileManager->ReleaseAll();
    Register(298, stdfix::gzip(archive_), &packed298_);
    Register(438, stdfix::gzip(second_), &packed438_);
    // Lock after the last case's Unlock starts this fill. The status must change from
    // kSimArchiveTooLarge to kSimArchiveOk, so an earlier failure does not stick.
    v.Lock();
    EXPECT_EQ(v.GetMasterArchiveStatus(), kSimArchiveOk);
    EXPECT_TRUE(ContentsPresent());
    EXPECT_GT(sim_master_count(0), 0);
}

// A file that is not registered has its own status, kSimArchiveNoSource, apart from the statuses
// for a file that is present but refused.
TEST_F(VolatileHeapTest, WithoutALoadedArchiveFileTheFillHasNoArchive) {
    gFileManager->ReleaseAll();
    Register(438, stdfix::gzip(second_), &packed438_);
    testing::internal::CaptureStderr();
    GetVolatileHeap().Lock();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("file 298"), std::string::npos) << err;
    EXPECT_EQ(GetVolatileHeap().GetMasterArchiveStatus(), kSimArchiveNoSource);
    EXPECT_EQ(GetVolatileHeap().GetMasterArchive(), nullptr);
    EXPECT_FALSE(sim_master_archive_ready());
}

}  // namespace
