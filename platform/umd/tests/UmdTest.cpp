/*
 * Runs the drive calls on guest threads against a small disc folder made for each test, and checks
 * results, callback states and virtual times. SetUp configures the folder before resetting,
 * because the reset decides from it whether a disc is present. Most scenarios go through run(),
 * which also expects every thread to end, so a wait left hanging fails the test. States seen by
 * the drive callback collect in g_states, which is emptied before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/umd/Umd.h"

namespace {

std::vector<int> g_states;

int onDrive(int /*count*/, int stat, void* /*common*/) {
    g_states.push_back(stat);
    return 0;
}

class Umd : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        disc_ = std::filesystem::path(TEST_TMP_ROOT) / info->name();
        std::filesystem::remove_all(disc_);
        std::filesystem::create_directories(disc_ / "PSP_GAME");
        std::ofstream(disc_ / "PSP_GAME" / "a.bin") << "abcd";
        host::HostOptions o;
        o.discDir = disc_.string();
        host::setOptions(o);
        reset();
        g_states.clear();
    }
    void TearDown() override {
        host::setOptions(host::HostOptions{});
        reset();
    }
    // The drive comes last: resetUmd looks up the "disc0:" folder and marks the device not ready,
    // which has to act on the fresh kernel and file layer.
    static void reset() {
        host::resetKernel();
        host::resetIo();
        host::resetUmd();
    }
    static void run(std::function<int()> body) {
        host::startGuestThread("user_main", std::move(body), 32);
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }
    std::filesystem::path disc_;
};

// 0x02 | 0x10 | 0x20 = 0x32. The initing bit is gone once the drive is ready, so the two states
// share only the present bit.
constexpr int kReady = PSP_UMD_PRESENT | PSP_UMD_INITED | PSP_UMD_READY;
constexpr int kSpinning = PSP_UMD_PRESENT | PSP_UMD_INITING;

// Follows one drive from idle through spin-up to ready and back, opening the same file before,
// during and after activation to show that only a ready drive lets it be read.
TEST_F(Umd, ActivationSpinsUpAndMakesTheDiscReadable) {
    run([] {
        const SceUID cb = sceKernelCreateCallback("DVDUMD", onDrive, nullptr);
        EXPECT_EQ(sceUmdRegisterUMDCallBack(cb), 0);
        EXPECT_EQ(sceUmdCheckMedium(), 1);
        EXPECT_EQ(sceUmdGetDriveStat(), PSP_UMD_PRESENT);
        EXPECT_EQ(sceIoOpen("disc0:/PSP_GAME/a.bin", PSP_O_RDONLY, 0), kErrorIoNoDevice);
        EXPECT_EQ(sceUmdActivate(1, "umd0:"), static_cast<int>(0x80010016));
        EXPECT_EQ(sceUmdActivate(1, "disc0:"), 0);
        EXPECT_EQ(sceUmdGetDriveStat(), kSpinning);
        // This wait runs no callbacks, so the notification from the activation stays pending until
        // the callback wait below. The 1000 us also fall well short of the 100000 us spin-up.
        EXPECT_EQ(sceUmdWaitDriveStatWithTimer(PSP_UMD_READY, 1000), kErrorWaitTimeout);
        const uint64_t t0 = host::nowUs();
        EXPECT_EQ(sceUmdWaitDriveStatCB(PSP_UMD_READY, 0), 0);
        // At least 1000 us of the spin-up passed before t0, so no more than a full spin-up can
        // remain.
        EXPECT_LE(host::nowUs() - t0, host::kUmdSpinUpUs);
        EXPECT_EQ(sceUmdGetDriveStat(), kReady);
        // Each callback wait runs the callback with the state of the latest change.
        EXPECT_EQ(g_states, (std::vector<int>{kSpinning, kReady}));
        EXPECT_EQ(sceUmdWaitDriveStatWithTimer(PSP_UMD_READY, 1000), 0);  // already there
        const SceUID fd = sceIoOpen("disc0:/PSP_GAME/a.bin", PSP_O_RDONLY, 0);
        EXPECT_GE(fd, 0);
        sceIoClose(fd);
        pspUmdInfo info{sizeof(info), 0};
        EXPECT_EQ(sceUmdGetDiscInfo(&info), 0);
        EXPECT_EQ(info.type, PSP_UMD_TYPE_GAME);
        // Refused although the drive is ready: with no bit requested there is nothing that could
        // ever be met.
        EXPECT_EQ(sceUmdWaitDriveStat(0), kErrorUmdInvalid);

        EXPECT_EQ(sceUmdDeactivate(1, "disc0:"), 0);
        // The disc is still in the drive, so only the present bit remains after the ready and
        // inited bits drop out.
        EXPECT_EQ(sceUmdGetDriveStat(), PSP_UMD_PRESENT);
        EXPECT_EQ(sceIoOpen("disc0:/PSP_GAME/a.bin", PSP_O_RDONLY, 0), kErrorIoNoDevice);
        EXPECT_EQ(sceUmdUnRegisterUMDCallBack(cb), 0);
        // The first call emptied the slot, so the same id no longer matches.
        EXPECT_EQ(sceUmdUnRegisterUMDCallBack(cb), kErrorUmdInvalid);
        return 0;
    });
}

