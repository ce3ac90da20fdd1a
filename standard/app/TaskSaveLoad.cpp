/*
 * Runs one savedata job as a state machine that Update advances by one step per call. A state that
 * needs the system utility prepares a buffer and calls StartUtility, which parks the machine in
 * state 13; state 14 then turns the result into a next state through HandleResult and AfterResult.
 * States 6 and 8 wait for ChooseSlot, and state 22 is both the idle and the finished state. The
 * screen node does the utility calls, while this task owns the two save buffers, the index or list
 * image in memory and the volatile heap release. pending_ names the buffer of the call in flight,
 * so a result can be matched to what was read or written.
 */
#include "standard/app/TaskSaveLoad.h"

#include <cstdio>
#include <cstring>

#include "platform/utility/SaveData.h"
#include "standard/app/SaveDataDialogScreen.h"
#include "standard/app/TaskManager.h"
#include "standard/app/VolatileHeap.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/ScreenFade.h"

namespace {

// These codes are held as signed values, so each of them is negative. HasFailed depends on that
// when it tests lastError_ < 0.
constexpr int32_t kNoMs = kSavedataRwNoMs;                  // 0x80110321
constexpr int32_t kEjectMs = kSavedataRwEjectMs;            // 0x80110322
constexpr int32_t kMsFull = kSavedataRwMsFull;              // 0x80110323
constexpr int32_t kProtected = kSavedataRwMsProtected;      // 0x80110324
constexpr int32_t kBroken = kSavedataRwDataBroken;          // 0x80110326
constexpr int32_t kNoData = kSavedataRwNoData;              // 0x80110327
constexpr int32_t kFileNotFound = kSavedataRwFileNotFound;  // 0x80110329
constexpr int32_t kBusyRetry = static_cast<int32_t>(0x8011032A);
constexpr uint32_t kCoverColour = 0xFF000000u;

// Inclusive at both ends and compared as unsigned. A range from kProtected to kBroken therefore
// takes in 0x80110325 as well, while small positive results such as 1 or 2 fall below it.
bool InRange(int32_t r, int32_t lo, int32_t hi) {
    return static_cast<uint32_t>(r) >= static_cast<uint32_t>(lo) &&
           static_cast<uint32_t>(r) <= static_cast<uint32_t>(hi);
}

// Result 1 counts as success just like 0, but 2 does not: HandleResult treats it as a retry.
bool IsSuccessCode(int32_t r) {
    switch (static_cast<uint32_t>(r)) {
        case 0:
        case 1:
        case 0x80110341u:
        case 0x80110342u:
        case 0x80110344u:
        case 0x80110345u:
        case 0x80110347u:
            return true;
        default:
            return false;
    }
}

// Given to the screen as its ready hook. It is true when the volatile heap is in state 0 or has
// carried out the release that StartUtility requested.
bool DialogMemoryReady() {
    VolatileHeap& heap = GetVolatileHeap();
    return heap.GetState() == 0 || heap.IsReleasedForDialog();
}

// The zero fill matters: when an index or list file does not exist yet, nothing is unpacked over
// the image, and the zeros stand for an empty one.
uint8_t* AllocImage(uint32_t size) {
    CHeap* heap = MemRootHeap(kHeapMode);
    HeapScope scope(heap);
    auto* p = static_cast<uint8_t*>(MemAllocAligned(size, 64));
    if (p != nullptr) {
        std::memset(p, 0, size);
    }
    return p;
}

}  // namespace

void TaskSaveLoad::Init() {
    // Falls back to the task's own work heap when the mode heap does not exist. The screen and the
    // pad state both come from the heap picked here.
    CHeap* heap = MemRootHeap(kHeapMode) != nullptr ? MemRootHeap(kHeapMode) : workHeap;
    screenId_ = AddNode<SaveDataDialogScreen>(heap);
    screen_ = static_cast<SaveDataDialogScreen*>(FindNode(screenId_));
    // Update returns at once while screen_ is null, so no run advances without the screen node.
    if (screen_ != nullptr) {
        screen_->SetDialogReadyHook(&DialogMemoryReady);
        if (gInputManager != nullptr) {
            pad_ = gInputManager->CreatePadState(heap);
            screen_->Input()->Attach(pad_);
        }
    }
    // A run started before this first update (the menus start it right after creating the
    // task) keeps its state; otherwise the task stays finished until a start.
    stickWatch_ = FileGetStickWatch();
}

