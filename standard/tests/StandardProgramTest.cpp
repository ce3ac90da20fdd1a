#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/GameAllocator.h"
#include "platform/host/ProgramMain.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "standard/StandardAllocator.h"
#include "standard/app/AppSystem.h"
#include "standard/core/MemoryManager.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace fs = std::filesystem;

namespace {

const host::ModuleInfo kModule{kModuleName, &module_start, 32, 0x1000, PSP_THREAD_ATTR_USER};

class StandardProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::path(TEST_TMP_ROOT) / "program";
        fs::remove_all(root_);
        disc_ = root_ / "disc";
        ms_ = root_ / "ms";
        fs::create_directories(ms_);
        const fs::path modules = disc_ / "PSP_GAME/USRDIR/append/korvath/bin/module";
        fs::create_directories(modules);
        for (const char* m : {"libfont.prx", "libdeflt.prx", "libsfmt11213.prx"}) {
            ASSERT_TRUE(stdfix::writeFile((modules / m).string(), stdfix::bytesOf("stand-in\n")));
        }
        ASSERT_GT(stdfix::writeSampleDiscFiles(disc_.string()), 0);
        ASSERT_TRUE(stdfix::writeDiscFileById(disc_.string(), 298,
                                              simtables::buildArchive(simtables::defaultWorld())));
        StandardInstallAllocator();
        host::resetHeapFallbacks();
    }
    void TearDown() override { host::setGameAllocator(nullptr); }

    // Runs the program entry as main does, with the host options given.
    int Run(std::vector<std::string> options) {
        options.insert(options.begin(),
                       {"standard", "--disc", disc_.string(), "--ms", ms_.string()});
        std::vector<char*> argv;
        for (std::string& o : options) {
            argv.push_back(o.data());
        }
        argv.push_back(nullptr);
        return host::programMain(static_cast<int>(options.size()), argv.data(), kModule);
    }

    fs::path root_, disc_, ms_;
};

// The delivered run and the club game's boot stay within the game heaps: each run (in a
// process of its own, as the program runs) ends with status 0, which the program entry turns
// into 72 when a full game heap made an allocation fall back to the host allocator.
TEST_F(StandardProgramTest, RunsStayWithinTheGameHeaps) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* firstRequest : {"", "1"}) {
        SCOPED_TRACE(firstRequest);
        std::vector<std::string> options = {"--frames", "120"};
        if (*firstRequest != '\0') {
            options.push_back("--set");
            options.push_back(std::string("standard.first_request=") + firstRequest);
        }
        EXPECT_EXIT(std::exit(Run(options)), ::testing::ExitedWithCode(0), "");
    }
}

// On a guest thread operator new serves from the current game heap; one that does not fit is
// served by the host and counted under the heap's name, which fails a run.
TEST_F(StandardProgramTest, AFullHeapIsCountedUnderItsName) {
    guest::clearArena();
    host::resetMemoryBlocks();
    host::resetKernel();
    host::startGuestThread(
        "user_main",
        [] {
            GetMemoryManager().Init();
            const SceUID block =
                sceKernelAllocPartitionMemory(kPartitionUser, "small", PSP_SMEM_Low, 4096, nullptr);
            CHeap small;
            small.Init(nullptr, "SMALL", 7, sceKernelGetBlockHeadAddr(block), 4096, 16);
            {
                HeapScope scope(&small);
                char* fits = new char[256];
                EXPECT_TRUE(guest::contains(fits));
                EXPECT_EQ(host::heapFallbacks().count, 0u);
                char* spills = new char[8192];
                EXPECT_FALSE(guest::contains(spills));
                delete[] spills;
                delete[] fits;
            }
            small.Term();
            sceKernelFreePartitionMemory(block);
            GetMemoryManager().Term();
            return 0;
        },
        32, 0x40000, PSP_THREAD_ATTR_USER);
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    const host::HeapFallbacks f = host::heapFallbacks();
    EXPECT_EQ(f.count, 1u);
    EXPECT_EQ(f.bytes, 8192u);
    EXPECT_EQ(f.lastHeap, "SMALL");
}

}  // namespace
