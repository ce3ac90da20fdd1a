// The utility records before gtest: <sys/stat.h> makes macros of their time fields' names.
#include "platform/utility/SaveData.h"
// (kept apart)
#include "standard/app/TaskSaveLoad.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/HostOptions.h"
#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "standard/app/SaveDataDialogScreen.h"
#include "standard/app/tests/QuickDialogTestSupport.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/FileManager.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/UtilityDrawProxy.h"

namespace fs = std::filesystem;

namespace {

// One savedata request as the observer saw it. The file name is copied, so the record stays valid
// after the request's parameters change; sequence holds the request's multiStatus.
struct Call {
    int mode;
    std::string file;
    int sequence;
};
std::vector<Call> gCalls;
// Optional hook of a test, run after the request is recorded in gCalls. Tests store lambdas in it
// that may refer to their locals, so SetUp and TearDown both empty it.
std::function<void(const SceUtilitySavedataParam&)> gBeforeCall;

class TaskSaveLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The stick's folder carries the test's name and is wiped first, so no save is left over
        // from another test or an earlier run.
        root_ = fs::path(TEST_TMP_ROOT) / (std::string("SaveLoad.") + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        host::resetPlatform();
        host::mapDevice("ms0:", root_.string());
        gCalls.clear();
        gBeforeCall = nullptr;
        QuickDialogs().opened = 0;
        SaveDataDialogScreen::SetCallObserver([](const SceUtilitySavedataParam& p) {
            gCalls.push_back({p.mode, p.fileName, p.multiStatus});
            if (gBeforeCall) {
                gBeforeCall(p);
            }
        });
        TaskManager::SetMsgDialogApi(QuickDialog());
        // Row 9 has to be bound before RunGuest calls CreateTask with the same number.
        TaskManager::BindRow(9, &CreateRowTask<TaskSaveLoad>);
        managers_ = new FrameManagers;
        scenes_ = new TestScenes;
        FileSetStickWatch(1);
    }
    void TearDown() override {
        delete scenes_;
        delete managers_;
        // The row, the dialog functions and the call observer are set through static calls and are
        // not tied to managers_, so they are put back by hand for the next test.
        TaskManager::BindRow(9, nullptr);
        TaskManager::SetMsgDialogApi(MsgDialogApi{});
        SaveDataDialogScreen::SetCallObserver(nullptr);
        gBeforeCall = nullptr;
    }
    // One frame as the game loop would run it. The pending mode is applied before the updates, and
    // the draw has to be there because the savedata utility is started and stepped from it. The
    // delay is in microseconds, so a frame lasts about a thirtieth of a second. Call it on a guest
    // thread.
    static void Frame() {
        gTaskManager->ApplyPendingMode();
        gTaskManager->Update();
        TestScenes::Draw();
        gTaskManager->EndFrame();
        sceKernelDelayThread(33333);
    }
    // Runs `body` on a guest thread with a save/load task in row 9.
    void RunGuest(std::function<void(TaskSaveLoad&)> body) {
        // The body may capture the test's locals by reference, since the scheduler runs the thread
        // to its end before RunGuest returns. An ASSERT inside the body leaves just the body: the
        // test goes on after RunGuest, so later steps must cope with that.
        host::startGuestThread("saveload", [body] {
            TaskBase* t = gTaskManager->CreateTask(9, 0, nullptr);
            EXPECT_NE(t, nullptr);
            if (t != nullptr) {
                Frame();  // the new task's Init
                body(*static_cast<TaskSaveLoad*>(t));
            }
            return 0;
        });
        // Any other stop reason means that a guest thread was left behind, for example one still
        // waiting.
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    }
    // Frames until the task finishes or waits for the player's choice.
    static int Until(TaskSaveLoad& task, bool choice) {
        // Returns the number of frames run, which is 0 if the task is already there, or -1 after
        // 600 frames, about 20 seconds of guest time. With choice set, a finished task also ends
        // the wait, so callers that need the choice must check IsFinished as well.
        for (int n = 0; n < 600; ++n) {
            if (task.IsFinished() || (choice && task.IsWaitingForChoice())) {
                return n;
            }
            Frame();
        }
        return -1;
    }
    // Saves the state to a main slot in two waits: up to the choice of a slot, then to the end of
    // the task. It does not check whether the save succeeded, so that tests can also use it for
    // saves meant to fail; callers look at HasFailed.
    static void SaveMain(TaskSaveLoad& task, int slot) {
        task.Start(false, TaskSaveLoad::kSave, TaskSaveLoad::kTypeMain, &sim_state(), true);
        ASSERT_GE(Until(task, true), 0);
        // A task that ended before asking for a slot would make ChooseSlot pointless. This ASSERT
        // returns from SaveMain alone, not from the caller.
        ASSERT_FALSE(task.IsFinished());
        task.ChooseSlot(slot);
        ASSERT_GE(Until(task, false), 0);
    }
    // A copy of the whole state as raw bytes, so a comparison covers every field without naming
    // them.
    static std::vector<uint8_t> StateBytes() {
        const auto* p = reinterpret_cast<const uint8_t*>(&sim_state());
        return std::vector<uint8_t>(p, p + sizeof(SeasonState));
    }
    // The host folder behind the save folder on ms0:, since SetUp maps ms0: to root_.
    fs::path folder() const { return root_ / "PSP" / "SAVEDATA" / "XKTS40217"; }

