/*
 * Provides the guide messages, timed notices, prompt questions and entry flags that a construction
 * controller's states are built on. ChangeState records an entry in enter_, and EndFrame passes it
 * to entering_ for the following frame. ShowNotice saves the current state and switches to
 * noticeState_, and NoticeDone goes back with entry 2, which makes ResetCursor leave the cursor
 * alone.
 */
#include "standard/menu/club/ConstructionCtrlBase.h"

#include "standard/menu/club/ConstructionTexts.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/YesNoPrompt.h"

ConstructionCtrlBase::~ConstructionCtrlBase() {
    ReleaseFiles();
}

void ConstructionCtrlBase::AcquireFiles(bool withTexts) {
    if (infoFile_ == nullptr) {
        infoFile_ = ScreenAcquireFile(Owner(), construction::kInfoFile, Heap());
        if (infoFile_ != nullptr) {
            AddResourceWait(infoFile_);
        }
    }
    if (withTexts && textFile_ == nullptr) {
        textFile_ = ScreenAcquireFile(Owner(), construction::kTextFile, Heap());
        if (textFile_ != nullptr) {
            AddResourceWait(textFile_);
        }
    }
}

void ConstructionCtrlBase::ReleaseFiles() {
    for (FileBase** f : {&infoFile_, &textFile_}) {
        if (*f != nullptr) {
            RemoveResourceWait(*f);
            ScreenReleaseResource(Owner(), *f);
            *f = nullptr;
        }
    }
    // info_ was built over the data of infoFile_. Once null, it is built again by the next message
    // after a reload.
    info_ = MessageTable();
    texts_ = MessageTable();
}

const MessageTable* ConstructionCtrlBase::TextTable(int32_t n) {
    // There is one shared table, so the next call changes what an earlier returned pointer shows.
    texts_ = construction::TextTable(n);
    return &texts_;
}

int32_t ConstructionCtrlBase::Decision(int32_t handle) const {
    if (GetScreen(handle) == nullptr) {
        return -1;
    }
    return IsScreenStatus(handle, 4) || IsScreenStatus(handle, 5) ? GetScreenDecision(handle) : -1;
}

void ConstructionCtrlBase::ShowScreen(int32_t handle) {
    ClearScreenFlags(handle, 0xFFFFFFFFu);
    OpenScreen(handle);
}

void ConstructionCtrlBase::ResetCursor(int32_t handle) {
    if (entering_ != 2) {
        SetScreenCursor(handle, 0);
    }
}

void ConstructionCtrlBase::ShowGuideMessage(int32_t source, int32_t id) {
    if (state_ == noticeState_ || (source == guideSource_ && id == guideId_)) {
        return;
    }
    if (FileBase::IsLoaded(infoFile_) && info_.IsNull()) {
        info_ = MessageTable(infoFile_->GetData(), static_cast<uint32_t>(infoFile_->GetSize()));
    }
    guide_ = {source == 1 ? &info_ : TextTable(textsEntry_), id};
    SetMessage(&guide_, 0, 0);
    guideSource_ = source;
    guideId_ = id;
}

void ConstructionCtrlBase::ShowNotice(int32_t id) {
    if (FileBase::IsLoaded(infoFile_) && info_.IsNull()) {
        info_ = MessageTable(infoFile_->GetData(), static_cast<uint32_t>(infoFile_->GetSize()));
    }
    // Source 3 differs from the guide sources 1 and 2, so the guide is sent again after the notice
    // even if its id is the same.
    guideSource_ = 3;
    // Must be read before state_ is overwritten, as NoticeDone returns to it.
    savedState_ = state_;
    state_ = noticeState_;
    lastNotice_ = id;
    notice_ = {&info_, id};
    ShowTimedMessage(&notice_, 0, 1);
}

bool ConstructionCtrlBase::NoticeDone() {
    if (TimedMessageShowing()) {
        return false;
    }
    ChangeState(savedState_, 2);
    return true;
}

int32_t ConstructionCtrlBase::Ask(int32_t messageId) {
    if (auto* p = dynamic_cast<YesNoPrompt*>(GetScreen(prompt_))) {
        p->SetMessageId(messageId);
    }
    // Ask is meant to be called repeatedly until it returns 0 or more: the first call opens the
    // prompt, and the answer closes it and rearms this flag for the next question.
    if (promptOpen_ == 0) {
        ShowScreen(prompt_);
        promptOpen_ = 1;
    }
    const int32_t answer = Decision(prompt_);
    if (answer >= 0) {
        promptOpen_ = 0;
        CloseScreen(prompt_);
    }
    return answer;
}

void ConstructionCtrlBase::EndFrame() {
    // A ChangeState in one frame is seen by Entering in the next, and a frame later it reads 0
    // unless the state changed again.
    entering_ = enter_;
    enter_ = 0;
    for (int32_t i = 0; i < handleCount_; ++i) {
        // The message window is left out, so it is not hidden along with the closed screens.
        if (handles_[i] != messageWindowHandle_ && IsScreenStatus(handles_[i], 6) &&
            GetScreen(handles_[i]) != nullptr) {
            SetScreenFlags(handles_[i], MenuScreen::kFlagHidden);
        }
    }
}

void ConstructionCtrlBase::PlayPendingSound() {
    if (pendingSound_ >= 0) {
        MenuPlaySeOfBank(6, pendingSound_);
        lastSound_ = pendingSound_;
        // Cleared so that a sound is played once per request.
        pendingSound_ = -1;
    }
}
