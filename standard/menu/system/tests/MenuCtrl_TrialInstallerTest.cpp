// The utility records before gtest: <sys/stat.h> makes macros of their time fields' names.
#include "platform/utility/MsgDialog.h"
#include "platform/utility/SaveData.h"
// (kept apart)
#include "standard/menu/system/MenuCtrl_TrialInstaller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/display/Display.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "standard/app/MissionManager.h"
#include "standard/app/MissionTrialInstaller.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/app/TaskTrialInstaller.h"
#include "standard/app/TrialInstallerState.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/InstallProgressScreen.h"
#include "standard/menu/system/NoticeTextScreen.h"
#include "standard/menu/system/SystemDialogYesNoScreen.h"
#include "standard/menu/system/SystemMenuControllers.h"
#include "standard/ui/ScreenFade.h"
#include "standard/ui/YesNoPrompt.h"
#include "tools/stdfixtures/LayoutFixtures.h"
#include "tools/stdfixtures/TrialMenuFixtures.h"

namespace fs = std::filesystem;

namespace {

using Ctrl = MenuCtrl_TrialInstaller;

// Every destination write takes a while, as on a real stick, so that the copy spans frames.
int SlowWrite(SceUID fd, const void* data, SceSize size) {
    // Waits 200000 microseconds, a fifth of a second, before the real write. Only the calling
    // thread sleeps, so the menu keeps drawing frames and a test can press cancel in the middle of
    // the copy.
    sceKernelDelayThreadCB(200000);
    return sceIoWrite(fd, data, size);
}

// Fixture that lays out a disc and a memory stick, runs the app with the installer controller on
// top, and plays button scripts against it. Frame is the one place that records what is handed to
// the system utilities, so tests must advance through Frame, RunUntil or Press for dialogs_ and
// savedataModes_ to fill.
class TrialInstallerMenu : public ::testing::Test {
  protected:
    void SetUp() override { Prepare("4"); }
    // Can run twice in one test, as when a test wants another first request than SetUp's, so it
    // also clears what was recorded and puts the stick back.
    void Prepare(const std::string& firstRequest) {
        FreshPlatform(firstRequest);
        // A stick an earlier test took out is back.
        host::insertMemoryStick();
        const std::string disc = (AppRoot() / "disc").string();
        for (const auto& [id, data] : stdfix::trialMenuFiles()) {
            ASSERT_TRUE(stdfix::writeDiscFileById(disc, id, data));
        }
        ASSERT_TRUE(
            stdfix::writeDiscFileById(disc, stdfix::kCorePartsPack, stdfix::corePartsPack()));
        const fs::path data = fs::path(stdfix::discDataRoot(disc));
        for (const auto& [name, bytes] : stdfix::trialProgramFiles()) {
            ASSERT_TRUE(stdfix::writeFile((data / name).string(), bytes));
        }
        // 64 MB is far more than the copy needs, so a shortage appears only in tests that lower
        // this figure afterwards.
        host::setSavedataFreeSpaceKB(64 * 1024);
        // The binding is static and outlives the app, which is why TearDown takes it back.
        TaskManager::BindRow(26, &CreateRowTask<TaskTrialInstaller>);
        dialogs_.clear();
        savedataModes_.clear();
    }
    void TearDown() override {
        TaskManager::BindRow(26, nullptr);
        // Drops a write function such as SlowWrite, which would otherwise slow down the tests that
        // follow.
        GetTrialInstallerIo() = TrialInstallerIo{};
        host::setSavedataFreeSpaceKB(-1);
    }
    fs::path dest() const { return AppRoot() / "ms/PSP/GAME/XKTS40217"; }

