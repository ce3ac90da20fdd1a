#pragma once
// MenuCtrl_JinjiPlayerList ("PLAYERLIST" of the personnel area): the own squad for a contract
// talk. A player who may talk (no new negotiation blocked, room left on his contract) opens the
// transfer event ("EV_TRANSFER", kind 1) for him.
// Module of the player management menus.
#include <cstdint>

#include "standard/menu/player/MenuCtrl_PlayerList.h"

class MenuCtrl_JinjiPlayerList : public MenuCtrl_PlayerList {
  public:
    static constexpr uint32_t kNegotiationBlocked = 0x1000;
    static constexpr int32_t kMusic = 6;

    MenuCtrl_JinjiPlayerList(TaskBase* owner, CHeap* heap) : MenuCtrl_PlayerList(owner, heap) {}

    void Setup(const void* block, uint32_t size);

    int32_t IsUnavailable(const PlayerListEntry& e) override;
    void RefreshEntry(PlayerListEntry& entry) override;
    int32_t OnDecide() override;
};
