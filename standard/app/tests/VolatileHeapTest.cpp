#include "standard/app/VolatileHeap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "standard/app/AppGlobals.h"
#include "standard/app/MemoryManager.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileIdTable.h"
#include "standard/sys/FileManager.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace {

class VolatileHeapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gFileManager = new FileManager;
        for (int i = 0; i < 0x1000; ++i) {
            archive_.push_back(static_cast<uint8_t>(i * 13));
        }
        second_ = stdfix::bytesOf("second file unpacked");
        Register(298, stdfix::gzip(archive_), &packed298_);
        Register(438, stdfix::gzip(second_), &packed438_);
    }
    void TearDown() override {
        GetVolatileHeap().Unlock();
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
        FileBase* f = new FileBase;
        f->InitFromMemory(path, keep->data(), MemRootHeap(kHeapInstance), 0,
                          static_cast<int32_t>(keep->size()));
        gFileManager->AddFile(nullptr, f);
    }
    bool ContentsPresent() {
        VolatileHeap& v = GetVolatileHeap();
        return v.GetMasterArchive() != nullptr && v.GetSecondBlock() != nullptr &&
               std::memcmp(v.GetMasterArchive(), archive_.data(), archive_.size()) == 0 &&
               std::memcmp(v.GetSecondBlock(), second_.data(), second_.size()) == 0;
    }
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
    EXPECT_TRUE(SystemMemoryFree());
    EXPECT_TRUE(v.Step());

    v.OnPowerResume();
    EXPECT_FALSE(v.Step());
    EXPECT_EQ(v.GetState(), 1);
    EXPECT_TRUE(ContentsPresent());  // rebuilt from the files
}

TEST_F(VolatileHeapTest, SuspendAndResumeBeforeAFrameCancelOut) {
    VolatileHeap& v = GetVolatileHeap();
    v.Lock();
    v.OnPowerSuspend();
    v.OnPowerResume();
    EXPECT_FALSE(v.Step());
    EXPECT_EQ(v.GetState(), 1);
    EXPECT_TRUE(ContentsPresent());
}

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

}  // namespace