    // Runs the app with the installer task and the controller on top of the menu task.
    void Run(const std::function<void(AppSystem&)>& body) {
        // The body runs only when the start screen is waiting for input, so tests can begin with a
        // button press. ctrl_ is valid inside the body alone; anything checked after Run has to
        // come from the recorded vectors or the file system.
        RunInApp([&](AppSystem& app) {
            app.Frame();
            gTaskManager->CreateTask(26, 0, nullptr);
            auto* menu = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
            ASSERT_NE(menu, nullptr);
            // The common pack the cursor frames come from, as the boot leaves it loaded.
            common_ = menu->AcquireResource(stdfix::kCorePartsPack, MemRootHeap(kHeapMode), 0);
            const int32_t slot = menu->OpenMenuSlot("TRIAL_INSTALLER", 0x100000, 16);
            MenuSlot* s = menu->GetMenuSlot(slot);
            ASSERT_NE(s, nullptr);
            // The controller is built on the slot's heap and then pushed with the same slot
            // number, so that the two stay matched.
            ctrl_ = MenuCtrl::Create<Ctrl>(menu, &s->heap);
            ASSERT_NE(ctrl_, nullptr);
            ASSERT_TRUE(menu->PushScreen(ctrl_, 1, 0, slot));
            menu->CommitTransition();
            // Must be set before the first RunUntil, because Frame works through app_.
            app_ = &app;
            // Step 2 with the start screen waiting is also where the controller returns after a
            // failed copy, so the tests use the same condition to see that a round is over.
            ASSERT_TRUE(RunUntil([&] { return ctrl_->GetStep() == 2 && StartWaits(); }));
            body(app);
            ctrl_ = nullptr;
        });
    }
    bool StartWaits() const { return Status(Ctrl::kStart) == 3; }
    // Gives -1 for a screen that is absent or hidden. A comparison with 3, waiting for input,
    // therefore proves at the same time that the screen is visible.
    int32_t Status(int32_t screen) const {
        MenuScreen* s = ctrl_->GetScreen(ctrl_->ScreenHandle(screen));
        return (s == nullptr || s->TestFlags(MenuScreen::kFlagHidden)) ? -1 : s->GetStatus();
    }
    // One frame, recording the utility blocks handed over while a utility runs.
    void Frame() {
        app_->Frame();
        // A dialog is stored once, on its first frame, while dialogFrames_ counts how long it has
        // been up. One that stays for five frames gives one entry and a count of 5; the count
        // returns to 0 when it closes, so the next dialog is stored as well.
        if (ctrl_->GetDialogState() == 1) {
            ++dialogFrames_;
            const SceUtilityMsgDialogParams& b = ctrl_->DialogBlock();
            if (dialogFrames_ == 1) {
                // Stored by value, so the block can still be read after the controller has reused
                // its own or is gone.
                dialogs_.push_back(b);
            }
        } else {
            dialogFrames_ = 0;
        }
        // Unlike dialogs, this adds an entry on every frame of the delete utility, so the vector's
        // size is the number of frames it has run.
        if (ctrl_->GetStep() == 20 && ctrl_->GetDeleteState() == 1) {
            savedataModes_.push_back(ctrl_->SavedataBlock().mode);
            fadeDuringUtility_ = gScreenFade->GetState();
        }
    }
    // Checks the condition before each frame and once more after the last, so a condition that
    // already holds costs no frame. The predicate may be called up to max + 1 times, which matters
    // when it collects values.
    bool RunUntil(const std::function<bool()>& done, int max = 400) {
        for (int n = 0; n < max; ++n) {
            if (done()) {
                return true;
            }
            Frame();
        }
        return done();
    }
    // Presses the buttons one after another, a few frames apart.
    void Press(const std::vector<std::string>& buttons) {
        // Times are absolute vblank counts. With now = 100, RIGHT and CIRCLE are pressed at 102
        // and 110 and released at 104 and 112, and the loop below runs until 118.
        const uint64_t now = host::vblankCount();
        std::string script;
        uint64_t at = now + 2;
        for (const std::string& b : buttons) {
            script += std::to_string(at) + " " + b + "\n" + std::to_string(at + 2) + " -\n";
            at += 8;
        }
        host::PadScript pad;
        std::string error;
        ASSERT_TRUE(pad.parse(script, error)) << error;
        host::setPadScript(pad);
        // Running past the last release gives the menu time to react before the caller checks, and
        // makes sure that the next call does not replace a script still being played.
        while (host::vblankCount() < at) {
            Frame();
        }
    }
    // Reads the text whether or not the notice is visible, so tests use Status when they need to
    // know that it is shown.
    std::u16string NoticeText() const {
        auto* n =
            static_cast<NoticeTextScreen*>(ctrl_->GetScreen(ctrl_->ScreenHandle(Ctrl::kNotice)));
        return n != nullptr ? std::u16string(n->GetText()) : std::u16string();
    }