// Taking the disc out tells the callback, fails reads; putting it back recovers.
TEST_F(Umd, EjectAndInsertFireTheCallbackAndRecover) {
    run([] {
        const SceUID cb = sceKernelCreateCallback("DVDUMD", onDrive, nullptr);
        sceUmdRegisterUMDCallBack(cb);
        sceUmdActivate(1, "disc0:");
        sceUmdWaitDriveStat(PSP_UMD_READY);
        // The wait above ran no callbacks. Delivering what is pending here and then clearing the
        // list keeps the activation's states out of the later comparisons.
        sceKernelCheckCallback();
        g_states.clear();
        const SceUID fd = sceIoOpen("disc0:/PSP_GAME/a.bin", PSP_O_RDONLY, 0);
        char buf[4];
        EXPECT_EQ(sceIoRead(fd, buf, 2), 2);
        // The host takes the disc out 1 ms from now and puts it back 50 ms later.
        host::scheduleAt(host::nowUs() + 1000, [] { host::ejectDisc(); });
        host::scheduleAt(host::nowUs() + 51000, [] { EXPECT_TRUE(host::insertDisc()); });
        EXPECT_EQ(sceUmdWaitDriveStatCB(PSP_UMD_NOT_PRESENT, 0), 0);
        EXPECT_EQ(g_states, (std::vector<int>{PSP_UMD_NOT_PRESENT}));
        EXPECT_EQ(sceUmdCheckMedium(), 0);
        // A handle opened before the ejection reports a missing medium, while a new open below
        // reports a missing device.
        EXPECT_EQ(sceIoRead(fd, buf, 2), kErrorIoNoMedium);
        EXPECT_EQ(sceIoOpen("disc0:/PSP_GAME/a.bin", PSP_O_RDONLY, 0), kErrorIoNoDevice);
        pspUmdInfo info{sizeof(info), 0};
        EXPECT_EQ(sceUmdGetDiscInfo(&info), kErrorUmdNoDisc);

        // Insertion sets the present bit at once, so this wait ends about 50 ms after the
        // ejection, with the whole spin-up still ahead.
        EXPECT_EQ(sceUmdWaitDriveStatCB(PSP_UMD_PRESENT, 0), 0);
        EXPECT_EQ(sceUmdGetDriveStat(), kSpinning);  // still activated: spins up again
        // Makes sure the insertion's notification has been delivered before the list is compared.
        sceKernelCheckCallback();
        EXPECT_EQ(g_states, (std::vector<int>{PSP_UMD_NOT_PRESENT, kSpinning}));
        EXPECT_EQ(sceUmdWaitDriveStatCB(PSP_UMD_READY, 0), 0);
        EXPECT_EQ(g_states, (std::vector<int>{PSP_UMD_NOT_PRESENT, kSpinning, kReady}));
        EXPECT_EQ(sceIoRead(fd, buf, 2), kErrorIoNoMedium);  // the old handle stays dead
        // A stale handle can still be closed without an error.
        EXPECT_EQ(sceIoClose(fd), 0);
        const SceUID again = sceIoOpen("disc0:/PSP_GAME/a.bin", PSP_O_RDONLY, 0);
        EXPECT_EQ(sceIoRead(again, buf, 4), 4);
        sceIoClose(again);
        return 0;
    });
}

