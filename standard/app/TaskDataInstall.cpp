/*
 * Runs the data install as a state machine that Update moves on by at most one case per call. The
 * full path goes from 0 through 11 to 1000; a refused question or a failed set-up jumps to 11, and
 * an unsuccessful run goes there from 8. State 6 belongs to StepProgress, which polls the install
 * and answers its questions through a shared dialog request. Draw only links the hook, and the
 * savedata utility is stepped when that hook calls OnSceneDraw. Term can come in any state, as it
 * tests what exists before releasing it.
 */
#include "standard/app/TaskDataInstall.h"

#include <cstdio>
#include <cstring>

#include "platform/ge/Ge.h"
#include "platform/mem/GuestMemory.h"
#include "platform/utility/UtilityCommon.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskDrawHook.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/DataInstall.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageFormatter.h"
#include "standard/sys/MessageTable.h"
#include "standard/sys/sound.h"
#include "standard/ui/DataInstallMessageScreen.h"
#include "standard/ui/DataInstallProgressScreen.h"
#include "standard/ui/ScreenFade.h"
#include "standard/ui/YesNoScreenBase.h"

namespace {

constexpr int32_t kIconFile = 90;
constexpr int32_t kPictureFile = 92;
constexpr int32_t kTextFile = 398;
constexpr uint32_t kIconBytes = 32768;
constexpr uint32_t kPictureBytes = 262144;
constexpr int32_t kCancelButton = 17;
constexpr int32_t kFileWaitFrames = 300;
constexpr int32_t kCompletionText = 6000;
// The screens' place among the scene layer's objects: above the mission's background.
constexpr int32_t kScreenSortLayer = 240;
// Screen statuses: ready, open, decided, closed.
constexpr int32_t kReady = 1;
constexpr int32_t kOpen = 3;
constexpr int32_t kDecided = 4;
constexpr int32_t kClosed = 6;

// Gives a zeroed block of the mode heap, aligned to 64 bytes, or null when the allocation fails;
// state 5 tests for that before copying.
uint8_t* ModeBlock(uint32_t size) {
    HeapScope scope(MemRootHeap(kHeapMode));
    auto* p = static_cast<uint8_t*>(MemAllocAligned(size, 64));
    if (p != nullptr) {
        guest::zero(p, size);
    }
    return p;
}

}  // namespace

void TaskDataInstall::Init() {
    if (gInputManager != nullptr) {
        pad_ = gInputManager->CreatePadState(workHeap);
        gInputManager->MakeActive(pad_);
    }
    confirmId_ = AddNode<YesNoCursorScreen>(workHeap);
    progressId_ = AddNode<DataInstallProgressScreen>(workHeap);
    messageId_ = AddNode<DataInstallMessageScreen>(workHeap);
    for (int32_t id : {confirmId_, progressId_, messageId_}) {
        // AddNode returns -1 when a screen could not be allocated, so the lookup is tested before
        // the pad is bound.
        if (auto* screen = static_cast<MenuScreen*>(FindNode(id))) {
            screen->Input()->Attach(pad_);
        }
    }
    // State 5 copies the loaded files into these blocks and hands the blocks to the install, so
    // they are kept until Term.
    icon_ = ModeBlock(kIconBytes);
    picture_ = ModeBlock(kPictureBytes);
    iconFile_ = AcquireFileResource(kIconFile, MemRootHeap(kHeapMode), 0);
    pictureFile_ = AcquireFileResource(kPictureFile, MemRootHeap(kHeapMode), 0);
    textFile_ = AcquireFileResource(kTextFile, MemRootHeap(kHeapMode), 0);
    {
        HeapScope scope(workHeap);
        // The hook holds a bare pointer to this task, so it must not outlive it; Term deletes it.
        hook_ = new TaskDrawHook(13, this);
    }
    state_ = 0;
}

