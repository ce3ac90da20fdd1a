/*
 * Runs the whole framework life cycle against recording doubles and compares the order of events.
 * TestFramework notes the frame steps and counts memory, while a recording sound layer notes its
 * calls together with the servers that were up at that moment; both write to g_trace, so one list
 * shows how the two interleave. Further tests make a chosen allocation fail, ask to quit early or
 * supply work buffers, and then check that what was started is ended and what was allocated is
 * freed. The trace is global and has to be cleared before a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/framework/Framework.h"
#include "tarn/framework/FrameworkSound.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/yq/YqAdx.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqSystem.h"

namespace {

std::vector<std::string> g_trace;

// The sound layer records its calls with what stood started at that moment.
std::string servers() {
    // The positions are fixed, so "FPVG-" means that the file, pad and vibration servers and
    // graphics are up and the kit is not.
    std::string s;
    s += g_pYqFsServer ? "F" : "-";
    s += g_pYqPadServer ? "P" : "-";
    s += g_pYqVibrateServer ? "V" : "-";
    s += SvSystemIsStarted() ? "G" : "-";
    s += YqAdxIsStarted() ? "K" : "-";
    return s;
}

// The two startup callbacks return 0, with which the start goes on. They also trace some of their
// arguments, so the expected list pins the values as well as the order.
const FrameworkSoundLayer kRecordingLayer = {
    [](const uint32_t areas[4]) -> int32_t {
        g_trace.push_back("UxInit " + servers() + " " + std::to_string(areas[1]) + "," +
                          std::to_string(areas[3]));
        return 0;
    },
    [](const int32_t* config) -> int32_t {
        g_trace.push_back("UxCreatePorts " + servers() + " " + std::to_string(config[0]) + "," +
                          std::to_string(config[1]));
        return 0;
    },
    [] { g_trace.push_back("UxUpdate"); },
    [] { g_trace.push_back("UxDestroyPorts " + servers()); },
    [] { g_trace.push_back("UxExit " + servers()); },
    nullptr,
};

// The overrides pass on to the base class, so the real work still runs, except for an allocation
// that is made to fail. Alloc and Free keep a balance in live, which has to be back at 0 after
// Run.
class TestFramework : public Framework {
  public:
    void* Alloc(uint32_t size, uint32_t alignment) override {
        ++allocCalls;
        // Calls count from 1, so the default failAt of 0 never matches. A refused call still shows
        // in allocCalls but not in live.
        if (allocCalls == failAt)
            return nullptr;
        void* p = Framework::Alloc(size, alignment);
        if (p) {
            ++live;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u);
        }
        return p;
    }
    void Free(void* p) override {
        // Null is not counted, just as Alloc does not count a null result.
        if (p)
            --live;
        Framework::Free(p);
    }
    int FrameBegin() override {
        g_trace.push_back("begin");
        // The vertical blank count is read on a guest thread alone, so beginVcounts stays empty
        // when Run is called outside one.
        if (host::onGuestThread())
            beginVcounts.push_back(sceDisplayGetVcount());
        // Frames count from 1, and the request comes before the base FrameBegin: with quitInFrame
        // at 2, it is made as the second frame opens.
        if (++frames == quitInFrame)
            Quit();
        return Framework::FrameBegin();
    }
    int FrameUpdate() override {
        g_trace.push_back("update");
        return Framework::FrameUpdate();
    }
    int FrameEnd() override {
        g_trace.push_back("end");
        return Framework::FrameEnd();
    }
    int FrameSync() override {
        g_trace.push_back("sync");
        return Framework::FrameSync();
    }
    int FrameFlip() override {
        g_trace.push_back("flip");
        return Framework::FrameFlip();
    }
    int Term() override {
        g_trace.push_back("term");
        return Framework::Term();
    }

    YqAdxConfig& kit() { return kitConfig_; }
    void setQuitFlag() { quit_ = 1; }
    void setInputFlags(int keyboard, int mouse) {
        keyboardFlag_ = keyboard;
        mouseFlag_ = mouse;
    }

    int allocCalls = 0;
    int failAt = 0;
    int live = 0;
    int frames = 0;
    int quitInFrame = 0;
    std::vector<unsigned> beginVcounts;
};

class FrameworkTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        g_trace.clear();
        FrameworkSetSoundLayer(&kRecordingLayer);
    }
    void TearDown() override {
        // The sound layer and the default heap are global and outlive the framework object, so
        // both are put back before the base class tears down.
        FrameworkSetSoundLayer(nullptr);
        YqSetDefaultHeap(KdSystemGetHeap());
        KdTestBase::TearDown();
    }
    static std::vector<std::string> without(const std::vector<std::string>& t,
                                            const std::string& prefix) {
        std::vector<std::string> out;
        // With a start position of 0, rfind can match at the front of the string alone, which
        // makes this a "starts with" test.
        for (const std::string& s : t)
            if (s.rfind(prefix, 0) != 0)
                out.push_back(s);
        return out;
    }
};

TEST_F(FrameworkTest, StartsInOrderRunsWholeFramesAndEndsInReverse) {
    TestFramework fw;
    fw.quitInFrame = 2;  // asked during the frame begin: the frame still completes
    EXPECT_EQ(fw.Run(), 1);
    const std::vector<std::string> expected = {
        // Sound after the servers and graphics, before the kit; ports after the kit.
        "UxInit FPVG- 1048576,1048576",
        "UxCreatePorts FPVGK 8,4",
        "begin",
        "update",
        "UxUpdate",
        "end",
        "sync",
        "flip",
        "begin",
        "update",
        "UxUpdate",
        "end",
        "sync",
        "flip",
        "term",
        // Ports go first, the sound layer after the kit and before graphics and the servers.
        "UxDestroyPorts FPVGK",
        "UxExit FPVG-",
    };
    EXPECT_EQ(g_trace, expected);
    EXPECT_EQ(fw.live, 0);
    EXPECT_EQ(fw.allocCalls, 4);  // platform, graphics, two sound areas
    EXPECT_EQ(servers(), "-----");
    // IsStarted tells what was started during the run and is not reset at the end: it still gives
    // 1 here, although servers() shows nothing running.
    for (auto s : {Framework::kStartedPlatform, Framework::kStartedFileSystem,
                   Framework::kStartedPad, Framework::kStartedGraphics, Framework::kStartedSound,
                   Framework::kStartedKit, Framework::kStartedPorts})
        EXPECT_EQ(fw.IsStarted(s), 1) << s;
    EXPECT_EQ(fw.IsStarted(Framework::kStartedKeyboard), 0);
    EXPECT_EQ(fw.IsStarted(Framework::kStartedMouse), 0);
    EXPECT_EQ(g_pYqKeyboardServer, nullptr);
}

TEST_F(FrameworkTest, QuitBeforeRunStartsAndEndsWithoutAFrame) {
    TestFramework fw;
    fw.setQuitFlag();
    fw.Run();
    // The sound calls are left out of the comparison, which pins that no frame step is traced and
    // that Term still runs.
    EXPECT_EQ(without(g_trace, "Ux"), (std::vector<std::string>{"term"}));
    EXPECT_EQ(fw.live, 0);
}

TEST_F(FrameworkTest, FailureAtTheGraphicsMemoryEndsOnlyWhatStarted) {
    TestFramework fw;
    // Allocations come in the order platform, graphics, two sound areas, so call 2 is the graphics
    // memory.
    fw.failAt = 2;
    // Keyboard and mouse start when their flags are set. Both come up before graphics, so this
    // failure has to end them too.
    fw.setInputFlags(1, 1);
    std::string log = capture([&] { fw.Run(); });
    EXPECT_NE(log.find("******** Framework: cannot run. ********\n"), std::string::npos);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"term"}));  // no sound call, no frame
    EXPECT_EQ(fw.IsStarted(Framework::kStartedPad), 1);
    EXPECT_EQ(fw.IsStarted(Framework::kStartedKeyboard), 1);
    EXPECT_EQ(fw.IsStarted(Framework::kStartedMouse), 1);
    EXPECT_EQ(fw.IsStarted(Framework::kStartedGraphics), 0);
    EXPECT_EQ(fw.IsStarted(Framework::kStartedKit), 0);
    EXPECT_EQ(fw.live, 0);
    EXPECT_EQ(servers(), "-----");
    EXPECT_EQ(g_pYqKeyboardServer, nullptr);
    EXPECT_EQ(g_pYqMouseServer, nullptr);
}

TEST_F(FrameworkTest, FailureAtTheSoundAreasLeavesTheSoundLayerAlone) {
    TestFramework fw;
    // Call 4 is the second sound area. The first has been obtained by then, so live reaches 0
    // again only if that one is freed.
    fw.failAt = 4;
    capture([&] { fw.Run(); });
    EXPECT_EQ(g_trace, (std::vector<std::string>{"term"}));
    EXPECT_EQ(fw.IsStarted(Framework::kStartedGraphics), 1);
    EXPECT_EQ(fw.IsStarted(Framework::kStartedSound), 0);
    EXPECT_EQ(fw.live, 0);
}

TEST_F(FrameworkTest, KitWorkBuffersAreAllocatedOnlyWhenRequestedAndNotGiven) {
    TestFramework given;
    static uint8_t* own = nullptr;
    own = static_cast<uint8_t*>(YqAlloc(YqAdxCriFsWorkSize(&given.kit()) + 64));
    ASSERT_NE(own, nullptr);
    given.kit().crifsEnabled = 1;
    // The buffer is handed over as a guest address. As the field is nonzero, the framework
    // allocates nothing for it: the count stays at 4 and the address is unchanged afterwards.
    given.kit().crifsWork = guest::toGuest(own);
    given.setQuitFlag();
    given.Run();
    EXPECT_EQ(given.allocCalls, 4);
    EXPECT_EQ(given.kit().crifsWork, guest::toGuest(own));
    // The buffer was allocated before Run, so the system heap is made the default again before it
    // is freed.
    YqSetDefaultHeap(KdSystemGetHeap());
    YqFree(own);

    TestFramework requested;
    requested.kit().crifsEnabled = 1;
    requested.kit().rofsEnabled = 1;
    requested.setQuitFlag();
    requested.Run();
    // The usual 4 allocations plus one for each of the two enabled work buffers. Both fields read
    // 0 afterwards, so no address of freed memory stays in the config.
    EXPECT_EQ(requested.allocCalls, 6);
    EXPECT_EQ(requested.kit().crifsWork, 0u);
    EXPECT_EQ(requested.kit().rofsWork, 0u);
    EXPECT_EQ(requested.live, 0);
}

TEST_F(FrameworkTest, RunsOnTheMainThreadWithTheSoundLayerPacedByVerticalBlanks) {
    // Takes out the recording layer that SetUp installed.
    FrameworkSetSoundLayer(nullptr);
    host::startDisplay();
    std::vector<unsigned> vcounts;
    host::startGuestThread("Tarn_Main", [&] {
        TestFramework fw;
        fw.quitInFrame = 5;
        fw.Run();
        // The framework object ends with the thread function, so the counts are copied out for the
        // checks below.
        vcounts = fw.beginVcounts;
        EXPECT_EQ(fw.live, 0);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    ASSERT_EQ(vcounts.size(), 5u);
    for (size_t i = 1; i < vcounts.size(); ++i)
        EXPECT_EQ(vcounts[i] - vcounts[i - 1], 1u);  // one vertical blank per frame
    EXPECT_EQ(servers(), "-----");
}

TEST_F(FrameworkTest, NameKeeps255Characters) {
    TestFramework fw;
    EXPECT_STREQ(fw.GetName(), "Tavira Framework");
    fw.SetName(std::string(300, 'n').c_str());
    EXPECT_EQ(std::string(fw.GetName()), std::string(255, 'n'));
}

}  // namespace
