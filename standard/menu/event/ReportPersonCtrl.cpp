/*
 * Runs the part of a report that its subclasses share, as a state machine stepped by SharedSteps.
 * The manager fades in, speaks and fades out, then the first player comes on; from kPlayerSpeaks
 * the subclass takes over, and EntryNext and MeetPerson bring on further players. One person_
 * serves everybody, so each figure is faded out and released before the next is set up. When
 * NextEntry finds nothing more, the state jumps to closeState_ and the closing steps run.
 */
#include "standard/menu/event/ReportPersonCtrl.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/menu/event/ReportTexts.h"

namespace {

constexpr int32_t kBackground = 6;
constexpr int32_t kBackgroundVariant = 4;

}  // namespace

ReportPersonCtrl::ReportPersonCtrl(TaskBase* owner, CHeap* heap, int32_t messageFile,
                                   int32_t closeState)
    : MenuCtrl(owner, heap), messageFile_(messageFile), closeState_(closeState) {
    musicId = kMusic;
}

ReportPersonCtrl::~ReportPersonCtrl() = default;

void ReportPersonCtrl::Open() {
    OpenScreens();
    // A report that had already closed restarts at the background step and skips the loading state
    // 0. In any other state, opening leaves the state as it is.
    if (state_ == closeState_ + 1 || state_ == closeState_ + 2) {
        state_ = 1;
    }
}

void ReportPersonCtrl::AcquireTexts() {
    messages_ = AcquireMenuTextFile(*this, messageFile_);
    practices_ = AcquireMenuTextFile(*this, kPracticeTexts);
}

void ReportPersonCtrl::ReleaseTexts() {
    ReleaseMenuTextFile(*this, messages_);
    ReleaseMenuTextFile(*this, practices_);
    // The table was taken from the messages file, so it is emptied together with that file.
    table_ = MessageTable();
}

void ReportPersonCtrl::StartTexts() {
    table_ = MenuTextFileTable(messages_);
}

const char16_t* ReportPersonCtrl::PracticeText(uint32_t table, int32_t practice) const {
    const MessageTable practices = ReportPackTable(practices_, table);
    return MessageTable::GetText(&practices, practice, nullptr);
}

void ReportPersonCtrl::Say(int32_t group, int32_t n) {
    SayDirect(GroupMessage(group, n), group);
}

void ReportPersonCtrl::SayDirect(int32_t n, int32_t group) {
    // Without a window only the name plate is skipped; the message is still counted and passed on.
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetNameText(ReportSpeakerName(group, player_));
    }
    lastMessage_ = n;
    ++messagesSent_;
    // The message and the table it points to are both members, so the pointers stay valid after
    // this call returns.
    message_ = MessageWindow::Message{&table_, n};
    SetMessage(&message_, 0, 0);
}

bool ReportPersonCtrl::StopWhileOpen() {
    if (IsMessageWindowOpen()) {
        person_.StopMotion();
    }
    return IsMessageAcknowledged() != 0;
}

void ReportPersonCtrl::SetUpPlayer() {
    person_.ShowPlayer(player_);
    ++playerSetUps_;
}

bool ReportPersonCtrl::EntryNext() {
    TaskMenuResident* resident = GetMenuResidentTask();
    // While the resident task is not ready the state stays unchanged, so the next update asks
    // again and no entry is used up. A missing task does not hold the report back.
    if (resident != nullptr && !resident->IsReady()) {
        return false;
    }
    if (!NextEntry()) {
        CloseMessageWindow();
        state_ = closeState_;
        return false;
    }
    return true;
}

void ReportPersonCtrl::MeetPerson() {
    // The starting value -1 marks that nobody has been shown. The manager takes it to 0 and then
    // 1, so later calls go to the player.
    if (peopleShown_ == -1) {
        peopleShown_ = 0;
        person_.ShowManager(squad_ != nullptr ? squad_->manager.staff_id : 0);
        ++managerSetUps_;
        state_ = kManagerIn;
    } else {
        SetUpPlayer();
        state_ = kPlayerIn;
    }
    ++peopleShown_;
}

bool ReportPersonCtrl::SharedSteps(int32_t count, int32_t* result) {
    *result = 2;
    // The closing states depend on a constructor argument, so they cannot be case labels and are
    // tested before the switch.
    if (state_ == closeState_) {
        // With no entry no message was shown: nothing waits for an answer.
        if ((lastMessage_ < 0 || IsMessageAcknowledged()) && person_.IsFadeDone()) {
            person_.Release();
            PopAndCloseScreens();
            state_ = closeState_ + 1;
        }
        return true;
    }
    if (state_ == closeState_ + 1) {
        *result = AreScreensStatus(6) ? 3 : 2;
        return true;
    }
    if (state_ == closeState_ + 2) {
        *result = 3;
        return true;
    }
    switch (state_) {
        case 0:
            *result = AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
            return true;
        case 1:
            if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                menu->SetBackground(kBackground, kBackgroundVariant);
            }
            state_ = kNextEntry;
            return true;
        case kManagerIn:
            if (person_.IsReady()) {
                person_.SetParam3(0);
                person_.FadeIn();
                OnManagerIn();
                // With several entries the manager says his message 1, otherwise 0:
                // GroupMessage(1, 1) gives 201 and GroupMessage(1, 0) gives 200.
                counter_ = count > 1 ? 1 : 0;
                OpenMessageWindow(2);
                state_ = 8;
            }
            return true;
        case 8:
            if (person_.IsReady() && person_.IsFadeDone()) {
                person_.PlayMotion();
                Say(1, counter_);
                state_ = 9;
            }
            return true;
        case 9:
            if (StopWhileOpen()) {
                person_.FadeOut();
                state_ = 10;
            }
            return true;
        case 10:
            // The manager must have faded out before the release, because the same person_ is then
            // loaded with the player.
            if (person_.IsFadeDone()) {
                person_.Release();
                SetUpPlayer();
                state_ = kPlayerIn;
            }
            return true;
        case kPlayerIn:
            if (person_.IsReady()) {
                person_.FadeIn();
                counter_ = 0;
                OnPlayerIn();
                state_ = kPlayerSpeaks;
            }
            return true;
        default:
            return false;
    }
}
