#pragma once
// Runs the real application object on a fresh platform: a disc tree as mkdisc writes it, the
// program's main thread, AppSystem::Init, the boot loop and Start, then the test's body with
// the running application, then End and Term.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/ctrl/Ctrl.h"
#include "platform/display/Display.h"
#include "platform/host/ProgramMain.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "platform/umd/Umd.h"
#include "standard/app/AppSystem.h"
#include "standard/sys/FileManager.h"
#include "tools/simtables/SimTables.h"
#include "tools/stdfixtures/EventPeopleFixtures.h"
#include "tools/stdfixtures/StdFixtures.h"

inline const std::vector<uint8_t>& SeasonArchiveFile() {
    static const std::vector<uint8_t> gz = simtables::buildArchive(simtables::defaultWorld());
    return gz;
}

// The sample disc's files of the start and boot missions, built once.
inline const std::vector<std::pair<int32_t, std::vector<uint8_t>>>& ResidentDiscFiles() {
    static const std::vector<std::pair<int32_t, std::vector<uint8_t>>> files =
        stdfix::residentDiscFiles();
    return files;
}

inline std::filesystem::path AppRoot() {
    return std::filesystem::path(TEST_TMP_ROOT) / "app";
}

// A disc tree (with `archive` as file 298) and a fresh platform as the program entry sets it up.
// The event people's body sets and trophies and the appearance archives, on the disc that
// FreshPlatform made.
inline void AddEventPeopleFiles() {
    const std::string disc = (AppRoot() / "disc").string();
    for (int32_t id : stdfix::eventArchiveIds()) {
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, stdfix::eventArchive(id).file));
    }
    for (int32_t id : stdfix::appearanceArchiveIds()) {
        ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, stdfix::appearanceArchive(id).file));
    }
}

inline void FreshPlatform(const std::string& firstRequest,
                          const std::vector<uint8_t>& archive = SeasonArchiveFile()) {
    namespace fs = std::filesystem;
    const fs::path root = AppRoot();
    fs::remove_all(root);
    const fs::path modules = root / "disc/PSP_GAME/USRDIR/append/korvath/bin/module";
    fs::create_directories(modules);
    fs::create_directories(root / "ms");
    for (const char* m : {"libfont.prx", "libdeflt.prx", "libsfmt11213.prx"}) {
        std::ofstream(modules / m) << "stand-in\n";
    }
    ASSERT_TRUE(stdfix::writeDiscFileById((root / "disc").string(), 298, archive));
    // The other resident files of the start mission: palettes, font data, texts and sound
    // archives.
    for (const auto& [id, data] : ResidentDiscFiles()) {
        ASSERT_TRUE(stdfix::writeDiscFileById((root / "disc").string(), id, data));
    }
    host::HostOptions opts;
    opts.discDir = (root / "disc").string();
    opts.msDir = (root / "ms").string();
    if (!firstRequest.empty()) {
        opts.settings.push_back("standard.first_request=" + firstRequest);
    }
    host::setOptions(opts);
    // The file layer's installed-data mode and stick watch start as in a fresh program.
    FileSetInstalledDataMode(0);
    FileSetStickWatch(0);
    guest::clearArena();
    host::resetMemoryBlocks();
    host::resetKernel();
    // The file devices and the disc drive map the folders of these options, not of whatever
    // options an earlier whole-platform reset saw.
    host::resetIo();
    host::resetUmd();
    // The pad starts released and without an earlier test's script, whose frames would
    // otherwise replay once the new run's frame count reaches them.
    host::resetCtrl();
    host::runPlatformResets();
    host::startDisplay();
}

// Runs `body` on the program's main thread between AppSystem::Start and AppSystem::End.
inline void RunInApp(const std::function<void(AppSystem&)>& body) {
    host::startGuestThread(
        "user_main",
        [&body] {
            AppSystem app;
            app.Init();
            EXPECT_TRUE(app.BootLoop());
            app.Start();
            body(app);
            app.End();
            app.Term();
            return 0;
        },
        32, 0x40000, PSP_THREAD_ATTR_USER | PSP_THREAD_ATTR_VFPU);
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
}
