// The media libraries' load, in a program that does not link the shared ones: with the decoders
// linked in, nothing is loaded; otherwise their dependencies' static initialisers run, and
// allocate, only when the kit loads them.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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
#if KIT_MEDIA_STATIC
    EXPECT_FALSE(mapped("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)));
    EXPECT_FALSE(mapped("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR)));
#else
    EXPECT_TRUE(mapped("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR)));
#endif
    EXPECT_EQ(acrossLoad, 0);
    EXPECT_EQ(control, 1);  // the game heap does serve this thread's own allocations
}

INSTANTIATE_TEST_SUITE_P(OnFirstUseOrAhead, MediaLibsLoad, ::testing::Bool());

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LOAD_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LOAD_TEST_ASAN 1
#endif

// The first movie's decoders allocate a few megabytes from the heap of the thread that starts
// the load as soon as the libraries are ready: those pages are already resident then.
TEST(MediaLibsLoadHeap, TheFirstDecodersHeapIsResidentWhenTheLibrariesAreReady) {
#ifdef LOAD_TEST_ASAN
    GTEST_SKIP() << "the address sanitizer's allocator keeps freed blocks aside";
#else
    kit::preloadMediaLibs();
    ASSERT_NE(kit::mediaLibs(), nullptr);
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t bytes = 3 << 20;  // a 480x272 stream's probe takes about 3.4 MB
    auto* block = static_cast<unsigned char*>(std::malloc(bytes));
    ASSERT_NE(block, nullptr);
    auto* from = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(block) + page - 1) &
                                                  ~uintptr_t(page - 1));
    const size_t pages = (bytes - size_t(from - block)) / page;
    std::vector<unsigned char> resident(pages);
    ASSERT_EQ(mincore(from, pages * page, resident.data()), 0);
    size_t missing = 0;
    for (unsigned char r : resident)
        missing += (r & 1) == 0;
    std::free(block);
    EXPECT_EQ(missing, 0u) << "of " << pages << " pages";
#endif
}

#if !KIT_MEDIA_STATIC && defined(__x86_64__)
constexpr const char* kTimerResolution = "_ZN3hwy8platform15TimerResolutionEv";

struct TimerSlot {
    bool found = false;      // libhwy is mapped
    void* target = nullptr;  // where its call of the timer measurement goes
};

// Reads libhwy's procedure linkage slot for the timer measurement (bound at load: the kit
// loads the libraries with every reference resolved).
int findTimerSlot(dl_phdr_info* info, size_t, void* out) {
    if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, "/libhwy.so") == nullptr)
        return 0;
    auto& slot = *static_cast<TimerSlot*>(out);
    slot.found = true;
    const ElfW(Dyn)* dynamic = nullptr;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
            dynamic =
                reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
    if (dynamic == nullptr)
        return 1;
    // The loader leaves these entries as addresses in the mapped library.
    auto at = [&](ElfW(Addr) a) { return a < info->dlpi_addr ? a + info->dlpi_addr : a; };
    const ElfW(Rela)* rela = nullptr;
    const ElfW(Sym)* symbols = nullptr;
    const char* names = nullptr;
    size_t bytes = 0;
    for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
        if (d->d_tag == DT_JMPREL)
            rela = reinterpret_cast<const ElfW(Rela)*>(at(d->d_un.d_ptr));
        else if (d->d_tag == DT_PLTRELSZ)
            bytes = d->d_un.d_val;
        else if (d->d_tag == DT_SYMTAB)
            symbols = reinterpret_cast<const ElfW(Sym)*>(at(d->d_un.d_ptr));
        else if (d->d_tag == DT_STRTAB)
            names = reinterpret_cast<const char*>(at(d->d_un.d_ptr));
    }
    if (rela == nullptr || symbols == nullptr || names == nullptr)
        return 1;
    for (size_t i = 0; i < bytes / sizeof(ElfW(Rela)); ++i) {
        const char* name = names + symbols[ELF64_R_SYM(rela[i].r_info)].st_name;
        if (std::strcmp(name, kTimerResolution) == 0)
            slot.target = *reinterpret_cast<void**>(info->dlpi_addr + rela[i].r_offset);
    }
    return 1;
}

// libhwy's initialiser measures its timer through the libraries' lookup, which searches the
// program first: the call goes to the program's definition, not to the library's own.
TEST(MediaLibsLoadTimer, TheLibrariesCallTheProgramsTimerMeasurement) {
    ASSERT_NE(kit::mediaLibs(), nullptr);
    TimerSlot slot;
    dl_iterate_phdr(&findTimerSlot, &slot);
    if (!slot.found)
        GTEST_SKIP() << "the media libraries do not pull in libhwy here";
    ASSERT_NE(slot.target, nullptr) << "libhwy calls no timer measurement through its slots";
    Dl_info where{}, program{};
    ASSERT_NE(dladdr(slot.target, &where), 0);
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&mapped), &program), 0);
    EXPECT_EQ(where.dli_fbase, program.dli_fbase) << "bound to " << where.dli_fname;
    EXPECT_EQ(slot.target, dlsym(RTLD_DEFAULT, kTimerResolution));
}
#endif

}  // namespace
