// The boot mission on the running application: which boot messages it shows, how long the
// second stays, what a failed system data load leads to, and the installed-data check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/io/Io.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionBoot.h"
#include "standard/app/MissionManager.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskSaveLoad.h"
#include "standard/app/TaskSystemDialog.h"
#include "standard/app/tests/AppRun.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/DataInstall.h"
#include "standard/sys/FileManager.h"

namespace fs = std::filesystem;

namespace {

struct BootRun {
    std::vector<int32_t> steps;     // the boot mission's steps, each change once
    std::vector<int32_t> messages;  // the dialog kinds shown, in order
    int32_t step9OpenFrames = 0;    // updates of step 9 with message 2 open
    int32_t lastKind = -1;          // the mission running at the end
    int32_t installedMode = -1;
    int32_t stickWatch = -1;
    int32_t saveError = 0;  // the save/load tasks' last error seen
};

// What a boot run starts from.
enum class Stick { WithSystemData, Empty, BrokenSystemData, Absent };

fs::path SaveFolder() {
    return AppRoot() / "ms" / "PSP" / "SAVEDATA" / "XKTS40217";
}

// Saves the system data file through the save/load task on the running program.
void SaveSystemData(AppSystem& app) {
    auto* task = static_cast<TaskSaveLoad*>(gTaskManager->CreateTask(9, 0, nullptr));
    ASSERT_NE(task, nullptr);
    app.Frame();
    // The task's screen draws in scene 6, which the missions that save create.
    const bool ownScene = gSceneManager->GetScene(6) == nullptr;
    if (ownScene) {
        gSceneManager->CreateScene(6);
    }
    task->Start(false, TaskSaveLoad::kSave, TaskSaveLoad::kTypeSystem, nullptr, true);
    for (int n = 0; n < 600 && !task->IsFinished(); ++n) {
        app.Frame();
    }
    ASSERT_TRUE(task->IsFinished());
    ASSERT_FALSE(task->HasFailed());
    gTaskManager->DeleteTask(9, 0);
    if (ownScene) {
        gSceneManager->DestroyScene(6);
    }
}

int Count(const std::vector<int32_t>& v, int32_t x) {
    int n = 0;
    for (int32_t e : v) {
        n += e == x ? 1 : 0;
    }
    return n;
}

// Runs the boot until another mission runs, or until the question has been asked `questions`
// times and is open (while it waits for its answer no save/load task is running).
BootRun RunBoot(Stick stick, bool installFolder, const std::string& pad, int frames,
                int questions = 0) {
    FreshPlatform("4");  // the idle mission until the test asks for the boot
    // The installed-data mode outlives a program run; every run starts from the disc.
    FileSetInstalledDataMode(0);
    if (installFolder) {
        fs::create_directories(AppRoot() / "ms" / "PSP" / "SAVEDATA" / "XKTS40217DAT");
    }
    host::PadScript script;
    std::string error;
    EXPECT_TRUE(script.parse(pad, error)) << error;
    host::setPadScript(script);
    BootRun r;
    RunInApp([&](AppSystem& app) {
        if (stick == Stick::WithSystemData || stick == Stick::BrokenSystemData) {
            SaveSystemData(app);
        }
        if (stick == Stick::BrokenSystemData) {
            for (const auto& e : fs::directory_iterator(SaveFolder())) {
                if (e.path().filename() == "SYSTEM.DAT") {
                    std::fstream f(e.path(), std::ios::in | std::ios::out | std::ios::binary);
                    f.seekp(40);
                    f.write("\xA5\x5A\xA5\x5A\xA5\x5A\xA5\x5A", 8);
                }
            }
        }
        if (stick == Stick::Absent) {
            host::removeMemoryStick();
        }
        gGameFlowRequest->Request(1);
        for (int n = 0; n < frames; ++n) {
            auto* boot = dynamic_cast<MissionBoot*>(gMissionManager->GetCurrent());
            const int32_t before = boot != nullptr ? boot->step : -1;
            auto* dialog = static_cast<TaskSystemDialog*>(gTaskManager->GetTask(25));
            if (before == 9 && dialog != nullptr && dialog->GetPhase() == 1) {
                ++r.step9OpenFrames;
            }
            if (auto* task = static_cast<TaskSaveLoad*>(gTaskManager->GetTask(9))) {
                if (task->GetLastError() != 0) {
                    r.saveError = task->GetLastError();
                }
            }
            app.Frame();
            boot = dynamic_cast<MissionBoot*>(gMissionManager->GetCurrent());
            if (boot != nullptr && (r.steps.empty() || r.steps.back() != boot->step)) {
                r.steps.push_back(boot->step);
            }
            dialog = static_cast<TaskSystemDialog*>(gTaskManager->GetTask(25));
            if (dialog != nullptr && dialog->CurrentKind() != 0 &&
                (r.messages.empty() || r.messages.back() != dialog->CurrentKind())) {
                r.messages.push_back(dialog->CurrentKind());
            }
            if (gMissionManager->GetCurrent() != nullptr &&
                gMissionManager->GetCurrent()->kind != 17 && !r.steps.empty()) {
                break;
            }
            if (questions > 0 && boot != nullptr && boot->step == 11 && dialog != nullptr &&
                dialog->GetPhase() == 1 && Count(r.messages, 3) >= questions) {
                break;
            }
        }
        r.lastKind =
            gMissionManager->GetCurrent() != nullptr ? gMissionManager->GetCurrent()->kind : -1;
        r.installedMode = FileIsInstalledDataMode();
        r.stickWatch = FileGetStickWatch();
        if (stick == Stick::Absent) {
            host::insertMemoryStick();
            app.Frame();  // the insertion reaches the stick callback
            app.Frame();
        }
    });
    FileSetInstalledDataMode(0);
    DataInstallSetStickRemoved(false);
    FileTakeReloadRequest();
    host::setPadScript(host::PadScript{});
    return r;
}

bool Visits(const BootRun& r, int32_t step) {
    for (int32_t s : r.steps) {
        if (s == step) {
            return true;
        }
    }
    return false;
}

// The cancel button every few frames: it closes what the system shows and answers the
// question with its second choice.
std::string CancelEvery(int from, int to, int every) {
    std::string s;
    for (int f = from; f < to; f += every) {
        s += std::to_string(f) + " CROSS\n" + std::to_string(f + 2) + " -\n";
    }
    return s;
}

}  // namespace