    fs::path root_;
    FrameManagers* managers_ = nullptr;
    TestScenes* scenes_ = nullptr;
};

TEST_F(TaskSaveLoadTest, AMainSaveWritesTheSlotThenTheIndexThenTheSystemFile) {
    RunGuest([&](TaskSaveLoad& task) {
        sim_state_clear();
        sim_state().own.funds = 4242;
        SaveMain(task, 3);
        EXPECT_FALSE(task.HasFailed()) << std::hex << task.GetLastError();
        EXPECT_FALSE(task.HadDialog());
    });
    std::vector<Call> writes;
    for (const Call& c : gCalls) {
        // Listings, size checks and reads are also recorded, so the two write modes are picked out
        // to leave the order of the writes.
        if (c.mode == PSP_UTILITY_SAVEDATA_MAKEDATASECURE ||
            c.mode == PSP_UTILITY_SAVEDATA_WRITEDATASECURE) {
            writes.push_back(c);
        }
    }
    ASSERT_EQ(writes.size(), 3u);
    // The order matters: the slot's file is written before the index that lists it, so a save that
    // stops in between cannot list a slot without a file.
    EXPECT_EQ(writes[0].file, "MAIN03.DAT");
    EXPECT_EQ(writes[0].mode, 13);  // a new folder is made by the first write
    EXPECT_EQ(writes[1].file, "MAINIDX.DAT");
    EXPECT_EQ(writes[1].mode, 17);
    EXPECT_EQ(writes[1].sequence, 2);
    EXPECT_EQ(writes[2].file, "SYSTEM.DAT");
    EXPECT_EQ(writes[2].mode, 17);
    EXPECT_EQ(writes[2].sequence, 3);
    for (const char* f : {"MAIN03.DAT", "MAINIDX.DAT", "SYSTEM.DAT"}) {
        EXPECT_TRUE(fs::exists(folder() / f)) << f;
    }

    // Loading the slot back: the index lists it and the state comes back.
    gCalls.clear();
    RunGuest([&](TaskSaveLoad& task) {
        // The state is cleared so that the 4242 checked at the end can come from nowhere but the
        // loaded file.
        sim_state_clear();
        task.Start(false, TaskSaveLoad::kLoad, TaskSaveLoad::kTypeMain, &sim_state(), false);
        ASSERT_GE(Until(task, true), 0);
        const auto* headers = static_cast<const MainSlotHeader*>(task.GetImage());
        ASSERT_NE(headers, nullptr);
        // Slot 3 was saved and gives 2; slot 2 was never written and gives 1. The header's summary
        // repeats the funds, 4242.
        EXPECT_EQ(SaveMainSlotState(headers, 3), 2);
        EXPECT_EQ(SaveMainSlotState(headers, 2), 1);
        EXPECT_EQ(headers[3].summary, 4242);
        task.ChooseSlot(16);  // not a slot: still waiting
        Frame();
        EXPECT_TRUE(task.IsWaitingForChoice());
        EXPECT_FALSE(task.IsFinished());
        task.ChooseSlot(3);
        ASSERT_GE(Until(task, false), 0);
        EXPECT_FALSE(task.HasFailed());
        EXPECT_EQ(sim_state().own.funds, 4242);
    });
}

