#pragma once
// The set-up the program benchmarks share: a disc as mkdisc writes it (the module files, the
// season archive and the resident files the start and boot missions read) in a scratch folder
// of this process, and a fresh platform as the program entry sets it up.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "platform/base/HostOptions.h"
#include "platform/display/Display.h"
#include "platform/host/PlatformReset.h"
#include "platform/kernel/Kernel.h"
#include "standard/app/AppSystem.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/StdFixtures.h"

namespace benchplatform {

inline std::filesystem::path BenchRoot() {
    return std::filesystem::temp_directory_path() /
           ("standard-app-bench-" + std::to_string(::getpid()));
}

// The game starts with the idle mission (first request 25). False when the disc could not be
// written.
inline bool FreshPlatform() {
    namespace fs = std::filesystem;
    const fs::path root = BenchRoot();
    fs::remove_all(root);
    const fs::path modules = root / "disc/PSP_GAME/USRDIR/append/korvath/bin/module";
    fs::create_directories(modules);
    fs::create_directories(root / "ms");
    for (const char* m : {"libfont.prx", "libdeflt.prx", "libsfmt11213.prx"}) {
        std::ofstream(modules / m) << "stand-in\n";
    }
    bool written = stdfix::writeDiscFileById((root / "disc").string(), 298,
                                             simtables::buildArchive(simtables::defaultWorld()));
    static const auto resident = stdfix::residentDiscFiles();
    for (const auto& [id, data] : resident) {
        written = stdfix::writeDiscFileById((root / "disc").string(), id, data) && written;
    }
    host::HostOptions opts;
    opts.discDir = (root / "disc").string();
    opts.msDir = (root / "ms").string();
    opts.settings.push_back("standard.first_request=25");
    host::setOptions(opts);
    host::resetPlatform();
    host::startDisplay();
    return written;
}

// FreshPlatform with every file of the sample disc written as well (the menu benchmarks' packs).
inline bool FreshSampleDiscPlatform() {
    if (!FreshPlatform()) {
        return false;
    }
    const std::string disc = (BenchRoot() / "disc").string();
    bool written = true;
    for (const auto& [id, data] : stdfix::sampleDiscFiles()) {
        written = stdfix::writeDiscFileById(disc, id, data) && written;
    }
    return written;
}

// The frames a second of the loop and "x30fps", how many of them fit in one 30 Hz frame.
inline void FrameRateCounters(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x30fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / 30.0,
                                                  benchmark::Counter::kIsRate);
}

// Runs `body(app)` on the program's main guest thread with the application booted and started,
// then ends the application and returns once the scheduler has nothing left to run. A boot that
// does not end skips the benchmark.
template <class Body>
inline void RunStartedApp(benchmark::State& state, Body&& body) {
    host::startGuestThread(
        "user_main",
        [&state, &body] {
            AppSystem app;
            app.Init();
            if (!app.BootLoop()) {
                state.SkipWithError("the boot loop did not end");
                return 0;
            }
            app.Start();
            body(app);
            app.End();
            app.Term();
            return 0;
        },
        32, 0x40000, PSP_THREAD_ATTR_USER | PSP_THREAD_ATTR_VFPU);
    host::runScheduler();
}

inline void RemoveBenchRoot() {
    std::filesystem::remove_all(BenchRoot());
}

}  // namespace benchplatform
