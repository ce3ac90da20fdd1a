/*
 * Runs the topic digest as a state machine that Update steps through: wait for loading, greeting,
 * browsing, handling a decision, closing. CreateScreens builds the rows and gives the list the
 * same array, so a cursor or decision index from the list is also an index into rows_, with row 0
 * as the leave row. Start has to follow CreateScreens, since it reads the acquired files and is
 * what moves the state from 0 to 1. While the list is browsed, ShowTopic fills the message
 * placeholders from the row's record and then shows its text.
 */
#include "standard/menu/info/MenuCtrl_Topic.h"

#include <cstdio>

#include "standard/app/MenuTextFile.h"
#include "standard/app/TaskBase.h"
#include "standard/menu/info/ControllerResourceSet.h"
#include "standard/menu/info/TopicListScreen.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kListLayer = 48;
constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kGuideStyle = 3;
constexpr uint32_t kHidden = 1;
// Person mode 2, the secretary as person 0 with all start parameters zero.
constexpr int32_t kPersonMode = 2;

// The group letter indexes the setter table: 'C' - 'A' is 2 and picks MessageArgC. A letter
// outside A to F sets nothing, and a null text is passed on as an empty one.
void SetArg(char group, int32_t slot, const char16_t* text) {
    static void (*const kSetters[6])(const char16_t*, int32_t) = {
        MessageArgA, MessageArgB, MessageArgC, MessageArgD, MessageArgE, MessageArgF};
    if (group >= 'A' && group <= 'F') {
        kSetters[group - 'A'](text != nullptr ? text : u"", slot);
    }
}

// Person, Club and SysText pass on a finished text and return. Number and Stage write into the
// local buffer and share the SetArg at the end, which sets an empty text for a source that no case
// handles.
void PutArg(const TopicArg& a) {
    char16_t text[32] = {};
    switch (a.source) {
        case TopicArgSource::Person:
            SetArg(a.group, a.slot, PersonName(a.value));
            return;
        case TopicArgSource::Club:
            SetArg(a.group, a.slot, ClubNameTable2(a.value));
            return;
        case TopicArgSource::Number: {
            // Sixteen characters hold any 32-bit value: the longest, -2147483648, takes 11 and the
            // terminator.
            char ascii[16];
            std::snprintf(ascii, sizeof ascii, "%d", static_cast<int>(a.value));
            // Widens the digits one by one; the zeroed buffer supplies the terminator, so 120
            // becomes "120" followed by 0.
            for (int32_t i = 0; ascii[i] != 0 && i < 31; ++i) {
                text[i] = static_cast<char16_t>(ascii[i]);
            }
            break;
        }
        case TopicArgSource::SysText:
            SetArg(a.group, a.slot, MessageTableGetTextOrBlank(SysMsgTable(a.table), a.value));
            return;
        case TopicArgSource::Stage:
            FormatStageName(text, 32, a.value, a.value2, 0);
            break;
    }
    SetArg(a.group, a.slot, text);
}

}  // namespace

MenuCtrl_Topic::~MenuCtrl_Topic() {
    MenuCtrl_Topic::ReleaseScreens();
}

bool MenuCtrl_Topic::HasTopicsToShow() {
    return TopicsToShowNow();
}

void MenuCtrl_Topic::AddTopicRows(const TopicRecord& topic, TopicEntry rows[kTopicRows],
                                  int32_t& count) {
    TopicAddRows(topic, rows, count);
}

void MenuCtrl_Topic::Init() {
    AcquireControllerResourceSet(*this, kResourceSet, kPack,
                                 {kHeadlineFile, kBodyFile, kSecretaryFile});
}

void MenuCtrl_Topic::Terminate() {
    ReleaseControllerResourceSet(*this, kResourceSet);
}

