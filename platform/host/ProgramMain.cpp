#include "platform/host/ProgramMain.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/backend/Backend.h"
#include "platform/base/HostOptions.h"
#include "platform/base/Log.h"
#include "platform/base/SettingKeys.h"
#include "platform/display/Display.h"
#include "platform/font/FontRaster.h"
#include "platform/ge/Ge.h"
#include "platform/host/GameAllocator.h"
#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "platform/net/Net.h"
#include "platform/utility/SystemParam.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define HOST_LEAK_CHECKED 1
#endif

#ifdef HOST_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace host {

namespace {

HostVector<HostFunction<void()>>& resets() {
    static HostVector<HostFunction<void()>> list;
    return list;
}

// The start argument block: each argument as a zero-terminated string, one after the other.
std::vector<char> argumentBlock(const std::vector<std::string>& args) {
    std::vector<char> block;
    for (const std::string& a : args)
        block.insert(block.end(), a.c_str(), a.c_str() + a.size() + 1);
    return block;
}

// A run whose game heap fell back to the host allocator fails, unless it failed already.
int reportHeapFallbacks(int status) {
    const HeapFallbacks fallbacks = heapFallbacks();
    if (fallbacks.count == 0)
        return status;
    std::fprintf(stderr,
                 "[host] heap budget exceeded: %llu allocations (%llu bytes) from the host "
                 "allocator, heap \"%s\"\n",
                 static_cast<unsigned long long>(fallbacks.count),
                 static_cast<unsigned long long>(fallbacks.bytes), fallbacks.lastHeap.c_str());
    return status == 0 ? kHeapBudgetExit : status;
}

// The disc folder: 0 when it is one, else the exit status with `error` set. None given or none
// there is a missing input; a file, an empty folder or a folder without "PSP_GAME" is a wrong
// --disc value (a disc taken out while running is the drive's own state, not an option error).
int checkDiscFolder(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    if (dir.empty()) {
        error = "no disc folder given (--disc DIR)";
        return kNoInputExit;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (!fs::exists(status)) {
        error = "the disc folder " + dir + " does not exist";
        return kNoInputExit;
    }
    if (!fs::is_directory(status)) {
        error = "the disc folder " + dir + " is not a folder";
        return kUsageExit;
    }
    const bool empty = fs::is_empty(dir, ec);
    if (ec) {
        error = "the disc folder " + dir + " cannot be read: " + ec.message();
        return kUsageExit;
    }
    if (empty) {
        error = "the disc folder " + dir + " is empty";
        return kUsageExit;
    }
    if (!fs::is_directory(fs::path(dir) / "PSP_GAME", ec)) {
        error = "the disc folder " + dir + " holds no PSP_GAME folder: not a disc";
        return kUsageExit;
    }
    return 0;
}

// A pad script given must be a file that exists.
bool checkInputFile(const std::string& file, std::string& error) {
    if (file.empty())
        return true;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::is_directory(status)) {
        error = "--input " + file + " is a folder, not a pad script";
        return false;
    }
    if (!std::filesystem::exists(status)) {
        error = "--input " + file + " does not exist";
        return false;
    }
    return true;
}

// The raster paths' primitives and pixels per presented frame, on stderr.
void printGeStats() {
    uint64_t primitives[kGePathCount], pixels[kGePathCount];
    geStats(primitives, pixels);
    const uint64_t frames = presentedFrames();
    const double per = frames ? 1.0 / double(frames) : 0.0;
    std::fprintf(stderr, "ge-stats: %llu frames; per frame: path primitives pixels\n",
                 static_cast<unsigned long long>(frames));
    uint64_t allPrimitives = 0, allPixels = 0;
    for (int i = 0; i < kGePathCount; ++i) {
        allPrimitives += primitives[i];
        allPixels += pixels[i];
        std::fprintf(stderr, "ge-stats: %-16s %12.1f %12.1f\n", gePathName(i),
                     double(primitives[i]) * per, double(pixels[i]) * per);
    }
    std::fprintf(stderr, "ge-stats: %-16s %12.1f %12.1f\n", "all", double(allPrimitives) * per,
                 double(allPixels) * per);
}

}  // namespace

void addPlatformReset(HostFunction<void()> reset) {
    resets().push_back(std::move(reset));
}

void runPlatformResets() {
    for (auto& reset : resets())
        reset();
}

