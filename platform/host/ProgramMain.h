#pragma once
// The program entry both games share: parses the host options, sets up the platform, starts the
// module's start thread as the console's loader would and runs the guest until the game exits
// or the frame limit is reached.
// Module of the host layer; it may use every other platform module.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/kernel/Kernel.h"

namespace host {

struct ModuleInfo {
    const char* name;
    SceKernelThreadEntry start;  // module_start(arglen, argp)
    int priority;
    int stackSize;
    SceUInt attr;
    // A digest of the game's own state, written with the frame hashes at the run's end as
    // "<stateName> <digest>" (so a replay checks the state as well as the pictures); optional.
    const char* stateName = nullptr;
    uint64_t (*stateDigest)() = nullptr;
    // Called with the module's start arguments once the options are taken, before the
    // platform is set up: host work the run will need starts here, to go on beside the boot
    // (optional).
    void (*preStart)(const std::vector<std::string>& startArgs) = nullptr;
};

// Exit statuses besides 0 and kPlatformErrorExit (70, a platform error found while running).
constexpr int kUsageExit = 64;       // unknown or malformed option, a --disc folder that is no
                                     // disc, an unknown --set key, an --input that is no file
constexpr int kNoInputExit = 66;     // no disc folder given, or none at that path
constexpr int kHeapBudgetExit = 72;  // the run ended cleanly, but a full game heap made
                                     // allocations fall back to the host allocator

int programMain(int argc, char** argv, const ModuleInfo& module);

// Ends the process with programMain's status once the run's output is out (the C streams
// flushed), without running the static destructors and the shared libraries' exit code: they
// only free what the process gives back anyway, and take about a millisecond (tarn's media
// libraries the most). A run with a window returns through exit() (the window system's
// clean-up runs); sanitizer builds check for leaks first, as their exit would.
[[noreturn]] void endProgram(int status);

// The program entry's first step: parses argv[1..], checks the disc folder, the pad script, the
// --set keys and the system parameters' values, and makes the options this run's options.
// Returns 0, or the exit status to end with (kUsageExit, kNoInputExit) with the message in
// `error`; *showUsage tells whether the option usage belongs after it.
int takeProgramOptions(int argc, const char* const* argv, std::string& error,
                       bool* showUsage = nullptr);

// Registers set-up that must run before each run of the guest (after the kernel is reset):
// platform modules use it to drop state left by an earlier run in the same process.
void addPlatformReset(HostFunction<void()> reset);
// Runs the registered resets (the program entry does; tests may too).
void runPlatformResets();

}  // namespace host
