/*
 * Runs the system screenshot utility as a small state machine split between the update and draw
 * passes. Request moves it to state 1, Update fills the parameter block and starts the utility,
 * and OnSceneDraw steps it until its status returns to none. Update then undoes what Request set
 * up, giving back the run mode and the volatile memory. The block is handed over by address, so
 * params_ has to stay in place while the utility runs.
 */
#include "standard/app/TaskScreenshot.h"

#include <cstdio>
#include <cstring>

#include "platform/ge/Ge.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskDrawHook.h"
#include "standard/app/TaskManager.h"
#include "standard/app/VolatileHeap.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/SaveFiles.h"
#include "standard/sys/UtilityDialogBase.h"
#include "standard/sys/ids/FileIdTable.h"

namespace {

// The disc folder the data files are read from.
constexpr const char* kDiscData = "disc0:/PSP_GAME/USRDIR/append/korvath/";

// Joins the disc folder and the file's path, cuts the result to fit, and reports the length after
// the cut together with the file's size. With a size of 64, at most 63 characters are copied,
// which leaves room for the terminator, so size must be at least 1.
void PutPath(char* to, size_t size, int32_t* pathLength, int32_t* fileSize, int32_t fileId) {
    char path[kFileIdPathSize];
    FilePathById(path, fileId);
    char full[192];
    std::snprintf(full, sizeof full, "%s%s", kDiscData, path);
    const size_t n = std::strlen(full) < size ? std::strlen(full) : size - 1;
    std::memcpy(to, full, n);
    to[n] = '\0';
    *pathLength = static_cast<int32_t>(std::strlen(to));
    *fileSize = static_cast<int32_t>(FileIdGet(fileId).size);
}

}  // namespace

TaskScreenshot::TaskScreenshot(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                               int32_t creatorRow, int32_t creatorArgument)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument) {
    updateMask = 3;
    drawMask = 3;
}

void TaskScreenshot::Init() {
    HeapScope scope(workHeap);
    hook_ = new TaskDrawHook(13, this);
    if (hook_ != nullptr) {
        hook_->SetSortKey(0xFFFFFFFFu);
    }
}

void TaskScreenshot::Term() {
    if (hook_ != nullptr) {
        // Init made the hook with this heap current, so it is deleted under the same one. Clearing
        // the pointer makes a second Term harmless and stops Draw from linking a deleted hook.
        HeapScope scope(workHeap);
        delete hook_;
        hook_ = nullptr;
    }
}

void TaskScreenshot::Request() {
    if (gTaskManager != nullptr) {
        gTaskManager->SetPendingMode(1);
    }
    GetVolatileHeap().RequestDialogRelease();
    state_ = 1;
}

void TaskScreenshot::Fill() {
    SceUtilityScreenshotParams& p = params_;
    // Start from a cleared block, so that no field keeps a value from an earlier request.
    p = SceUtilityScreenshotParams{};
    UtilityDialogBase(p.base, sizeof p,
                      gInputManager != nullptr ? gInputManager->GetEnterButton() : 1);
    p.imageFormat = 2;
    p.imageQuality = 100;
    p.imageFrameBufAddr = guest::toGuest(sceGeEdramGetAddr());
    // A row of the buffer is 512 pixels long but only 480 of them are displayed, hence the two
    // widths.
    p.frameBufWidth = 512;
    p.pixelFormat = 3;
    p.displayWidth = 480;
    p.displayHeight = 272;
    std::snprintf(p.directoryName, sizeof p.directoryName, "%s", SaveGameName());
    std::snprintf(p.fileName, sizeof p.fileName, "%s", "screenshot");
    p.nameRule = 1;
    std::snprintf(p.title, sizeof p.title, "%s", SaveTitleText());
    p.parentalLevel = 1;
    PutPath(p.iconPath, sizeof p.iconPath, &p.iconPathSize, &p.iconFileSize, 93);
    PutPath(p.backgroundPath, sizeof p.backgroundPath, &p.backgroundPathSize, &p.backgroundFileSize,
            92);
    p.commentFlag = 1;
    p.commentShape[0] = 250;
    p.commentShape[1] = 100;
    p.commentShape[2] = static_cast<int32_t>(0xFF5555E0u);
    p.commentShape[3] = 5;
    p.commentMode[0] = 1;
    p.commentMode[1] = 1;
    const int32_t margins[8] = {20, 20, 20, 20, 15, 15, 20, 20};
    std::memcpy(p.commentMargins, margins, sizeof margins);
    p.commentLayout[0] = -1;
    p.commentLayout[1] = 1;
    p.commentTextColor = 0x8080803Fu;
    p.commentStyle[0] = 2;
    p.commentStyle[1] = 3;
    p.commentStyle[2] = 2;
    std::snprintf(p.comment, sizeof p.comment, "%s", kComment);
    // Counted in bytes, not characters, and without the terminator.
    p.commentSize = static_cast<int32_t>(std::strlen(p.comment));
}

void TaskScreenshot::Update() {
    switch (state_) {
        case 1:
            Fill();
            // A failed start leaves the state at 1, so the next update fills the block and tries
            // again.
            if (sceUtilityScreenshotInitStart(&params_) == 0) {
                state_ = 2;
            }
            break;
        case 3:
            if (gTaskManager != nullptr) {
                gTaskManager->SetPendingMode(0);
            }
            GetVolatileHeap().EndDialogRelease();
            state_ = 0;
            break;
        default:
            break;
    }
}

void TaskScreenshot::Draw(int /*sceneSlot*/) {
    if (hook_ != nullptr && gSceneManager != nullptr) {
        gSceneManager->LinkObject(hook_);
    }
}

void TaskScreenshot::OnSceneDraw() {
    if (state_ != 2) {
        return;
    }
    // Quit only begins the shutdown; state 3 is reached in a later draw, once the status reads
    // none.
    switch (sceUtilityScreenshotGetStatus()) {
        case PSP_UTILITY_DIALOG_NONE:
            state_ = 3;
            break;
        case PSP_UTILITY_DIALOG_VISIBLE:
            sceUtilityScreenshotUpdate(gTaskManager != nullptr ? gTaskManager->GetFramesPerTick()
                                                               : 2);
            break;
        case PSP_UTILITY_DIALOG_QUIT:
            sceUtilityScreenshotShutdownStart();
            break;
        default:
            break;
    }
}