void MenuCtrl_Topic::SetLayer(int32_t layer) {
    layer_ = layer;
    // The common layer goes first, because it covers all screens; the list and the message window
    // then get their fixed layers back.
    SetScreensLayer(layer);
    SetScreenLayer(list_, kListLayer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
}

void MenuCtrl_Topic::CreateScreens() {
    AllocScreenHandles(3);
    rows_[0] = TopicEntry{};
    count_ = TopicBuildRows(rows_);
    // Without an owner task no list is created and list_ keeps its old value, so List() has to be
    // checked before use.
    if (TaskBase* task = Owner()) {
        list_ = task->AddNode<TopicListScreen>(Heap());
        AddScreenHandle(list_);
        if (TopicListScreen* l = List()) {
            l->SetRows(rows_, count_);
        }
    }
    CreateMessageWindow(Heap());
    bodies_ = AcquireMenuTextFile(*this, kBodyFile);
    lines_ = AcquireMenuTextFile(*this, kSecretaryFile);
    state_ = 0;
}

TopicListScreen* MenuCtrl_Topic::List() const {
    return dynamic_cast<TopicListScreen*>(GetScreen(list_));
}

void MenuCtrl_Topic::Open() {
    OpenScreens();
    // A decision still being handled is dropped when the menu is opened again, and browsing
    // resumes.
    if (state_ == 4) {
        state_ = 3;
    }
}

void MenuCtrl_Topic::ReleaseScreens() {
    ReleaseScreenHandles();
    list_ = -1;
    ReleaseMenuTextFile(*this, bodies_);
    ReleaseMenuTextFile(*this, lines_);
    // Both tables were made from the files released above, so they are emptied with them.
    bodyTable_ = MessageTable();
    lineTable_ = MessageTable();
    secretary_.Release();
}

void MenuCtrl_Topic::Start() {
    SetScreenInput(list_, GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    // The tables can be made only now: state 0 of Update holds the menu back until the files are
    // loaded.
    bodyTable_ = MenuTextFileTable(bodies_);
    lineTable_ = MenuTextFileTable(lines_);
    const int32_t descriptor[4] = {0, MenuPerson::kSecretary, MenuPerson::CurrentSecretary(), 0};
    secretary_.Setup(descriptor, TaskEventHuman::StartParams{0, 0, 0}, kPersonMode);
    // With at least one topic the cursor starts on the first topic instead of the leave row.
    if (count_ > 1) {
        SetScreenCursor(list_, 1);
    }
    // The list stays hidden during the greeting; state 2 clears the flag once the message is
    // acknowledged.
    SetScreenFlags(list_, kHidden);
    state_ = 1;
}

// Runs on every update of states 2 to 4, so it asks whether the motion is playing first and starts
// or stops it only on a change.
void MenuCtrl_Topic::UpdateTalkMotion() {
    if (IsMessageWindowClosed()) {
        if (!secretary_.IsMotionPlaying()) {
            secretary_.PlayMotion();
        }
    } else if (secretary_.IsMotionPlaying()) {
        secretary_.StopMotion();
    }
}

void MenuCtrl_Topic::ShowTopic(int32_t row) {
    // Update calls this on each pass of state 3, so the check against shown_ keeps the same text
    // from being set again while the cursor rests.
    if (row < 0 || row >= count_ || row == shown_) {
        return;
    }
    // The placeholders must be filled before the guide is set, as the body text refers to them.
    TopicArg args[kTopicArgsMax];
    const int32_t n = TopicArgs(rows_[row].record, args);
    for (int32_t i = 0; i < n; ++i) {
        PutArg(args[i]);
    }
    // The previous topic was also handed over as &body_, so the guide is emptied before that
    // object is overwritten.
    SetGuide(kGuideStyle, nullptr, 0);
    body_ = MessageWindow::Message{&bodyTable_, rows_[row].message};
    SetGuide(kGuideStyle, &body_, 0);
    SetMessageMarkerHidden(row != 0 ? 1 : 0);
    shown_ = row;
}

int32_t MenuCtrl_Topic::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            if (secretary_.IsReady()) {
                secretary_.FadeIn();
                if (MessageWindow* w = GetMessageWindow()) {
                    w->SetNameText(SysMsgTable21Text(MenuPerson::CurrentSecretary()));
                }
                greeting_ = MessageWindow::Message{&lineTable_, kGreeting};
                SetGuide(kGuideStyle, &greeting_, 0);
                state_ = 2;
            }
            break;
        case 2:
            UpdateTalkMotion();
            if (IsMessageAcknowledged()) {
                ClearScreenFlags(list_, kHidden);
                OpenScreen(list_);
                state_ = 3;
            }
            break;
        case 3:
            UpdateTalkMotion();
            ShowTopic(GetScreenCursor(list_));
            decided_ = GetScreenDecision(list_);
            // A negative decision means none was made yet; 0 is already a valid one, the leave
            // row.
            if (decided_ >= 0) {
                state_ = 4;
            }
            break;
        case 4:
            UpdateTalkMotion();
            // Waits for the list to reach status 4 before acting. Deciding a topic row only
            // reopens the list, while row 0 sends the secretary off and closes the menu.
            if (IsScreenStatus(list_, 4)) {
                if (decided_ != 0) {
                    OpenScreen(list_);
                    state_ = 3;
                } else {
                    secretary_.StopMotion();
                    secretary_.FadeOut();
                    PopAndCloseScreens();
                    state_ = 5;
                }
            }
            break;
        case 5:
            // The result stays 2 while screens are still closing and becomes 3 when all have
            // reached status 6.
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