// Ends a run at whatever state it has reached. EndRelease is needed here because a task destroyed
// in the middle of a utility call still holds the volatile heap release.
void TaskSaveLoad::Term() {
    SaveBufferRelease(&indexBuffer_);
    SaveBufferRelease(&dataBuffer_);
    FreeImages();
    EndRelease();
    if (screenId_ != -1) {
        DestroyNode(screenId_);
        screenId_ = -1;
    }
    screen_ = nullptr;
    // The pad state goes after the screen node, whose input was attached to it in Init.
    if (pad_ != nullptr && gInputManager != nullptr) {
        gInputManager->DestroyPadState(pad_);
    }
    pad_ = nullptr;
}

void TaskSaveLoad::FreeImages() {
    if (indexImage_ != nullptr) {
        MemFree(indexImage_);
        indexImage_ = nullptr;
    }
    if (listImage_ != nullptr) {
        MemFree(listImage_);
        listImage_ = nullptr;
    }
}

// Depends on type_, so Begin has to store the type before it sizes the list image.
uint32_t TaskSaveLoad::ListStride() const {
    return type_ == kTypeEditPlayers ? kSaveEditEntryStride : kSaveVersusPlayerEntryStride;
}

// Resets the run and puts it in state 0. strictRead_ is not touched, so a value given to
// SetStrictRead before the start stays in force, also for later runs.
void TaskSaveLoad::Begin(bool checkSpace, int32_t operation, int32_t type, void* record,
                         bool finish, bool quiet) {
    checkSpace_ = checkSpace;
    operation_ = operation;
    type_ = type;
    record_ = record;
    finishAfterSave_ = finish;
    quiet_ = quiet;
    lastError_ = 0;
    pendingError_ = 0;
    dialogCount_ = 0;
    lastDialogCode_ = 0;
    textShown_ = false;
    deleteOffered_ = false;
    systemMissing_ = false;
    systemPending_ = false;
    listing_ = false;
    sizing_ = false;
    retry_ = false;
    slotChosen_ = false;
    slot_ = 0;
    indexState_ = -1;
    dataState_ = -1;
    sequence_ = 2;
    // 22 is only the default; states 16 and 18 replace it when the system file has to follow their
    // write.
    afterSystem_ = 22;
    SaveBufferRelease(&indexBuffer_);
    SaveBufferRelease(&dataBuffer_);
    FreeImages();
    // Slotted types get an index image and listed types a list image of 50 entries, the same bound
    // that ChooseSlot checks. The system and marker types need neither.
    if (type == kTypeMain) {
        indexImage_ = AllocImage(SaveImageSize(kSaveKindMainIndex));
    } else if (type == kTypeVersusTeams) {
        indexImage_ = AllocImage(SaveImageSize(kSaveKindVersusIndex));
    } else if (type == kTypeEditPlayers || type == kTypeVersusPlayers) {
        listImage_ = AllocImage(50 * ListStride());
    }
    // Taken afresh for each run, so a stick change from before the start does not end the wait in
    // states 6 and 8.
    stickWatch_ = FileGetStickWatch();
    state_ = 0;
}

void TaskSaveLoad::Start(bool checkSpace, int32_t operation, int32_t type, void* record,
                         bool finishAfterSave) {
    Begin(checkSpace, operation, type, record, finishAfterSave, false);
}

void TaskSaveLoad::StartQuiet(bool checkSpace, int32_t operation, int32_t type, void* record,
                              bool finishAfterSave) {
    Begin(checkSpace, operation, type, record, finishAfterSave, true);
}

