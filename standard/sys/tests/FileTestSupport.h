#pragma once
// Shared set-up of the file-layer tests: a fresh host layer with a disc folder and a memory
// stick folder of the test's own, the root heaps, the file device and manager, and a guest
// thread that runs the test's frames (each frame pumps the queue and waits 1/30 s).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/umd/Umd.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileDevice.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InstallFileTable.h"
#include "tools/stdfixtures/StdFixtures.h"

// Writes the installed copy of an id and records the data file it was made from (`source`, or
// the copy itself) in the installed-file table in place of the built size and digest.
inline bool WriteInstalledCopy(const std::string& ms, int32_t fileId, const stdfix::Bytes& copy,
                               const stdfix::Bytes* source = nullptr) {
    const stdfix::Bytes& from = source != nullptr ? *source : copy;
    return InstallTableSetFromData(fileId, from.data(), static_cast<uint32_t>(from.size()),
                                   static_cast<int32_t>(from.size())) &&
           stdfix::writeInstalledCopy(ms, fileId, copy);
}

class FileLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::path(TEST_TMP_ROOT) /
                (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "disc");
        std::filesystem::create_directories(root_ / "ms");
        disc_ = (root_ / "disc").string();
        ms_ = (root_ / "ms").string();
        host::resetPlatform();
        host::mapDevice("disc0:", disc_);
        host::mapDevice("ms0:", ms_);
        host::resetUmd();
        InstallTableResetDigests();
        FileSetInstalledDataMode(0);
        FileRoot = 0;
        GetMemoryManager().Init();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gFileDevice = new FileDevice;
        gFileManager = new FileManager;
    }
    void TearDown() override {
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            if (gFileManager != nullptr) {
                gFileManager->ReleaseAll();
            }
            delete gFileManager;
            gFileManager = nullptr;
            delete gFileDevice;
            gFileDevice = nullptr;
        }
        GetMemoryManager().Term();
        FileSetInstalledDataMode(0);
        InstallTableResetDigests();
    }
    // Runs `body` on a guest thread with the disc activated and ready.
    void RunGuest(std::function<void()> body) {
        host::startGuestThread("test", [body] {
            sceUmdActivate(1, "disc0:");
            sceUmdWaitDriveStat(PSP_UMD_READY);
            body();
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }
    // One frame: the pump, then a wait of a frame.
    static void Frame() {
        gFileManager->Update();
        sceKernelDelayThread(33333);
    }
    // Frames until the file is loaded (or the limit); the number of frames taken.
    static int PumpUntilLoaded(FileBase* file, int limit = 300) {
        for (int n = 0; n < limit; ++n) {
            if (file->IsLoaded()) {
                return n;
            }
            Frame();
        }
        return file->IsLoaded() ? limit : -1;
    }
    static CHeap* Heap() { return MemRootHeap(kHeapMode); }
    static std::string Text(const FileBase* f) {
        return std::string(static_cast<const char*>(f->GetData()),
                           static_cast<size_t>(f->GetSize()));
    }

    std::filesystem::path root_;
    std::string disc_;
    std::string ms_;
};