int takeProgramOptions(int argc, const char* const* argv, std::string& error, bool* showUsage) {
    HostOptions opts;
    bool usage = true;
    int status = 0;
    if (!parseHostOptions(argc, argv, opts, error)) {
        status = kUsageExit;
    } else if ((status = checkDiscFolder(opts.discDir, error)) != 0) {
        usage = false;
    } else if (!checkInputFile(opts.inputFile, error) || !checkSettingKeys(opts.settings, error)) {
        status = kUsageExit;
    } else {
        setLogLevel(static_cast<LogLevel>(opts.logLevel));
        setOptions(opts);
        // The values of the system parameters are read from the options just set.
        if (!checkSystemParamSettings(error)) {
            setOptions(HostOptions{});
            status = kUsageExit;
        }
    }
    if (showUsage != nullptr)
        *showUsage = status != 0 && usage;
    return status;
}

int programMain(int argc, char** argv, const ModuleInfo& module) {
    // The host heaps grow kTopPad at a time: a thread's heap otherwise grows by the page, each
    // step a change of the mapping that holds up every other thread's page faults (some five
    // hundred in a run that plays a movie). The pages are met only as they are used.
    constexpr int kTopPad = 4 << 20;
    mallopt(M_TOP_PAD, kTopPad);
    const char* program = module.name ? module.name : "program";
    std::string error;
    bool usage = false;
    if (const int status = takeProgramOptions(argc, argv, error, &usage); status != 0) {
        std::fprintf(stderr, "%s: %s\n%s", program, error.c_str(), usage ? hostOptionsUsage() : "");
        return status;
    }
    const HostOptions& opts = options();
    if (module.preStart != nullptr)
        module.preStart(opts.startArgs);

    resetPlatform();
    resetHeapFallbacks();
    setGlyphMeasureFolder(userGlyphMeasureFolder());
    setBackend(nullptr);  // the next use picks the back end of these options
    setRealtime(opts.realtime || opts.window);
    ge::setRasterThreads(opts.rasterThreads);
    geSetStatsCounting(opts.geStats);
    startDisplay();
    if (!startNetLockstep(error)) {
        std::fprintf(stderr, "[host] fatal: %s\n", error.c_str());
        return kPlatformErrorExit;
    }

    const std::vector<char> args = argumentBlock(opts.startArgs);
    const SceUID thid = sceKernelCreateThread(program, module.start, module.priority,
                                              module.stackSize, module.attr, nullptr);
    if (thid < 0) {
        std::fprintf(stderr, "[host] fatal: cannot create the start thread of %s (0x%08x)\n",
                     program, unsigned(thid));
        return kPlatformErrorExit;
    }
    const int started = sceKernelStartThread(thid, SceSize(args.size()),
                                             const_cast<char*>(args.empty() ? "" : args.data()));
    if (started < 0) {
        std::fprintf(stderr, "[host] fatal: cannot start the start thread of %s (0x%08x)\n",
                     program, unsigned(started));
        return kPlatformErrorExit;
    }

    const StopReason reason = runScheduler();
    finishIoWrites();  // the stick's files are whole when the run ends
    audioCatchUp();    // the mixed audio lasts as long as the run
    if (module.stateDigest != nullptr && reason != StopReason::Deadlock)
        backend().recordState(module.stateName ? module.stateName : "state", module.stateDigest());
    backend().flush();
    if (opts.geStats)
        printGeStats();
    int status = kPlatformErrorExit;
    switch (reason) {
        case StopReason::GameExited:
            log(LogLevel::Info, "the game exited after %llu frames",
                static_cast<unsigned long long>(presentedFrames()));
            status = 0;
            break;
        case StopReason::Requested:
            log(LogLevel::Info, "stopped after %llu frames",
                static_cast<unsigned long long>(presentedFrames()));
            status = 0;
            break;
        case StopReason::AllThreadsEnded:
            log(LogLevel::Info, "every guest thread ended");
            status = 0;
            break;
        case StopReason::Deadlock:
            std::fprintf(stderr,
                         "[host] fatal: dead-lock at %llu us: every guest thread waits and nothing "
                         "can wake any of them\n%s",
                         static_cast<unsigned long long>(nowUs()), describeThreads().c_str());
            status = kPlatformErrorExit;
            break;
    }
    return reportHeapFallbacks(status);
}

void endProgram(int status) {
    std::fflush(nullptr);
    if (options().window)
        std::exit(status);
#ifdef HOST_LEAK_CHECKED
    __lsan_do_leak_check();
#endif
    _exit(status);
}

}  // namespace host