// A readable system data file and the installed folder: message 1 is the only message, the
// installed data mode goes on, and the logo follows once message 1 has closed.
TEST(MissionBoot, SystemDataAndInstalledFolderShowOnlyMessageOne) {
    const BootRun r = RunBoot(Stick::WithSystemData, true, "", 900);
    EXPECT_EQ(r.messages, (std::vector<int32_t>{1}));
    EXPECT_FALSE(Visits(r, 8));
    EXPECT_FALSE(Visits(r, 10));
    EXPECT_TRUE(Visits(r, 14));
    EXPECT_EQ(r.lastKind, 1);
    EXPECT_EQ(r.installedMode, 1);
    EXPECT_EQ(r.stickWatch, 1);
}

// No system data file (the load succeeds and finds none): message 2 follows message 1 and
// closes by itself after 15 updates at two frames a tick; no installed folder turns the mode
// off.
TEST(MissionBoot, NoSystemDataShowsMessageTwoForFifteenTicks) {
    const BootRun r = RunBoot(Stick::Empty, false, "", 900);
    EXPECT_EQ(r.messages, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(Visits(r, 9));
    EXPECT_FALSE(Visits(r, 10));
    EXPECT_EQ(r.step9OpenFrames, 15);
    EXPECT_EQ(r.lastKind, 1);
    EXPECT_EQ(r.installedMode, 0);
}

// A failed load shows message 3; answered with 2 the whole load runs again from message 1.
TEST(MissionBoot, AFailedLoadAsksAndAnswerTwoRepeatsTheLoad) {
    const BootRun r = RunBoot(Stick::BrokenSystemData, true, CancelEvery(40, 4000, 30), 1200, 2);
    ASSERT_GE(Count(r.messages, 3), 2) << ::testing::PrintToString(r.steps);
    // message 1, the question, then message 1 again before the next question
    ASSERT_GE(r.messages.size(), 4u);
    EXPECT_EQ(r.messages[0], 1);
    EXPECT_EQ(r.messages[1], 3);
    EXPECT_EQ(r.messages[2], 1);
    EXPECT_EQ(r.messages[3], 3);
    EXPECT_TRUE(Visits(r, 12));
    EXPECT_EQ(r.lastKind, 17);  // asking again
}

// Without a memory stick the load fails with 0x80110321: the stick watch goes to state 2.
TEST(MissionBoot, NoMemoryStickSetsWatchStateTwo) {
    const BootRun r = RunBoot(Stick::Absent, false, CancelEvery(40, 1000, 30), 400, 1);
    EXPECT_TRUE(Visits(r, 13) || Visits(r, 10)) << ::testing::PrintToString(r.steps);
    EXPECT_EQ(r.saveError, static_cast<int32_t>(0x80110321))
        << ::testing::PrintToString(r.steps) << ::testing::PrintToString(r.messages);
    EXPECT_EQ(r.stickWatch, 2);
}
