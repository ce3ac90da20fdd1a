/*
 * Offers the own squad for a trade and passes the chosen player's id back through a pointer
 * received in Setup, while each cursor move shows why that player can or cannot go.
 */
#include "standard/menu/player/MenuCtrl_TradePlayerList.h"

#include <cstring>

#include "standard/sim/sim_ids.h"

namespace {

constexpr uint32_t kNotTradable = 0x1a000;

}  // namespace

// The block holds the address of the result word, so the pointer itself is copied; with a missing
// or short block it keeps its value, and OnDecide writes nothing while it is null.
void MenuCtrl_TradePlayerList::Setup(const void* block, uint32_t size) {
    if (block != nullptr && size >= sizeof result_) {
        std::memcpy(&result_, block, sizeof result_);
    }
    SetupOwnSquad(kMessageFile, kMessageId);
}

int32_t MenuCtrl_TradePlayerList::IsUnavailable(const PlayerListEntry& e) {
    return (e.member.flags & kNotTradable) != 0 || sim_is_edit_player_id(e.member.player_id) ? 1
                                                                                             : 0;
}

int32_t MenuCtrl_TradePlayerList::Reason(const PlayerListEntry& e) {
    if (IsUnavailable(e) == 0) {
        return 0;
    }
    if (sim_is_edit_player_id(e.member.player_id)) {
        return 1;
    }
    // The order settles players with several flags: 0x18000 gives 4, as 0x10000 is tested before
    // 0x8000.
    const uint32_t f = e.member.flags;
    return (f & 0x20000u) != 0   ? 3
           : (f & 0x10000u) != 0 ? 4
           : (f & 0x8000u) != 0  ? 2
           : (f & 0x2000u) != 0  ? 5
                                 : 0;
}

int32_t MenuCtrl_TradePlayerList::OnDecide() {
    if (result_ != nullptr && decided_ >= 0 && decided_ < count_) {
        *result_ = entries_[decided_].member.player_id;
    }
    PopAndCloseScreens();
    return 13;
}

void MenuCtrl_TradePlayerList::OnCursor(int32_t index) {
    if (index == shownRow_ || index < 0 || index >= count_) {
        return;
    }
    shownRow_ = index;
    SetMessageOnce(&table_, kReasonMessage + Reason(entries_[index]));
}
