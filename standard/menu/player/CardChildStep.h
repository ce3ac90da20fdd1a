#pragma once
// One frame of a list beside its running player card (the owner's child 0): the list takes
// input while the card shows a card page (so the cursor moves the card's player) and none while
// the card is on another page; once the card no longer runs, the list's input is back on.
// Module of the player management menus.
#include <cstdint>

class MenuCtrl;

enum class CardChildStep : int32_t { kFinished, kFollowing, kElsewhere };
CardChildStep StepCardChild(MenuCtrl& owner, int32_t listHandle);
// Runs the card (child 0) at `layer`: it reports running at once, so the menu task gives it
// no layer of its own.
void RunCardChild(MenuCtrl& owner, int32_t layer);