// The task's savedata screen is a node of the task with its draw object on layer 13; the
// utility is started and stepped from that object's draw, between the frame manager's
// foreign-draw calls.
bool gInForeignDraw = false;
TEST_F(TaskSaveLoadTest, TheUtilityRunsFromTheScreensLayerThirteenObject) {
    std::vector<bool> inside;
    UtilityForeignDrawSetHooks([] { gInForeignDraw = true; }, [] { gInForeignDraw = false; });
    // Samples the flag at the moment of each request. The hooks set it before the foreign draw and
    // clear it after, so a request made from an update would record false.
    gBeforeCall = [&](const SceUtilitySavedataParam&) { inside.push_back(gInForeignDraw); };
    RunGuest([&](TaskSaveLoad& task) {
        auto* screen = dynamic_cast<MenuScreen*>(task.FindNode(0));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen, task.GetScreen());
        ASSERT_NE(task.GetScreen()->GetDrawObject(), nullptr);
        EXPECT_EQ(task.GetScreen()->GetDrawObject()->GetLayer(), 13);
        // A system save has no slot to choose, so the wait below is for the end alone.
        task.Start(false, TaskSaveLoad::kSave, TaskSaveLoad::kTypeSystem, nullptr, true);
        ASSERT_GE(Until(task, false), 0);
        EXPECT_FALSE(task.HasFailed());
    });
    // TearDown does not reset these hooks, so the test does it itself.
    UtilityForeignDrawSetHooks(nullptr, nullptr);
    // The lower bound keeps the loop below from passing on an empty list.
    EXPECT_GE(inside.size(), 3u);  // listing, size check, write
    for (size_t i = 0; i < inside.size(); ++i) {
        EXPECT_TRUE(inside[i]) << "call " << i;
    }
    EXPECT_TRUE(fs::exists(folder() / "SYSTEM.DAT"));
}

TEST_F(TaskSaveLoadTest, AMissingSystemFileIsReportedWithoutADialog) {
    RunGuest([&](TaskSaveLoad& task) {
        // SetUp left the stick empty, so the file cannot be there. That is an answer of its own,
        // told by IsSystemFileMissing, and not a failure.
        task.Start(false, TaskSaveLoad::kLoad, TaskSaveLoad::kTypeSystem, nullptr, false);
        ASSERT_GE(Until(task, false), 0);
        EXPECT_TRUE(task.IsSystemFileMissing());
        EXPECT_FALSE(task.HadDialog());
        EXPECT_FALSE(task.HasFailed());
    });
    EXPECT_EQ(QuickDialogs().opened, 0);
}

TEST_F(TaskSaveLoadTest, ListSlotsBeyondTheListAreIgnoredAndAPulledStickGivesMinusOne) {
    RunGuest([&](TaskSaveLoad& task) {
        task.Start(false, TaskSaveLoad::kSave, TaskSaveLoad::kTypeEditPlayers, nullptr, true);
        ASSERT_GE(Until(task, true), 0);
        ASSERT_FALSE(task.IsFinished());
        // Slot 50 lies beyond the list, so the choice is dropped and the task keeps waiting
        // instead of ending with an error.
        task.ChooseSlot(50);
        Frame();
        EXPECT_TRUE(task.IsWaitingForChoice());
        EXPECT_FALSE(task.IsFinished());
        // The removal comes while the task waits for a choice; one frame is enough to end it, with
        // -1 and no dialog.
        FileStickRemoved();
        Frame();
        EXPECT_TRUE(task.IsFinished());
        EXPECT_EQ(task.GetLastError(), -1);
        EXPECT_FALSE(task.HadDialog());
    });
    EXPECT_EQ(QuickDialogs().opened, 0);
}