void TaskDataInstall::Term() {
    // The install is torn down before the icon and picture blocks it was given are freed below.
    if (setUp_) {
        DataInstallTeardown();
        setUp_ = false;
    }
    if (hook_ != nullptr) {
        HeapScope scope(workHeap);
        delete hook_;
        hook_ = nullptr;
    }
    // The screens' lists may still be queued for the GE.
    sceGeDrawSync(0);
    for (int32_t* id : {&confirmId_, &progressId_, &messageId_}) {
        if (*id != -1) {
            DestroyNode(*id);
            *id = -1;
        }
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
    // The pad goes last, after the screens attached to it have been destroyed.
    if (pad_ != nullptr && gInputManager != nullptr) {
        gInputManager->DestroyPadState(pad_);
        pad_ = nullptr;
    }
}

// The node is looked up by id at each call, so no pointer is left behind once Term has destroyed
// it and set the id to -1.
MenuScreen* TaskDataInstall::Confirmation() const {
    return confirmId_ != -1 ? static_cast<MenuScreen*>(FindNode(confirmId_)) : nullptr;
}

DataInstallProgressScreen* TaskDataInstall::Progress() const {
    return progressId_ != -1 ? static_cast<DataInstallProgressScreen*>(FindNode(progressId_))
                             : nullptr;
}

DataInstallMessageScreen* TaskDataInstall::Message() const {
    return messageId_ != -1 ? static_cast<DataInstallMessageScreen*>(FindNode(messageId_))
                            : nullptr;
}

void TaskDataInstall::StartScreen(MenuScreen* screen) {
    // The pad a decided screen consumed answers the next one.
    screen->Input()->Unlock();
    screen->Start();
    screen->SetSortLayer(kScreenSortLayer);
    screen->Open();
}

// Serves the install's request by its state: 1 asks for a text, 2 for an error code, 3 means the
// dialog has been handed over and 0 that nothing is open. It takes at least two calls, one to show
// the dialog and a later one to collect the answer.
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
        // Result 1 is stored as yes, any other result as no. Without a task manager nothing was
        // shown and the answer is no. The done flag is raised last, after the answer is stored.
        d->yes = (gTaskManager != nullptr && gTaskManager->GetDialogResult() == 1) ? 1 : 0;
        d->state = 0;
        d->done = 1;
    }
}

void TaskDataInstall::StepProgress() {
    // Progress, cancelling and the dialog exchange all wait until the delete list is through.
    if (DataInstallIsDeleteListRunning()) {
        return;
    }
    progressShown_ = static_cast<int32_t>(DataInstallProgress());
    if (DataInstallProgressScreen* p = Progress()) {
        p->SetCount(progressShown_);
    }
    const bool dialogIdle = gTaskManager == nullptr || gTaskManager->IsDialogIdle();
    // The cancel question and the install's own requests share one system dialog. questionShown_
    // tells that the result to be read now belongs to the cancel question.
    if (questionShown_ && dialogIdle) {
        questionShown_ = false;
        questionOpen_ = false;
        if (gTaskManager != nullptr && gTaskManager->GetDialogResult() == 1) {
            if (DataInstallIsBusy()) {
                DataInstallCancel();
            }
            // Setting over_ here keeps a finish reported later from turning a cancelled run into a
            // success, since the finish test below requires it to be clear.
            over_ = true;
            success_ = false;
        }
    }
    // The question opens only while no dialog is up, the run is not over, the install is working
    // and its own request is at 0. Otherwise two questions would compete for one dialog and one
    // result.
    if (!questionOpen_ && dialogIdle && !over_ && pad_ != nullptr && pad_->IsHeld(kCancelButton) &&
        DataInstallIsIdle() == false && DataInstallDialog()->state == 0) {
        if (gTaskManager != nullptr) {
            gTaskManager->ShowTextDialog("インストールを中止しますか？", 0, 400);
            questionOpen_ = true;
            questionShown_ = true;
        }
    }
    if (DataInstallIsFinished() && !over_) {
        // A negative result ends the run too, but leaves success_ false, so state 8 skips the
        // closing message.
        if (DataInstallResult() >= 0) {
            // The marker is written: the copy is whole.
            FileSetInstalledDataMode(1);
            success_ = true;
        }
        over_ = true;
    }
    // Being over is not enough to leave: state 7 tears the install down, so it must be idle first,
    // and an open cancel question must have been answered.
    if (over_ && DataInstallIsIdle() && !questionOpen_) {
        state_ = 7;
    }
    // Also reached once over_ is set, so a request the install still has open is answered while
    // this state waits for it to go idle.
    ServeDialog();
}

void TaskDataInstall::Draw(int /*sceneSlot*/) {
    if (hook_ != nullptr && gSceneManager != nullptr) {
        gSceneManager->LinkObject(hook_);
    }
}

// The savedata utility draws with the GE itself: it is stepped inside the layer's draw.
void TaskDataInstall::OnSceneDraw() {
    // Without a task manager the utility is stepped by 2 frames.
    DataInstallPumpUtility(gTaskManager != nullptr ? gTaskManager->GetFramesPerTick() : 2);
}

