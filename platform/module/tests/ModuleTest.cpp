/*
 * Drives the module calls against a throwaway disc folder and compares their return codes with
 * what the host layer then reports as started or loaded. The fixture writes the disc files, points
 * the host options at them, then resets the file and module state; teardown resets it again,
 * because that state is global and would carry over into the next test. Disc modules go through
 * load, start, stop and unload by the id that the load returned, while utility modules need no
 * file and are named by number alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/base/HostOptions.h"
#include "platform/io/Io.h"
#include "platform/module/Module.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDir = "disc0:/PSP_GAME/USRDIR/append/korvath/bin/module/";

class Module : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path disc = fs::path(TEST_TMP_ROOT) / "disc";
        fs::remove_all(disc);
        const fs::path dir = disc / "PSP_GAME/USRDIR/append/korvath/bin/module";
        fs::create_directories(dir / "folder.prx");
        // The files hold plain text, so a load depends on the name and on the file being there,
        // not on its contents. The upper-case LIBDEFLT.PRX is loaded below in lower case, which
        // checks that the disc lookup ignores case.
        for (const char* f : {"libfont.prx", "LIBDEFLT.PRX", "libsfmt11213.prx", "other.prx"})
            std::ofstream(dir / f) << "module";
        host::HostOptions o;
        o.discDir = disc.string();
        host::setOptions(o);
        host::resetIo();
        host::setDeviceReady("disc0:", true);
        host::resetModules();
    }
    void TearDown() override {
        host::setOptions(host::HostOptions{});
        host::resetIo();
        host::resetModules();
    }
    static std::string path(const char* name) { return std::string(kDir) + name; }
};

TEST_F(Module, DiscModulesLoadStartStopUnload) {
    SceUID ids[3];
    const char* names[] = {"libfont.prx", "libdeflt.prx", "libsfmt11213.prx"};
    for (int i = 0; i < 3; ++i) {
        ids[i] = sceKernelLoadModule(path(names[i]).c_str(), 0, nullptr);
        ASSERT_GT(ids[i], 0) << names[i];
        EXPECT_FALSE(host::isModuleStarted(names[i]));
        int status = -1;
        EXPECT_EQ(sceKernelStartModule(ids[i], 0, nullptr, &status, nullptr), 0);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(host::isModuleStarted(names[i]));
    }
    EXPECT_NE(ids[0], ids[1]);
    // A module that is still loaded cannot be loaded a second time; the first id stays valid, as
    // the calls after this show.
    EXPECT_EQ(sceKernelLoadModule(path("libfont.prx").c_str(), 0, nullptr),
              kErrorModuleExclusiveLoad);
    EXPECT_EQ(sceKernelStartModule(ids[0], 0, nullptr, nullptr, nullptr),
              kErrorModuleAlreadyStarted);
    // The refused unload changes nothing, so the stop that follows still finds the module started.
    EXPECT_EQ(sceKernelUnloadModule(ids[0]), kErrorModuleNotStopped);
    EXPECT_EQ(sceKernelStopModule(ids[0], 0, nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(host::isModuleStarted("LIBFONT.PRX"));
    EXPECT_EQ(sceKernelStopModule(ids[0], 0, nullptr, nullptr, nullptr), kErrorModuleNotStarted);
    EXPECT_EQ(sceKernelUnloadModule(ids[0]), 0);
    // Unloading retires the id: a second unload and a start both report it as unknown rather than
    // as not started.
    EXPECT_EQ(sceKernelUnloadModule(ids[0]), kErrorModuleUnknownId);
    EXPECT_EQ(sceKernelStartModule(ids[0], 0, nullptr, nullptr, nullptr), kErrorModuleUnknownId);
    // Unloaded, it loads again.
    EXPECT_GT(sceKernelLoadModule(path("libfont.prx").c_str(), 0, nullptr), 0);
}

TEST_F(Module, LoadsOnlyWhatTheDiscHolds) {
    EXPECT_EQ(sceKernelLoadModule(path("missing.prx").c_str(), 0, nullptr), kErrorIoNotFound);
    // This file is on the disc but is not a supported module, which gives a different error from a
    // missing file. A directory with a module's name is refused in the same way.
    EXPECT_EQ(sceKernelLoadModule(path("other.prx").c_str(), 0, nullptr),
              kErrorModuleUnsupportedFile);
    EXPECT_EQ(sceKernelLoadModule(path("folder.prx").c_str(), 0, nullptr),
              kErrorModuleUnsupportedFile);
    // The right name in the wrong folder is not found: the full path counts, not just the file
    // name.
    EXPECT_EQ(sceKernelLoadModule("disc0:/PSP_GAME/libfont.prx", 0, nullptr), kErrorIoNotFound);
    EXPECT_EQ(sceKernelLoadModule("disc0:/../libfont.prx", 0, nullptr), kErrorIoBadPath);
    host::setDeviceReady("disc0:", false);  // the disc is not ready: the caller retries
    EXPECT_EQ(sceKernelLoadModule(path("libfont.prx").c_str(), 0, nullptr), kErrorIoNoDevice);
    host::setDeviceReady("disc0:", true);
    EXPECT_GT(sceKernelLoadModule(path("libfont.prx").c_str(), 0, nullptr), 0);
}

TEST_F(Module, FailedStartKeepsTheModule) {
    // One failure is armed, so the first start fails and the second succeeds with the same id,
    // without loading again.
    host::failModuleStarts("libdeflt.prx", 1);
    const SceUID id = sceKernelLoadModule(path("libdeflt.prx").c_str(), 0, nullptr);
    ASSERT_GT(id, 0);
    EXPECT_EQ(sceKernelStartModule(id, 0, nullptr, nullptr, nullptr), kErrorModuleStartFailed);
    EXPECT_FALSE(host::isModuleStarted("libdeflt.prx"));
    EXPECT_EQ(sceKernelStartModule(id, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(host::isModuleStarted("libdeflt.prx"));
}

TEST_F(Module, UtilityModules) {
    for (int m : {PSP_MODULE_AV_SASCORE, PSP_MODULE_AV_AVCODEC, PSP_MODULE_AV_ATRAC3PLUS,
                  PSP_MODULE_AV_MPEGBASE, PSP_MODULE_NET_COMMON, PSP_MODULE_NET_SSL}) {
        EXPECT_EQ(sceUtilityLoadModule(m), 0) << m;
        EXPECT_TRUE(host::isUtilityModuleLoaded(m));
        EXPECT_EQ(sceUtilityLoadModule(m), kErrorUtilityModuleAlreadyLoaded) << m;
    }
    EXPECT_EQ(sceUtilityUnloadModule(PSP_MODULE_AV_SASCORE), 0);
    EXPECT_FALSE(host::isUtilityModuleLoaded(PSP_MODULE_AV_SASCORE));
    EXPECT_EQ(sceUtilityUnloadModule(PSP_MODULE_AV_SASCORE), kErrorUtilityModuleNotLoaded);
    // 0x0109 and 0x0308 lie just past the last network and audio/video numbers, and 0x0200 lies
    // between the two ranges.
    for (int bad : {0, 0x0109, 0x0200, 0x0308, -1})
        EXPECT_EQ(sceUtilityLoadModule(bad), kErrorUtilityModuleInvalidId) << bad;

    // Loaded by the system before the game asked.
    host::preloadUtilityModule(PSP_MODULE_NET_ADHOC);
    EXPECT_EQ(sceUtilityLoadModule(PSP_MODULE_NET_ADHOC), kErrorUtilityModuleAlreadyLoaded);

    // The older calls name the same modules.
    EXPECT_EQ(sceUtilityLoadAvModule(PSP_AV_MODULE_SASCORE), 0);
    EXPECT_TRUE(host::isUtilityModuleLoaded(PSP_MODULE_AV_SASCORE));
    // The codec is still loaded from the loop above, since only 0x0301 was unloaded: older AV
    // number 0 is 0x0300.
    EXPECT_EQ(sceUtilityLoadAvModule(PSP_AV_MODULE_AVCODEC), kErrorUtilityModuleAlreadyLoaded);
    EXPECT_EQ(sceUtilityUnloadAvModule(PSP_AV_MODULE_SASCORE), 0);
    EXPECT_EQ(sceUtilityLoadAvModule(8), kErrorUtilityModuleInvalidId);
    // Older network number 2 is 0x0101, which was preloaded above.
    EXPECT_EQ(sceUtilityLoadNetModule(PSP_NET_MODULE_ADHOC), kErrorUtilityModuleAlreadyLoaded);
    EXPECT_EQ(sceUtilityUnloadNetModule(PSP_NET_MODULE_COMMON), 0);
    EXPECT_FALSE(host::isUtilityModuleLoaded(PSP_MODULE_NET_COMMON));
    // The older network numbers begin at 1, so 0 is refused here although it is a valid AV number.
    EXPECT_EQ(sceUtilityLoadNetModule(0), kErrorUtilityModuleInvalidId);
}

}  // namespace
