/*
 * Gets the player's versus name into the system save record: loads the record, asks before
 * changing an existing name, runs the text input and offers to save. Update moves through the
 * outer states and calls LoadStep in state 1 and SaveStep in state 7, each doing one step per call
 * until it returns true. The system dialog and the save/load worker are tasks looked up by row on
 * each use, while the profile record, inputResult_ and answer_ carry results between states. The
 * text input runs above this controller, so the flow stops at state 10 and is picked up again by
 * Open.
 */
#include "standard/menu/system/MenuCtrl_NetInputName.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskSaveLoad.h"
#include "standard/app/TaskSystemDialog.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/AccessScreen.h"
#include "standard/menu/system/MenuCtrl_TextInput.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/SaveFiles.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

TaskSystemDialog* Dialog() {
    return gTaskManager != nullptr ? static_cast<TaskSystemDialog*>(
                                         gTaskManager->GetTask(MenuCtrl_NetInputName::kDialogRow))
                                   : nullptr;
}

TaskSaveLoad* SaveLoad() {
    return gTaskManager != nullptr ? static_cast<TaskSaveLoad*>(
                                         gTaskManager->GetTask(MenuCtrl_NetInputName::kSaveLoadRow))
                                   : nullptr;
}

// A missing dialog counts as phase 3, the value that the last steps of LoadStep and SaveStep wait
// for.
int32_t DialogStatus() {
    const TaskSystemDialog* d = Dialog();
    return d != nullptr ? d->GetPhase() : 3;
}

// A missing dialog answers 1, which step 7 of LoadStep takes as going on without another try at
// loading.
int32_t DialogAnswer() {
    const TaskSystemDialog* d = Dialog();
    return d != nullptr ? d->GetResult() : 1;
}

void DeleteSaveLoad() {
    if (gTaskManager != nullptr) {
        gTaskManager->DeleteTask(MenuCtrl_NetInputName::kSaveLoadRow, 0);
    }
}

// The size of a loaded image file, at most the buffer; the data copied. An oversize file is
// cut to the buffer and logged.
int32_t CopyImage(FileBase* file, uint8_t* buffer, int32_t capacity, const char* what) {
    // A file that is missing, not loaded or empty gives 0, and BeginSaveLoad then passes no
    // images.
    if (file == nullptr || buffer == nullptr || !FileBase::IsLoaded(file) ||
        file->GetData() == nullptr || file->GetSize() <= 0) {
        return 0;
    }
    int32_t size = file->GetSize();
    if (size > capacity) {
        std::fprintf(stderr, "NET_INPUTNAME: %s of %d bytes cut to its buffer of %d\n", what, size,
                     capacity);
        size = capacity;
    }
    std::memcpy(buffer, file->GetData(), static_cast<size_t>(size));
    return size;
}

}  // namespace

MenuCtrl_NetInputName::MenuCtrl_NetInputName(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    musicId = 8;
    if (gTaskManager != nullptr) {
        gTaskManager->CreateTask(kDialogRow, 0, nullptr);
    }
}

// A successful save leaves its save/load task in place, so that row is deleted here along with the
// dialog.
MenuCtrl_NetInputName::~MenuCtrl_NetInputName() {
    if (gTaskManager != nullptr) {
        gTaskManager->DeleteTask(kDialogRow, 0);
        gTaskManager->DeleteTask(kSaveLoadRow, 0);
    }
}

SystemSaveRecord* MenuCtrl_NetInputName::Profile() {
    return SaveSystemRecord();
}

void MenuCtrl_NetInputName::CreateScreens() {
    AllocScreenHandles(5);
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    if (auto* p = static_cast<YesNoPrompt*>(GetScreen(prompt_))) {
        p->SetDefaultCursor(1);
    }
    indicator_ = AddSystemScreen<AccessIndicatorScreen::Write>(*this);
    CreateMessageWindow(Heap());
    infoFile_ = AcquireMenuTextFile(*this, kInfoFile);
    sequenceFile_ = AcquireMenuTextFile(*this, kSequenceFile);
    iconFile_ = AcquireMenuTextFile(*this, kIconFile);
    pictureFile_ = AcquireMenuTextFile(*this, kPictureFile);
    // Both buffers belong to this controller: they come from its own heap when it has one, and
    // ReleaseScreens frees them.
    HeapScope scope(Heap() != nullptr ? Heap() : MemCurrentHeap());
    icon_ = static_cast<uint8_t*>(MemAlloc(kIconCapacity));
    picture_ = static_cast<uint8_t*>(MemAlloc(kPictureCapacity));
    if (icon_ != nullptr) {
        std::memset(icon_, 0, kIconCapacity);
    }
    if (picture_ != nullptr) {
        std::memset(picture_, 0, kPictureCapacity);
    }
    state_ = 0;
}

