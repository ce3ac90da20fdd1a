#include "platform/host/ProgramMain.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/backend/Backend.h"
#include "platform/base/HostOptions.h"
#include "platform/base/Log.h"
#include "platform/display/Display.h"
#include "platform/ge/Ge.h"
#include "platform/host/GameAllocator.h"
#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "platform/utility/SystemParam.h"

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

}  // namespace

void addPlatformReset(HostFunction<void()> reset) {
    resets().push_back(std::move(reset));
}

void runPlatformResets() {
    for (auto& reset : resets())
        reset();
}

int programMain(int argc, char** argv, const ModuleInfo& module) {
    const char* program = module.name ? module.name : "program";
    HostOptions opts;
    std::string error;
    if (!parseHostOptions(argc, argv, opts, error)) {
        std::fprintf(stderr, "%s: %s\n%s", program, error.c_str(), hostOptionsUsage());
        return kUsageExit;
    }
    if (opts.discDir.empty()) {
        std::fprintf(stderr, "%s: no disc folder given (--disc DIR)\n", program);
        return kNoInputExit;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(opts.discDir, ec)) {
        std::fprintf(stderr, "%s: the disc folder %s does not exist\n", program,
                     opts.discDir.c_str());
        return kNoInputExit;
    }
    setLogLevel(static_cast<LogLevel>(opts.logLevel));
    setOptions(opts);

    if (!checkSystemParamSettings(error)) {
        std::fprintf(stderr, "%s: %s\n%s", program, error.c_str(), hostOptionsUsage());
        return kUsageExit;
    }

    resetPlatform();
    resetHeapFallbacks();
    setBackend(nullptr);  // the next use picks the back end of these options
    setRealtime(opts.realtime || opts.window);
    ge::setRasterThreads(opts.rasterThreads);
    startDisplay();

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
    audioCatchUp();  // the mixed audio lasts as long as the run
    backend().flush();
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

}  // namespace host