// Accepts 0 to 15 for slotted types and 0 to 49 for listed ones; other values and other types are
// ignored without an error. The choice is only noted here and is acted on by the next Update in
// state 6 or 8.
void TaskSaveLoad::ChooseSlot(int32_t n) {
    if (n < 0 || (Slotted() && n >= 16) || (Listed() && n >= 50) || (!Slotted() && !Listed())) {
        return;
    }
    slot_ = n;
    slotChosen_ = true;
}

bool TaskSaveLoad::IsWaitingForChoice() const {
    // Also true once the run has finished, so a caller that needs to tell the two apart must ask
    // IsFinished. It turns false as soon as a slot is chosen, before the state itself changes.
    return ((state_ == 6 || state_ == 8) && !slotChosen_ && !retry_) || state_ == 22;
}

// The image stays owned by the task and is freed by the next start or by Term, so the caller must
// not keep or free the pointer. It is null outside the two choosing states.
void* TaskSaveLoad::GetImage() const {
    if (!IsWaitingForChoice() || state_ == 22) {
        return nullptr;
    }
    return Slotted() ? static_cast<void*>(indexImage_) : static_cast<void*>(listImage_);
}

void TaskSaveLoad::SetImages(const void* icon, const void* picture, uint32_t iconSize,
                             uint32_t pictureSize) {
    if (screen_ != nullptr) {
        screen_->SetImages(icon, picture, iconSize, pictureSize);
    }
}

// The flag pairs each request with exactly one end, which lets several exit paths call this
// without checking first.
void TaskSaveLoad::EndRelease() {
    if (released_) {
        GetVolatileHeap().EndDialogRelease();
        released_ = false;
    }
}

int32_t TaskSaveLoad::Sequence() const {
    return sequence_;
}

bool TaskSaveLoad::BeginBuffer(SaveBuffer* buffer, int32_t kind, int32_t slot) {
    SaveBufferRelease(buffer);
    if (!SaveBegin(buffer, kind, slot)) {
        // Fail only sets next_, which AfterResult would apply after a utility call. No call has
        // been started here, so state_ has to be set directly.
        Fail(static_cast<int32_t>(0x80110325));
        state_ = 19;
        return false;
    }
    // Set only once the buffer has begun; Succeed and HandleResult compare this pointer to learn
    // which file the call was for.
    pending_ = buffer;
    return true;
}

// Starts the wait for an operation already set up on the screen. back_ is where a retry resumes
// and next_ where a success goes: called from state 4 with 6, it leaves back_ 4, next_ 6 and
// state_ 13.
void TaskSaveLoad::StartUtility(int32_t next) {
    if (!released_) {
        GetVolatileHeap().RequestDialogRelease();
        released_ = true;
    }
    // Has to come before state_ is overwritten with 13, or a retry would have no state to return
    // to.
    back_ = state_;
    next_ = next;
    screen_->SetSequence(Sequence());
    screen_->ResetDecision();
    state_ = 13;
}

void TaskSaveLoad::ShowError(int32_t code) {
    // Counted even when there is no task manager to show the dialog, since HandleResult and
    // AfterResult branch on the count.
    ++dialogCount_;
    lastDialogCode_ = code;
    if (gTaskManager != nullptr) {
        gTaskManager->ShowErrorDialog(code, 1, 1);
    }
}

void TaskSaveLoad::ShowSpaceText() {
    const SceUtilitySavedataSizeInfo& info = screen_->SizeInfo();
    // With no files listed the space for a new save is quoted, otherwise the space for an
    // overwrite. The precision in the format stops the copy at the size of the field.
    const char* needed = screen_->ListedFiles() == 0 ? info.neededString : info.overwriteString;
    char text[256];
    std::snprintf(text, sizeof text,
                  "空き容量が不足しています。セーブするには空き容量があと %.*s以上必要です。",
                  static_cast<int>(sizeof info.neededString), needed);
    ++dialogCount_;
    if (gTaskManager != nullptr) {
        gTaskManager->ShowTextDialog(text, 1, 1);
    }
    // Sends state 19 on to the delete list in state 21 instead of straight to the end.
    textShown_ = true;
}

