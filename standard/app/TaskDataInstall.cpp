#include "standard/app/TaskDataInstall.h"

#include <cstdio>
#include <cstring>

#include "platform/utility/UtilityCommon.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/DataInstall.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/sound.h"
#include "standard/ui/ScreenFade.h"

namespace {

constexpr int32_t kIconFile = 90;
constexpr int32_t kPictureFile = 92;
constexpr int32_t kTextFile = 398;
constexpr uint32_t kIconBytes = 32768;
constexpr uint32_t kPictureBytes = 262144;
constexpr int32_t kCancelButton = 17;
constexpr int32_t kFileWaitFrames = 300;

bool gPanelsLogged = false;

uint8_t* ModeBlock(uint32_t size) {
    HeapScope scope(MemRootHeap(kHeapMode));
    auto* p = static_cast<uint8_t*>(MemAllocAligned(size, 64));
    if (p != nullptr) {
        std::memset(p, 0, size);
    }
    return p;
}

}  // namespace

void TaskDataInstall::Init() {
    if (!gPanelsLogged) {
        gPanelsLogged = true;
        std::fprintf(stderr,
                     "data install: its confirmation, progress and message screens are not "
                     "built; the pad decides and nothing is drawn\n");
    }
    if (gInputManager != nullptr) {
        pad_ = gInputManager->CreatePadState(workHeap);
        gInputManager->MakeActive(pad_);
    }
    icon_ = ModeBlock(kIconBytes);
    picture_ = ModeBlock(kPictureBytes);
    iconFile_ = AcquireResource(kIconFile, MemRootHeap(kHeapMode), 0);
    pictureFile_ = AcquireResource(kPictureFile, MemRootHeap(kHeapMode), 0);
    textFile_ = AcquireResource(kTextFile, MemRootHeap(kHeapMode), 0);
    state_ = 0;
}

void TaskDataInstall::Term() {
    if (setUp_) {
        DataInstallTeardown();
        setUp_ = false;
    }
    for (FileBase** f : {&iconFile_, &pictureFile_, &textFile_}) {
        if (*f != nullptr) {
            ReleaseResource(*f);
            *f = nullptr;
        }
    }
    for (uint8_t** b : {&icon_, &picture_}) {
        if (*b != nullptr) {
            MemFree(*b);
            *b = nullptr;
        }
    }
    if (pad_ != nullptr && gInputManager != nullptr) {
        gInputManager->DestroyPadState(pad_);
        pad_ = nullptr;
    }
}

void TaskDataInstall::StepPanel(Panel& panel) {
    if (panel.status != 2 || !panel.wantsDecision || pad_ == nullptr) {
        return;
    }
    if (pad_->IsEnterPressed()) {
        panel.decision = 0;
        panel.status = 3;
    } else if (pad_->IsCancelPressed()) {
        panel.decision = 1;
        panel.status = 3;
    }
}

void TaskDataInstall::ServeDialog() {
    DataInstallDialogRequest* d = DataInstallDialog();
    if (d->state == 1 || d->state == 2) {
        if (gTaskManager != nullptr) {
            if (d->state == 1) {
                gTaskManager->ShowTextDialog(d->text, 0, d->option);
            } else {
                gTaskManager->ShowErrorDialog(d->errorCode, 0, d->option);
            }
        }
        d->state = 3;
    } else if (d->state == 3 && (gTaskManager == nullptr || gTaskManager->IsDialogIdle())) {
        d->yes = (gTaskManager != nullptr && gTaskManager->GetDialogResult() == 1) ? 1 : 0;
        d->state = 0;
        d->done = 1;
    }
}