void MenuCtrl_NetInputName::SetLayer(int32_t priority) {
    layer_ = priority;
    SetScreensLayer(priority);
}

void MenuCtrl_NetInputName::Open() {
    OpenScreens();
    // State 10 is set once the text input has been pushed, so an Open that finds it is the return
    // from that input. Update then goes on in state 7 with the result in inputResult_; in other
    // states Open leaves the flow alone.
    if (state_ == 10) {
        state_ = 7;
    }
}

void MenuCtrl_NetInputName::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, sequenceFile_);
    ReleaseMenuTextFile(*this, infoFile_);
    ReleaseMenuTextFile(*this, iconFile_);
    ReleaseMenuTextFile(*this, pictureFile_);
    MemFree(icon_);
    MemFree(picture_);
    // Cleared so that a second call cannot free the same blocks again.
    icon_ = picture_ = nullptr;
}

void MenuCtrl_NetInputName::Start() {
    SetScreenInput(prompt_, GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
    SetScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
    SetScreenFlags(indicator_, MenuScreen::kFlagHidden);
    // Update reports 1 in state 0 once the files are loaded, and Start relies on that: it takes
    // the tables and copies the images here.
    sequence_ = MenuTextFileTable(sequenceFile_);
    info_ = MenuTextFileTable(infoFile_);
    iconSize_ = CopyImage(iconFile_, icon_, kIconCapacity, "save icon");
    pictureSize_ = CopyImage(pictureFile_, picture_, kPictureCapacity, "save picture");
    state_ = 1;
}

void MenuCtrl_NetInputName::Request(int32_t kind) {
    // The record keeps the first eight kinds; a ninth is not noted but still goes to the dialog.
    if (requestCount_ < 8) {
        requests_[requestCount_++] = kind;
    }
    if (TaskSystemDialog* d = Dialog()) {
        d->SetRequest(kind);
    }
}

// Opens the prompt and returns at once. The caller polls for the decision, closes the prompt and
// hides it again at status 6.
void MenuCtrl_NetInputName::Ask(int32_t message) {
    if (auto* p = static_cast<YesNoPrompt*>(GetScreen(prompt_))) {
        p->SetMessageText(MessageTableGetTextOrBlank(sequence_, message));
    }
    ClearScreenFlags(prompt_, MenuScreen::kFlagHidden);
    OpenScreen(prompt_);
}

// The task must have been created in an earlier step. If it is absent nothing starts, and the
// steps that follow treat the missing task as a failure. The images are passed as a pair or not at
// all.
void MenuCtrl_NetInputName::BeginSaveLoad(int32_t operation) {
    if (TaskSaveLoad* task = SaveLoad()) {
        task->Start(true, operation, TaskSaveLoad::kTypeSystem, Profile(), false);
        if (iconSize_ > 0 && pictureSize_ > 0) {
            task->SetImages(icon_, picture_, static_cast<uint32_t>(iconSize_),
                            static_cast<uint32_t>(pictureSize_));
        }
    }
}

// Steps 1 to 4 show the dialog and run the load, 5 times the notice for a record whose flag is
// set, 6 to 8 handle a failure, and 9 waits for the dialog to end. Returns true only from step 9.
bool MenuCtrl_NetInputName::LoadStep() {
    switch (loadStep_) {
        case 1:
            Request(1);
            loadStep_ = 2;
            break;
        case 2:
            // The load waits for the dialog to reach phase 1, and the new task is first looked up
            // and started on the next call.
            if (DialogStatus() == 1 && gTaskManager != nullptr) {
                gTaskManager->CreateTask(kSaveLoadRow, 0, nullptr);
                loadStep_ = 3;
            }
            break;
        case 3:
            BeginSaveLoad(TaskSaveLoad::kLoad);
            loadStep_ = 4;
            break;
        case 4: {
            TaskSaveLoad* task = SaveLoad();
            // A missing task also ends the wait; it is counted as failed below.
            if (task != nullptr && !task->IsFinished()) {
                break;
            }
            // No system data yet counts as a load error: the player chooses to go on.
            const bool failed = task == nullptr || task->HasFailed() || task->IsSystemFileMissing();
            // The outcome was read first, because the task is not to be used after this.
            DeleteSaveLoad();
            if (failed) {
                loadStep_ = 6;
            } else if (Profile()->flag != 0) {
                Request(2);
                loadStep_ = 5;
            } else {
                if (TaskSystemDialog* d = Dialog()) {
                    d->Close();
                }
                loadStep_ = 9;
            }
            break;
        }
        case 5:
            if (DialogStatus() == 1 && DialogAnswer() < 0) {
                const int32_t frames =
                    gTaskManager != nullptr ? gTaskManager->GetFramesPerTick() : 2;
                // Time is counted in frames, not calls: at 2 frames per tick, a limit of 60 would
                // take 30 calls. Nothing is added until the dialog is in phase 1 with no answer.
                noticeFrames_ += frames;
                if (noticeFrames_ >= kNoticeFrames) {
                    if (TaskSystemDialog* d = Dialog()) {
                        d->Close();
                    }
                    loadStep_ = 9;
                }
            }
            break;
        case 6:
            Request(3);
            loadStep_ = 7;
            break;
        case 7: {
            const int32_t answer = DialogAnswer();
            if (answer >= 0) {
                if (gInputManager != nullptr) {
                    gInputManager->MakeActive(GetPadState());
                }
                // Answer 2 loads again by way of step 8; other answers go on without the data.
                loadStep_ = answer == 2 ? 8 : 9;
            }
            break;
        }
        case 8:
            // The old dialog must have ended before step 1 makes its request anew.
            if (DialogStatus() == 3) {
                loadStep_ = 1;
            }
            break;
        case 9:
            // Waiting here keeps the prompt or text input that follows from opening over the
            // dialog.
            return DialogStatus() == 3;
        default:
            break;
    }
    return false;
}

// Steps 0 to 2 ask whether to save, 9 to 14 save and report success, 1000 to 1003 handle a
// failure, and 10000 is the common end. Returns true once the dialog is also in phase 3.
bool MenuCtrl_NetInputName::SaveStep() {
    switch (saveStep_) {
        case 0:
            Ask(2);
            saveStep_ = 1;
            break;
        case 1:
            // The decision is negative until the player has chosen.
            answer_ = GetScreenDecision(prompt_);
            if (answer_ >= 0) {
                CloseScreen(prompt_);
                saveStep_ = 2;
            }
            break;
        case 2:
            if (IsScreenStatus(prompt_, 6)) {
                SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
                // Answer 0 saves; any other answer ends the step without saving.
                saveStep_ = answer_ != 0 ? 10000 : 9;
            }
            break;
        case 9:
            if (gTaskManager != nullptr) {
                gTaskManager->CreateTask(kSaveLoadRow, 0, nullptr);
            }
            saveStep_ = 10;
            break;
        case 10:
            BeginSaveLoad(TaskSaveLoad::kSave);
            ClearScreenFlags(indicator_, MenuScreen::kFlagHidden);
            OpenScreen(indicator_);
            saveStep_ = 11;
            break;
        case 11: {
            TaskSaveLoad* task = SaveLoad();
            if (task == nullptr || task->IsFinished()) {
                saveStep_ = 12;
            }
            break;
        }
        case 12: {
            // The indicator is closed on success and failure alike, and steps 13 and 1000 both
            // wait for its status 6 before showing anything else.
            CloseScreen(indicator_);
            TaskSaveLoad* task = SaveLoad();
            const bool failed = task == nullptr || task->HasFailed();
            if (failed) {
                // Removed so that a retry creates a new task in step 9.
                DeleteSaveLoad();
                saveStep_ = 1000;
            } else {
                saveStep_ = 13;
            }
            break;
        }
        case 13:
            if (IsScreenStatus(indicator_, 6)) {
                ClearScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
                OpenMessageWindow(0);
                // A member, not a local, because SetGuide is given its address and the window
                // stays up through step 14.
                message_ = MessageWindow::Message{&info_, 10};
                SetGuide(3, &message_, 0);
                saveStep_ = 14;
            }
            break;
        case 14:
            if (IsMessageAcknowledged()) {
                saveStep_ = 10000;
            }
            break;
        case 1000:
            if (IsScreenStatus(indicator_, 6)) {
                SetScreenFlags(indicator_, MenuScreen::kFlagHidden);
                saveStep_ = 1001;
            }
            break;
        case 1001:
            Ask(3);
            saveStep_ = 1002;
            break;
        case 1002:
            answer_ = GetScreenDecision(prompt_);
            if (answer_ >= 0) {
                CloseScreen(prompt_);
                // The answers are the other way round from step 2: here 0 gives up and a non-zero
                // answer tries again.
                saveStep_ = answer_ == 0 ? 10000 : 1003;
            }
            break;
        case 1003:
            if (IsScreenStatus(prompt_, 6)) {
                SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
                // The retry begins with the save question, so the player can still decline.
                saveStep_ = 0;
            }
            break;
        case 10000:
            return DialogStatus() == 3;
        default:
            break;
    }
    return false;
}

// The usual path is 0, 1, 11, then 2 and 3 if a name exists, 4, 10, 7 and 9. Returns 0 or 1 while
// loading, 2 while running and 3 to leave, either for the text input or at the end.
int32_t MenuCtrl_NetInputName::Update() {
    switch (state_) {
        case 0:
            return (AreResourcesLoaded() && AreScreensStatus(1)) ? 1 : 0;
        case 1:
            if (LoadStep()) {
                state_ = 11;
            }
            break;
        case 11:
            // A set flag means a name is already there, so the player is asked first. In state 3
            // answer 0 goes on to the text input and any other answer keeps the name and ends.
            if (Profile()->flag != 0) {
                Ask(1);
                state_ = 2;
            } else {
                state_ = 4;
            }
            break;
        case 2:
            if (IsScreenStatus(prompt_, 4)) {
                answer_ = GetScreenDecision(prompt_);
                CloseScreen(prompt_);
                state_ = 3;
            }
            break;
        case 3:
            if (IsScreenStatus(prompt_, 6)) {
                SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
                state_ = answer_ != 0 ? 9 : 4;
            }
            break;
        case 4: {
            SystemSaveRecord* profile = Profile();
            TextInputParams params;
            params.result = &inputResult_;
            // The input is given the record's own text as its output, so no copy back is needed
            // afterwards.
            params.output = profile->text;
            params.maxLength = 16;
            params.keyboardLimit = 15;
            params.kind = 3;
            params.inputType = 0;
            params.forbidEmpty = 1;
            params.initialText = profile->text[0] != 0 ? profile->text : nullptr;
            MenuCtrl_TextInput* input = MenuCtrl_TextInput::Create(Owner(), params, Heap());
            auto* menu = dynamic_cast<TaskMenu*>(Owner());
            if (input == nullptr || menu == nullptr || !menu->PushScreen(input, 39, 0, -1)) {
                std::fprintf(stderr, "NET_INPUTNAME: the text input could not be opened\n");
                // The push did not happen, so the input is still this method's to destroy. Result
                // 4 then sends the flow through the same branch of state 7 as an input that ended
                // with 4.
                if (input != nullptr) {
                    MenuCtrl::Destroy(input);
                }
                inputResult_ = 4;
                state_ = 7;
                break;
            }
            state_ = 10;
            break;
        }
        case 7:
            if (inputResult_ == 4) {
                Profile()->flag = 0;
                state_ = 9;
            } else {
                // Set before SaveStep, so that the record handed to the save task already carries
                // the flag. If the player declines to save, the name and flag still stand in the
                // record in memory.
                Profile()->flag = 1;
                if (SaveStep()) {
                    state_ = 9;
                }
            }
            break;
        case 10:
            return 3;  // commits the push: the text input runs above this controller
        case 9:
            return 3;
        default:
            break;
    }
    return 2;
}
