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
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/event/EventMenuControllers.h"
#include "standard/menu/player/PlayerMenuControllers.h"
#include "standard/menu/player/StepTabScreen.h"
#include "standard/menu/system/SystemMenuControllers.h"
#include "standard/sys/FileManager.h"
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
        StandardInstallAllocator();
        // As main does before the program starts.
        RegisterSystemMenuControllers();
        RegisterClubMenuControllers();
        RegisterPlayerMenuControllers();
        RegisterEventMenuControllers();
        RegisterStepTabScreens();
        host::resetHeapFallbacks();
    }
    void TearDown() override { host::setGameAllocator(nullptr); }

  public:
    // Runs the program entry as main does, with the host options given.
    int RunProgram(std::vector<std::string> options) {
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
        EXPECT_EXIT(std::exit(RunProgram(options)), ::testing::ExitedWithCode(0), "");
    }
}

// Installed-data mode on (as the boot mission sets it when the installed-data folder exists),
// the sample disc's installed copies on the stick: the start's resident file 298 is read from
// its copy, checked against the built table. Run in a process of its own; the exit status says
// whether the mode is still on after the run (0), or was turned off with the task manager's text
// dialog still open (1) or closed (2).
int RunInstalled(StandardProgramTest& t, std::vector<std::string> options) {
    FileSetInstalledDataMode(1);
    // A first request without a mission, whose drop marks the end of the boot.
    options.push_back("--set");
    options.push_back("standard.first_request=22");
    const int status = t.RunProgram(options);
    if (status != 0) {
        return 10 + status;
    }
    if (FileIsInstalledDataMode() != 0) {
        return 0;
    }
    return gTaskManager != nullptr && !gTaskManager->IsDialogIdle() ? 1 : 2;
}

TEST_F(StandardProgramTest, InstalledCopiesAreReadFromTheStickAndAnAlteredOneIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
        if (!stdfix::installedName(id).empty()) {
            ASSERT_TRUE(stdfix::writeInstalledCopy(ms_.string(), id, data));
        }
    }
    // The boot ends (and the first request is issued) only once file 298 is loaded.
    const std::string booted = "request 22 dropped";
    const fs::path discArchive =
        disc_ / "PSP_GAME/USRDIR/append/korvath/data/sim/SIM_ROM_DATA_ARCH.gz";
    const fs::path copy = fs::path(stdfix::installedRoot(ms_.string())) / "00000291.DAT";
    stdfix::Bytes archive;
    ASSERT_TRUE(stdfix::readFile(discArchive.string(), archive));

    // Without the file on the disc, the copy alone lets the start finish; the mode stays on.
    fs::remove(discArchive);
    EXPECT_EXIT(std::exit(RunInstalled(*this, {"--frames", "120"})), ::testing::ExitedWithCode(0),
                booted);

    // One byte of the copy changed (same size): its digest fails, the file is read from the
    // disc instead and the mode is left for the rest of the run; the player is told with the
    // system text dialog, and once it is closed the start finishes.
    ASSERT_TRUE(stdfix::writeFile(discArchive.string(), archive));
    stdfix::Bytes altered = archive;
    altered[100] ^= 0x01;
    ASSERT_TRUE(stdfix::writeFile(copy.string(), altered));
    EXPECT_EXIT(std::exit(RunInstalled(*this, {"--frames", "120"})), ::testing::ExitedWithCode(1),
                "");
    const fs::path pad = root_ / "close-dialog.txt";
    ASSERT_TRUE(stdfix::writeFile(pad.string(), stdfix::bytesOf("60-64 CROSS\n")));
    EXPECT_EXIT(std::exit(RunInstalled(*this, {"--frames", "200", "--input", pad.string()})),
                ::testing::ExitedWithCode(2), booted);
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
