/*
 * Runs the two buttons beside the pick lists and turns presses into match requests. Activate takes
 * the pad and highlights button 1; Poll steps both buttons, reads input and, once the button's
 * animation has ended, fills the request and gives the pad back. Enter reports the current button,
 * while up or down asks for a list, noted in pendingSide_ until the leaving animation is over.
 * That field also separates such a departure from a plain move between the buttons.
 */
#include "standard/matchui/SubstitutionPanel.h"

#include <algorithm>

#include "standard/matchui/MatchDrawPlacement.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/matchui/SubstitutionState.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuControlServices.h"

namespace {

constexpr int32_t kPanelItem = 380;
constexpr int32_t kButtonItems[2] = {342, 344};
// Button i is drawn at this part plus i, so button 1 uses 383.
constexpr int32_t kFirstButtonPart = 382;
constexpr int32_t kStatePicks = 6;
enum Phase : int32_t { kInput = 2, kDecided = 3, kDone = 4 };

}  // namespace

SubstitutionPanel::SubstitutionPanel(TaskBase* owner, int32_t id, CHeap* heap)
    : MatchControl(owner, id, heap) {
    drawLayer = 6;
}

SubstitutionPanel::~SubstitutionPanel() {
    ReleaseResources();
}

void SubstitutionPanel::AcquireResources() {
    const MatchLayoutRecord* game = resources->GetLayout(PkbResourceManager::kLayoutGame);
    if (game == nullptr) {
        return;
    }
    panel_ = game->CreateItem(kPanelItem, heap);
    for (int32_t i = 0; i < 2; ++i) {
        buttons_[i].Bind(game->CreateItem(kButtonItems[i], heap));
    }
}

void SubstitutionPanel::ReleaseResources() {
    DrawObjectQlvBase::Destroy(panel_);
    panel_ = nullptr;
    for (MatchCursorPart& b : buttons_) {
        // The button objects were created by this panel, so it destroys them before unbinding.
        DrawObjectQlvBase::Destroy(b.Object());
        b.Bind(nullptr);
    }
}

void SubstitutionPanel::DrawContents() {
    if (matchCore == nullptr || matchCore->requestWord != kStatePicks) {
        return;
    }
    MatchSubmitAt(panel_, 0, 0, 3, 71);
    for (int32_t i = 0; i < 2; ++i) {
        MatchSubmitAtPart(buttons_[i].Object(), panel_, kFirstButtonPart + i, 3, 71);
    }
}

void SubstitutionPanel::OnStart() {
    buttons_[0].Reset();
    buttons_[1].Reset();
    cursor_ = 1;
    phase_ = 0;
    pendingSide_ = 0;
}

void SubstitutionPanel::ResetBatch() {
    buttons_[0].Reset();
    buttons_[1].Reset();
    pendingSide_ = 0;
}

void SubstitutionPanel::Activate() {
    TakePad();
    // Clears any pendingSide_ left from before; otherwise the first button to end idle would
    // finish the panel at once.
    ResetBatch();
    cursor_ = 1;
    phase_ = kInput;
    buttons_[1].Play(MatchCursorPart::kHighlighting);
}

bool SubstitutionPanel::CanPickMore() {
    if (substitution == nullptr || matchCore == nullptr) {
        return false;
    }
    PkbTeam* team = matchCore->GetTeam(UserSide());
    // The smaller count is the number of complete pairs. With three outgoing, two incoming and a
    // maximum of three, 2 < 3 still allows picking, so the half-made pair can be completed.
    return std::min(substitution->outCount, substitution->inCount) < substitution->maxCount &&
           team != nullptr && team->CountBenchReady() > 0;
}

void SubstitutionPanel::MoveTo(int32_t button, int32_t effect) {
    // Returning here also skips the sound, so cancel on button 1 has no effect.
    if (cursor_ == button) {
        return;
    }
    buttons_[cursor_].Play(MatchCursorPart::kLeaving);
    cursor_ = button;
    buttons_[cursor_].Play(MatchCursorPart::kHighlighting);
    MenuPlaySe(effect);
}

int32_t SubstitutionPanel::Poll(MatchRequest& request, int32_t& nextFocus) {
    (void)nextFocus;
    if (StartWhenReady() != 3 || matchCore == nullptr || matchCore->requestWord != 6 ||
        !HoldsPad()) {
        return 0;
    }
    for (MatchCursorPart& b : buttons_) {
        const int32_t ended = b.Step();
        // An idle end counts only with a side pending, because moving between the buttons also
        // plays kLeaving. A decided end always counts.
        if ((ended == MatchCursorPart::kIdle && pendingSide_ != 0) ||
            ended == MatchCursorPart::kDecided) {
            phase_ = kDone;
        }
    }
    if (phase_ != kDecided && phase_ != kDone) {
        if (input.IsPressed(kPadL)) {
            MoveTo(0, 1);
        } else if (input.IsPressed(kPadR)) {
            MoveTo(1, 1);
        } else if (input.IsEnterPressed()) {
            buttons_[cursor_].Play(MatchCursorPart::kDecided);
            phase_ = kDecided;
            MenuPlaySe(0);
        } else if (input.IsCancelPressed()) {
            MoveTo(1, 2);
        } else if ((input.IsPressed(kPadUp) || input.IsPressed(kPadDown)) && CanPickMore()) {
            buttons_[cursor_].Play(MatchCursorPart::kLeaving);
            // Up is stored as 2 and down as 1, which become kinds 10 and 9 below.
            pendingSide_ = input.IsPressed(kPadUp) ? 2 : 1;
            MenuPlaySe(1);
        }
    }
    if (phase_ != kDone) {
        return 0;
    }
    request.side = UserSide();
    // A pending side takes precedence over the buttons; without one, button 1 gives kind 7 and
    // button 0 kind 6.
    request.kind = pendingSide_ == 1 ? 9 : pendingSide_ == 2 ? 10 : cursor_ == 1 ? 7 : 6;
    ReleasePad();
    phase_ = kInput;
    pendingSide_ = 0;
    return 1;
}

int32_t SubstitutionPanel::Finish(MatchRequest& request, int32_t& nextFocus) {
    // Dropped so that a departure interrupted by the forced close is not reported later.
    pendingSide_ = 0;
    return FinishWith(request, nextFocus, 7, 0);
}
