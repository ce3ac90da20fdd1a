/*
 * Runs a player card as child 0 of a list's controller and decides each step whether the list
 * keeps its input.
 */
#include "standard/menu/player/CardChildStep.h"

#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"

CardChildStep StepCardChild(MenuCtrl& owner, int32_t list) {
    auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(owner.GetChild(0));
    if (owner.GetActiveChild() == nullptr) {
        owner.ClearScreenFlags(list, MenuScreen::kFlagInputOff);
        return CardChildStep::kFinished;
    }
    // A child 0 that is not a player card counts as not following, so the list's input stays off
    // until no child is active.
    if (card != nullptr && card->CanFollowCursor()) {
        owner.ClearScreenFlags(list, MenuScreen::kFlagInputOff);
        return CardChildStep::kFollowing;
    }
    owner.SetScreenFlags(list, MenuScreen::kFlagInputOff);
    return CardChildStep::kElsewhere;
}

void RunCardChild(MenuCtrl& owner, int32_t layer) {
    owner.RunChild(0, 0);
    if (MenuCtrl* card = owner.GetChild(0)) {
        card->SetLayer(layer);
    }
}
