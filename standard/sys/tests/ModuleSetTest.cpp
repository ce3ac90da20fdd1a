/*
 * Checks that loading the module set outlasts a missing disc and one failed module start. A guest
 * thread ejects the disc, plans its return and calls LoadAll, while the host scheduler moves the
 * clock; the checks run once the thread has ended.
 */
#include "standard/sys/ModuleSet.h"

#include <gtest/gtest.h>

#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/module/Module.h"
#include "platform/umd/Umd.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/tests/FileTestSupport.h"

namespace {

using ModuleSetTest = FileLayerTest;

TEST_F(ModuleSetTest, WaitsForTheDiscAndRetriesAFailedStart) {
    for (const char* m : ModuleSet::kModules) {
        ASSERT_TRUE(stdfix::writeFile(disc_ + "/PSP_GAME/USRDIR/" + m, stdfix::bytesOf("module")));
    }
    host::failModuleStarts("libdeflt.prx", 1);
    ModuleSet* set = nullptr;
    uint64_t took = 0;
    host::startGuestThread("t", [&] {
        host::ejectDisc();
        sceUmdActivate(1, "disc0:");
        // The return is planned before LoadAll, because that call holds the thread until the disc
        // is back.
        host::scheduleAt(host::nowUs() + 500000, [] { host::insertDisc(); });
        uint64_t start = host::nowUs();
        HeapScope scope(MemRootHeap(kHeapInstance));
        set = new ModuleSet;
        set->LoadAll();
        took = host::nowUs() - start;
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->Count(), 3u);
    for (const char* name : {"libfont.prx", "libdeflt.prx", "libsfmt11213.prx"}) {
        EXPECT_TRUE(host::isModuleStarted(name)) << name;
    }
    // Waited for the disc, and started the deflate library again 3 seconds later.
    EXPECT_GE(took, 3000000u + 500000u);
    set->UnloadAll();
    EXPECT_FALSE(host::isModuleStarted("libfont.prx"));
    // The set was made on this heap in the guest thread, so it is deleted with the same heap
    // current.
    HeapScope scope(MemRootHeap(kHeapInstance));
    delete set;
}

}  // namespace