void TaskSaveLoad::ReleasePending() {
    if (pending_ != nullptr) {
        SaveBufferRelease(pending_);
        pending_ = nullptr;
    }
}

// Shows the code, drops the buffer in use and routes the run to state 19. Code that fails outside
// a utility result must also set state_ itself.
void TaskSaveLoad::Fail(int32_t code) {
    ShowError(code);
    lastError_ = code;
    ReleasePending();
    next_ = 19;
}

// Only marks the wish; AfterResult clears the flag and returns to back_. The buffer is released
// because the state that started the call begins it again.
void TaskSaveLoad::Retry() {
    ReleasePending();
    retry_ = true;
}

// What a successful call leaves behind.
void TaskSaveLoad::Succeed() {
    const int32_t op = screen_->GetOperation();
    if (op == SaveDataDialogScreen::kOpListing) {
        systemMissing_ = !screen_->IsListed("SYSTEM.DAT");
        // True even when the system file already exists, so the first save of a run writes that
        // file too. Only loading a missing system file leaves it false.
        systemPending_ = !(operation_ == kLoad && type_ == kTypeSystem && systemMissing_);
    } else if (op == SaveDataDialogScreen::kOpSizeCheck) {
        if (operation_ == kLoad && type_ == kTypeSystem && systemMissing_) {
            // Replaces the 10 that state 2 had set: there is no system file to read, so the run
            // ends without an error.
            next_ = 22;
        }
    } else if (op == SaveDataDialogScreen::kOpRead) {
        bool ok = true;
        // The index is unpacked into the image that GetImage hands out. Slot and system files go
        // to the caller's record, or to the game's own when record_ is null; a versus slot has no
        // such default and counts as damaged without a record.
        if (pending_ == &indexBuffer_) {
            ok = type_ == kTypeMain
                     ? SaveUnpackMainIndex(reinterpret_cast<MainSlotHeader*>(indexImage_), pending_)
                     : SaveUnpackVersusIndex(reinterpret_cast<VersusSlotHeader*>(indexImage_),
                                             pending_);
        } else if (pending_ == &dataBuffer_) {
            switch (dataBuffer_.kind) {
                case kSaveKindSystem:
                    ok = SaveUnpackSystem(record_ != nullptr
                                              ? static_cast<SystemSaveRecord*>(record_)
                                              : SaveSystemRecord(),
                                          pending_);
                    break;
                case kSaveKindMainSlot:
                    ok = SaveUnpackMainSlot(
                        record_ != nullptr ? static_cast<SeasonState*>(record_) : &sim_state(),
                        pending_);
                    break;
                case kSaveKindVersusSlot:
                    ok = record_ != nullptr &&
                         SaveUnpackVersusSlot(static_cast<VersusSideImage*>(record_), pending_);
                    break;
                case kSaveKindEditPlayers:
                    ok = SaveUnpackEditPlayers(listImage_, pending_);
                    break;
                case kSaveKindVersusPlayers:
                    ok = SaveUnpackVersusPlayers(listImage_, pending_);
                    break;
                default:
                    break;
            }
        }
        if (!ok) {
            // Damaged data: nothing of it was taken.
            Fail(kBroken);
            return;
        }
    } else if (op == SaveDataDialogScreen::kOpWrite) {
        // Once the index or list is written, the choice is used up, so a run that returns to state
        // 6 or 8 waits for a new one.
        if (pending_ == &indexBuffer_ || (pending_ == &dataBuffer_ && Listed())) {
            slotChosen_ = false;
        }
        // Only the extra write of state 12 clears the flag, not a system save from state 10. Later
        // saves in the same run then skip the system file: the first goes 6, 3, 7, 15, 3, 16, 11,
        // 3, 12, 6 and the second 6, 3, 7, 15, 3, 16, 6, leaving out states 13 and 14.
        if (pending_ == &dataBuffer_ && dataBuffer_.kind == kSaveKindSystem && back_ == 12) {
            systemPending_ = false;
        }
    }
    ReleasePending();
    // After a space message this is reached when the delete list closes. The stored space error
    // becomes the run's result, because the save itself never took place, and the fade from state
    // 21 is undone.
    if (textShown_) {
        lastError_ = pendingError_;
        if (gScreenFade != nullptr && !gScreenFade->IsClear()) {
            gScreenFade->StartFadeIn(kCoverColour, 0.2f);
        }
    }
}