    AppSystem* app_ = nullptr;
    // Null outside the body passed to Run, and Frame does not check for that.
    Ctrl* ctrl_ = nullptr;
    FileBase* common_ = nullptr;
    std::vector<SceUtilityMsgDialogParams> dialogs_;
    std::vector<int32_t> savedataModes_;
    // Holds the fade state from the latest frame of the delete utility; it starts at -1, before a
    // utility has been seen.
    int32_t fadeDuringUtility_ = -1;
    // Tests wait until this exceeds 4 before they press a button, so the dialog has been up for at
    // least five frames by then.
    int32_t dialogFrames_ = 0;
};

TEST_F(TrialInstallerMenu, TheDeliveredFirstRequestOpensMenu79OverBackground6) {
    // Replaces the first request that SetUp prepared. The app then has to bring up the mission and
    // the menu by itself, so this test does without Run.
    Prepare("26");
    RegisterSystemMenuControllers();
    RunInApp([&](AppSystem& app) {
        MissionTrialInstaller* mission = nullptr;
        TaskMenu* menu = nullptr;
        for (int n = 0; n < 120 && menu == nullptr; ++n) {
            // Calls the app directly, since the fixture's Frame reads ctrl_, which stays null in
            // this test.
            app.Frame();
            mission = dynamic_cast<MissionTrialInstaller*>(gMissionManager->GetCurrent());
            // Looked up again on each pass, because the menu task appears only some frames after
            // the start.
            menu = static_cast<TaskMenu*>(gTaskManager->GetTask(1));
        }
        ASSERT_NE(mission, nullptr);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(mission->step, 2);
        auto* resident = static_cast<TaskMenuResident*>(gTaskManager->GetTask(2));
        ASSERT_NE(resident, nullptr);
        EXPECT_EQ(resident->BackgroundKind(), 6);
        EXPECT_TRUE(resident->IsReady());
        ASSERT_NE(gTaskManager->GetTask(26), nullptr);
        // One more frame, so that the menu task just found has a current controller to look at.
        app.Frame();
        ASSERT_NE(menu->Current(), nullptr);
        auto* ctrl = dynamic_cast<Ctrl*>(menu->Current()->controller);
        ASSERT_NE(ctrl, nullptr);
        EXPECT_STREQ(menu->GetMenuSlot(menu->Current()->slot)->name, "TRIAL_INSTALLER");
    });
}

// The copy of the stand-in program (a 6.5 MB file in three chunks and a small one) takes the
// media's time, so the percent passes through values between 0 and 100 on the way.
TEST_F(TrialInstallerMenu, AConfirmedInstallCopiesAndEndsOnTheClosingNotice) {
    Run([&](AppSystem&) {
        // The common yes/no prompt exists and stays hidden.
        MenuScreen* prompt = ctrl_->GetScreen(ctrl_->ScreenHandle(Ctrl::kCommonYesNo));
        EXPECT_NE(dynamic_cast<YesNoPrompt*>(prompt), nullptr);
        EXPECT_TRUE(prompt != nullptr && prompt->TestFlags(MenuScreen::kFlagHidden) != 0);
        Press({"CIRCLE"});
        ASSERT_TRUE(RunUntil([&] { return ctrl_->GetStep() == 7; }));
        // The stick holds no copy yet, so the question about installing again must stay hidden.
        EXPECT_EQ(Status(Ctrl::kReinstallQuestion), -1);
        ASSERT_TRUE(RunUntil([&] { return Status(Ctrl::kInstallQuestion) == 3; }));
        Press({"CIRCLE"});
        auto* progress = static_cast<InstallProgressScreen*>(
            ctrl_->GetScreen(ctrl_->ScreenHandle(Ctrl::kProgress)));
        ASSERT_NE(progress, nullptr);
        std::vector<int32_t> between;
        ASSERT_TRUE(RunUntil(
            [&] {
                // Sampled once per frame. A value is stored only when it differs from the last
                // one, so a percentage that stands still for many frames counts once.
                const int32_t n = progress->GetCount();
                if (n > 0 && n < 100 && (between.empty() || between.back() != n)) {
                    between.push_back(n);
                }
                return ctrl_->GetStep() == 11;
            },
            600));
        // Two different values between 0 and 100 show that the display moved during the copy and
        // did not jump straight to the end; the sorted check shows that it never went back.
        EXPECT_GE(between.size(), 2u);
        EXPECT_TRUE(std::is_sorted(between.begin(), between.end()));
        EXPECT_EQ(progress->GetCount(), 100);
        EXPECT_EQ(ctrl_->GetCopyResult(), 0);
        EXPECT_EQ(NoticeText(), u"Installation complete.");
        // The text is already in place at step 11, but a press counts only once the notice waits
        // for input.
        ASSERT_TRUE(RunUntil([&] { return Status(Ctrl::kNotice) == 3; }));
        Press({"CIRCLE"});
        ASSERT_TRUE(RunUntil([&] { return ctrl_->GetStep() == 17; }));
        EXPECT_EQ(NoticeText(), u"You may now leave through the HOME menu.");
        // The closing notice takes no input and the controller never finishes.
        Press({"CIRCLE", "CROSS", "START"});
        for (int n = 0; n < 60; ++n) {
            Frame();
        }
        EXPECT_EQ(ctrl_->GetStep(), 17);
        EXPECT_NE(Status(Ctrl::kNotice), 4);
        // Calls Update directly: 2 is what it returns while the controller goes on running, even
        // after the presses above.
        EXPECT_EQ(ctrl_->Update(), 2);
    });
    EXPECT_TRUE(dialogs_.empty());
    const fs::path data = fs::path(stdfix::discDataRoot((AppRoot() / "disc").string()));
    for (const char* name : {"EBOOT.PBP", "DOCUMENT.DAT"}) {
        stdfix::Bytes a, b;
        // Compares the bytes on the stick with their source on the disc, so a short or misplaced
        // chunk would show up.
        ASSERT_TRUE(stdfix::readFile((data / name).string(), a));
        ASSERT_TRUE(stdfix::readFile((dest() / name).string(), b));
        EXPECT_EQ(a, b) << name;
    }
}

// Covers both questions with both ways to decline. Moving RIGHT and confirming has to end in the
// same place as cancelling with CROSS: at the closing notice, with no copy made.
TEST_F(TrialInstallerMenu, AnIdenticalCopyIsAskedAgainAndNoGoesToTheClosingNotice) {
    // The second button, or cancel, on either question skips the copy and the completion.
    struct Case {
        bool installed;
        std::vector<std::string> answer;
    };
    const Case cases[] = {
        {true, {"RIGHT", "CIRCLE"}},
        {true, {"CROSS"}},
        {false, {"RIGHT", "CIRCLE"}},
        {false, {"CROSS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.installed ? "installed " : "fresh ") + c.answer[0]);
        // Each case, the first included, starts from a new setup, so that files put on the stick
        // for an installed case cannot turn a fresh case into a repeated install.
        TearDown();
        SetUp();
        if (c.installed) {
            const fs::path data = fs::path(stdfix::discDataRoot((AppRoot() / "disc").string()));
            // Comes after SetUp, which writes the disc files copied here. The folder has to exist
            // first, since copy_file does not create it.
            fs::create_directories(dest());
            for (const char* name : {"EBOOT.PBP", "DOCUMENT.DAT"}) {
                fs::copy_file(data / name, dest() / name);
            }
        }
        Run([&](AppSystem&) {
            Press({"CIRCLE"});
            const int32_t question =
                c.installed ? Ctrl::kReinstallQuestion : Ctrl::kInstallQuestion;
            // The question that does not apply has to stay hidden, which proves that the choice
            // follows from what is on the stick.
            const int32_t other = c.installed ? Ctrl::kInstallQuestion : Ctrl::kReinstallQuestion;
            ASSERT_TRUE(RunUntil([&] { return Status(question) == 3; }));
            EXPECT_EQ(Status(other), -1);
            Press(c.answer);
            ASSERT_TRUE(RunUntil([&] { return ctrl_->GetStep() == 17; }));
            EXPECT_EQ(NoticeText(), u"You may now leave through the HOME menu.");
            // A hidden progress screen shows that the answer skipped the copy step.
            EXPECT_EQ(Status(Ctrl::kProgress), -1);
        });
        EXPECT_TRUE(dialogs_.empty());
    }
}

TEST_F(TrialInstallerMenu, ShortSpaceStatesTheKilobytesAndOffersTheDeleteUtility) {
    // 6.5 MB needs 7 MB; 4 MB free leaves 3 MB short.
    host::setSavedataFreeSpaceKB(4 * 1024);
    Run([&](AppSystem&) {
        // Both answers are given in one run, first no and then yes, so the second round also shows
        // that the controller can start over after a shortage.
        for (bool yes : {false, true}) {
            SCOPED_TRACE(yes);
            // Emptied for each round, so that the size check below counts the dialogs of that
            // round alone.
            dialogs_.clear();
            savedataModes_.clear();
            Press({"CIRCLE"});
            ASSERT_TRUE(RunUntil([&] { return Status(Ctrl::kInstallQuestion) == 3; }));
            Press({"CIRCLE"});
            // Reaching step 14 is not enough: the dialog may open later, and its block is stored
            // only once it runs.
            ASSERT_TRUE(RunUntil([&] { return ctrl_->GetStep() == 14 && !dialogs_.empty(); }));
            EXPECT_EQ(ctrl_->GetCopyResult(), -13);
            ASSERT_TRUE(RunUntil([&] { return dialogFrames_ > 4; }));
            // The question opens on its "no" button.
            Press(yes ? std::vector<std::string>{"LEFT", "CIRCLE"}
                      : std::vector<std::string>{"CIRCLE"});
            if (yes) {
                // The delete utility lists the saves; the player leaves it with back.
                ASSERT_TRUE(RunUntil([&] { return savedataModes_.size() > 4; }));
                Press({"CROSS"});
            }
            ASSERT_TRUE(RunUntil([&] { return ctrl_->GetStep() == 2 && StartWaits(); }, 600))
                << ctrl_->GetStep();
            ASSERT_EQ(dialogs_.size(), 1u);
            // This copy was taken on the dialog's first frame, so the checks see the values as
            // they were handed over.
            const SceUtilityMsgDialogParams& d = dialogs_[0];
            EXPECT_EQ(d.base.size, 708u);
            EXPECT_EQ(d.base.graphicsThread, 17);
            EXPECT_EQ(d.base.accessThread, 19);
            EXPECT_EQ(d.base.fontThread, 18);
            EXPECT_EQ(d.base.soundThread, 16);
            EXPECT_EQ(d.mode, 1);
            // The question uses 400, while the dialogs that only inform the player use 160.
            EXPECT_EQ(d.options, 400);
            // The number in the text is the shortfall in kilobytes: 7 MB is 7168 KB, and less the
            // 4096 KB free that leaves 3072.
            EXPECT_EQ(std::string(d.message),
                      "Memory Stick Duo™の\n空き容量が不足しています。\n"
                      "インストールを行なうには空き容量があと\n3072KB以上必要です。\n"
                      "削除ユーティリティを起動しますか？");
            EXPECT_EQ(std::string(d.yesText), "はい");
            EXPECT_EQ(std::string(d.noText), "いいえ");
            // The kind is 1 for a shortage, 2 for a failed or cancelled copy and 0 for a missing
            // stick.
            EXPECT_EQ(ctrl_->GetDialogKind(), 1);
            if (yes) {
                // Has to stop the test on an empty vector, because front() needs at least one
                // element.
                ASSERT_FALSE(savedataModes_.empty());
                EXPECT_EQ(savedataModes_.front(), 7);
                EXPECT_EQ(ctrl_->SavedataBlock().base.size, 1536u);
                // The utility runs behind the covering fade, which is lifted afterwards.
                EXPECT_TRUE(fadeDuringUtility_ == ScreenFade::kFadingOut ||
                            fadeDuringUtility_ == ScreenFade::kCovered);
                // Back at the start screen the fade is already being lifted, so the player is not
                // left looking at a covered screen.
                EXPECT_EQ(gScreenFade->GetState(), ScreenFade::kFadingIn);
            } else {
                EXPECT_TRUE(savedataModes_.empty());
            }
        }
    });
}

TEST_F(TrialInstallerMenu, AMissingStickShowsOnlyItsDialog) {
    // Has to follow SetUp, which puts the stick back in.
    host::removeMemoryStick();
    Run([&](AppSystem&) {
        Press({"CIRCLE"});
        // The question still appears without a stick; its absence is reported only after the
        // install is confirmed, as result -12.
        ASSERT_TRUE(RunUntil([&] { return Status(Ctrl::kInstallQuestion) == 3; }));
        Press({"CIRCLE"});
        ASSERT_TRUE(RunUntil([&] { return dialogFrames_ > 4; }));
        EXPECT_EQ(ctrl_->GetCopyResult(), -12);
        Press({"CIRCLE"});
        ASSERT_TRUE(RunUntil([&] { return ctrl_->GetStep() == 2 && StartWaits(); }));
    });
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].options, 160);
    EXPECT_EQ(std::string(dialogs_[0].message),
              "Memory Stick Duo™が差し込まれていません。\nMemory Stick Duo™を差し込んでください。");
}

// Uses one controller for two failures in a row, because what is at stake is state carried over
// from the first dialog to the second.
TEST_F(TrialInstallerMenu, AStaleShortageAnswerStartsNoUtilityForALaterMissingStick) {
    // A shortage answered yes, then a copy without a stick: no failure dialog, and the stale
    // kind and answer must not start the delete utility.
    host::setSavedataFreeSpaceKB(4 * 1024);
    Run([&](AppSystem&) {
        Press({"CIRCLE"});
        ASSERT_TRUE(RunUntil([&] { return Status(Ctrl::kInstallQuestion) == 3; }));
        Press({"CIRCLE"});
        ASSERT_TRUE(RunUntil([&] { return dialogFrames_ > 4; }));
        Press({"LEFT", "CIRCLE"});
        ASSERT_TRUE(RunUntil([&] { return savedataModes_.size() > 4; }));
        Press({"CROSS"});
        ASSERT_TRUE(RunUntil([&] { return ctrl_->GetStep() == 2 && StartWaits(); }, 600));
        // Forgets the utility that the first half opened on purpose, so the final check sees only
        // what happens without the stick.
        savedataModes_.clear();
        host::removeMemoryStick();
        Press({"CIRCLE"});
        ASSERT_TRUE(RunUntil([&] { return Status(Ctrl::kInstallQuestion) == 3; }));
        Press({"CIRCLE"});
        // A missing stick goes through step 13, where the shortage went through step 14.
        ASSERT_TRUE(RunUntil([&] { return ctrl_->GetStep() == 13; }));
        // The counter fell back to 0 when the first dialog closed, so this waits for the new one.
        ASSERT_TRUE(RunUntil([&] { return dialogFrames_ > 4; }));
        Press({"CIRCLE"});
        ASSERT_TRUE(RunUntil([&] { return ctrl_->GetStep() == 2 && StartWaits(); }));
        EXPECT_EQ(ctrl_->GetCopyResult(), -12);
        // Kind 0 has replaced the 1 left by the shortage, so the earlier yes no longer leads to
        // the delete utility.
        EXPECT_EQ(ctrl_->GetDialogKind(), 0);
        EXPECT_TRUE(savedataModes_.empty());
    });
}

TEST_F(TrialInstallerMenu, CancellingTheCopyEndsInTheFailureDialog) {
    // Without the delay the copy could finish before the cancel is pressed. Set before Run, so
    // that even the first write goes through it.
    GetTrialInstallerIo().write = &SlowWrite;
    Run([&](AppSystem&) {
        Press({"CIRCLE"});
        ASSERT_TRUE(RunUntil([&] { return Status(Ctrl::kInstallQuestion) == 3; }));
        Press({"CIRCLE"});
        // Step 9 is where the copy is under way and CROSS brings up the confirmation.
        ASSERT_TRUE(RunUntil([&] { return ctrl_->GetStep() == 9; }));
        Press({"CROSS"});
        ASSERT_TRUE(RunUntil([&] { return Status(Ctrl::kCancelConfirm) == 3; }));
        // The confirmation opens on its second button.
        EXPECT_EQ(ctrl_->GetScreenCursor(ctrl_->ScreenHandle(Ctrl::kCancelConfirm)), 1);
        // The cursor starts on index 1, so LEFT is needed to reach the button that really cancels.
        Press({"LEFT", "CIRCLE"});
        // Gets a longer limit, because a delayed write may still have to finish before the copy
        // ends with -14.
        ASSERT_TRUE(RunUntil([&] { return dialogFrames_ > 4; }, 600));
        EXPECT_EQ(ctrl_->GetCopyResult(), -14);
        EXPECT_EQ(ctrl_->GetDialogKind(), 2);
        Press({"CIRCLE"});
        ASSERT_TRUE(RunUntil([&] { return ctrl_->GetStep() == 2 && StartWaits(); }));
    });
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].options, 160);
    EXPECT_EQ(std::string(dialogs_[0].message),
              "インストールに失敗しました。\n再度インストールを行なってください。");
    // A cancelled copy must not leave the program file behind on the stick.
    EXPECT_FALSE(fs::exists(dest() / "EBOOT.PBP"));
}

}  // namespace