// Each call in the table must return the same error, and none may change the drive.
TEST_F(Umd, BadArgumentsAreRefused) {
    run([] {
        // A live kernel object of the wrong kind, to show that the callback check looks at more
        // than whether the id exists.
        const SceUID sema = sceKernelCreateSema("s", 0, 0, 1, nullptr);
        // The calls run while the table is being built, in the order listed. The -1 case includes
        // the present bit, which is set, yet it is refused for its other bits. Deactivation
        // appears only with a null name, as a wrong name gives a different error there.
        const std::pair<const char*, int> cases[] = {
            {"callback: a semaphore", sceUmdRegisterUMDCallBack(sema)},
            {"callback: no object", sceUmdRegisterUMDCallBack(12345)},
            {"activate disc0", sceUmdActivate(1, "disc0")},
            {"activate disc0:/", sceUmdActivate(1, "disc0:/")},
            {"activate DISC0:", sceUmdActivate(1, "DISC0:")},
            {"activate umd0:", sceUmdActivate(1, "umd0:")},
            {"activate null", sceUmdActivate(1, nullptr)},
            {"wait 0", sceUmdWaitDriveStat(0)},
            {"wait 0x40", sceUmdWaitDriveStat(0x40)},
            {"wait ready|0x100", sceUmdWaitDriveStat(PSP_UMD_READY | 0x100)},
            {"timer 0x80", sceUmdWaitDriveStatWithTimer(0x80, 1000)},
            {"cb -1", sceUmdWaitDriveStatCB(-1, 1000)},
            {"wait changed", sceUmdWaitDriveStat(PSP_UMD_CHANGED)},
            {"timer changed", sceUmdWaitDriveStatWithTimer(PSP_UMD_CHANGED, 1000)},
            {"cb changed", sceUmdWaitDriveStatCB(PSP_UMD_CHANGED, 1000)},
            {"deactivate mode 2, null", sceUmdDeactivate(2, nullptr)},
            {"deactivate mode 1, null", sceUmdDeactivate(1, nullptr)},
        };
        for (const auto& [what, r] : cases)
            EXPECT_EQ(r, static_cast<int>(0x80010016)) << what;
        EXPECT_EQ(sceUmdGetDriveStat(), PSP_UMD_PRESENT);  // nothing was activated
        return 0;
    });
}

// Covers both the plain wait and the callback wait, neither with a time-out, so only the cancel
// can end them.
TEST_F(Umd, CancelEndsEveryDriveWait) {
    static std::vector<int> results;
    results.clear();
    for (int i = 0; i < 2; ++i) {
        host::startGuestThread(
            "waiter",
            [i] {
                // Not activated: the drive never gets ready by itself.
                results.push_back(i == 0 ? sceUmdWaitDriveStat(PSP_UMD_READY)
                                         : sceUmdWaitDriveStatCB(PSP_UMD_READY, 0));
                return 0;
            },
            20);
    }
    // A cancel marks only waits that have already begun, so both waiters must be blocked before
    // this thread runs; one that came later would wait without limit.
    host::startGuestThread(
        "canceller",
        [] {
            EXPECT_EQ(sceUmdCancelWaitDriveStat(), 0);
            return 0;
        },
        40);
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    // Both waits return kErrorWaitCancel, written out as its number so that the value itself is
    // tested.
    EXPECT_EQ(results,
              (std::vector<int>{static_cast<int>(0x800201A9), static_cast<int>(0x800201A9)}));
    // A wait after the cancel waits again.
    run([] {
        EXPECT_EQ(sceUmdActivate(1, "disc0:"), 0);
        EXPECT_EQ(sceUmdWaitDriveStat(PSP_UMD_READY), 0);
        return 0;
    });
}

