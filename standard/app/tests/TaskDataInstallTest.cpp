// The utility records before gtest: <sys/stat.h> makes macros of their time fields' names.
#include "platform/utility/SaveData.h"
// (kept apart)
#include "standard/app/TaskDataInstall.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/display/Display.h"
#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/umd/Umd.h"
#include "platform/utility/UtilityFrame.h"
#include "standard/app/GeFrameManager.h"
#include "standard/app/TaskDrawHook.h"
#include "standard/app/tests/NullGeFrameDevice.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/sys/DataInstall.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileDevice.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/tests/InstallDiscFixture.h"
#include "standard/ui/DataInstallMessageScreen.h"
#include "standard/ui/DataInstallProgressScreen.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/SpriteBatch.h"
#include "tools/stdfixtures/DataInstallFixtures.h"
#include "tools/stdfixtures/LayoutFixtures.h"
#include "tools/stdfixtures/SaveIconFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace fs = std::filesystem;

namespace {

// The screens' packs (the yes/no cursor screen 138, the common pack 155 with its cursor, the
// percent display 196, the notice 260) and the message texts (398) over the patterned files,
// recorded in the table so that their copies pass too; the icon (90) and the picture (92) of
// the install data.
bool WriteScreenFiles(const std::string& disc) {
    // The two images go to the disc only. Unlike the packs below, they get no entry in the install
    // table here.
    if (!stdfix::writeDiscFileById(disc, 90, stdfix::solidPng(144, 80, 0x20A060)) ||
        !stdfix::writeDiscFileById(disc, 92, stdfix::solidPng(480, 272, 0x102040))) {
        ADD_FAILURE() << "install data images not written";
        return false;
    }
    const std::vector<std::pair<int32_t, stdfix::Bytes>> files = {
        {138, stdfix::dataInstallConfirmPack()},
        {155, stdfix::corePartsPack()},
        {196, stdfix::trialMenuPack(196)},
        {260, stdfix::trialMenuPack(260)},
        {398, stdfix::startInformationTable()}};
    for (const auto& [id, data] : files) {
        // Disc file and table entry have to come from the same bytes. The || stops at the first
        // failure, so a file that could not be written is not recorded either.
        if (!stdfix::writeDiscFileById(disc, id, data) ||
            !InstallTableSetFromData(id, data.data(), static_cast<uint32_t>(data.size()),
                                     static_cast<int32_t>(data.size()))) {
            ADD_FAILURE() << "screen file " << id << " not written";
            return false;
        }
    }
    return true;
}

// A GE device that only counts the waits for the GE to finish its drawing.
class SyncCounter : public NullGeFrameDevice {
  public:
    // Tests compare this count before and during a draw, so its absolute value does not matter.
    void SyncDraw() override { ++syncs; }
    int syncs = 0;
};

// Where the installer's utility steps: inside the layer-13 hook's draw, after the GE finished
// the frame's work and with the sprite batch closed.
struct UtilitySteps {
    // True only while Run() is inside the hook's Draw().
    bool inHookDraw = false;
    // The device's count taken just before the draw. A higher count later means that the GE was
    // waited for within this draw.
    int syncsAtDraw = 0;
    // Points at a device on the guest thread's stack, so it is valid only while Run()'s loop is
    // going.
    SyncCounter* device = nullptr;
    int starts = 0;
    int startsOutsideBracket = 0;
    // Counts frames, not single steps: a frame adds at most one, when the save data status differs
    // before and after the draw.
    int changesInDraw = 0;
    int changesInUpdate = 0;
};
// The hook is a plain function without a context argument, so what it records has to be reachable
// from namespace scope.
UtilitySteps gSteps;

// Answers yes every time, so the dialog is never held back. A call at the wrong moment is counted
// instead and fails the test at its end.
bool ReleasedForDialog() {
    ++gSteps.starts;
    // All three conditions must hold. If syncs was 12 when the draw began, a start is accepted
    // only at 13 or more, inside the draw and with the batch suspended.
    if (!gSteps.inHookDraw || !SharedSpriteBatch().IsSuspended() ||
        gSteps.device->syncs == gSteps.syncsAtDraw) {
        ++gSteps.startsOutsideBracket;
    }
    return true;
}

int SaveDataStatus() {
    return host::utility::status(host::utility::Kind::SaveData);
}

class TaskDataInstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A folder named after the test keeps the tests apart, and clearing it first removes what
        // an earlier run left behind.
        root_ = fs::path(TEST_TMP_ROOT) / (std::string("DataInstall.") + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "disc");
        fs::create_directories(root_ / "ms");
        host::resetPlatform();
        host::mapDevice("disc0:", (root_ / "disc").string());
        host::mapDevice("ms0:", (root_ / "ms").string());
        host::resetUmd();
        host::startDisplay();
        // Digests, installed-data mode and install state are process-wide, so they are reset
        // before anything is written. A digest reset after WriteScreenFiles would drop the entries
        // it records.
        InstallTableResetDigests();
        FileSetInstalledDataMode(0);
        DataInstallResetState();
        DataInstallSetStickRemoved(false);
        gSteps = UtilitySteps{};
        DataInstallHooks hooks;
        hooks.isReleasedForDialog = &ReleasedForDialog;
        DataInstallSetHooks(hooks);
        // The order matters: the fixture disc comes first and the screen files then replace some
        // of its patterned files.
        ASSERT_TRUE(WriteInstallFixtureDisc((root_ / "disc").string()));
        ASSERT_TRUE(WriteScreenFiles((root_ / "disc").string()));
        TaskManager::BindRow(18, &CreateRowTask<TaskDataInstall>);
        // Created here and not held as a plain member, so that it comes after
        // host::resetPlatform().
        managers_ = new FrameManagers;
        HeapScope scope(MemRootHeap(kHeapInstance));
        gFileDevice = new FileDevice;
        gFileManager = new FileManager;
        gInputManager = new InputManager;
    }
    void TearDown() override {
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            // Every row is cleared, so a task left over from a failed run goes before the file and
            // input managers it uses.
            for (int r = 0; r < TaskManager::kRows; ++r) {
                gTaskManager->DeleteTask(r, 0);
            }
            gFileManager->ReleaseAll();
            delete gFileManager;
            gFileManager = nullptr;
            delete gFileDevice;
            gFileDevice = nullptr;
            gInputManager->Term();
            delete gInputManager;
            gInputManager = nullptr;
        }
        delete managers_;
        TaskManager::BindRow(18, nullptr);
        // A confirmed install leaves the file layer turned to the installed files, so the mode is
        // set back for the next test.
        FileSetInstalledDataMode(0);
        InstallTableResetDigests();
        DataInstallResetState();
        DataInstallSetHooks(DataInstallHooks{});
    }
    // Runs the task to its end with the pad script, calling `watch` after every frame; the
    // frames taken.
    int Run(const std::string& script,
            const std::function<void(TaskDataInstall&)>& watch = nullptr) {
        // The work runs in a guest thread that captures locals by reference. That holds because
        // runScheduler() returns in this same function, and the result is expected to be that all
        // threads have ended.
        host::PadScript pad;
        std::string error;
        EXPECT_TRUE(pad.parse(script, error)) << error;
        host::setPadScript(pad);
        // Stays at -1 when the task does not finish, which callers catch by expecting at least 0.
        int frames = -1;
        host::startGuestThread("install", [&] {
            // The drive has to be ready before the common pack is read from the disc.
            sceUmdActivate(1, "disc0:");
            sceUmdWaitDriveStat(PSP_UMD_READY);
            gInputManager->Init();
            // The common pack, loaded at boot in the game.
            FileBase* common = QlvManager::LoadPack(nullptr, 155, MemRootHeap(kHeapInstance), 0);
            SyncCounter device;
            GeFrameManager* ge = nullptr;
            void* lists = nullptr;
            {
                HeapScope scope(MemRootHeap(kHeapInstance));
                ge = new GeFrameManager;
                lists = MemAllocAligned(GeFrameManager::ListMemorySize(), 64);
            }
            ge->Init(&device, lists);
            gGeFrameManager = ge;
            gSteps.device = &device;
            auto* task = static_cast<TaskDataInstall*>(gTaskManager->CreateTask(18, 0, nullptr));
            EXPECT_NE(task, nullptr);
            // The limit turns a stuck task into a failure. At 33,333 microseconds a frame, 2000
            // frames are about 66.7 seconds, or some 4000 vertical blanks at 60 Hz, which is as
            // far as Presses() reaches.
            for (int n = 0; task != nullptr && n < 2000; ++n) {
                // Pad and file progress are updated ahead of the tasks, so the task sees this
                // frame's input and loads.
                gInputManager->Update();
                gFileManager->Update();
                gTaskManager->ApplyPendingMode();
                // Sampled right before the update and compared right after it, so a change is
                // charged to the update and not to the draw.
                int status = SaveDataStatus();
                gTaskManager->Update();
                gSteps.changesInUpdate += SaveDataStatus() != status ? 1 : 0;
                if (n == 0) {
                    // Made by the task's Init, at its first update.
                    EXPECT_EQ(task->GetHook() != nullptr ? task->GetHook()->GetLayer() : -1, 13);
                }
                // The scene draw of layer 13.
                status = SaveDataStatus();
                gSteps.inHookDraw = true;
                gSteps.syncsAtDraw = device.syncs;
                if (task->GetHook() != nullptr) {
                    task->GetHook()->Draw();
                }
                gSteps.inHookDraw = false;
                gSteps.changesInDraw += SaveDataStatus() != status ? 1 : 0;
                gTaskManager->EndFrame();
                if (watch) {
                    // Called before the finished check, so the watcher also sees the frame in
                    // which the task reaches its last state.
                    watch(*task);
                }
                if (task->IsFinished()) {
                    frames = n;
                    // Read before Term() is called on the task below.
                    succeeded_ = task->Succeeded();
                    break;
                }
                // The CB form of the delay also lets pending callbacks of this thread run while it
                // waits.
                sceKernelDelayThreadCB(33333);
            }
            // Reached without a frame number only when the loop ran out. The message shows where
            // the task, the installer and the dialog stood.
            if (task != nullptr && frames < 0) {
                ADD_FAILURE() << "state " << task->GetState() << " busy " << DataInstallIsBusy()
                              << " finished " << DataInstallIsFinished() << " result "
                              << DataInstallResult() << " dialog " << DataInstallDialog()->state
                              << " progress " << DataInstallProgress();
            }
            if (task != nullptr) {
                // Called by hand so that the hook can be looked at while the task object still
                // exists. DeleteTask comes after that.
                task->Term();
                hookAfterTerm_ = task->GetHook() != nullptr;
            }
            gTaskManager->DeleteTask(18, 0);
            FileRelease(common);
            // The global is cleared before the object it points to is deleted, and the list memory
            // is freed last.
            gGeFrameManager = nullptr;
            {
                HeapScope scope(MemRootHeap(kHeapInstance));
                delete ge;
                MemFree(lists);
            }
            // The sprite batch is shared by the whole process, so it must not carry this run's
            // state into the next one.
            SharedSpriteBatch().Reset();
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
        return frames;
    }
    fs::path folder() const { return root_ / "ms" / "PSP" / "SAVEDATA" / "XKTS40217DAT"; }

    fs::path root_;
    FrameManagers* managers_ = nullptr;
    // Holds the answer of the latest finished run.
    bool succeeded_ = false;
    // Starts as true, so a run that never reaches Term() cannot pass the check that the hook is
    // gone.
    bool hookAfterTerm_ = true;
};

// A missing file reads as empty, so comparing it with real image bytes fails without a separate
// check.
stdfix::Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return stdfix::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A pad script pressing `button` every `step` vertical blanks from `from` up to 4000.
std::string Presses(const std::string& button, int from, int step) {
    // Each press lasts two vertical blanks: from 60 with step 40 the script reads "60 CIRCLE", "62
    // -", "100 CIRCLE", "102 -". The step must be larger than 2, or the next press would begin
    // before the release.
    std::string script;
    for (int f = from; f < 4000; f += step) {
        script += std::to_string(f) + " " + button + "\n" + std::to_string(f + 2) + " -\n";
    }
    return script;
}

// Confirmed: the task steps through its states over the three screens, the files and
// "DATA.BIN" land in the folder and the file layer turns to them.
TEST_F(TaskDataInstallTest, AConfirmedInstallStepsOverItsScreens) {
    std::vector<int32_t> states;
    bool confirmOpened = false;
    // Starts true and is only ever and-ed, so a single bad frame is enough to make it false for
    // good.
    bool confirmClosedBeforeCopy = true;
    bool progressFollowed = true;
    int32_t shownAtEnd = -1;
    int32_t slotsAtEnd[4] = {};
    bool messageOpened = false;
    std::u16string text;
    const int frames = Run(Presses("CIRCLE", 60, 40), [&](TaskDataInstall& task) {
        const int32_t state = task.GetState();
        // Repeated states are folded into one, so the list shows the order of the states and not
        // how many frames each took.
        if (states.empty() || states.back() != state) {
            states.push_back(state);
        }
        MenuScreen* confirm = task.Confirmation();
        DataInstallProgressScreen* progress = task.Progress();
        DataInstallMessageScreen* message = task.Message();
        // A failed ASSERT only leaves this callback. The run goes on, and the failure is still
        // recorded.
        ASSERT_TRUE(confirm != nullptr && progress != nullptr && message != nullptr);
        if (state == 2 && confirm->GetStatus() == 3) {
            confirmOpened = true;
        }
        if (state == 6) {
            // Closing (5) or closed (6) once decided.
            confirmClosedBeforeCopy = confirmClosedBeforeCopy && confirm->GetStatus() >= 5;
            // Holds for every frame of the copy, so the display may not lag behind the task's own
            // figure.
            progressFollowed =
                progressFollowed && progress->Display().GetCount() == task.GetProgressShown();
        }
        // While in state 7 the latest value is kept. State 8 serves only when no frame ended in
        // state 7.
        if (state == 7 || (state == 8 && shownAtEnd < 0)) {
            shownAtEnd = progress->Display().GetCount();
            for (int32_t k = 0; k < 4; ++k) {
                slotsAtEnd[k] = progress->Display().SlotDigit(k);
            }
        }
        if (state == 10) {
            messageOpened = messageOpened || message->GetStatus() == 3;
            text = message->GetText();
        }
    });
    EXPECT_GE(frames, 0);
    EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1000}));
    EXPECT_TRUE(confirmOpened);
    EXPECT_TRUE(confirmClosedBeforeCopy);
    EXPECT_TRUE(progressFollowed);
    // 100 when every byte is copied: ones and tens 0, hundreds 1, the single-digit slot empty.
    EXPECT_EQ(shownAtEnd, 100);
    EXPECT_EQ(std::vector<int32_t>(slotsAtEnd, slotsAtEnd + 4),
              (std::vector<int32_t>{-1, 0, 0, 1}));
    EXPECT_TRUE(messageOpened);
    EXPECT_EQ(text, u"The game data are installed.");
    EXPECT_TRUE(succeeded_);
    EXPECT_EQ(FileIsInstalledDataMode(), 1);
    EXPECT_TRUE(fs::exists(folder() / "DATA.BIN"));
    EXPECT_TRUE(fs::exists(folder() / "00000439.DAT"));
    // The marker save data carries the install data's icon and picture.
    EXPECT_EQ(ReadBytes(folder() / "ICON0.PNG"), stdfix::solidPng(144, 80, 0x20A060));
    EXPECT_EQ(ReadBytes(folder() / "PIC1.PNG"), stdfix::solidPng(480, 272, 0x102040));
    // The utility started and stepped only from the hook's draw; the hook went with Term.
    EXPECT_GT(gSteps.starts, 0);
    EXPECT_EQ(gSteps.startsOutsideBracket, 0);
    EXPECT_GT(gSteps.changesInDraw, 0);
    EXPECT_EQ(gSteps.changesInUpdate, 0);
    EXPECT_FALSE(hookAfterTerm_);
}

