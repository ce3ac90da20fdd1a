#pragma once
// MenuCtrl_GrowthList ("GROWTH_LIST"): the own squad as a player list with a comment of file
// 358 on the season of the player under the cursor; the kind picks who is listed and which
// comment shows: 1 the season's selections (selection comment), 2 the camp's members (camp
// comment, the growth card showing the camp's growth), 3 the competition recorded for the
// slot (competition comment), 4 and 5 the season awards of the own club's division or lower
// league (award comment); other kinds list the squad with the default message.
// Runs on the player list's state machine, card and board.
// Module of the player management menus.
#include <cstdint>

#include "standard/menu/player/MenuCtrl_PlayerList.h"

class MenuCtrl_GrowthList : public MenuCtrl_PlayerList {
  public:
    static constexpr int32_t kSelections = 1;
    static constexpr int32_t kCamp = 2;
    static constexpr int32_t kCompetition = 3;

    MenuCtrl_GrowthList(TaskBase* owner, CHeap* heap) : MenuCtrl_PlayerList(owner, heap) {}

    // The factory's set-up: one int, the kind.
    void Setup(const void* block, uint32_t size);

    int32_t IsUnavailable(const PlayerListEntry&) override { return 0; }
    bool Accept(const SquadMember& m) override;
    void OnCursor(int32_t row) override;
    bool UseAltCard() override { return kind_ == kCamp; }
    void OnCardShown(const PlayerListEntry& entry) override;

    // The comment of an entry for this list's kind.
    int32_t CommentOf(const PlayerListEntry& entry) const;
    int32_t Kind() const { return kind_; }
    int32_t RowShown() const { return rowShown_; }

  private:
    // The own members on the season's selection lists, in squad-slot order.
    int32_t SelectionEntries(PlayerListEntry* entries);

    int32_t kind_ = 0;
    int32_t rowShown_ = -1;
    // Kinds 4 and 5: the season awards of the league and its eleven.
    int32_t awardD_ = 0, awardA_ = 0, awardB_ = 0, awardC_ = 0;
    int32_t eleven_[11] = {};
};
