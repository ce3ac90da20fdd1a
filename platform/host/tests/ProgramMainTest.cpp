/*
 * Runs the program entry from options to exit status inside the test process, with tiny guest
 * modules in place of a game, and checks statuses, stderr and written files. scratch() builds the
 * folders the options point at, and run() calls programMain() and then drops the back end so that
 * its files are closed. Guest entry points are plain functions, so they report through globals and
 * statics. These keep their values from one run to the next, and several tests depend on exactly
 * that.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/base/Log.h"
#include "platform/display/Display.h"
#include "platform/host/ProgramMain.h"
#include "platform/io/Io.h"
#include "platform/io/IoWriteBehind.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder with a disc folder, an empty folder, a folder that holds no disc and a plain
// file.
fs::path scratch() {
    // Tests share this folder. Existing folders are accepted and the files rewritten, but what
    // else earlier runs left stays there.
    const fs::path dir = fs::path(TEST_TMP_ROOT) / "program";
    fs::create_directories(dir / "disc" / "PSP_GAME");
    fs::create_directories(dir / "empty");
    // PSP_GAME lies one level too deep here: "notdisc" is neither empty nor a disc, which reaches
    // the last check of the disc folder.
    fs::create_directories(dir / "notdisc" / "disc" / "PSP_GAME");
    std::ofstream(dir / "disc" / "UMD_DATA.BIN") << "x";
    std::ofstream(dir / "file.txt") << "x";
    std::ofstream(dir / "pad.txt") << "30 CROSS\n";
    return dir;
}

// A file that cannot be opened reads as an empty string, so callers notice it by the content or
// size.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int run(std::vector<std::string> args, const host::ModuleInfo& module) {
    // Done before the pointers are taken, since inserting moves the strings.
    args.insert(args.begin(), "prog");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    const int r = host::programMain(int(argv.size()), argv.data(), module);
    host::setBackend(nullptr);  // closes the files of this run
    return r;
}

// A module whose main thread draws a moving bar with two threads, one frame per blank.
std::string g_args;
int drawMain(SceSize, void*) {
    // Static because the helper's lambda captures nothing and can still reach it. Each run stores
    // a new semaphore, the kernel having been reset.
    static SceUID sema;
    sema = sceKernelCreateSema("draw", 0, 0, 1, nullptr);
    // A larger number is a lower priority: at 0x30 (48) the helper draws while the main thread, at
    // 32, waits for the blank.
    const SceUID helper = sceKernelCreateThread(
        "helper",
        [](SceSize, void*) {
            for (;;) {
                sceKernelWaitSema(sema, 1, nullptr);
                auto* px = static_cast<uint32_t*>(guest::toHost(guest::kVramBase));
                // Picks one of the 272 lines from the blank count. Rows are 512 pixels apart with
                // 480 shown: at count 5 it fills pixels 2560 to 3039 with 0xFF050A0F.
                const uint32_t line = sceDisplayGetVcount() % 272;
                for (int x = 0; x < 480; ++x)
                    px[line * 512 + x] = 0xFF000000u | (line * 0x10203u);
            }
            return 0;
        },
        0x30, 0x4000, PSP_THREAD_ATTR_USER, nullptr);
    sceKernelStartThread(helper, 0, nullptr);
    sceDisplaySetMode(0, 480, 272);
    sceDisplaySetFrameBuf(guest::toHost(guest::kVramBase), 512, PSP_DISPLAY_PIXEL_FORMAT_8888,
                          PSP_DISPLAY_SETBUF_NEXTFRAME);
    // Neither thread returns, so the run lasts until the frame limit stops it.
    for (;;) {
        sceKernelSignalSema(sema, 1);
        sceDisplayWaitVblankStart();
    }
    return 0;
}
int drawStart(SceSize arglen, void* argp) {
    // Copies by length, not as a C string, to keep the zero bytes between the arguments.
    g_args.assign(static_cast<const char*>(argp), arglen);
    const SceUID t = sceKernelCreateThread("user_main", drawMain, 32, 0x19000, 0x80004000, nullptr);
    sceKernelStartThread(t, arglen, argp);
    return 0;
}
const host::ModuleInfo kDraw{"draw", drawStart, 32, 0x4000, PSP_THREAD_ATTR_USER};

// Both runs share one process, so equal files also show that the first run leaves nothing behind
// that changes the second's pictures.
TEST(ProgramMain, FrameHashFileIsTheSameOnEveryRun) {
    const fs::path dir = scratch();
    std::string files[2];
    for (int i = 0; i < 2; ++i) {
        const fs::path out = dir / ("hashes" + std::to_string(i) + ".txt");
        ASSERT_EQ(run({"--disc", (dir / "disc").string(), "--frames", "12", "--frame-hashes",
                       out.string(), "QuoriPSP", "x"},
                      kDraw),
                  0);
        files[i] = readFile(out);
    }
    // One line per frame, each beginning with the frame's number, counted from 1.
    EXPECT_EQ(std::count(files[0].begin(), files[0].end(), '\n'), 12);
    EXPECT_EQ(files[0].substr(0, 2), "1 ");
    EXPECT_EQ(files[0], files[1]);
    // The bar moves: consecutive frames differ.
    std::istringstream lines(files[0]);
    std::string a, b;
    std::getline(lines, a);
    std::getline(lines, b);
    // Compares from the first space on; with the frame numbers left in, the lines would differ
    // even for equal pictures.
    EXPECT_NE(a.substr(a.find(' ')), b.substr(b.find(' ')));
    // The length is given because the literal holds zero bytes: 8 + 1 for the first argument and 1
    // + 1 for the second make 11.
    EXPECT_EQ(g_args, std::string("QuoriPSP\0x\0", 11));
}

TEST(ProgramMain, RefusesBadOptionsAndAMissingDisc) {
    const fs::path dir = scratch();
    // `message` is a fragment looked for anywhere in stderr, as the program name and perhaps the
    // option usage are printed around it.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"--bogus", "1", "--disc", (dir / "disc").string()},
         host::kUsageExit,
         "unknown option --bogus"},
        {{"--frames", "x", "--disc", (dir / "disc").string()}, host::kUsageExit, "--frames needs"},
        {{}, host::kNoInputExit, "no disc folder"},
        {{"--disc", (dir / "nowhere").string()}, host::kNoInputExit, "does not exist"},
        {{"--disc", (dir / "file.txt").string()}, host::kUsageExit, "is not a folder"},
        {{"--disc", (dir / "empty").string()}, host::kUsageExit, "is empty"},
        {{"--disc", (dir / "notdisc").string()}, host::kUsageExit, "holds no PSP_GAME folder"},
        {{"--disc", (dir / "disc").string(), "--set", "langauge=1"},
         host::kUsageExit,
         "unknown --set key 'langauge'"},
        {{"--disc", (dir / "disc").string(), "--input", dir.string()},
         host::kUsageExit,
         "is a folder, not a pad script"},
        {{"--disc", (dir / "disc").string(), "--input", (dir / "none.txt").string()},
         host::kUsageExit,
         "none.txt does not exist"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run(c.args, kDraw), c.status);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

// Waits for one blank before leaving, which is why the test expects exactly one presented frame.
int exitStart(SceSize, void*) {
    sceDisplayWaitVblankStart();
    sceKernelExitGame();
    return 0;
}

// The count starts at 0, nobody signals, and the null timeout means no limit, so the only guest
// thread can never wake.
int deadlockStart(SceSize, void*) {
    const SceUID s = sceKernelCreateSema("never", 0, 0, 1, nullptr);
    return sceKernelWaitSema(s, 1, nullptr);
}

// Keys the linked modules declare pass; a good pad script and disc run.
TEST(ProgramMain, AcceptsDeclaredSettingKeysAndAPadScript) {
    const fs::path dir = scratch();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--disc", (dir / "disc").string(), "--frames", "2", "--set", "language=1",
                   "--set", "nickname=Kim", "--input", (dir / "pad.txt").string()},
                  kDraw),
              0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Both keys and the script must pass without a word on stderr.
    EXPECT_EQ(err, "");
}

TEST(ProgramMain, GameExitIsCleanAndADeadlockIsAnError) {
    const fs::path dir = scratch();
    EXPECT_EQ(run({"--disc", (dir / "disc").string()},
                  {"exit", exitStart, 32, 0x4000, PSP_THREAD_ATTR_USER}),
              0);
    // Read after the run has ended, so the count must outlive it.
    EXPECT_EQ(host::presentedFrames(), 1u);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--disc", (dir / "disc").string()},
                  {"stuck", deadlockStart, 32, 0x4000, PSP_THREAD_ATTR_USER}),
              host::kPlatformErrorExit);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("dead-lock"), std::string::npos) << err;
    // The start thread takes the module's name, and the report must list it.
    EXPECT_NE(err.find("thread 'stuck'"), std::string::npos) << err;
}

// A host static lies outside the guest's memory, so the conversion has no guest address to give
// and must end the program.
int foreignStart(SceSize, void*) {
    static int hostVariable;
    return int(guest::toGuest(&hostVariable));
}

TEST(ProgramMainDeathTest, ForeignGuestPointerStopsTheProgram) {
    const fs::path dir = scratch();
    // The run happens in a child process, because this error exits on the spot instead of coming
    // back as programMain()'s return value.
    EXPECT_EXIT(run({"--disc", (dir / "disc").string()},
                    {"foreign", foreignStart, 32, 0x4000, PSP_THREAD_ATTR_USER}),
                ::testing::ExitedWithCode(host::kPlatformErrorExit), "outside guest memory");
}

TEST(ProgramMain, PlatformResetsRunBeforeTheGuest) {
    // Static so that the lambda needs no capture. The reset stays registered for the rest of the
    // process and is called again by later runs, when the test's own locals are long gone.
    static int resets = 0;
    host::addPlatformReset([] { ++resets; });
    const fs::path dir = scratch();
    EXPECT_EQ(run({"--disc", (dir / "disc").string()},
                  {"exit", exitStart, 32, 0x4000, PSP_THREAD_ATTR_USER}),
              0);
    // Exactly one run followed the registration, so a second reset within a run would show as 2.
    EXPECT_EQ(resets, 1);
}

// The hook runs once per run with the start arguments, before any guest code, and not at all
// for options the program refuses.
std::vector<std::vector<std::string>> g_preStarts;
// The value of g_starts when the hook was called, which shows whether guest code had run by then.
int g_startsSeenByHook = 0;
int g_starts = 0;
int countedStart(SceSize, void*) {
    ++g_starts;
    return 0;
}

TEST(ProgramMain, PreStartHookGetsTheStartArgumentsBeforeTheGuest) {
    const fs::path dir = scratch();
    host::ModuleInfo module{"hooked", countedStart, 32, 0x4000, PSP_THREAD_ATTR_USER};
    // Set after the aggregate, which leaves the optional members at their null defaults.
    module.preStart = [](const std::vector<std::string>& args) {
        g_preStarts.push_back(args);
        g_startsSeenByHook = g_starts;
    };
    EXPECT_EQ(
        run({"--disc", (dir / "disc").string(), "--frames", "3", "Vehicle Checker", "x"}, module),
        0);
    ASSERT_EQ(g_preStarts.size(), 1u);
    // The argument with a space arrives whole, and the options before it are not passed on.
    EXPECT_EQ(g_preStarts[0], (std::vector<std::string>{"Vehicle Checker", "x"}));
    EXPECT_EQ(g_startsSeenByHook, 0);
    EXPECT_EQ(g_starts, 1);

    EXPECT_EQ(run({"--disc", (dir / "disc").string()}, module), 0);
    ASSERT_EQ(g_preStarts.size(), 2u);
    // Without start arguments the hook is still called, with an empty list.
    EXPECT_TRUE(g_preStarts[1].empty());
    // The 1 comes from the first run's start; 2 would mean that the hook ran after this run's
    // guest.
    EXPECT_EQ(g_startsSeenByHook, 1);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--disc", (dir / "disc").string(), "--frames", "x"}, module), host::kUsageExit);
    ::testing::internal::GetCapturedStderr();
    // Refused options return before the hook is reached, so the count stays at 2.
    EXPECT_EQ(g_preStarts.size(), 2u);
}

// A game that writes a large file to the stick and exits at once.
constexpr SceSize kSavedBytes = 100000;
int saveStart(SceSize, void*) {
    const SceUID block = sceKernelAllocPartitionMemory(2, "save", 0, kSavedBytes, nullptr);
    auto* bytes = static_cast<uint8_t*>(sceKernelGetBlockHeadAddr(block));
    // A period of 251 does not line up with power-of-two blocks: byte 256 holds 5, not 0, so a
    // block written at the wrong place shows.
    for (SceSize i = 0; i < kSavedBytes; ++i)
        bytes[i] = static_cast<uint8_t>(i % 251);
    const SceUID fd = sceIoOpen("ms0:/SAVE.BIN", PSP_O_WRONLY | PSP_O_CREAT, 0777);
    sceIoWrite(fd, bytes, kSavedBytes);
    sceIoClose(fd);
    // Exits straight after the close, so writes may still be pending when the guest ends.
    sceKernelExitGame();
    return 0;
}

// The writer's writes held until someone waits for them.
std::atomic<bool> g_writesOpen{true};
// Runs in place of the real write and holds it until the gate opens, so the file cannot become
// whole by lucky timing.
ssize_t heldWrite(int fd, const void* data, size_t size, off_t at) {
    while (!g_writesOpen.load())
        std::this_thread::yield();
    return ::pwrite(fd, data, size, at);
}

TEST(ProgramMain, TheRunEndsWithTheStickFilesWhole) {
    const fs::path dir = scratch();
    // Removes a SAVE.BIN of an earlier test run, which could otherwise pass for this one's.
    fs::remove_all(dir / "ms");
    fs::create_directories(dir / "ms");
    // The writer must be up before its write function is replaced.
    while (!host::writebehind::ready())
        std::this_thread::yield();
    host::writebehind::setWriteFunction(&heldWrite);
    g_writesOpen = false;
    std::atomic<bool> over{false};
    const uint64_t waits = host::writebehind::waits();
    // Opens the gate once the count of waits rises above its value from before the run, that is,
    // when something really waits for the writes. If nothing does, `over` opens it after the file
    // was read, and the test fails on the size instead of hanging.
    std::thread opener([&] {
        while (!over.load() && host::writebehind::waits() == waits)
            std::this_thread::yield();
        g_writesOpen = true;
    });
    const int status = run({"--disc", (dir / "disc").string(), "--ms", (dir / "ms").string()},
                           {"save", saveStart, 32, 0x4000, PSP_THREAD_ATTR_USER});
    // Read before `over` is set: after that the held writes could complete the file and hide a run
    // that ended too early.
    const std::string saved = readFile(dir / "ms" / "SAVE.BIN");
    over = true;
    opener.join();
    // Pending writes finish before the normal write function returns. The checks come after this
    // clean-up, so a failed ASSERT cannot leave the thread unjoined or heldWrite installed.
    host::finishIoWrites();
    host::writebehind::setWriteFunction(nullptr);
    EXPECT_EQ(status, 0);
    // An ASSERT, because the loop below indexes `saved` up to this size.
    ASSERT_EQ(saved.size(), kSavedBytes);
    for (SceSize i = 0; i < kSavedBytes; ++i) {
        ASSERT_EQ(static_cast<uint8_t>(saved[i]), i % 251) << i;
    }
}

}  // namespace
