#pragma once
// MenuCtrl_TradePlayerList ("TRADEPLAYERLIST"): the own squad for a trade; a player who may be
// given (not away, not leaving, not an edit player) is written to the opener's result word.
// Cancel leaves the word as it was.
// Module of the player management menus.
#include <cstdint>

#include "standard/menu/player/MenuCtrl_PlayerList.h"

class MenuCtrl_TradePlayerList : public MenuCtrl_PlayerList {
  public:
    static constexpr int32_t kMessageFile = 358;
    static constexpr int32_t kMessageId = 15000;
    static constexpr int32_t kReasonMessage = 16000;

    MenuCtrl_TradePlayerList(TaskBase* owner, CHeap* heap) : MenuCtrl_PlayerList(owner, heap) {}

    // The block: a pointer to the result word.
    void Setup(const void* block, uint32_t size);

    int32_t IsUnavailable(const PlayerListEntry& e) override;
    int32_t OnDecide() override;
    void OnCursor(int32_t index) override;

    // Why an entry cannot be given: 0 it can; 1 an edit player, 3, 4, 2, 5 for the flags
    // 0x20000, 0x10000, 0x8000, 0x2000.
    int32_t Reason(const PlayerListEntry& e);

  private:
    int32_t* result_ = nullptr;
    int32_t shownRow_ = -1;
};
