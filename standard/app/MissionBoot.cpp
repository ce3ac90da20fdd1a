/*
 * Runs the boot as a state machine on step, advanced by Update. The main path waits for the two
 * images (0), shows a message (1, 2), loads the system data (3 to 5), checks the installed data
 * (6, 7) and ends in 14, passing a second message (8, 9) if no system file was found. A failed
 * load goes through 13 and 10 to a question (11), which leads to 14 or back to 1. Init creates the
 * dialog task, the scene and the image buffers, and Term takes them down.
 */
#include "standard/app/MissionBoot.h"

#include <cstdio>
#include <cstring>

#include "platform/kernel/Kernel.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskSaveLoad.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/SaveFolderWriter.h"
#include "standard/ui/QlvManager.h"

namespace {

constexpr int32_t kSaveLoadRow = 9;
constexpr int32_t kDialogRow = 25;
constexpr int32_t kNoStick = static_cast<int32_t>(0x80110321);
constexpr int32_t kStickRemoved = static_cast<int32_t>(0x80110322);

TaskSaveLoad* SaveLoadTask() {
    return static_cast<TaskSaveLoad*>(gTaskManager->GetTask(kSaveLoadRow));
}

// Copies a loaded file into its fixed buffer: at most the buffer, an oversize said once per
// file.
int32_t CopyImage(FileBase* file, uint8_t* buffer, uint32_t capacity, const char* name) {
    // A negative size becomes 0; cast directly it would turn into a huge unsigned length.
    const uint32_t size = file->GetSize() > 0 ? static_cast<uint32_t>(file->GetSize()) : 0;
    const uint8_t* data = static_cast<const uint8_t*>(file->GetData());
    uint32_t n = size;
    if (n > capacity) {
        std::fprintf(stderr, "boot: %s is %u bytes, its buffer holds %u: the rest is left out\n",
                     name, static_cast<unsigned>(size), static_cast<unsigned>(capacity));
        // A 40000-byte icon gives n = 32768, and that is also the size returned, so the save/load
        // task is not told of more bytes than the buffer holds.
        n = capacity;
    }
    if (buffer != nullptr && data != nullptr && n > 0) {
        std::memcpy(buffer, data, n);
    }
    return static_cast<int32_t>(data != nullptr && buffer != nullptr ? n : 0);
}

}  // namespace

MissionBoot::~MissionBoot() {
    FreeImages();
}

// Runs from both Term and the destructor; clearing the pointers makes the second run harmless. The
// heap scope matches the one used for the allocation in Init.
void MissionBoot::FreeImages() {
    HeapScope scope(MemRootHeap(kHeapMode));
    delete[] iconImage;
    delete[] pictureImage;
    iconImage = nullptr;
    pictureImage = nullptr;
}

void MissionBoot::Init() {
    step = 0;
    messageTime = 0.0f;
    systemDataMissing = 0;
    gTaskManager->CreateTask(kDialogRow, 0, nullptr);
    gSceneManager->CreateScene(6);
    {
        HeapScope scope(MemRootHeap(kHeapMode));
        iconImage = new uint8_t[kIconBufferSize];
        pictureImage = new uint8_t[kPictureBufferSize];
    }
    if (iconImage != nullptr) {
        std::memset(iconImage, 0, kIconBufferSize);
    }
    if (pictureImage != nullptr) {
        std::memset(pictureImage, 0, kPictureBufferSize);
    }
    iconFile = QlvManager::LoadFile(nullptr, kIconFile, MemRootHeap(kHeapMode), 0);
    pictureFile = QlvManager::LoadFile(nullptr, kPictureFile, MemRootHeap(kHeapMode), 0);
}

void MissionBoot::Term() {
    gTaskManager->DeleteTask(kDialogRow, 0);
    // Step 5 deletes this task once a load has ended; this call covers a mission that ends while
    // the load is still running.
    gTaskManager->DeleteTask(kSaveLoadRow, 0);
    gSceneManager->DestroyScene(6);
    FreeImages();
    FileRelease(iconFile);
    FileRelease(pictureFile);
    iconFile = nullptr;
    pictureFile = nullptr;
}

