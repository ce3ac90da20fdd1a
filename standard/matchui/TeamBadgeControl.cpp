/*
 * Keeps the two badge objects in step with the match. Acquisition creates them from the game
 * layout and binds this object's pattern modifiers to them by address, so a refresh changes the
 * picture by setting the pattern value alone. Both frame handlers run the refresh, and drawing
 * then submits the badges with the priority the last refresh stored.
 */
#include "standard/matchui/TeamBadgeControl.h"

#include "standard/matchui/MatchDrawPlacement.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

constexpr int32_t kBadgeItems[2] = {174, 179};
constexpr int32_t kPictureParts[2] = {178, 183};

}  // namespace

TeamBadgeControl::~TeamBadgeControl() {
    ReleaseResources();
}

void TeamBadgeControl::AcquireResources() {
    const MatchLayoutRecord* game = resources->GetLayout(PkbResourceManager::kLayoutGame);
    if (game == nullptr) {
        return;
    }
    for (int32_t side = 0; side < 2; ++side) {
        badges_[side] = game->CreateItem(kBadgeItems[side], heap);
        // CreateItem can give null; the entry stays null and the other side is still set up.
        if (badges_[side] != nullptr) {
            badges_[side]->SetPartModifierById(kPictureParts[side], &patterns_[side]);
        }
    }
}

void TeamBadgeControl::ReleaseResources() {
    // The loop variable is a reference to the pointer, so the null lands in the array and a later
    // refresh skips the side instead of using a destroyed badge.
    for (DrawObjectQlvBase*& badge : badges_) {
        DrawObjectQlvBase::Destroy(badge);
        badge = nullptr;
    }
}

void TeamBadgeControl::RefreshDisplays() {
    if (matchCore == nullptr) {
        return;
    }
    // Chosen once before the loop so that both badges, and the later submission in DrawContents,
    // share one value.
    priority_ = matchCore->requestWord == 3 ? 58 : 14;
    for (int32_t side = 0; side < 2; ++side) {
        PkbTeam* team = matchCore->GetTeam(side);
        if (badges_[side] == nullptr || team == nullptr) {
            continue;
        }
        patterns_[side].SetPattern(team->GetBadgeIndex());
        ScreenDraw2D().ResetTransform();
        badges_[side]->SetTime(0);
        badges_[side]->SetPartsSortLayer(0);
        badges_[side]->SetPartsSortPriority(priority_);
        badges_[side]->Update();
    }
}

void TeamBadgeControl::Activate() {
    TakePad();
}

int32_t TeamBadgeControl::Poll(MatchRequest& request, int32_t& nextFocus) {
    (void)request, (void)nextFocus;
    // Both reference arguments stay untouched, so polling does the same work as a plain step.
    Step();
    return 0;
}

// Both frame handlers: the control starts once ready, and the badges follow the tactics
// whatever its state (a side without its badge is skipped).
void TeamBadgeControl::Step() {
    StartWhenReady();
    RefreshDisplays();
}

int32_t TeamBadgeControl::Finish(MatchRequest& request, int32_t& nextFocus) {
    return FinishWith(request, nextFocus, 7, 0);
}

void TeamBadgeControl::DrawContents() {
    if (matchCore == nullptr || matchCore->levelMode != 0) {
        return;
    }
    for (DrawObjectQlvBase* badge : badges_) {
        MatchSubmitAt(badge, 0, 0, 0, priority_);
    }
}