// A cancel from the callback of a callback wait leaves that wait to its time-out; a cancel from
// another thread still ends it.
TEST_F(Umd, CancelFromTheWaitsOwnCallbackDoesNotEndIt) {
    static std::vector<int> results;
    results.clear();
    static SceUID cb;
    run([] {
        cb = sceKernelCreateCallback(
            "cancel",
            [](int, int, void*) {
                results.push_back(sceUmdCancelWaitDriveStat());
                return 0;
            },
            nullptr);
        // Notified before the wait begins, so the callback is pending and runs inside the wait
        // below.
        sceKernelNotifyCallback(cb, 0);
        const uint64_t t0 = host::nowUs();
        // The drive is never activated in this test, so ready cannot arrive and only a cancel or
        // the time-out can end the wait.
        results.push_back(sceUmdWaitDriveStatCB(PSP_UMD_READY, 5000));
        EXPECT_GE(host::nowUs() - t0, 5000u);
        // The other way round: the callback of another thread's wait cancels this wait.
        const SceUID other = sceKernelCreateThread(
            "other",
            [](SceSize, void*) {
                // A PSP callback runs on the thread that created it, so this one is created here
                // for the cancel to come from the other thread.
                const SceUID own = sceKernelCreateCallback(
                    "cancel2", [](int, int, void*) { return sceUmdCancelWaitDriveStat(), 0; },
                    nullptr);
                sceKernelNotifyCallback(own, 0);
                // A plain delay runs no callbacks. It gives the main thread time to enter its wait
                // before the cancel is made.
                sceKernelDelayThread(1000);
                return sceUmdWaitDriveStatCB(PSP_UMD_INITED, 1000);
            },
            40, 0x4000, 0, nullptr);
        sceKernelStartThread(other, 0, nullptr);
        // The limit is far beyond the other thread's delay, so a cancel that failed to arrive
        // would show up as a time-out instead of a hang.
        results.push_back(sceUmdWaitDriveStatWithTimer(PSP_UMD_READY, 100000));
        results.push_back(sceKernelWaitThreadEnd(other, nullptr));  // its own wait timed out
        return 0;
    });
    // In order: the first cancel's own result, the time-out of the wait it left alone, the cancel
    // of the main thread's second wait, and the time-out the other thread returned as its exit
    // status.
    EXPECT_EQ(results,
              (std::vector<int>{0, static_cast<int>(0x800201A8), static_cast<int>(0x800201A9),
                                static_cast<int>(0x800201A8)}));
}

// Waiting for the present bit needs no activation, and inserting a disc into a drive that is not
// activated does not spin it up.
TEST_F(Umd, StartWithoutADiscWaitsForIt) {
    host::ejectDisc();
    run([] {
        EXPECT_EQ(sceUmdCheckMedium(), 0);
        EXPECT_EQ(sceUmdGetDriveStat(), PSP_UMD_NOT_PRESENT);
        host::scheduleAt(host::nowUs() + 500000, [] { host::insertDisc(); });
        EXPECT_EQ(sceUmdWaitDriveStat(PSP_UMD_PRESENT), 0);
        // The clock starts at 0 after the reset, and the wait ends exactly when the insertion
        // fires.
        EXPECT_EQ(host::nowUs(), 500000u);
        EXPECT_EQ(sceUmdActivate(1, "disc0:"), 0);
        EXPECT_EQ(sceUmdWaitDriveStat(PSP_UMD_READY), 0);
        // The spin-up counts from the activation at 500000 us, not from the insertion as such, so
        // ready comes at 600000 us.
        EXPECT_EQ(host::nowUs(), 500000u + host::kUmdSpinUpUs);
        return 0;
    });
    host::HostOptions none;
    host::setOptions(none);
    // The default options name no disc folder, and the drive takes notice of that only when it is
    // reset.
    reset();
    EXPECT_EQ(sceUmdCheckMedium(), 0);
    EXPECT_FALSE(host::insertDisc());  // no disc folder
}

}  // namespace