// Sorts a result in a fixed order: success, retry, full stick, codes outside the savedata family,
// then rules for load and save. A delete that gets this far simply fails with its code.
void TaskSaveLoad::HandleResult() {
    const int32_t r = screen_->GetResult();
    const int32_t op = screen_->GetOperation();
    const bool listOrSize =
        op == SaveDataDialogScreen::kOpListing || op == SaveDataDialogScreen::kOpSizeCheck;
    // Non-zero figures mean the size check did report a shortage, which separates a lack of space
    // from a folder that does not exist yet.
    const bool spaceFigures =
        op == SaveDataDialogScreen::kOpSizeCheck &&
        (screen_->SizeInfo().neededKB != 0 || screen_->SizeInfo().overwriteKB != 0);
    if (IsSuccessCode(r)) {
        Succeed();
        return;
    }
    if (r == 2 || r == kBusyRetry) {
        Retry();
        return;
    }
    if (r == kMsFull) {
        ShowSpaceText();
        pendingError_ = r;
        // Kept at 0 while the delete list is still to come; Succeed moves pendingError_ into it
        // afterwards.
        lastError_ = 0;
        ReleasePending();
        next_ = 19;
        return;
    }
    const bool family =
        r == kNoMs || r == kEjectMs || InRange(r, kProtected, kNoData) || r == kFileNotFound;
    if (!family) {
        Fail(r);
        return;
    }
    if (operation_ == kLoad) {
        const bool indexOrList =
            op == SaveDataDialogScreen::kOpRead &&
            (pending_ == &indexBuffer_ || (Listed() && pending_ == &dataBuffer_));
        // A missing index or list does not end a load. For a main index, kFileNotFound is neither
        // shown nor a failure, so next_ stays 6 and the player sees empty slots, whereas kNoMs
        // fails the run.
        if (indexOrList) {
            const bool missing = r == kNoMs || r == kEjectMs || r == kNoData || r == kFileNotFound;
            const bool shown = InRange(r, kProtected, kBroken) ||
                               (type_ == kTypeVersusPlayers && strictRead_ && missing);
            const bool silent = type_ == kTypeVersusPlayers && !strictRead_ && missing;
            // A problem is shown only if the run has had no dialog yet, and a missing file is
            // reported as missing data.
            if (shown && dialogCount_ == 0) {
                ShowError(r == kFileNotFound ? kNoData : r);
            } else if (!shown && !silent && r != kNoData && r != kFileNotFound) {
                Fail(r);
                return;
            }
            // No index or list yet reads as an empty one.
            ReleasePending();
            return;
        }
        if (!listOrSize) {
            if (checkSpace_) {
                if (type_ == kTypeSystem) {
                    next_ = 22;
                }
                // No dialog is opened here, but the count makes HadDialog true and takes the run
                // through state 20.
                ++dialogCount_;
                lastError_ = r;
                ReleasePending();
                return;
            }
            Fail(r);
            return;
        }
        if (checkSpace_ && spaceFigures) {
            ShowSpaceText();
            pendingError_ = r;
            next_ = 19;
            return;
        }
        if (r == kNoData || r == kFileNotFound) {
            // No folder or no file: nothing listed.
            Succeed();
            return;
        }
        if (type_ == kTypeSystem) {
            Fail(r);
            return;
        }
        // Listing or size check failed for a slotted or listed type: after one dialog the run goes
        // directly to reading the index or list, skipping any remaining check.
        ShowError(r);
        sequence_ = 1;
        next_ = Slotted() ? 4 : 5;
        return;
    }
    if (operation_ == kSave) {
        if (r == kNoMs || r == kEjectMs) {
            if (dialogCount_ == 0) {
                ShowError(r);
            }
            // The negative lastError_ together with the dialog count makes AfterResult end the
            // save in state 22 instead of going to next_.
            lastError_ = r;
            sequence_ = 1;
            Succeed();
            return;
        }
        if (InRange(r, kProtected, kBroken)) {
            Fail(kNoData);
            return;
        }
        if (listOrSize) {
            if (spaceFigures) {
                ShowSpaceText();
                pendingError_ = r;
                next_ = 19;
                return;
            }
            Succeed();  // no folder yet: nothing listed, everything fits
            return;
        }
        if (op == SaveDataDialogScreen::kOpRead) {
            // An index or list not written yet: the image stays empty; the folder is made by
            // the first write.
            if (r == kNoData) {
                screen_->SetFileMadeCount(0);
            }
            ReleasePending();
            return;
        }
        if (r == kNoData && !retry_) {
            screen_->SetFileMadeCount(0);
            Retry();
            return;
        }
        Fail(r);
        return;
    }
    Fail(r);
}