// Declined on the confirmation (its second cell, or cancel): no progress screen, no message,
// nothing written.
TEST_F(TaskDataInstallTest, ADeclinedInstallChangesNothing) {
    struct Case {
        const char* name;
        std::string script;
        int32_t decision;
    };
    // Cancelling is expected to decide 2. In the other case RIGHT is pressed and released at 100
    // to 102, well before the first CIRCLE at 200, so the confirming press lands on the second
    // cell, index 1.
    const Case cases[] = {{"cancel", Presses("CROSS", 60, 40), 2},
                          {"second cell", "100 RIGHT\n102 -\n" + Presses("CIRCLE", 200, 40), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same memory stick folder. It is emptied and made again so that the
        // second case cannot see files from the first, and the mapped path still exists.
        fs::remove_all(root_ / "ms");
        fs::create_directories(root_ / "ms");
        std::vector<int32_t> states;
        int32_t decision = -1;
        bool screensStayed = true;
        EXPECT_GE(Run(c.script,
                      [&](TaskDataInstall& task) {
                          if (states.empty() || states.back() != task.GetState()) {
                              states.push_back(task.GetState());
                          }
                          // Read in the closing states only, when the choice has been made. A
                          // value of -1 at the end would mean that neither state was seen.
                          if (task.GetState() == 11 || task.GetState() == 1000) {
                              decision = task.Confirmation()->GetDecidedIndex();
                          }
                          // Neither is ever started.
                          screensStayed = screensStayed &&
                                          task.Progress()->state != MenuScreen::kStarted &&
                                          task.Message()->state != MenuScreen::kStarted;
                      }),
                  0);
        // From the confirmation in state 2 the task goes straight to 11, skipping the copying and
        // message states 3 to 10.
        EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 11, 1000}));
        EXPECT_EQ(decision, c.decision);
        EXPECT_TRUE(screensStayed);
        EXPECT_FALSE(succeeded_);
        EXPECT_EQ(FileIsInstalledDataMode(), 0);
        // Even the folder must be absent, so declining has to come before anything is created on
        // the stick.
        EXPECT_FALSE(fs::exists(folder()));
    }
}

}  // namespace
