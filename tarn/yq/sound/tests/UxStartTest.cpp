/*
 * Follows the layer from start to end through a trace of the system calls it makes. UxInit loads
 * the modules, starts wave output and the synthesizer, then creates the mutex and the player
 * thread; UxExit undoes this in reverse. Further tests make a chosen call fail and check both the
 * undo steps and that later calls stay quiet. The last two cover the limits on port and handle
 * counts and the file layer that is told how many handles are busy.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/tests/AudioTestUtil.h"
#include "platform/module/Module.h"
#include "tarn/yq/YqAdx.h"
#include "tarn/yq/sound/UxLayer.h"
#include "tarn/yq/sound/UxPlayerThread.h"
#include "tarn/yq/sound/tests/UxTestSupport.h"

namespace {

using uxtest::trace;

// The whole trace is compared, so an added, missing or reordered call fails the test. The order
// matters: each later step builds on the ones before it.
const std::vector<std::string> kStartCalls = {
    "load 0x301",
    "load 0x300",
    "load 0x302",
    "waveInit",
    "waveStart 16",
    "waveSetSample 2 1024",
    "ssInit 32 1024",
    "ssSetEffect 15 -1 0 0 4096 4096 1 0",
    "createLwMutex ux_sound_mutex 0x300 0",
    "createThread ux_sndp_thread 16 4096",
    "startThread",
};

// The reverse of the start. Starting the wave output, setting its samples, setting the effect and
// starting the thread have no call of their own here.
const std::vector<std::string> kEndCalls = {
    "deleteThread", "deleteLwMutex", "ssExit",       "waveExit",
    "unload 0x302", "unload 0x300",  "unload 0x301",
};

class UxStart : public uxtest::UxTest {};

TEST_F(UxStart, StartsInOrderRendersAndEndsInReverse) {
    run([&] {
        EXPECT_EQ(UxInit(areas_), 0);
        EXPECT_EQ(UxGetInitResult(), 0);
        EXPECT_EQ(trace(), kStartCalls);

        // The player thread runs under its name and priority and feeds wave channel 2.
        UxPlayerThread* t = UxGetPlayerThread();
        ASSERT_NE(t, nullptr);
        SceKernelThreadInfo info{};
        // The kernel call expects the caller to fill in the structure's size beforehand.
        info.size = sizeof info;
        // Kept as a plain id, because the thread object is gone after UxExit while the id is still
        // needed to show that the kernel no longer knows the thread.
        const SceUID thread = t->GetThreadId();
        ASSERT_EQ(sceKernelReferThreadStatus(thread, &info), 0);
        EXPECT_STREQ(info.name, "ux_sndp_thread");
        EXPECT_EQ(info.currentPriority, 16);
        EXPECT_TRUE(UxSoundMutex::Exists());
        const uint64_t before = host::audioFramesMixed();
        // 100 ms at 44100 Hz is about 4410 frames, comfortably over the 2048 that two buffers of
        // 1024 make up.
        sceKernelDelayThread(100000);
        EXPECT_GT(host::audioFramesMixed(), before + 2048);
        ASSERT_NE(UxGetSoundMemory(), nullptr);

        const int32_t config[2] = {4, 2};
        EXPECT_EQ(UxCreatePorts(config), 0);
        // Marks the end of the trace so far, so that only the calls made by the teardown are
        // compared.
        const size_t mark = trace().size();
        UxDestroyPorts();
        UxExit();
        EXPECT_EQ(traceFrom(mark), kEndCalls);
        EXPECT_EQ(UxGetInitResult(), kUxErrorNotStarted);
        EXPECT_EQ(UxGetSoundMemory(), nullptr);
        EXPECT_FALSE(UxSoundMutex::Exists());
        EXPECT_FALSE(host::isUtilityModuleLoaded(0x301));
        EXPECT_LT(sceKernelReferThreadStatus(thread, &info), 0);
    });
}

TEST_F(UxStart, LeavesModulesItDidNotLoad) {
    // Loaded before the layer starts, so UxInit finds the module present and must not count it as
    // its own to unload.
    host::preloadUtilityModule(0x300);
    run([&] {
        EXPECT_EQ(UxInit(areas_), 0);
        const size_t mark = trace().size();
        UxExit();
        const auto end = traceFrom(mark);
        EXPECT_EQ(std::count(end.begin(), end.end(), "unload 0x300"), 0);
        EXPECT_EQ(std::count(end.begin(), end.end(), "unload 0x301"), 1);
    });
    EXPECT_TRUE(host::isUtilityModuleLoaded(0x300));
}

// A failed start is kept, what it started is undone, and the calls that need the synthesizer
// do nothing afterwards; the end then touches nothing.
TEST_F(UxStart, FailedStartIsKeptAndLaterCallsDoNothing) {
    struct Case {
        const char* failing;
        const char* line;  // logged error, or null
        std::vector<std::string> undo;
    };
    // Each undo list holds the steps that had succeeded before the failing one, newest first. When
    // waveStart fails, waveInit has already worked, so waveExit is called; when ssInit fails,
    // ssExit is not.
    const Case cases[] = {
        {"load 0x300", nullptr, {"unload 0x301"}},
        {"waveStart 16",
         "[Ux] sceWaveStart error.\n",
         {"waveExit", "unload 0x302", "unload 0x300", "unload 0x301"}},
        {"ssInit 32 1024",
         "[Ux] sceSsInit error.\n",
         {"waveExit", "unload 0x302", "unload 0x300", "unload 0x301"}},
        {"ssSetEffect 15 -1 0 0 4096 4096 1 0",
         nullptr,
         {"ssExit", "waveExit", "unload 0x302", "unload 0x300", "unload 0x301"}},
        {"createThread ux_sndp_thread 16 4096",
         "[Ux] Thread create was failed. sceKernelCreateThread:80020001\n",
         {"deleteLwMutex", "ssExit", "waveExit", "unload 0x302", "unload 0x300", "unload 0x301"}},
        {"startThread",
         "[Ux] Thread start was failed. sceKernelStartThread:80020001\n",
         {"deleteThread", "deleteLwMutex", "ssExit", "waveExit", "unload 0x302", "unload 0x300",
          "unload 0x301"}},
    };
    const auto bank = uxtest::bankBlock({{"PHDC", audiotest::twoProgramBank().header()},
                                         {"PBDC", audiotest::twoProgramBank().body()}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        // The framework sets the fixture up once per test, so each row tears it down and sets it
        // up again to begin with an empty trace.
        TearDown();
        SetUp();
        uxtest::failAt() = c.failing;
        // The cast makes the code a negative int, which is how the layer returns and stores it;
        // the log prints the same value in hex as 80020001.
        uxtest::failCode() = static_cast<int>(0x80020001);
        testing::internal::CaptureStdout();
        run([&] {
            EXPECT_EQ(UxInit(areas_), static_cast<int>(0x80020001));
            EXPECT_EQ(UxGetInitResult(), static_cast<int>(0x80020001));
            const auto all = trace();
            const auto at = std::find(all.begin(), all.end(), c.failing);
            // Must stop here if the call is absent, since at + 1 below would step past the end.
            ASSERT_NE(at, all.end());
            EXPECT_EQ(std::vector<std::string>(at + 1, all.end()), c.undo);
            EXPECT_EQ(UxGetSoundMemory(), nullptr);
            EXPECT_EQ(UxGetPlayerThread(), nullptr);

            const size_t mark = trace().size();
            const int32_t config[2] = {4, 2};
            // Ports don't depend on the synthesizer, so creating them still succeeds and the calls
            // below reach real ports.
            EXPECT_EQ(UxCreatePorts(config), 0);
            void* data = uxtest::onHeap(bank);
            // Both forms are refused, the copying one and the one in place, so no bank can be
            // bound without the synthesizer.
            EXPECT_EQ(UxBindBank(data, 0, 1), 0);
            EXPECT_EQ(UxBindBank(data, 0, -1), 0);
            EXPECT_EQ(UxPortAddBank(0, 1), kUxErrorNoRegistry);
            UxCueParam p{};
            p.volume = 1;
            p.bankId = 1;
            EXPECT_EQ(UxPortRequest(0, 0, &p), 0);
            EXPECT_EQ(UxAtracCreate(1, 2, 0, 1, 1, nullptr), kUxErrorNoKitHandle);
            EXPECT_EQ(UxCountBusyVoices(), 0);
            UxCollectGarbage();
            UxUpdate();
            EXPECT_EQ(UxPortCountVoices(0), 0);
            UxDestroyPorts();
            UxExit();
            // An empty trace proves that neither the calls above nor UxExit touched the system
            // again, so nothing is undone twice.
            EXPECT_EQ(traceFrom(mark), std::vector<std::string>{});
            YqFree(data);
        });
        const std::string out = testing::internal::GetCapturedStdout();
        if (c.line) {
            EXPECT_NE(out.find(c.line), std::string::npos) << out;
        }
        // Comes from the refused binds, so it is expected in every row, even where the failed
        // start itself logs no line.
        EXPECT_NE(out.find("[Ux] Error: Cannot create memory block.\n"), std::string::npos);
    }
}

TEST_F(UxStart, PortAndHandleCountsFollowTheConfiguration) {
    struct Case {
        int32_t ports, handles;
        int32_t madePorts, madeHandles;
        bool handleFlag;
    };
    // Requests above the limits are cut to 6 ports and 3 handles without an error. The handle flag
    // is set only when at least one handle was made.
    const Case cases[] = {{8, 4, 6, 3, true}, {4, 2, 4, 2, true}, {4, 0, 4, 0, false}};
    for (const Case& c : cases) {
        const int32_t config[2] = {c.ports, c.handles};
        EXPECT_EQ(UxCreatePorts(config), 0);
        EXPECT_EQ(UxGetPortCount(), c.madePorts);
        EXPECT_EQ(UxGetHandleCount(), c.madeHandles);
        EXPECT_EQ((UxGetFlags() & kUxFlagHandles) != 0, c.handleFlag);
        EXPECT_NE(UxGetFlags() & kUxFlagInitialised, 0u);
        EXPECT_NE(UxGetPort(c.madePorts - 1), nullptr);
        EXPECT_EQ(UxGetPort(c.madePorts), nullptr);
        // The first index past the end: the status query returns 0, the same as for an idle
        // handle, while stop reports the bad index.
        EXPECT_EQ(UxAdxGetStatus(c.madeHandles), 0);
        EXPECT_EQ(UxAdxStop(c.madeHandles), kUxErrorBadIndex);
        UxDestroyPorts();
        EXPECT_EQ(UxGetFlags() & kUxFlagInitialised, 0u);
    }
    EXPECT_EQ(UxCreatePorts(nullptr), kUxErrorNullConfig);
}

TEST_F(UxStart, WarnsWhenHandlesExceedTheOpenFiles) {
    static int32_t reserved = -1;
    // The first callback gives the number of files that may be open, here 1, so two handles exceed
    // it. The second receives the count of busy handles.
    const UxFileLayer files = {[] { return int32_t(1); }, [](int32_t n) { reserved = n; }};
    UxSetFileLayer(&files);
    const int32_t config[2] = {4, 2};
    testing::internal::CaptureStdout();
    EXPECT_EQ(UxCreatePorts(config), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[Ux] warning: ADX port number is over ADX max open file.\n");
    EXPECT_EQ(UxGetHandleCount(), 2);  // made all the same
    UxUpdate();
    // No handle is playing, so the count is 0; the initial -1 shows that the callback was really
    // called.
    EXPECT_EQ(reserved, 0);
    UxDestroyPorts();

    // By default the busy handles are handed to the kit's file layer.
    UxSetFileLayer(nullptr);
    // A value other than 0 is set first, so that the 0 read back below can only come from the
    // update.
    YqAdxSetReservedHandles(5);
    testing::internal::CaptureStdout();
    EXPECT_EQ(UxCreatePorts(config), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // The default limit depends on the kit's setup, so the test expects the warning exactly when
    // that limit is below the two handles.
    EXPECT_EQ(out.find("warning") != std::string::npos, YqAdxGetMaxHandles() < 2);
    UxUpdate();
    EXPECT_EQ(YqAdxGetReservedHandles(), 0);
    UxDestroyPorts();
}

}  // namespace
