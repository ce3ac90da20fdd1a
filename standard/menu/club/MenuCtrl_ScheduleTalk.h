#pragma once
// MenuCtrl_ScheduleTalk: screen id "SCHEDULE_TALK": the own squad's list from which one player
// is chosen for a talk, once a month. Members kept out of the list (flag 0x20000) are left out;
// a member whose state word has its top bit set cannot be chosen, bit 30 tints his row red. The
// choice marks the month's talk as used and replaces this entry with the talk event.
// Module of the club management menus; it uses the player list of the player menus and the
// season data's work flags.
#include <cstdint>

#include "standard/menu/player/MenuCtrl_PlayerList.h"

class MenuCtrl_ScheduleTalk : public MenuCtrl_PlayerList {
  public:
    static constexpr uint32_t kTalkUsedFlag = 1;
    static constexpr int32_t kTalkParamsKind = 0;

    using MenuCtrl_PlayerList::MenuCtrl_PlayerList;

    // The block (one word) is not read: the own squad, message 1000 of file 337.
    void Setup(const void* block, uint32_t size);

    bool Accept(const SquadMember& m) override;
    int32_t IsUnavailable(const PlayerListEntry& e) override;
    void FillTint(float* colour4, const PlayerListEntry& e) override;
    int32_t OnDecide() override;
};