namespace {

TEST_F(TrialInstallerMenu, ProgressCountPicksBandAndDigits) {
    // The cases share one screen and run in order, and the band may carry over from one to the
    // next, so their order is part of the test.
    Run([&](AppSystem&) {
        auto* p = static_cast<InstallProgressScreen*>(
            ctrl_->GetScreen(ctrl_->ScreenHandle(Ctrl::kProgress)));
        ASSERT_NE(p, nullptr);
        // These are the values before the first SetCount, and they match the row for 0 below.
        EXPECT_EQ(p->GetCount(), 0);
        EXPECT_EQ(p->GetBand(), 3);
        const struct {
            int32_t n;
            int32_t band;
            // A single digit goes into slot 0, as 7 does. Longer numbers leave slot 0 empty and
            // fill from slot 1 with ones, tens and hundreds, so 120 reads 0, 2, 1.
            int32_t slots[4];  // digit shown, -1 empty
        } cases[] = {
            {14, 3, {-1, 4, 1, -1}},
            {15, 0, {-1, 5, 1, -1}},
            {30, 1, {-1, 0, 3, -1}},
            {45, 2, {-1, 5, 4, -1}},
            {74, 5, {-1, 4, 7, -1}},
            {89, 4, {-1, 9, 8, -1}},
            {119, 6, {-1, 9, 1, 1}},
            {120, 6, {-1, 0, 2, 1}},
            {7, 3, {7, -1, -1, -1}},
            {105, 6, {-1, 5, 0, 1}},
            {0, 3, {0, -1, -1, -1}},
            {10, 3, {-1, 0, 1, -1}},
            // From 120 on the band stays as the count before left it.
            {200, 3, {-1, 0, 0, 2}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.n);
            p->SetCount(c.n);
            EXPECT_EQ(p->GetCount(), c.n);
            // The rows test the edges of the bands: 14 still gives 3 while 15 gives 0, and 119
            // gives 6. The count 200 keeps band 3 because the row before it, 10, had set 3.
            EXPECT_EQ(p->GetBand(), c.band);
            for (int32_t k = 0; k < 4; ++k) {
                EXPECT_EQ(p->SlotDigit(k), c.slots[k]) << "slot " << k;
            }
        }
    });
}

}  // namespace

