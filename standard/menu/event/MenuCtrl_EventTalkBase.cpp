#include "standard/menu/event/MenuCtrl_EventTalkBase.h"

#include <cstdio>

#include "standard/app/TaskBase.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/EventScriptFile.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/TutorialTrigger.h"

namespace {

[[maybe_unused]] constexpr int32_t kStream = 5;  // the talks' random stream

void LogCommandOnce(int32_t code) {
    static bool logged[256] = {};
    if (!logged[code & 255]) {
        logged[code & 255] = true;
        std::fprintf(stderr, "MenuCtrl_EventTalkBase: talk command %d is not served, skipped\n",
                     static_cast<int>(code));
    }
}

struct CastRule {
    int32_t kind;
    int32_t first;
    int32_t last;
    int32_t person;
};

constexpr CastRule kCastRules[] = {
    {1, 8, 8, 5},     {1, 190, 210, 5}, {1, 186, 186, 0}, {1, 188, 189, 0}, {1, 187, 187, 5},
    {1, 211, 214, 2}, {1, 215, 217, 1}, {1, 218, 222, 3}, {2, 85, 87, 0},   {2, 88, 88, 4},
    {3, 106, 110, 0}, {3, 111, 115, 5}, {3, 116, 120, 4}, {3, 121, 125, 2}, {3, 126, 130, 1},
    {3, 131, 135, 3}, {4, 25, 25, 4},   {6, 4, 4, 0},     {6, 5, 6, 5},     {6, 7, 10, 4},
    {6, 11, 11, 2},   {6, 12, 13, 1},   {7, 10, 12, 0},   {7, 13, 15, 5},   {7, 46, 46, 5},
    {7, 16, 18, 1},   {7, 47, 48, 3},   {10, 23, 23, 5},
};

}  // namespace

MenuCtrl_EventTalkBase::MenuCtrl_EventTalkBase(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventBase(owner, heap) {}

void MenuCtrl_EventTalkBase::CreateEventScreens() {
    TaskBase* task = Owner();
    if (task == nullptr) {
        return;
    }
    playStyleNames_ = task->AcquireFileResource(kPlayStyleNames, Heap(), 0);
    abilityNames_ = task->AcquireFileResource(kAbilityNames, Heap(), 0);
    for (FileBase* f : {playStyleNames_, abilityNames_}) {
        if (f != nullptr) {
            AddResourceWait(f);
        }
    }
}

void MenuCtrl_EventTalkBase::ReleaseEvent() {
    for (FileBase** f : {&playStyleNames_, &abilityNames_}) {
        if (*f != nullptr) {
            RemoveResourceWait(*f);
            if (Owner() != nullptr) {
                Owner()->ReleaseResource(*f);
            }
            *f = nullptr;
        }
    }
}

int32_t MenuCtrl_EventTalkBase::TalkCastPerson(int32_t kind, int32_t script) {
    for (const CastRule& r : kCastRules) {
        if (r.kind == kind && script >= r.first && script <= r.last) {
            return r.person;
        }
    }
    return -1;
}

void MenuCtrl_EventTalkBase::SetTalkCastByScript() {
    const uint8_t* script = CurrentScript();
    if (script == nullptr) {
        return;
    }
    const int32_t id = static_cast<int32_t>(EventScriptU32(script));
    const int32_t person = TalkCastPerson(talkKind_, id);
    if (person >= 0) {
        Cast(15).personId = person;
    }
}

void MenuCtrl_EventTalkBase::EnterOwnUpdate(int32_t mode) {
    SetState(kOwn);
    ownMode_ = mode;
}

void MenuCtrl_EventTalkBase::CountOnTopBar(int32_t amount, int32_t mode) {
    AddToTopBarFunds(amount, 1, 1);
    EnterOwnUpdate(mode);
}

void MenuCtrl_EventTalkBase::PickTopicClubs() {
    // Five distinct club positions of 0..37.
    int32_t picked = 0;
    while (picked < 5) {
        const int32_t c = static_cast<int32_t>(RandomStreams::Next(kStream) % 38u);
        bool seen = false;
        for (int32_t k = 0; k < picked; ++k) {
            seen = seen || topicClubs_[k] == c;
        }
        if (!seen) {
            topicClubs_[picked++] = c;
        }
    }
    topicClub_ = 0;
}

bool MenuCtrl_EventTalkBase::RunCommand(const uint8_t* record) {
    const int32_t code = record[0];
    switch (code) {
        case 44:
            wait_ = 30;
            EnterOwnUpdate(12);
            return true;
        case 48:
            CountOnTopBar(params_[kAmountA], 6);
            return true;
        case 53:
            CountOnTopBar(params_[kAmountB], 10);
            return true;
        case 54:
            return true;
        case 55:
        case 68:
            CountOnTopBar(params_[kAmountC], 14);
            return true;
        case 59:
            Variable(4) = static_cast<int32_t>(RandomStreams::Next(kStream) % 16u);
            return false;
        case 61:
            Variable(6) = topicClubs_[topicClub_];
            topicClub_ = (topicClub_ + 1) % 5;
            return false;
        case 64:
            CountOnTopBar(params_[kAmountD], 17);
            return true;
        case 65:
            CountOnTopBar(params_[kAmountE], 18);
            return true;
        case 80:
            sim_event_flag_set(396);
            sim_event_flag_set(397);
            return false;
        case 81:
            sim_event_flag_set(396);
            return false;
        case 84:
            sim_state().options[0] = 1;
            return false;
        case 85:
        case 86:
        case 87:
        case 88:
            if (gTutorialTrigger != nullptr) {
                gTutorialTrigger->MarkShown(code - 85);
            }
            return false;
        case 91:
            if (record[2] == 0) {
                sim_game_flag_set(4);
            }
            if (record[2] == 2) {
                LogCommandOnce(1000 + 91);
            }
            return false;
        case 93:
            sim_game_flag_set(32);
            return false;
        case 95:
            PickTopicClubs();
            LogCommandOnce(95);
            return false;
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
        case 40:
        case 47:
        case 56:
        case 57:
        case 58:
        case 60:
        case 62:
        case 63:
        case 66:
        case 67:
        case 69:
        case 70:
        case 71:
        case 72:
        case 89:
        case 90:
        case 92:
        case 94:
            LogCommandOnce(code);
            return false;
        default:
            return false;
    }
}

bool MenuCtrl_EventTalkBase::TestCondition(const uint8_t* record) {
    switch (record[0]) {
        case 0:
            return true;
        case 16:
            return params_[kChoiceResult] == 0;
        case 21:
            return params_[kAmountB] == 0;
        case 32:
            return params_[kAmountD] == 0;
        case 33:
            return params_[kAmountE] == 0;
        default:
            return false;
    }
}

int32_t MenuCtrl_EventTalkBase::UpdateOwn() {
    bool resume = false;
    switch (ownMode_) {
        case 12:
            if (wait_ > 0) {
                --wait_;
            }
            resume = wait_ == 0;
            break;
        case 6:
        case 9:
        case 10:
        case 14:
        case 15:
        case 17:
        case 18:
            resume = IsTopBarStatus4();
            break;
        default:
            // Mode 0 and the modes without a rule of their own (22 and above among them)
            // resume the script at once rather than holding the event for ever.
            resume = ownMode_ == 0 || ownMode_ >= 22 || ownMode_ < 0;
            break;
    }
    if (resume) {
        SetState(kRun);
    }
    return 2;
}