void MissionBoot::Update() {
    switch (step) {
        case 0:
            if (iconFile != nullptr && pictureFile != nullptr && FileBase::IsLoaded(iconFile) &&
                FileBase::IsLoaded(pictureFile)) {
                iconSize = CopyImage(iconFile, iconImage, kIconBufferSize, "icon/ICON0.png");
                pictureSize =
                    CopyImage(pictureFile, pictureImage, kPictureBufferSize, "icon/PIC1.png");
                step = 1;
            }
            break;
        case 1:
            MissionDialogRequest(1);
            step = 2;
            break;
        case 2:
            if (MissionDialogPhase() == 1) {
                step = 3;
            }
            break;
        case 3:
            // Taken as missing until step 5 sees a load that succeeded and found the file. Step 7
            // reads it to choose between leaving and message 2.
            systemDataMissing = 1;
            gTaskManager->CreateTask(kSaveLoadRow, 0, nullptr);
            step = 4;
            break;
        case 4:
            if (TaskSaveLoad* task = SaveLoadTask()) {
                task->Start(true, TaskSaveLoad::kLoad, TaskSaveLoad::kTypeSystem, nullptr, false);
                task->SetImages(iconImage, pictureImage, static_cast<uint32_t>(iconSize),
                                static_cast<uint32_t>(pictureSize));
            }
            step = 5;
            break;
        case 5: {
            TaskSaveLoad* task = SaveLoadTask();
            // A missing task counts as a failed load.
            if (task != nullptr && !task->IsFinished()) {
                break;
            }
            FileSetStickWatch(1);
            if (task == nullptr || task->HasFailed()) {
                // The watch mode becomes 2 only for the two stick codes. A missing task gives code
                // 0, which matches neither, so the mode stays 1.
                const int32_t code = task != nullptr ? task->GetLastError() : 0;
                if (code == kNoStick || code == kStickRemoved) {
                    FileSetStickWatch(2);
                }
                gTaskManager->DeleteTask(kSaveLoadRow, 0);
                step = 13;
            } else {
                // A load can succeed and still report no system file. That is not treated as an
                // error: it leads to message 2, not to the retry question.
                if (!task->IsSystemFileMissing()) {
                    systemDataMissing = 0;
                }
                gTaskManager->DeleteTask(kSaveLoadRow, 0);
                step = 6;
            }
            break;
        }
        case 6:
            // The fall-through keeps the power lock and SaveFolderInit in the same update as their
            // counterparts in step 7, so the lock is not held across frames.
            sceKernelPowerLock(0);
            SaveFolderInit("XKTS40217");
            step = 7;
            [[fallthrough]];
        case 7:
            // A query result of 0 selects mode 1, and other results select mode 0. The query has
            // to come before SaveFolderTerm.
            FileSetInstalledDataMode(SaveFolderExists("DAT") == 0 ? 1 : 0);
            SaveFolderTerm();
            sceKernelPowerUnlock(0);
            if (systemDataMissing == 0) {
                MissionDialogClose();
                step = 14;
            } else {
                step = 8;
            }
            break;
        case 8:
            MissionDialogRequest(2);
            step = 9;
            break;
        case 9:
            if (MissionDialogPhase() == 1) {
                // Time counts only while the dialog is in phase 1, in units of 1/60 second. At 2
                // frames per tick each update adds 2/60, so the half second takes about 15
                // updates.
                messageTime += static_cast<float>(gTaskManager->GetFramesPerTick()) / 60.0f;
                // A result of 0 or more ends the step at once; a negative one lets the time run
                // out, and then the message is closed from here.
                if (MissionDialogResult() >= 0) {
                    step = 14;
                } else if (messageTime >= 0.5f) {
                    MissionDialogClose();
                    step = 14;
                }
            }
            break;
        case 10:
            MissionDialogRequest(3);
            step = 11;
            break;
        case 11:
            // Result 1 goes on without the system data, result 2 tries the load again, and other
            // values keep waiting.
            if (MissionDialogResult() == 1) {
                step = 14;
            } else if (MissionDialogResult() == 2) {
                step = 12;
            }
            break;
        case 12:
            // Message 1 is not requested again until the question has reached phase 3, the phase
            // step 14 also waits for.
            if (MissionDialogPhase() == 3) {
                step = 1;
            }
            break;
        case 13:
            // Puts one update between deleting the save/load task and requesting message 3.
            step = 10;
            break;
        case 14:
            if (MissionDialogPhase() == 3) {
                // The step stays at 14, so the request is repeated on each update while the phase
                // is 3.
                gGameFlowRequest->Request(2);
            }
            break;
        default:
            break;
    }
}
