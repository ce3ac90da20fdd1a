/*
 * Plays the end of a game as a chain of states: the secretary's message is shown and acknowledged,
 * the person fades out, and the game-over screen opens with its jingle and waits for a
 * confirmation. Setup picks the message and builds the screens, Start hides the game-over screen
 * and fetches the text table, and Update walks the states. Update returns 1 when ready to start, 2
 * while running and 3 once the screens are closed.
 */
#include "standard/menu/event/MenuCtrl_GameOver.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskMenu.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/sound.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kConfirmOnly = 4;
constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kLastStepOfYear = 95;
constexpr int32_t kMessage = 750;
// The value 31 covers bits 0 to 4, so clearing it drops the hidden flag and the other low flags in
// one call.
constexpr uint32_t kAllFlags = 31;

}  // namespace

// The control is built from items of the pack, so it goes before the pack. The destructor calls
// this too, so it must stand a second run.
void GameOverScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
}

void GameOverScreen::OnStart() {
    HeapScope scope(heap);
    // Both items are needed: the parts supply the control and the layout is placed in it. If
    // either fails to open, no control is created.
    if (!pack_.Open(kLayout, "layout", heap) || !pack_.Open(kParts, "parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, kConfirmOnly, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 1);
}

MenuCtrl_GameOver::~MenuCtrl_GameOver() = default;

GameOverScreen* MenuCtrl_GameOver::Screen() const {
    return static_cast<GameOverScreen*>(GetScreen(screen_));
}

void MenuCtrl_GameOver::Setup(const void*, uint32_t) {
    // Taken before the screens are built and later added to the message number: step 95 gives 750
    // + 1 = 751, any other step 750.
    seasonEnd_ = sim_state().date.step == kLastStepOfYear ? 1 : 0;
    CreateScreens();
}

void MenuCtrl_GameOver::CreateScreens() {
    AllocScreenHandles(2);
    screen_ = AddSystemScreen<GameOverScreen>(*this);
    CreateMessageWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    const int32_t secretary[4] = {0, MenuPerson::kSecretary, MenuPerson::CurrentSecretary(), 0};
    person_.Setup(secretary, TaskEventHuman::StartParams{3, 1, 0});
    state_ = 0;
}

void MenuCtrl_GameOver::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // Must follow SetScreensLayer, which would otherwise put the window on the common layer.
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
}

void MenuCtrl_GameOver::Open() {
    OpenScreens();
    // Reopening after the close goes straight to the game-over screen; the secretary's message is
    // not spoken again.
    if (state_ == 9) {
        state_ = 5;
    }
}

void MenuCtrl_GameOver::ReleaseScreens() {
    if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
        menu->SetBackdropLayer(0);
    }
    person_.Release();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    table_ = MessageTable();
    screen_ = -1;
}

void MenuCtrl_GameOver::Start() {
    SetScreenInput(screen_, GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    if (MessageWindow* w = GetMessageWindow()) {
        w->SetNameText(SysMsgTable21Text(MenuPerson::CurrentSecretary()));
    }
    // The screen stays hidden while the secretary speaks; state 5 clears the flag.
    SetScreenFlags(screen_, MenuScreen::kFlagHidden);
    table_ = MenuTextFileTable(messages_);
    state_ = 1;
}

int32_t MenuCtrl_GameOver::Update() {
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() && person_.IsReady() ? 1 : 2;
        case 1:
            if (person_.IsFadeDone()) {
                person_.PlayMotion();
                shown_ = kMessage + seasonEnd_;
                // The window shows the table's id base + page: base 0, page the id.
                message_ = MessageWindow::Message{&table_, 0};
                SetMessage(&message_, shown_, shown_);
                OpenMessageWindow(2);
                state_ = 2;
            }
            break;
        case 2:
            // The motion runs while the window opens and stops once it is open.
            if (IsMessageWindowOpen()) {
                person_.StopMotion();
            }
            if (IsMessageAcknowledged()) {
                state_ = 3;
            }
            break;
        case 3:
            if (person_.IsFadeDone()) {
                CloseMessageWindow();
                person_.FadeOut();
                state_ = 5;
            }
            break;
        case 5:
            if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                // One layer below the screens puts the backdrop directly behind the game-over
                // screen.
                menu->SetBackdropLayer(layer_ - 1);
            }
            ClearScreenFlags(screen_, kAllFlags);
            OpenScreen(screen_);
            firstVoice_ = sound_play_se(kJingleBank, 0);
            state_ = 6;
            break;
        case 6:
            // A voice outside 0..31 never counts as ended.
            if (!secondStarted_ && sound_voice_ended(firstVoice_) != 0) {
                secondVoice_ = sound_play_se(kJingleBank, 1);
                secondStarted_ = true;
                ++secondStarts_;
            }
            if (GetScreenDecision(screen_) >= 0) {
                next_ = 9;
                state_ = 7;
            }
            break;
        case 7:
            if (IsScreenStatus(screen_, 4)) {
                PopAndCloseScreens();
                // If the player confirms during the first part, the second was not started and
                // there is no voice to stop.
                if (secondStarted_) {
                    sound_stop_voice(secondVoice_);
                    ++secondStops_;
                    secondVoice_ = -1;
                }
                state_ = next_;
            }
            break;
        case 9:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