TEST_F(TaskSaveLoadTest, AMissingVersusPlayerFileShowsAsNoData) {
    RunGuest([&](TaskSaveLoad& task) {
        // A first save makes the folder with its system file.
        task.Start(false, TaskSaveLoad::kSave, TaskSaveLoad::kTypeSystem, nullptr, true);
        ASSERT_GE(Until(task, false), 0);
        ASSERT_FALSE(task.HasFailed());
        // Without the strict-read option the missing file reads as an empty list, silently.
        task.Start(false, TaskSaveLoad::kLoad, TaskSaveLoad::kTypeVersusPlayers, nullptr, false);
        ASSERT_GE(Until(task, true), 0);
        EXPECT_FALSE(task.HadDialog());
        EXPECT_FALSE(task.HasFailed());
        // The same load on the same task now shows a dialog for the missing file. The code has its
        // top bit set, so the expected value is cast to the signed type that the task returns.
        task.SetStrictRead(true);
        task.Start(false, TaskSaveLoad::kLoad, TaskSaveLoad::kTypeVersusPlayers, nullptr, false);
        ASSERT_GE(Until(task, true), 0);
        EXPECT_TRUE(task.HadDialog());
        EXPECT_EQ(task.GetLastDialogCode(), static_cast<int32_t>(0x80110327));
    });
}

// A save that fails at its slot, its index or its system file leaves the slot saved before
// loadable byte for byte, and the index never lists a slot whose file was not written.
TEST_F(TaskSaveLoadTest, AFailedWriteLeavesTheOldSaveReadable) {
    std::vector<uint8_t> saved;
    RunGuest([&](TaskSaveLoad& task) {
        sim_state_clear();
        sim_state().own.funds = 1111;
        sim_state().own.club_name[0] = 0x30A2;
        sim_state_validate(sim_state());  // a state as the game keeps it
        SaveMain(task, 2);
        ASSERT_FALSE(task.HasFailed());
        saved = StateBytes();
    });
    // One round for each file of a save, in the order of writing. The folder is kept between
    // rounds, so slot 2 has to survive all three failures.
    for (const char* failing : {"MAIN04.DAT", "MAINIDX.DAT", "SYSTEM.DAT"}) {
        const std::string target = failing;
        // The failure is armed just before the matching request, so it hits that file's write and
        // no earlier one. Only the overwrite mode is matched: the folder already exists from the
        // first save, so the slot's file is not written with the mode that makes a folder. The
        // name is captured by value, as the hook is stored outside this scope.
        gBeforeCall = [target](const SceUtilitySavedataParam& p) {
            if (target == p.fileName && p.mode == PSP_UTILITY_SAVEDATA_WRITEDATASECURE) {
                host::failSaveWriteAt(1);
            }
        };
        RunGuest([&](TaskSaveLoad& task) {
            // The funds differ from the 1111 in slot 2, so the new state showing up in the old
            // slot would be noticed.
            sim_state().own.funds = 2222;
            SaveMain(task, 4);
            EXPECT_TRUE(task.HasFailed()) << target;
            EXPECT_TRUE(task.HadDialog()) << target;
        });
        // The hook is removed before the load, so no further failure is armed.
        gBeforeCall = nullptr;
        RunGuest([&](TaskSaveLoad& task) {
            sim_state_clear();
            task.Start(false, TaskSaveLoad::kLoad, TaskSaveLoad::kTypeMain, &sim_state(), false);
            ASSERT_GE(Until(task, true), 0);
            const auto* headers = static_cast<const MainSlotHeader*>(task.GetImage());
            ASSERT_NE(headers, nullptr);
            EXPECT_EQ(SaveMainSlotState(headers, 2), 2) << target;
            // Slot 4 must be unlisted only when its own file failed. In the later rounds that file
            // was written, so its state in the index is left open.
            if (target == "MAIN04.DAT") {
                EXPECT_EQ(SaveMainSlotState(headers, 4), 1) << target;
            }
            task.ChooseSlot(2);
            ASSERT_GE(Until(task, false), 0);
            EXPECT_FALSE(task.HasFailed()) << target;
            const std::vector<uint8_t> now = StateBytes();
            size_t diff = 0;
            // Finds the first byte that differs, so a failure prints its offset: with bytes 0 to
            // 11 equal and byte 12 different, diff is 12. Equal states give the full size.
            while (diff < now.size() && diff < saved.size() && now[diff] == saved[diff]) {
                ++diff;
            }
            EXPECT_EQ(diff, saved.size()) << target << " first difference";
        });
    }
}

