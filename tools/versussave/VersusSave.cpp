/*
 * Writes and reads game saves in a host folder by driving the game's own save-load task without a
 * player. Each public function hands a body to WithSaveTask, which sets up the platform, heaps,
 * task manager and scene on a guest thread and tears them down again. Inside the body, Run creates
 * one task per operation, steps it with Frame until it waits for a choice, answers it, and steps
 * it to its end. The managers are globals that exist only while the body runs, so Run and Frame
 * work only there.
 */
#include "tools/versussave/VersusSave.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskSaveLoad.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileManager.h"

namespace versussave {

namespace {

// WithSaveTask creates the scene in this slot and Frame runs and draws the same one; the two must
// agree.
constexpr int kSceneSlot = 6;

// Copies at most units - 1 characters and writes no terminator, so the target must be zeroed
// beforehand, as both callers do. With 16 units, a 20-character name keeps its first 15.
void CopyName(uint16_t* out, const std::u16string& name, size_t units) {
    for (size_t i = 0; i + 1 < units && i < name.size(); ++i) {
        out[i] = name[i];
    }
}

void Frame() {
    gTaskManager->ApplyPendingMode();
    gTaskManager->Update();
    // The save-data screen pumps the utility in its draw.
    gSceneManager->BeginSlot(kSceneSlot);
    gTaskManager->RunSceneSlot(kSceneSlot);
    gSceneManager->DrawSlot(kSceneSlot);
    gTaskManager->EndFrame();
    // Sleeps about a thirtieth of a second of guest time, which lets the other guest threads work
    // between frames.
    sceKernelDelayThread(33333);
}

// One save or load of the type through a fresh save-load task with slot or place n; its error
// code. The task's image at the choice (the slot index or the whole list) is copied into
// `image` (`imageBytes`); with n < 0 the task is cancelled there.
int32_t Run(int32_t operation, int32_t type, void* record, int32_t n, void* image = nullptr,
            size_t imageBytes = 0) {
    // Task number 9 has to be the row that WithSaveTask binds to TaskSaveLoad, or the cast would
    // be wrong.
    auto* task = static_cast<TaskSaveLoad*>(gTaskManager->CreateTask(9, 0, nullptr));
    if (task == nullptr) {
        return -1;
    }
    Frame();
    task->Start(false, operation, type, record, true);
    // Stops at the choice, or earlier if the task finishes by itself. 1200 frames of 33333
    // microseconds are about 40 seconds of guest time, and the second wait below has its own 1200.
    for (int i = 0; i < 1200 && !task->IsWaitingForChoice() && !task->IsFinished(); ++i) {
        Frame();
    }
    // Copied before the answer is given, while the task stands at the choice. The caller must ask
    // for no more bytes than the task's image holds.
    if (image != nullptr && task->GetImage() != nullptr) {
        std::memcpy(image, task->GetImage(), imageBytes);
    }
    if (n < 0) {
        task->Cancel();
    } else {
        task->ChooseSlot(n);
    }
    for (int i = 0; i < 1200 && !task->IsFinished(); ++i) {
        Frame();
    }
    if (!task->IsFinished()) {
        // The error code alone (-1) would not say why.
        if (task->HadDialog()) {
            std::fprintf(stderr,
                         "the save-load task stopped at a dialog that waits for the player "
                         "(such as the stick's lack of room)\n");
        } else {
            std::fprintf(stderr, "the save-load task did not finish in 1200 frames\n");
        }
    }
    // Three outcomes: -1 when the task never finished, the task's own code when it failed, 0
    // otherwise. A cancelled task that reports no failure therefore counts as 0, which
    // readMainIndex relies on.
    const int32_t error = !task->IsFinished() ? -1 : (task->HasFailed() ? task->GetLastError() : 0);
    gTaskManager->DeleteTask(9, 0);
    // One more frame passes after the deletion before a following Run creates task 9 again.
    Frame();
    return error;
}

}  // namespace

VersusSideImage teamImage(int32_t clubId, const std::u16string& name,
                          const std::vector<int32_t>& players) {
    VersusSideImage image;
    // The zero fill ends the name and marks the unused squad places: with players {5, 6, 7},
    // members[2] gets id 7 and shirt 3, and members[3] keeps id 0.
    std::memset(&image, 0, sizeof image);
    CopyName(image.club_name, name, 16);
    image.squad.club_id = clubId;
    image.club_record.club_id = clubId;
    // Players past the 23rd are dropped without an error.
    for (size_t i = 0; i < players.size() && i < 23; ++i) {
        image.squad.members[i].player_id = players[i];
        image.squad.members[i].age = 24;
        image.squad.members[i].shirt_number = static_cast<uint8_t>(i + 1);
        image.squad.members[i].match_state = 1;  // registered for the match
    }
    image.reserved18315 = 1;  // made in versus club making
    return image;
}

EditPlayerPackage playerRecord(int32_t playerId, const std::u16string& name, int32_t age) {
    EditPlayerPackage p;
    std::memset(&p, 0, sizeof p);
    // Id and age are stored twice, in the squad member and in the master record, and have to be
    // kept equal. The age is cut to one byte.
    p.member.player_id = playerId;
    p.member.age = static_cast<uint8_t>(age);
    p.record.player_id = playerId;
    p.record.age = static_cast<uint8_t>(age);
    p.record.extension_offset = 60;
    CopyName(p.record.name, name, kSimEditNameUnits);
    return p;
}

namespace {

// Runs the body on a guest thread with the memory, a task manager with the save-load task's
// row and a scene slot, over the stick folder; false when the thread did not end.
template <class Body>
bool WithSaveTask(const std::string& stickDir, Body body) {
    std::error_code ec;
    std::filesystem::create_directories(stickDir, ec);
    host::resetPlatform();
    // Mapped after the reset, so that the fresh platform finds its memory stick in the given
    // folder.
    host::mapDevice("ms0:", stickDir);
    host::startGuestThread("versussave", [&] {
        GetMemoryManager().Init();
        {
            // The managers are created under the instance heap's scope and deleted under the same
            // one below; both must be gone before the memory manager's Term.
            HeapScope scope(MemRootHeap(kHeapInstance));
            gTaskManager = new TaskManager;
            gSceneManager = new SceneManager;
            gSceneManager->CreateScene(kSceneSlot);
        }
        TaskManager::BindRow(9, &CreateRowTask<TaskSaveLoad>);
        FileSetStickWatch(1);
        {
            // The records live on the game's heap while the task works on them.
            HeapScope scope(MemRootHeap(kHeapMode));
            body();
        }
        {
            HeapScope instance(MemRootHeap(kHeapInstance));
            delete gTaskManager;
            gTaskManager = nullptr;
            delete gSceneManager;
            gSceneManager = nullptr;
        }
        TaskManager::BindRow(9, nullptr);
        GetMemoryManager().Term();
        return 0;
    });
    // Any other stop reason means the body may not have run to its end, so the callers check this
    // result as well as their own error code.
    return host::runScheduler() == host::StopReason::AllThreadsEnded;
}

}  // namespace

bool writeVersusSave(const std::string& stickDir, const VersusSideImage& team, int32_t slot,
                     const std::vector<EditPlayerPackage>& players, int32_t* error) {
    int32_t failed = 0;
    const bool ended = WithSaveTask(stickDir, [&] {
        auto* image = new VersusSideImage(team);
        failed = Run(TaskSaveLoad::kSave, TaskSaveLoad::kTypeVersusTeams, image, slot);
        // Each record gets a task of its own, with its index as the place. The first failure ends
        // the loop but leaves the files already written, and records past the 50th are ignored.
        for (size_t i = 0; i < players.size() && i < 50 && failed == 0; ++i) {
            auto* record = new EditPlayerPackage(players[i]);
            failed = Run(TaskSaveLoad::kSave, TaskSaveLoad::kTypeVersusPlayers, record,
                         static_cast<int32_t>(i));
            delete record;
        }
        delete image;
    });
    // Also set on success, to 0. If the thread did not end, the result is false even though the
    // code here may still be 0.
    if (error != nullptr) {
        *error = failed;
    }
    return ended && failed == 0;
}

bool writeMainSave(const std::string& stickDir, int32_t slot, const std::function<void()>& build,
                   const std::function<void()>& release, int32_t* error) {
    int32_t failed = 0;
    const bool ended = WithSaveTask(stickDir, [&] {
        build();
        // No record is passed, because a main save is taken from the season data that build left
        // in memory. release runs whether or not the write worked.
        failed = Run(TaskSaveLoad::kSave, TaskSaveLoad::kTypeMain, nullptr, slot);
        release();
    });
    if (error != nullptr) {
        *error = failed;
    }
    return ended && failed == 0;
}

bool readMainSave(const std::string& stickDir, int32_t slot, const std::function<void()>& before,
                  const std::function<void(bool loaded)>& after) {
    int32_t failed = 0;
    const bool ended = WithSaveTask(stickDir, [&] {
        before();
        failed = Run(TaskSaveLoad::kLoad, TaskSaveLoad::kTypeMain, nullptr, slot);
        // Called after a failed load too, so the callback must look at its argument before using
        // the season data.
        after(failed == 0);
    });
    return ended && failed == 0;
}

bool readMainIndex(const std::string& stickDir, std::vector<MainSlotHeader>* headers) {
    int32_t failed = 0;
    const bool ended = WithSaveTask(stickDir, [&] {
        auto* image = new MainSlotHeader[16];
        std::memset(image, 0, 16 * sizeof(MainSlotHeader));
        // The -1 cancels the task at the choice, so no slot is loaded; the 16 headers come from
        // the image that Run copies just before.
        failed = Run(TaskSaveLoad::kLoad, TaskSaveLoad::kTypeMain, nullptr, -1, image,
                     16 * sizeof(MainSlotHeader));
        if (headers != nullptr) {
            headers->assign(image, image + 16);
        }
        delete[] image;
    });
    return ended && failed == 0;
}

bool writeEditPlayers(const std::string& stickDir, const std::vector<EditPlayerPackage>& players,
                      int32_t* error) {
    int32_t failed = 0;
    const bool ended = WithSaveTask(stickDir, [&] {
        for (size_t i = 0; i < players.size() && i < 50 && failed == 0; ++i) {
            auto* record = new EditPlayerPackage(players[i]);
            failed = Run(TaskSaveLoad::kSave, TaskSaveLoad::kTypeEditPlayers, record,
                         static_cast<int32_t>(i));
            delete record;
        }
    });
    if (error != nullptr) {
        *error = failed;
    }
    return ended && failed == 0;
}

bool readVersusSave(const std::string& stickDir, int32_t slot, VersusSideImage* team,
                    std::vector<EditPlayerPackage>* players) {
    int32_t failed = 0;
    const bool ended = WithSaveTask(stickDir, [&] {
        auto* image = new VersusSideImage;
        std::memset(image, 0, sizeof *image);
        failed = Run(TaskSaveLoad::kLoad, TaskSaveLoad::kTypeVersusTeams, image, slot);
        // The caller's team is left untouched when the load fails, and the player file is then not
        // read either.
        if (failed == 0 && team != nullptr) {
            *team = *image;
        }
        delete image;
        if (failed == 0 && players != nullptr) {
            auto* list = new EditPlayerPackage[50];
            // The whole file is wanted, so the 50 records come from the image copied at the
            // choice; choosing place 0 only lets the task finish.
            failed = Run(TaskSaveLoad::kLoad, TaskSaveLoad::kTypeVersusPlayers, nullptr, 0, list,
                         50 * sizeof(EditPlayerPackage));
            players->assign(list, list + 50);
            delete[] list;
        }
    });
    return ended && failed == 0;
}

}  // namespace versussave
