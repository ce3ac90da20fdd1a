#pragma once
// GrowthPlayerCard: the card panel of the growth lists: a player card that also shows how the
// player grew (the camp's six values and level gauge, the growth record's level gauge, or the
// points gained over the points at the start on two gauges). The card itself is built by the
// event menus, which link this folder; they register its maker here. Without a maker the lists
// show the style card (said once on stderr).
// Module of the player management menus.
#include <cstdint>

#include "standard/ui/PlayerCard.h"

struct CampSnapshot;
struct GrowthRecord;
class MenuCtrl;

class GrowthPlayerCard : public PlayerCard {
  public:
    using PlayerCard::PlayerCard;

    // Each shows the growth on the card and refreshes it.
    virtual void ShowCampGrowth(const CampSnapshot& record) = 0;
    virtual void ShowGrowthRecord(const GrowthRecord& record) = 0;
    virtual void ShowGrowthDelta(int32_t gained, int32_t start) = 0;
};

using GrowthPlayerCardMaker = TaskNode* (*)(TaskBase* task, int32_t id, CHeap* heap);
void SetGrowthPlayerCardMaker(GrowthPlayerCardMaker maker);

// Adds the growth card (the style card without a maker) to the controller's screens; its
// handle, or -1.
int32_t AddGrowthPlayerCard(MenuCtrl& ctrl);
