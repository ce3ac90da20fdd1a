/*
 * Runs a small state machine around the event person and the message window: once she has faded in
 * she says one line, the first acknowledgement brings the second, and the next one fades her out
 * and closes the screens. Setup must run before Start, since it fixes the secretary index that
 * selects both lines and the name. Update returns 1 when loading is done, 2 while busy and 3 when
 * finished.
 */
#include "standard/menu/club/MenuCtrl_HisyoHello.h"

#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kGreetingLine = 50;
constexpr int32_t kSecondLine = 210;

}  // namespace

MenuCtrl_HisyoHello::~MenuCtrl_HisyoHello() {
    ReleaseScreens();
}

void MenuCtrl_HisyoHello::Setup(const void*, uint32_t) {
    const int32_t s = MenuPerson::CurrentSecretary();
    // An index outside 0 to 5 falls back to 0, which keeps the lines within 50 to 55 and 210 to
    // 215.
    secretary_ = s >= 0 && s < 6 ? s : 0;
    CreateScreens();
}

void MenuCtrl_HisyoHello::CreateScreens() {
    AllocScreenHandles(1);
    CreateMessageWindow(Heap());
    lines_.Acquire(*this, kLineFile);
    const int32_t descriptor[4] = {0, secretary_, 0, 0};
    person_.Setup(descriptor, TaskEventHuman::StartParams{0, 1, 0});
    state_ = kLoading;
}

void MenuCtrl_HisyoHello::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
}

void MenuCtrl_HisyoHello::Open() {
    OpenScreens();
    // Reopening in states 4 to 6, which include kClosing, starts the talk again from the first
    // line.
    if (state_ >= 4 && state_ <= 6) {
        state_ = kFirstLine;
    }
}

void MenuCtrl_HisyoHello::ReleaseScreens() {
    person_.Release();
    ReleaseScreenHandles();
    lines_.Release(*this);
}

void MenuCtrl_HisyoHello::Start() {
    lines_.Read();
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetNameText(SysMsgTable21Text(secretary_));
    }
    // Hidden until kFirstLine sees the fade finished, so no empty window shows before she does.
    SetScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
    state_ = kFirstLine;
}

void MenuCtrl_HisyoHello::Say(int32_t line) {
    line_ = line;
    message_ = {&lines_.Table(), line};
    SetMessage(&message_, 0, 0);
}

int32_t MenuCtrl_HisyoHello::Update() {
    switch (state_) {
        case kLoading:
            return AreScreensStatus(1) && AreResourcesLoaded() && person_.IsReady() ? 1 : 2;
        case kFirstLine:
            if (person_.IsFadeDone()) {
                person_.PlayMotion();
                ClearScreenFlags(messageWindowHandle_, MenuScreen::kFlagHidden);
                Say(kGreetingLine + secretary_);
                OpenMessageWindow(2);
                acknowledged_ = 0;
                state_ = kLines;
            }
            return 2;
        case kLines:
            if (IsMessageWindowOpen() && person_.IsMotionPlaying()) {
                person_.StopMotion();
            }
            if (IsMessageAcknowledged()) {
                // Counts acknowledgements since kFirstLine reset it: 1 moves to the second line, 2
                // starts the fade-out.
                if (++acknowledged_ == 1) {
                    person_.PlayMotion();
                    Say(kSecondLine + secretary_);
                } else {
                    person_.FadeOut();
                    state_ = kLeaving;
                }
            }
            return 2;
        case kLeaving:
            if (person_.IsFadeDone()) {
                PopAndCloseScreens();
                state_ = kClosing;
            }
            return 2;
        case kClosing:
            return AreScreensStatus(6) ? 3 : 2;
        case 4:
        case 6:
            return 3;
        default:
            return 2;
    }
}