void TaskDataInstall::StepProgress() {
    if (DataInstallIsDeleteListRunning()) {
        return;
    }
    progressShown_ = static_cast<int32_t>(DataInstallProgress());
    const bool dialogIdle = gTaskManager == nullptr || gTaskManager->IsDialogIdle();
    if (questionShown_ && dialogIdle) {
        questionShown_ = false;
        questionOpen_ = false;
        if (gTaskManager != nullptr && gTaskManager->GetDialogResult() == 1) {
            if (DataInstallIsBusy()) {
                DataInstallCancel();
            }
            over_ = true;
            success_ = false;
        }
    }
    if (!questionOpen_ && dialogIdle && !over_ && pad_ != nullptr && pad_->IsHeld(kCancelButton) &&
        DataInstallIsIdle() == false && DataInstallDialog()->state == 0) {
        if (gTaskManager != nullptr) {
            gTaskManager->ShowTextDialog("インストールを中止しますか？", 0, 400);
            questionOpen_ = true;
            questionShown_ = true;
        }
    }
    if (DataInstallIsFinished() && !over_) {
        if (DataInstallResult() >= 0) {
            // The marker is written: the copy is whole.
            FileSetInstalledDataMode(1);
            success_ = true;
        }
        over_ = true;
    }
    if (over_ && DataInstallIsIdle() && !questionOpen_) {
        state_ = 7;
    }
    ServeDialog();
}

void TaskDataInstall::Update() {
    DataInstallPumpUtility(gTaskManager != nullptr ? gTaskManager->GetFramesPerTick() : 2);
    StepPanel(confirm_);
    StepPanel(message_);
    switch (state_) {
        case 0:
            if (gScreenFade == nullptr || gScreenFade->IsClear()) {
                state_ = 1;
            }
            break;
        case 1:
            if (confirm_.status == 1) {
                confirm_.Start(true);
                state_ = 2;
            }
            break;
        case 2:
            if (confirm_.status == 3) {
                confirm_.Close();
                state_ = confirm_.decision == 0 ? 3 : 11;
            }
            break;
        case 3:
            if (progress_.status == 1) {
                progress_.Start(false);
                state_ = 4;
            }
            break;
        case 4:
            if (FileBase::IsLoaded(iconFile_) && FileBase::IsLoaded(pictureFile_)) {
                state_ = 5;
            } else if (++waitFrames_ >= kFileWaitFrames) {
                std::fprintf(stderr,
                             "data install: the icon or picture file does not load; the "
                             "install data goes without them\n");
                state_ = 5;
            }
            break;
        case 5: {
            uint32_t iconSize = 0;
            uint32_t pictureSize = 0;
            if (FileBase::IsLoaded(iconFile_) &&
                static_cast<uint32_t>(iconFile_->GetSize()) < kIconBytes && icon_ != nullptr) {
                iconSize = static_cast<uint32_t>(iconFile_->GetSize());
                std::memcpy(icon_, iconFile_->GetData(), iconSize);
            }
            if (FileBase::IsLoaded(pictureFile_) &&
                static_cast<uint32_t>(pictureFile_->GetSize()) < kPictureBytes &&
                picture_ != nullptr) {
                pictureSize = static_cast<uint32_t>(pictureFile_->GetSize());
                std::memcpy(picture_, pictureFile_->GetData(), pictureSize);
            }
            DataInstallSetImages(iconSize != 0 ? icon_ : nullptr, iconSize,
                                 pictureSize != 0 ? picture_ : nullptr, pictureSize);
            setUp_ = DataInstallSetup();
            if (!setUp_) {
                state_ = 11;
                break;
            }
            DataInstallStart();
            waitFrames_ = 0;
            over_ = false;
            success_ = false;
            state_ = 6;
            break;
        }
        case 6:
            StepProgress();
            break;
        case 7:
            DataInstallTeardown();
            setUp_ = false;
            progress_.status = 3;
            state_ = 8;
            break;
        case 8:
            if (progress_.status == 3) {
                progress_.Close();
            } else if (progress_.status == 6) {
                state_ = success_ ? 9 : 11;
            }
            break;
        case 9:
            if (FileBase::IsLoaded(textFile_) || ++waitFrames_ >= 2 * kFileWaitFrames) {
                if (message_.status == 1) {
                    message_.Start(true);
                    state_ = 10;
                }
            }
            break;
        case 10:
            if (message_.status == 3) {
                message_.Close();
                state_ = 11;
            }
            break;
        case 11:
            sound_request_bgm(0, 0, -1, 0, 0);
            state_ = 1000;
            confirm_.Close();
            message_.Close();
            break;
        default:
            break;
    }
}