// Applies next_ or back_ once HandleResult has decided. A run with exactly one dialog so far
// passes through state 20, which holds the heap release for one more update.
void TaskSaveLoad::AfterResult() {
    if (!retry_) {
        const bool saveFailedAfterDialog =
            operation_ == kSave && dialogCount_ > 0 && lastError_ < 0 && next_ != 19;
        if (dialogCount_ == 1 && next_ != 19 && !saveFailedAfterDialog) {
            state_ = 20;
            return;
        }
        if (saveFailedAfterDialog) {
            state_ = 22;
            EndRelease();
            return;
        }
        state_ = next_;
        // States 19 and 20 end the release themselves on the next update.
        if (state_ != 19 && state_ != 20) {
            EndRelease();
        }
        return;
    }
    // A retry resumes the state that made the call. From state 3 this works because next_ and
    // sizeKind_ still hold what was set for the first attempt.
    listing_ = false;
    sizing_ = false;
    sequence_ = 1;
    retry_ = false;
    state_ = back_;
    if (state_ == 6 || state_ == 8) {
        slotChosen_ = false;
    }
    if (state_ == 21) {
        textShown_ = false;
    }
    EndRelease();
}

void TaskSaveLoad::Update() {
    if (screen_ == nullptr) {
        return;
    }
    switch (state_) {
        case 0:
            back_ = 0;
            state_ = 1;
            break;
        case 1:
            screen_->StartListing(type_ == kTypeMarker);
            listing_ = true;
            StartUtility(2);
            break;
        case 2: {
            // The only use of quiet_: it changes which save kind is measured, and does not
            // suppress dialogs.
            screen_->StartSizeCheck(quiet_ ? kSaveKindSystem : kSaveKindMainSlot, slot_, true);
            sizing_ = true;
            // The marker type keeps 22, so for it the run is just the listing and this check. The
            // system type goes to 10, slotted types to 4 and listed types to 5.
            int32_t next = 22;
            if (type_ == kTypeSystem) {
                next = 10;
            } else if (Slotted()) {
                next = 4;
            } else if (Listed()) {
                next = 5;
            }
            StartUtility(next);
            break;
        }
        // Shared size check before a write or a chosen slot: the state that comes here must first
        // set sizeKind_ and next_.
        case 3:
            screen_->StartSizeCheck(sizeKind_, slot_, true);
            sizing_ = true;
            sequence_ = 2;
            StartUtility(next_);
            break;
        case 4:
            if (!BeginBuffer(&indexBuffer_, IndexKind(), -1)) {
                break;
            }
            screen_->StartFileOp(SaveDataDialogScreen::kOpRead, &indexBuffer_, false);
            indexState_ = 1;
            StartUtility(6);
            break;
        case 5:
            if (!BeginBuffer(&dataBuffer_, ListKind(), -1)) {
                break;
            }
            screen_->StartFileOp(SaveDataDialogScreen::kOpRead, &dataBuffer_, false);
            dataState_ = 1;
            StartUtility(8);
            break;
        case 6:
        case 8:
            if (FileGetStickWatch() != stickWatch_) {
                // The stick changed while the player chose: the caller hears -1, no dialog.
                stickWatch_ = FileGetStickWatch();
                lastError_ = -1;
                state_ = 22;
                break;
            }
            if (slotChosen_) {
                next_ = state_ == 6 ? 7 : 9;
                if (state_ == 6) {
                    sizeKind_ = type_ == kTypeMain ? kSaveKindMainSlot : kSaveKindVersusSlot;
                } else {
                    sizeKind_ = ListKind();
                }
                state_ = 3;
            }
            break;
        case 7: {
            // The operation is read only now, so SetOperation can still change it while the player
            // chooses.
            const int32_t kind = type_ == kTypeMain ? kSaveKindMainSlot : kSaveKindVersusSlot;
            if (!BeginBuffer(&dataBuffer_, kind, slot_)) {
                break;
            }
            if (operation_ == kSave) {
                int32_t r = 0;
                if (type_ == kTypeMain) {
                    r = SavePackMainSlot(
                        &dataBuffer_, reinterpret_cast<MainSlotHeader*>(indexImage_),
                        record_ != nullptr ? static_cast<SeasonState*>(record_) : &sim_state());
                } else {
                    r = SavePackVersusSlot(&dataBuffer_,
                                           reinterpret_cast<VersusSlotHeader*>(indexImage_),
                                           static_cast<const VersusSideImage*>(record_));
                }
                // Only 1 and 2 from the pack calls let the write go ahead.
                if (r != 1 && r != 2) {
                    // Not a club that can be saved: nothing is written.
                    Fail(kBroken);
                    state_ = 19;
                    break;
                }
                screen_->StartFileOp(SaveDataDialogScreen::kOpWrite, &dataBuffer_, false);
                StartUtility(15);
            } else if (operation_ == kLoad) {
                screen_->StartFileOp(SaveDataDialogScreen::kOpRead, &dataBuffer_, false);
                StartUtility(22);
            } else {
                screen_->StartFileOp(SaveDataDialogScreen::kOpDelete, &dataBuffer_, false);
                // Just the image in memory is cleared here; the index file follows through states
                // 15 and 16 after the slot's file has been deleted.
                if (type_ == kTypeMain) {
                    std::memset(indexImage_ + slot_ * sizeof(MainSlotHeader), 0,
                                sizeof(MainSlotHeader));
                } else {
                    std::memset(indexImage_ + slot_ * sizeof(VersusSlotHeader), 0,
                                sizeof(VersusSlotHeader));
                }
                StartUtility(15);
            }
            break;
        }
        case 9: {
            // A list is one file holding all its entries, so a save or delete edits one entry in
            // memory and state 18 writes the whole list. With stride s, slot 3 starts at byte 3 *
            // s.
            uint8_t* entry = listImage_ + static_cast<size_t>(slot_) * ListStride();
            back_ = 9;
            // With a null record the list is written as it stands in the image, which the caller
            // can reach through GetImage.
            if (operation_ == kSave && record_ != nullptr) {
                std::memcpy(entry, record_, ListStride());
            } else if (operation_ == kLoad) {
                if (record_ != nullptr) {
                    std::memcpy(record_, entry, ListStride());
                }
                state_ = 22;  // a load writes nothing back
                break;
            } else if (operation_ == kDelete) {
                std::memset(entry, 0, ListStride());
            }
            state_ = 17;
            break;
        }
        case 10:
            if (!BeginBuffer(&dataBuffer_, kSaveKindSystem, 0)) {
                break;
            }
            if (operation_ == kSave) {
                SavePackSystem(&dataBuffer_, record_ != nullptr
                                                 ? static_cast<const SystemSaveRecord*>(record_)
                                                 : SaveSystemRecord());
                screen_->StartFileOp(SaveDataDialogScreen::kOpWrite, &dataBuffer_, false);
            } else {
                screen_->StartFileOp(SaveDataDialogScreen::kOpRead, &dataBuffer_, false);
            }
            StartUtility(22);
            break;
        case 11:
            next_ = 12;
            sizeKind_ = kSaveKindSystem;
            state_ = 3;
            break;
        case 12: {
            if (!BeginBuffer(&dataBuffer_, kSaveKindSystem, 0)) {
                break;
            }
            // Always packs the game's own system record, since record_ belongs to the slot or list
            // being saved.
            SavePackSystem(&dataBuffer_, SaveSystemRecord());
            sequence_ = retry_ ? 1 : 3;
            screen_->StartFileOp(SaveDataDialogScreen::kOpWrite, &dataBuffer_, false);
            StartUtility(afterSystem_);
            // StartUtility has already passed the earlier value to the screen, so this one applies
            // to later calls.
            sequence_ = 1;
            break;
        }
        case 13:
            // The screen pumps the utility in its draw once started.
            if (screen_->GetStatus() == 1) {
                screen_->Start();
            } else if (screen_->GetStatus() == 4) {
                state_ = 14;
            }
            break;
        case 14:
            HandleResult();
            AfterResult();
            break;
        case 15:
            next_ = 16;
            sizeKind_ = IndexKind();
            state_ = 3;
            break;
        case 16: {
            if (!BeginBuffer(&indexBuffer_, IndexKind(), -1)) {
                break;
            }
            if (type_ == kTypeMain) {
                SavePackMainIndex(&indexBuffer_, reinterpret_cast<MainSlotHeader*>(indexImage_));
            } else {
                SavePackVersusIndex(&indexBuffer_,
                                    reinterpret_cast<VersusSlotHeader*>(indexImage_));
            }
            // 3 is used when this is the last write of the save and 2 when the system file still
            // follows.
            sequence_ = systemPending_ ? 2 : 3;
            screen_->StartFileOp(SaveDataDialogScreen::kOpWrite, &indexBuffer_, false);
            indexState_ = 0;
            int32_t next = finishAfterSave_ ? 22 : 6;
            // Goes by way of the system file and remembers where to continue. With
            // finishAfterSave_ false, afterSystem_ becomes 6 and next 11, so state 12 leads back
            // to the choice.
            if (systemPending_) {
                afterSystem_ = next;
                next = 11;
            }
            StartUtility(next);
            break;
        }
        case 17:
            next_ = 18;
            sizeKind_ = ListKind();
            state_ = 3;
            break;
        case 18: {
            if (!BeginBuffer(&dataBuffer_, ListKind(), -1)) {
                break;
            }
            if (type_ == kTypeEditPlayers) {
                SavePackEditPlayers(&dataBuffer_, listImage_);
            } else {
                SavePackVersusPlayers(&dataBuffer_, listImage_);
            }
            sequence_ = systemPending_ ? 2 : 3;
            screen_->StartFileOp(SaveDataDialogScreen::kOpWrite, &dataBuffer_, false);
            dataState_ = 0;
            int32_t next = finishAfterSave_ ? 22 : 8;
            // Same detour as for the index, except that a run that goes on returns to the list
            // choice in state 8.
            if (systemPending_) {
                afterSystem_ = next;
                next = 11;
            }
            StartUtility(next);
            break;
        }
        case 19:
            state_ = textShown_ ? 21 : 22;
            if (textShown_) {
                deleteOffered_ = true;
            }
            EndRelease();
            break;
        case 20:
            state_ = next_;
            EndRelease();
            break;
        case 21:
            // Covers the screen behind the delete list, but only if no fade is already in place.
            // Succeed fades it back in.
            if (gScreenFade != nullptr && gScreenFade->IsClear()) {
                gScreenFade->StartFadeOut(kCoverColour, 0.2f);
            }
            screen_->StartDeleteList();
            StartUtility(22);
            break;
        // State 22 lands here and stays until Begin sets state 0.
        default:
            break;
    }
}
