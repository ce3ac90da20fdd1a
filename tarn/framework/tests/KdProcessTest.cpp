/*
 * Boots scripted processes through KdSystem and checks the launch order, the log text and the
 * state of the process manager frame by frame. A test passes a boot table to boot(), which
 * launches nothing itself; KdSystem::Update, called from frames(), creates the processes through
 * the registered entries and steps them. The test processes look up their behaviour by name and
 * record their launch in g_launched. Other tests cover the copied boot table, the settings block,
 * the boot menu driven by a scripted pad and the order of the task phases.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/ctrl/Ctrl.h"
#include "platform/display/Display.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "platform/utility/SystemParam.h"
#include "tarn/framework/BmModule.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/TaskAccess.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvObject.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqPad.h"

namespace {

// How a test process behaves, by name: frames until ready (0 at construction, -1 never),
// frames until it stops with an error (-1 never), frames until it finishes (-1 never), and
// bytes it allocates and never frees.
struct Behaviour {
    int readyAfter;
    int failAfter;
    int finishAfter;
    uint32_t leak;
};

// Each name that makeTest is registered for needs a row here, since the constructor looks it up
// with at(), which throws for a missing key. The map is not const because the restart test changes
// the TMain row for its run.
std::map<std::string, Behaviour> g_behaviour = {
    {"TReady", {0, -1, -1, 0}},   {"TReady2", {0, -1, -1, 0}},    {"TLate", {3, -1, -1, 0}},
    {"TSilent", {-1, -1, -1, 0}}, {"TFail", {-1, 2, -1, 0}},      {"TLevel100", {1, -1, -1, 0}},
    {"TMain", {0, -1, 5, 0}},     {"TLeakyMain", {0, -1, 5, 96}},
};
std::vector<std::string> g_launched;

class TestProcess : public Task {
  public:
    TestProcess(Task* parent, const char* name) : Task(parent), name_(name) {
        // The row is copied, so a later change to g_behaviour affects only processes launched
        // after it.
        b_ = g_behaviour.at(name_);
        // With the skip flag cleared Phase1Begin is called, and the frame counts depend on it.
        ClearFlags(kSkipPhase1);
        g_launched.push_back(name_);
        if (b_.readyAfter == 0)
            SetStatus(GetStatus() | kStatusReady);
        // The pointer is dropped, so the block outlives the process and shows up in the leak
        // report.
        if (b_.leak)
            YqAlloc(b_.leak);
    }
    void Phase1Begin() override {
        // Counting comes first, so the first call is frame 1 and TFail, with failAfter 2, sets its
        // error in the second call. A value of 0 or -1 never matches here; readiness at 0 is
        // handled in the constructor.
        ++frames_;
        if (frames_ == b_.readyAfter)
            SetStatus(GetStatus() | kStatusReady);
        if (frames_ == b_.failAfter)
            SetStatus(GetStatus() | kStatusError);
        if (frames_ == b_.finishAfter)
            SetStatus(GetStatus() | kStatusFinished);
    }

  private:
    std::string name_;
    Behaviour b_;
    int frames_ = 0;
};

Task* makeTest(Task* parent, const char* name, int32_t, int32_t) {
    return new TestProcess(parent, name);
}

KdProcessEntry g_entries[] = {
    {"TReady", makeTest}, {"TReady2", makeTest},   {"TLate", makeTest}, {"TSilent", makeTest},
    {"TFail", makeTest},  {"TLevel100", makeTest}, {"TMain", makeTest}, {"TLeakyMain", makeTest},
};
// Puts TMain in the boot menu, where the menu test looks for it by process name.
KdProcessMenuEntry g_menu("TMain", "Test Main Sequence");

// A main process that makes a graphics object: "TObjLeak" keeps it when it finishes (created by
// 0x1234), "TObjPending" releases it with countdown 1 when it finishes.
class ObjectProcess : public Task {
  public:
    ObjectProcess(Task* parent, const char* name)
        : Task(parent), keep_(!std::strcmp(name, "TObjLeak")) {
        ClearFlags(kSkipPhase1);
        SetStatus(GetStatus() | kStatusReady);
        // The second argument is the creator address that the leak report prints.
        object_ = new SvObject(nullptr, 0x1234);
        object_->countdown = 1;
    }
    void Phase1Begin() override {
        // The process finishes in its fifth frame either way. Only the release differs: without it
        // the object counts as leaked, with it the object is pending until the object manager
        // deletes it.
        if (++frames_ == 5) {
            if (!keep_)
                object_->Release();
            SetStatus(GetStatus() | kStatusFinished);
        }
    }

  private:
    bool keep_;
    SvObject* object_;
    int frames_ = 0;
};

KdProcessEntry g_objectEntries[] = {
    {"TObjLeak",
     [](Task* p, const char* n, int32_t, int32_t) -> Task* { return new ObjectProcess(p, n); }},
    {"TObjPending",
     [](Task* p, const char* n, int32_t, int32_t) -> Task* { return new ObjectProcess(p, n); }},
};

class KdProcessTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        g_launched.clear();
    }
    void TearDown() override {
        // This also runs after tests that never called KdSystemInit or have already called
        // KdSystemTerm themselves.
        KdSystemTerm();
        EXPECT_EQ(g_pKdProcessManager, nullptr);
        KdTestBase::TearDown();
    }
    void boot(const std::vector<KdBootProcess>& rows, const char* main) {
        // The table gets an end row with level 0 and no name, and it dies when boot() returns.
        // That works because the system keeps its own copy of the rows and names. With main null
        // no automatic boot is set and the menu appears.
        std::vector<KdBootProcess> table = rows;
        table.push_back({0, nullptr, 0, 0});
        ASSERT_EQ(KdSystemInit(), 1);
        ASSERT_EQ(SetSystemBootProcessTable(table.data()), 1);
        if (main) {
            ASSERT_EQ(KdProcessSetAutoBoot(main, 0, 0), 1);
        }
    }
    // Runs frames and returns the log; stops early when the quit bit is set.
    std::string frames(int n, int* quitFrame = nullptr) {
        return capture([&] {
            for (int i = 1; i <= n; ++i) {
                KdSystem::Update(0, 0);
                // Frames count from 1 and quitFrame is written only when the bit is seen, so
                // callers start it at 0 and test for a value above 0. Without quitFrame all n
                // frames run.
                if (quitFrame && (*KdSystemGameState() & kKdGameStateQuit)) {
                    *quitFrame = i;
                    return;
                }
            }
        });
    }
    static size_t at(const std::string& log, const std::string& what) { return log.find(what); }
};

TEST_F(KdProcessTest, BootsLevelByLevelWaitingForEachToReportReady) {
    // TReady2 stands after the level 100 row but launches before it: the order is by level first,
    // then by place in the table. The unregistered name is logged and skipped without stopping the
    // sequence.
    boot({{10, "TReady", 0, 0},
          {10, "TLate", 0, 0},
          {100, "TLevel100", 0, 0},
          {10, "Unregistered", 0, 0},
          {10, "TReady2", 0, 0}},
         "tmain");  // automatic boot names match without regard to case
    // TReady is ready when constructed, so TLate launches in this same frame. TLate needs three
    // frames of its own, which holds back TReady2.
    std::string log = frames(1);
    // A process ready in its constructor lets the next one launch in the same frame.
    EXPECT_EQ(g_launched, (std::vector<std::string>{"TReady", "TLate"}));
    EXPECT_EQ(KdProcessIsBooted(), 0);
    for (int i = 0; i < 20 && !KdProcessIsBooted(); ++i)
        log += frames(1);
    EXPECT_EQ(g_launched,
              (std::vector<std::string>{"TReady", "TLate", "TReady2", "TLevel100", "TMain"}));
    EXPECT_NE(at(log, "[Process] Process name 'Unregistered' is invalid.\n"), std::string::npos);
    EXPECT_NE(at(log, "[Process] Launch 'TLevel100' (0, 0), level 100\n"), std::string::npos);
    EXPECT_NE(at(log, "[Process] Launch 'TMain' (0, 0), level 1000\n"), std::string::npos);
    EXPECT_EQ(KdProcessIsBooted(), 1);
    EXPECT_NE(KdProcessFindProcess("TMain"), nullptr);
    EXPECT_EQ(KdProcessFindProcess("tmain"), nullptr);  // launches and lookups match exactly
    EXPECT_EQ(KdProcessGetMainLaunchCount(), 1);
    EXPECT_EQ(g_pKdProcessManager->GetMenuShown(), 0);  // never shown with an automatic boot
}

TEST_F(KdProcessTest, WarnsOnceAfter180FramesWithoutAnAnswer) {
    boot({{10, "TSilent", 0, 0}, {10, "TReady", 0, 0}}, "TMain");
    // The warning is due in frame 180 exactly: none in the first 179 frames, one in the next, and
    // none in the 200 after that.
    std::string log = frames(179);
    EXPECT_EQ(count(log, "does not respond"), 0);
    log = frames(1);
    EXPECT_EQ(count(log, "[Process] Warning: 'TSilent'("), 1) << log;
    EXPECT_NE(at(log, ") does not respond.\n"), std::string::npos);
    log = frames(200);
    EXPECT_EQ(count(log, "does not respond"), 0);
    // The warning does not end the wait, so TReady behind the silent process is still not launched
    // after 380 frames.
    EXPECT_EQ(g_launched, (std::vector<std::string>{"TSilent"}));
}

TEST_F(KdProcessTest, ABootingProcessThatFailsAbortsTheSequence) {
    // TFail sets its error in its second frame without ever being ready, so TLate after it is not
    // launched.
    boot({{10, "TReady", 0, 0}, {10, "TFail", 0, 0}, {10, "TLate", 0, 0}}, "TMain");
    int quit = 0;
    std::string log = frames(40, &quit);
    EXPECT_NE(at(log, "[Process] Fatal: 'TFail'("), std::string::npos);
    EXPECT_NE(at(log, ") stopped with error.  Sequence aborted.\n"), std::string::npos);
    EXPECT_EQ(g_launched, (std::vector<std::string>{"TReady", "TFail"}));
    // Level 10 ends newest first, then the program is asked to quit.
    size_t failEnd = at(log, "[Process] 'TFail'(");
    size_t readyEnd = at(log, "[Process] 'TReady'(");
    ASSERT_NE(failEnd, std::string::npos);
    ASSERT_NE(readyEnd, std::string::npos);
    EXPECT_LT(failEnd, readyEnd);
    EXPECT_GT(quit, 0);
    EXPECT_TRUE(g_pKdProcessManager->GetStatus() & Task::kStatusFinished);
    EXPECT_EQ(count(log, "Detected leak"), 0) << log;
}

TEST_F(KdProcessTest, MainProcessEndReportsLeaksAndBootsTheGameAgain) {
    // The main process finishes in its fifth frame and leaves its 96 bytes allocated, so 30 frames
    // are enough for an end, a report and another launch.
    boot({{10, "TReady", 0, 0}, {100, "TLevel100", 0, 0}}, "TLeakyMain");
    std::string log = frames(30);
    EXPECT_NE(at(log, "[Process] 'TLeakyMain'("), std::string::npos);
    EXPECT_NE(at(log, "[Process] : **** Fatal: Detected leak on System Heap. ****\n"),
              std::string::npos)
        << log;
    EXPECT_NE(at(log, "[Process] : **** use block count = "), std::string::npos);
    // The first end of the main process names exactly its one leaked block.
    size_t relaunch = log.find("[Process] Launch 'TLevel100'", log.find("Detected leak"));
    ASSERT_NE(relaunch, std::string::npos);
    std::string first = log.substr(0, relaunch);
    EXPECT_EQ(count(first, "[Process] : **** Leak memory block 0x"), 1) << log;
    EXPECT_EQ(count(first, ", allocated at 0x"), 1);
    EXPECT_GE(KdProcessGetMainLaunchCount(), 2);  // level 100 and the main process again
    EXPECT_GE(count(log, "[Process] Launch 'TLevel100'"), 2);

    // Ending the program: everything is shut down and the quit bit is set.
    *KdSystemGameState() |= kKdGameStateEnd;
    int quit = 0;
    log = frames(60, &quit);
    EXPECT_GT(quit, 0);
    EXPECT_NE(at(log, "[Process] 'TReady'("), std::string::npos);
    EXPECT_EQ(g_pKdProcessManager->GetRunning(), nullptr);
}

TEST_F(KdProcessTest, GraphicsObjectsLeftBehindAreReportedWithSerialAndCreator) {
    SvObjectManager::ClearInstance();
    ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
    boot({{10, "TReady", 0, 0}}, "TObjLeak");
    std::string log = frames(12);
    EXPECT_NE(at(log, "[Process] : **** Fatal: Detected leak on Object Memory. ****\n"),
              std::string::npos)
        << log;
    EXPECT_NE(at(log, "[Process] : **** container count = 1 (!= 0) ****\n"), std::string::npos)
        << log;
    EXPECT_NE(at(log, ", created(or enabled) at 0x1234 ****\n"), std::string::npos) << log;
    // The system is shut down here, while the object manager still exists; leaving it to TearDown
    // would put it after Destroy.
    KdSystemTerm();
    SvObjectManager::Destroy();
}

TEST_F(KdProcessTest, TheWaitAfterASequenceHoldsUntilPendingObjectsAreDeleted) {
    SvObjectManager::ClearInstance();
    ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
    boot({{10, "TReady", 0, 0}}, "TObjPending");
    // The main process releases its object and finishes in its fifth frame, so 30 frames would
    // carry the manager well past the wait if nothing held it there.
    std::string log = frames(30);
    // Nothing steps the manager: the released object stays pending and the check waits.
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 1);
    EXPECT_EQ(g_pKdProcessManager->GetState(), KdProcessManager::kStateGameLevelDrain);
    SvObjectManager::Update();
    // The object is still pending after one pass, so another frame must leave the state as it is.
    frames(1);
    EXPECT_EQ(g_pKdProcessManager->GetState(), KdProcessManager::kStateGameLevelDrain);
    SvObjectManager::Update();  // countdown 1: the second pass deletes it
    EXPECT_EQ(SvObjectManager::GetPendingCount(), 0);
    log = frames(2);
    EXPECT_NE(g_pKdProcessManager->GetState(), KdProcessManager::kStateGameLevelDrain);
    EXPECT_EQ(count(log, "Detected leak on Object Memory"), 0) << log;
    KdSystemTerm();
    SvObjectManager::Destroy();
}

TEST_F(KdProcessTest, RestartRequestEndsTheMainProcessAndBootsLevel100Again) {
    boot({{10, "TReady", 0, 0}, {100, "TLevel100", 0, 0}}, "TMain");
    // Set before the first frame, because boot() has not launched TMain yet and the process copies
    // its row when constructed. TMain then ends only on request.
    g_behaviour["TMain"].finishAfter = -1;
    frames(5);
    ASSERT_EQ(KdProcessIsBooted(), 1);
    *KdSystemGameState() |= kKdGameStateRestartGame | kKdGameStateHoldMain;
    frames(5);
    EXPECT_EQ(KdProcessIsBooted(), 1);  // held while bit 4 is set
    *KdSystemGameState() &= ~kKdGameStateHoldMain;
    std::string log = frames(20);
    // The row is restored only after the 20 frames. The second TMain is launched during them and
    // must not finish by itself, or the launch count would go beyond 2.
    g_behaviour["TMain"].finishAfter = 5;
    EXPECT_NE(at(log, "[Process] 'TMain'("), std::string::npos);
    // The main process ends before level 100, so the levels come down in the reverse of their boot
    // order.
    EXPECT_LT(at(log, "[Process] 'TMain'("), at(log, "[Process] 'TLevel100'("));
    EXPECT_EQ(KdProcessGetMainLaunchCount(), 2);
    EXPECT_EQ(count(log, "Launch 'TReady'"), 0);  // level 10 stays up
}

TEST_F(KdProcessTest, BootTableCopyAndKernelBlocks) {
    KdBootProcess rows[] = {{10, "A", 1, 2}, {100, "BC", 3, 4}, {0, nullptr, 0, 0}};
    ASSERT_EQ(SetSystemBootProcessTable(rows), 1);
    const KdBootProcessRow* copy = KdSystemGetBootProcessTable();
    ASSERT_NE(copy, nullptr);
    // One block of 16-byte rows with the end row, then the names with their terminators:
    // 16 x 3 + 2 + 3 = 53 bytes.
    const auto* bytes = reinterpret_cast<const uint8_t*>(copy);
    // The rows store names as 32-bit guest addresses, so the expected positions are worked out
    // from the guest address of the block.
    const uint32_t base = guest::toGuest(copy);
    EXPECT_EQ(copy[0].name.address(), base + 48);
    EXPECT_EQ(copy[1].name.address(), base + 50);
    EXPECT_EQ(copy[1].name.address() + 3 - base, 53u);
    EXPECT_GE(YqHeapGetBlockSize(copy), 53u);
    // The rows as laid out: level, name reference, first and second argument.
    const uint32_t row1[4] = {100, base + 50, 3, 4};
    // Row 1 starts at byte 16, after one row of 16 bytes.
    EXPECT_EQ(std::memcmp(bytes + 16, row1, 16), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 48), "A");
    EXPECT_STREQ(copy[1].name.get(), "BC");
    // The name is a copy and not the caller's pointer, which is what lets boot() pass strings and
    // rows that do not last.
    EXPECT_NE(copy[0].name.get(), rows[0].name);
    const uint32_t endRow[4] = {0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes + 32, endRow, 16), 0);
    YqHeapStats before{}, after{};
    YqHeapGetStats(KdSystemGetHeap(), &before);
    ASSERT_EQ(SetSystemBootProcessTable(rows), 1);  // the first copy is freed
    YqHeapGetStats(KdSystemGetHeap(), &after);
    EXPECT_EQ(before.usedCount, after.usedCount);

    void* p = KdSystemAlloc(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
    SceSize size = 0;
    // The block's id is stored 64 bytes before the returned pointer. One byte of data after that
    // header, kept to steps of 64, gives the minimum size of 128. The id is read before
    // KdSystemFree, because the header goes away with the block.
    SceUID id = *reinterpret_cast<SceUID*>(static_cast<uint8_t*>(p) - 64);
    ASSERT_TRUE(host::memoryBlockInfo(id, nullptr, &size, nullptr));
    EXPECT_GE(size, 128u);
    KdSystemFree(p);
    EXPECT_FALSE(host::memoryBlockInfo(id, nullptr, &size, nullptr));
}

TEST_F(KdProcessTest, InitSettingsFillTheBlockAndTakeTheButtonConvention) {
    for (int cross : {0, 1}) {
        host::HostOptions o;
        o.settings = {cross ? "confirm_button=cross" : "confirm_button=circle"};
        host::setOptions(o);
        host::resetSystemParams();
        ASSERT_EQ(YqPadCreateServer(), 1);
        // The interval is set before KdSystemInitSettings, which takes it over: the time step, the
        // frame interval and word 11 are all expected to be 2. The pad server must exist by then
        // too, as its swap setting is checked below.
        SvSetFrameInterval(2);
        KdSystemInitSettings();
        const KdSettings& s = *KdSystemGetSettings();
        EXPECT_EQ(s.GetFloat(7), 1.0f);
        EXPECT_EQ(s.GetFloat(kKdSettingTimeStep), 2.0f);
        EXPECT_EQ(s.GetFloat(kKdSettingFrameInterval), 2.0f);
        EXPECT_EQ(s.GetFloat(kKdSettingTimeScale), 1.0f);
        EXPECT_EQ(s.words[11], 2u);
        EXPECT_EQ(s.words[kKdSettingMenuPad], 0u);
        EXPECT_EQ(s.words[kKdSettingConfirmButton], uint32_t(cross));
        EXPECT_EQ(s.words[14], 1u);
        EXPECT_EQ(s.words[17], 3u);
        EXPECT_EQ(s.words[kKdSettingDisplayMode], 10u);
        EXPECT_EQ(s.words[kKdSettingFrameTime], 0x3D088889u);
        EXPECT_EQ(YqPadGetSwap(), cross) << "pad swap follows system parameter 9";
        // Starting at -1 makes the check fail if the call leaves buttons unwritten, since both
        // expected values are 0 or 1.
        int language = -1, buttons = -1;
        ASSERT_EQ(sceImposeGetLanguageMode(&language, &buttons), 0);
        EXPECT_EQ(buttons, cross);
        EXPECT_EQ(YqLogGetOutputLevel(), 2);
        EXPECT_EQ(YqLogGetPrintLevel(), 3);
        // Each round creates its own server and expects 1, so this one is taken down first. The
        // interval goes back to 1 for the tests that follow.
        YqPadDestroyServer();
        SvSetFrameInterval(1);
    }
    host::setOptions(host::HostOptions{});
    host::resetSystemParams();
}

TEST_F(KdProcessTest, BootMenuMovesWithRepeatBitsAndLaunchesTheConfirmedEntry) {
    host::startDisplay();
    // The position of TMain is searched for, because the number of menu entries and their order
    // are not fixed by this test.
    int count = 0, target = -1;
    for (KdProcessMenuEntry* e = KdProcessMenuEntry::First(); e; e = e->Next(), ++count)
        if (std::string(e->Process()) == "TMain")
            target = count;
    ASSERT_GE(target, 0);
    // Up once (wrapping back to the last entry), down once, down to TMain, then confirm.
    std::string text = "10 UP\n12 -\n16 DOWN\n18 -\n";
    int frame = 22;
    // The cursor is back at entry 0 here, so target presses of DOWN reach TMain. With target 2
    // they fall on frames 22 and 26, frame ends at 30 and the confirmation comes at 32.
    for (int k = 0; k < target; ++k, frame += 4)
        text += std::to_string(frame) + " DOWN\n" + std::to_string(frame + 2) + " -\n";
    const int confirmFrame = frame + 2;
    text += std::to_string(confirmFrame) + " CIRCLE\n" + std::to_string(confirmFrame + 2) + " -\n";
    host::PadScript pad;
    std::string error;
    ASSERT_TRUE(pad.parse(text, error)) << error;
    host::setPadScript(pad);
    boot({{10, "TReady", 0, 0}}, nullptr);
    std::vector<int> cursors;
    bool shown = false;
    // The thread body uses the local variables by reference, so they have to last until
    // runScheduler returns.
    host::startGuestThread("menu", [&] {
        // The pad manager routes the pad the settings name to the boot menu.
        YqPadCreateServer();
        EXPECT_EQ(BmPadManagerInit(), 1);
        capture([&] {
            for (int i = 0; i < confirmFrame + 10 && !KdProcessIsBooted(); ++i) {
                // The pad is read after the vertical blank and before the update, so the menu
                // works with the input of the same frame.
                sceDisplayWaitVblankStart();
                YqPadUpdate();
                KdSystem::Update(0, 0);
                shown = shown || g_pKdProcessManager->GetMenuShown() != 0;
                // Only changes are recorded, which gives the start position, the last entry, 0
                // again and then each step down to the target.
                if (cursors.empty() || cursors.back() != g_pKdProcessManager->GetMenuCursor())
                    cursors.push_back(g_pKdProcessManager->GetMenuCursor());
            }
        });
        BmPadManagerTerm();
        YqPadDestroyServer();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_TRUE(shown);
    // With a single entry both moves wrap onto the same position, so no change is recorded and
    // there is nothing to compare.
    if (count >= 2) {
        ASSERT_GE(cursors.size(), 3u);
        EXPECT_EQ(cursors[1], count - 1);  // repeat bit 28 moves back, wrapping
        EXPECT_EQ(cursors[2], 0);          // repeat bit 29 moves forward, wrapping
    }
    EXPECT_EQ(cursors.back(), target);
    EXPECT_EQ(KdProcessIsBooted(), 1);
    EXPECT_EQ(g_pKdProcessManager->GetMenuShown(), 0);
    EXPECT_EQ(g_launched, (std::vector<std::string>{"TReady", "TMain"}));
}

// The task phases of one frame, in order, and the halted frame.
std::vector<std::string> g_order;

// Logs each phase it is called for. The four skip flags are cleared so that the system does not
// pass over this task in any of them.
class OrderTask : public Task {
  public:
    explicit OrderTask(TaskSystem* s) : Task(s) {
        ClearFlags(kSkipPhase1 | kSkipPhase2 | kSkipPhase4 | kSkipDraw);
    }
    void Phase1Begin() override { g_order.push_back("phase1"); }
    void Phase2Begin() override { g_order.push_back("phase2"); }
    void Phase4Begin() override { g_order.push_back("phase4"); }
    void DrawBegin() override { g_order.push_back("draw"); }
};

TEST_F(KdProcessTest, OneFrameRunsTheTaskPhasesInOrder) {
    ASSERT_EQ(KdSystemInit(), 1);
    static const KdSystemHooks hooks = {
        [] { g_order.push_back("pre"); },         [] { return true; },
        [] { g_order.push_back("root1"); },       [] { g_order.push_back("renderAll"); },
        [] { g_order.push_back("renderRoot3"); },
    };
    KdSystemSetHooks(&hooks);
    auto* task = new OrderTask(KdSystemGetTaskSystem());
    // Cleared after the setup, so that the log holds the entries of one frame only.
    g_order.clear();
    frames(1);
    // The hooks that log root1 and renderAll are installed too but are not expected in this frame.
    EXPECT_EQ(g_order, (std::vector<std::string>{"pre", "phase1", "phase2", "phase4", "draw",
                                                 "renderRoot3"}));
    KdSystemSetHalt(1);
    KdSystemSetHaltHook([] { g_order.push_back("halt"); });
    task->RequestKill();
    g_order.clear();
    frames(1);
    // While halted, the halt hook runs, the pre hook and phases 1, 2 and 4 do not, and drawing
    // goes on. The task draws once more although its kill was requested, and is deleted by the end
    // of the frame, so the loop below compares its pointer without using it.
    EXPECT_EQ(g_order, (std::vector<std::string>{"halt", "draw", "renderRoot3"}));
    // Killed tasks are still deleted while halted.
    for (Task* t = KdSystemGetTaskSystem()->GetRoot(); t; t = t->GetNextSibling())
        EXPECT_NE(t, task);
}

}  // namespace