// A save over a slot that holds a save, failing at the slot's own file: the slot keeps the
// save made before, listed and loadable byte for byte. Failing after the slot's file (at the
// index or the system file), the slot holds the new save whole: it loads as written.
TEST_F(TaskSaveLoadTest, AFailedOverwriteOfTheSameSlotLeavesAWholeSave) {
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
    for (const char* failing : {"MAIN02.DAT", "MAINIDX.DAT", "SYSTEM.DAT"}) {
        const std::string target = failing;
        // Each round starts without a folder. The first save makes it again, so the overwrite that
        // follows uses the write mode which the hook matches.
        fs::remove_all(folder());
        RunGuest([&](TaskSaveLoad& task) {
            sim_state_clear();
            sim_state().own.funds = 1111;
            sim_state().own.club_name[0] = 0x30A2;
            sim_state_validate(sim_state());
            SaveMain(task, 2);
            ASSERT_FALSE(task.HasFailed());
            before = StateBytes();
            // The changed state stays in memory when this thread ends, and the next one saves it
            // without touching it. So before has funds of 1111 and after has 2222, and the name
            // differs too.
            sim_state().own.funds = 2222;
            sim_state().own.club_name[0] = 0x30A4;
            after = StateBytes();
        });
        gBeforeCall = [target](const SceUtilitySavedataParam& p) {
            if (target == p.fileName && p.mode == PSP_UTILITY_SAVEDATA_WRITEDATASECURE) {
                host::failSaveWriteAt(1);
            }
        };
        RunGuest([&](TaskSaveLoad& task) {
            SaveMain(task, 2);
            EXPECT_TRUE(task.HasFailed()) << target;
            EXPECT_TRUE(task.HadDialog()) << target;
        });
        gBeforeCall = nullptr;
        RunGuest([&](TaskSaveLoad& task) {
            sim_state_clear();
            task.Start(false, TaskSaveLoad::kLoad, TaskSaveLoad::kTypeMain, &sim_state(), false);
            ASSERT_GE(Until(task, true), 0);
            const auto* headers = static_cast<const MainSlotHeader*>(task.GetImage());
            ASSERT_NE(headers, nullptr);
            // The first save listed the slot in the index, so it stays listed whichever write of
            // the second one fails.
            EXPECT_EQ(SaveMainSlotState(headers, 2), 2) << target;
            task.ChooseSlot(2);
            ASSERT_GE(Until(task, false), 0);
            EXPECT_FALSE(task.HasFailed()) << target;
            // If the slot's own file failed, the old 1111 state must load. If the index or the
            // system file failed, the slot's file was already replaced, so the 2222 state must
            // load.
            const std::vector<uint8_t>& expected = target == "MAIN02.DAT" ? before : after;
            const std::vector<uint8_t> now = StateBytes();
            size_t diff = 0;
            while (diff < now.size() && diff < expected.size() && now[diff] == expected[diff]) {
                ++diff;
            }
            EXPECT_EQ(diff, expected.size()) << target << " first difference";
        });
    }
}

