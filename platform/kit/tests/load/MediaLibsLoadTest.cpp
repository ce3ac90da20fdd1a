// The media libraries' load, in a program that does not link them: their dependencies' static
// initialisers run, and allocate, only when the kit loads them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/host/GameAllocator.h"
#include "platform/kernel/Kernel.h"
#include "platform/kit/MediaLibs.h"

namespace {

int g_gameHeapCalls = 0;

// Counts what would be served by the game's heap, then declines: the host allocator serves it.
void* countingAllocate(std::size_t, const void*, bool*) {
    ++g_gameHeapCalls;
    return nullptr;
}
void ignoreRelease(void*, const void*) {}
const host::GameAllocator kCounting{countingAllocate, ignoreRelease, nullptr};

bool mapped(const char* soname) {
    void* h = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

class MediaLibsLoad : public ::testing::TestWithParam<bool> {};

// Each case sees the first load when it runs in a process of its own (as CTest runs them).
TEST_P(MediaLibsLoad, NoAllocationOfTheLoadReachesTheGameHeap) {
    const bool preload = GetParam();
    // A library once mapped stays mapped: a later case in the same process cannot see a load.
    static bool loadedHere = false;
    if (loadedHere)
        GTEST_SKIP() << "the media libraries were loaded by an earlier case of this process";
    loadedHere = true;
    ASSERT_FALSE(mapped("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)));
    host::resetKernel();
    host::setGameAllocator(&kCounting);
    int acrossLoad = -1, control = -1;
    bool loaded = false;
    host::startGuestThread("load", [&] {
        const int before = g_gameHeapCalls;
        if (preload)
            kit::preloadMediaLibs();
        loaded = kit::mediaLibs() != nullptr;
        acrossLoad = g_gameHeapCalls - before;
        delete new int(1);
        control = g_gameHeapCalls - before - acrossLoad;
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    host::setGameAllocator(nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(mapped("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)));
    EXPECT_EQ(acrossLoad, 0);
    EXPECT_EQ(control, 1);  // the game heap does serve this thread's own allocations
}

INSTANTIATE_TEST_SUITE_P(OnFirstUseOrAhead, MediaLibsLoad, ::testing::Bool());

#if defined(__x86_64__)
// libhwy's initialiser calls its timer measurement through the libraries' lookup, which searches
// the program first: the program's definition must be exported for the load to find it.
TEST(MediaLibsLoadTimer, TheLibrariesFindTheProgramsTimerMeasurement) {
    ASSERT_NE(kit::mediaLibs(), nullptr);
    void* hwy = dlopen("libhwy.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (hwy == nullptr)
        GTEST_SKIP() << "the media libraries do not pull in libhwy here";
    const char* name = "_ZN3hwy8platform15TimerResolutionEv";
    void* own = dlsym(hwy, name);
    void* found = dlsym(RTLD_DEFAULT, name);
    dlclose(hwy);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found, own);
    Dl_info where{}, program{};
    ASSERT_NE(dladdr(found, &where), 0);
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&mapped), &program), 0);
    EXPECT_EQ(where.dli_fbase, program.dli_fbase) << where.dli_fname;
}
#endif

}  // namespace