namespace {

// The system dialog's yes/no grid over pack 137 and the common cursor: it opens on the first
// cell, moves to the second, and a cancel decides 2.
TEST_F(TrialInstallerMenu, TheSystemDialogYesNoGridStartsOnTheFirstCellAndCancelsWithTwo) {
    Run([&](AppSystem&) {
        TaskBase* menu = gTaskManager->GetTask(1);
        // The screen is added straight to the menu task through the hook, so it runs beside the
        // controller and has to be removed by hand at the end.
        const int32_t id = MenuCtrlGetTaskHooks().addNode(
            menu, nullptr, [](TaskBase* task, int32_t nodeId, CHeap* heap) {
                return static_cast<TaskNode*>(new SystemDialogYesNoScreen(task, nodeId, heap));
            });
        auto* s = static_cast<SystemDialogYesNoScreen*>(menu->FindNode(id));
        ASSERT_NE(s, nullptr);
        // The screen has to reach status 1 before it gets its input and is started; it then waits
        // for the player at status 3.
        ASSERT_TRUE(RunUntil([&] { return s->GetStatus() == 1; }));
        // Shares the controller's pad state, so the buttons played by Press reach this screen too.
        s->Input()->Attach(ctrl_->GetPadState());
        s->Start();
        ASSERT_TRUE(RunUntil([&] { return s->GetStatus() == 3; }));
        EXPECT_EQ(s->control.GetCursor(), 0);
        EXPECT_EQ(s->control.CellCount(), 2);
        EXPECT_NE(s->control.CursorFrame(), nullptr);
        Press({"RIGHT"});
        EXPECT_EQ(s->control.GetCursor(), 1);
        // Cancelled with the cursor on cell 1, so the result 2 cannot be the cursor's position: it
        // lies one past the two cells, 0 and 1.
        Press({"CROSS"});
        ASSERT_TRUE(RunUntil([&] { return s->GetStatus() == 4; }));
        EXPECT_EQ(s->GetDecidedIndex(), 2);
        // The pointer s must not be used after this call, as the node is gone.
        menu->DestroyNode(id);
    });
}

}  // namespace