void TaskDataInstall::Update() {
    MenuScreen* confirm = Confirmation();
    DataInstallProgressScreen* progress = Progress();
    DataInstallMessageScreen* message = Message();
    // A closed screen leaves the picture.
    for (MenuScreen* s :
         {confirm, static_cast<MenuScreen*>(progress), static_cast<MenuScreen*>(message)}) {
        if (s != nullptr && s->state == MenuScreen::kStarted && s->GetStatus() == kClosed &&
            s->TestFlags(MenuScreen::kFlagHidden) == 0) {
            s->SetFlags(MenuScreen::kFlagHidden);
        }
    }
    switch (state_) {
        case 0:
            // The question waits for a clear screen fade; without a fade object it goes on at
            // once.
            if (gScreenFade == nullptr || gScreenFade->IsClear()) {
                state_ = 1;
            }
            break;
        case 1:
            if (confirm != nullptr && confirm->GetStatus() == kReady) {
                StartScreen(confirm);
                state_ = 2;
            }
            break;
        case 2:
            if (confirm != nullptr && confirm->GetStatus() == kDecided) {
                if (pad_ != nullptr) {
                    pad_->active = 0;
                }
                const int32_t choice = confirm->GetDecidedIndex();
                confirm->Close();
                // Index 0 goes on with the install, any other index ends the task through state
                // 11.
                state_ = choice == 0 ? 3 : 11;
            }
            break;
        case 3:
            if (progress != nullptr && progress->GetStatus() == kReady) {
                StartScreen(progress);
                state_ = 4;
            }
            break;
        case 4:
            // waitFrames_ starts at 0 and rises with each update that finds a file not loaded, so
            // the 300th such update gives up and goes on. A missing image does not stop the
            // install.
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
            // A file must be smaller than its block: an icon of 32,767 bytes is copied, one of
            // 32,768 is left out and its size stays 0. The same rule holds for the picture and its
            // 262,144 bytes.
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
            // Size 0 means the image was not copied, and its pointer is then passed as null, so
            // pointer and size agree.
            DataInstallSetImages(iconSize != 0 ? icon_ : nullptr, iconSize,
                                 pictureSize != 0 ? picture_ : nullptr, pictureSize);
            // The result is kept because Term uses it to tell whether a teardown is still due.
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
            // Cleared so that Term does not tear the install down a second time. The frame count
            // restarts for the text wait of state 9.
            setUp_ = false;
            waitFrames_ = 0;
            state_ = 8;
            break;
        case 8:
            // An open percent screen is told to close, and the state holds until it reports
            // closed, so the message does not start over it.
            if (progress == nullptr) {
                state_ = success_ ? 9 : 11;
            } else if (progress->GetStatus() == kOpen) {
                progress->Close();
            } else if (progress->GetStatus() == kClosed) {
                state_ = success_ ? 9 : 11;
            }
            break;
        // The wait for the text is capped at 2 * 300 = 600 updates, counted from the reset in
        // state 7. The count rises only while the file is not loaded, because the load test comes
        // first.
        case 9:
            // Without its text the message still shows, blank.
            if (message == nullptr) {
                state_ = 11;
            } else if ((FileBase::IsLoaded(textFile_) || ++waitFrames_ >= 2 * kFileWaitFrames) &&
                       message->GetStatus() == kReady) {
                // Starts zeroed, so without the file the text is empty; the array has one place
                // more than the limit given to the formatter.
                char16_t text[DataInstallMessageScreen::kMaxChars + 1] = {};
                if (FileBase::IsLoaded(textFile_)) {
                    MessageFormatToBuffer(text, DataInstallMessageScreen::kMaxChars,
                                          MessageTable(textFile_->GetData(),
                                                       static_cast<uint32_t>(textFile_->GetSize())),
                                          kCompletionText);
                }
                message->SetText(text);
                StartScreen(message);
                state_ = 10;
            }
            break;
        case 10:
            // A missing message counts as decided, so the task cannot hang here.
            if (message == nullptr || message->GetStatus() == kDecided) {
                if (message != nullptr) {
                    message->Close();
                }
                state_ = 11;
            }
            break;
        case 11:
            sound_request_bgm(0, 0, -1, 0, 0);
            // IsFinished tests for 1000. The switch has no case for it, so later updates only hide
            // screens that have closed.
            state_ = 1000;
            for (MenuScreen* s : {confirm, static_cast<MenuScreen*>(message)}) {
                // This state is also reached by paths that never started the message, so unstarted
                // screens are left alone.
                if (s != nullptr && s->state == MenuScreen::kStarted) {
                    s->Close();
                }
            }
            break;
        default:
            break;
    }
}