// The system record saved and loaded through the task; a main slot deleted: its file erased and
// its header cleared in the index.
TEST_F(TaskSaveLoadTest, SystemDataRoundTripAndASlotDeleted) {
    RunGuest([&](TaskSaveLoad& task) {
        SystemSaveRecord rec{};
        rec.flag = 1;
        rec.text[0] = 0x30B7;
        rec.values[2] = -42;
        task.Start(false, TaskSaveLoad::kSave, TaskSaveLoad::kTypeSystem, &rec, true);
        ASSERT_GE(Until(task, false), 0);
        ASSERT_FALSE(task.HasFailed());
        // Starts as zeros, so flag, text and the -42 can match only if the load filled them in.
        SystemSaveRecord back{};
        task.Start(false, TaskSaveLoad::kLoad, TaskSaveLoad::kTypeSystem, &back, false);
        ASSERT_GE(Until(task, false), 0);
        EXPECT_FALSE(task.IsSystemFileMissing());
        EXPECT_EQ(std::memcmp(&back, &rec, sizeof rec), 0);

        sim_state_clear();
        sim_state_validate(sim_state());
        SaveMain(task, 5);
        ASSERT_FALSE(task.HasFailed());
        task.Start(false, TaskSaveLoad::kDelete, TaskSaveLoad::kTypeMain, nullptr, true);
        ASSERT_GE(Until(task, true), 0);
        task.ChooseSlot(5);
        ASSERT_GE(Until(task, false), 0);
        EXPECT_FALSE(task.HasFailed());
        // This load is started just to read the index again: slot 5 must now give 1, as an unused
        // slot does. Cancel then ends the wait without choosing a slot.
        task.Start(false, TaskSaveLoad::kLoad, TaskSaveLoad::kTypeMain, &sim_state(), false);
        ASSERT_GE(Until(task, true), 0);
        const auto* headers = static_cast<const MainSlotHeader*>(task.GetImage());
        ASSERT_NE(headers, nullptr);
        EXPECT_EQ(SaveMainSlotState(headers, 5), 1);
        task.Cancel();
    });
    EXPECT_FALSE(fs::exists(folder() / "MAIN05.DAT"));
    // Deleting a slot removes its own file but keeps the index, which the other slots share.
    EXPECT_TRUE(fs::exists(folder() / "MAINIDX.DAT"));
}

// A stick too small for the slot: the free-space text is shown, the system's delete list is
// offered and run, and nothing is written.
TEST_F(TaskSaveLoadTest, AFullStickOffersTheDeleteList) {
    host::HostOptions options = host::options();
    // The options are global to the host, so a copy is kept and put back after the run.
    const host::HostOptions saved = options;
    options.settings.push_back("ms_size_mb=1");
    host::setOptions(options);
    host::PadScript pad;
    std::string error;
    std::string script;
    // Presses CROSS at 20 and lets go at 22, then again at 60 and 62, and so on up to 3980: 100
    // presses, to get through the system's screens without knowing when they appear.
    for (int f = 20; f < 4000; f += 40) {
        script += std::to_string(f) + " CROSS\n" + std::to_string(f + 2) + " -\n";
    }
    ASSERT_TRUE(pad.parse(script, error)) << error;
    host::setPadScript(pad);
    RunGuest([&](TaskSaveLoad& task) {
        sim_state_clear();
        sim_state_validate(sim_state());
        task.Start(true, TaskSaveLoad::kSave, TaskSaveLoad::kTypeMain, &sim_state(), true);
        ASSERT_GE(Until(task, true), 0);
        // With too little space the task may end before it asks for a slot, so one is chosen only
        // if it is still running.
        if (!task.IsFinished()) {
            task.ChooseSlot(0);
            ASSERT_GE(Until(task, false), 0);
        }
        EXPECT_TRUE(task.IsDeleteOffered());
        EXPECT_TRUE(task.HadDialog());
    });
    host::setOptions(saved);
    bool deleteList = false;
    // The recorded requests show that the delete list was really run, not just offered.
    for (const Call& c : gCalls) {
        deleteList |= c.mode == PSP_UTILITY_SAVEDATA_LISTALLDELETE;
    }
    EXPECT_TRUE(deleteList);
    EXPECT_FALSE(fs::exists(folder() / "MAIN00.DAT"));
}

}  // namespace
