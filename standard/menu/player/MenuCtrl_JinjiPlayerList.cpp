/*
 * Feeds the squad list with the two tests it needs, who is blocked and what a row holds now, and
 * turns a decided row into a pushed transfer event. The squad data stays the source: a row is a
 * copy that RefreshEntry renews.
 */
#include "standard/menu/player/MenuCtrl_JinjiPlayerList.h"

#include <cstring>

#include "standard/app/MenuPushController.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_squad.h"

namespace {

constexpr uint32_t kEventHeap = 2048u * 1024u;
constexpr int32_t kBackground = 39;
constexpr uint32_t kEventFlags = 1;
constexpr int32_t kContractTalk = 1;

}  // namespace

void MenuCtrl_JinjiPlayerList::Setup(const void*, uint32_t) {
    musicId = kMusic;
    SetupOwnSquad();
}

int32_t MenuCtrl_JinjiPlayerList::IsUnavailable(const PlayerListEntry& e) {
    return (e.member.flags & kNegotiationBlocked) != 0 || !sim_contract_extendable(e.member) ? 1
                                                                                             : 0;
}

// The member is copied before the test, so the mark follows the current flags; a player no longer
// found keeps his old copy.
void MenuCtrl_JinjiPlayerList::RefreshEntry(PlayerListEntry& entry) {
    if (const SquadMember* m = sim_own_member_by_player(entry.member.player_id)) {
        std::memcpy(&entry.member, m, sizeof entry.member);
    }
    entry.unavailable = IsUnavailable(entry);
}

int32_t MenuCtrl_JinjiPlayerList::OnDecide() {
    const int32_t player =
        decided_ >= 0 && decided_ < count_ ? entries_[decided_].member.player_id : 0;
    const int32_t block[3] = {kContractTalk, player, 0};
    MenuPushRequest r{"EV_TRANSFER", kEventHeap, "MenuCtrl_EvTransfer", block, sizeof block,
                      kBackground,   kEventFlags};
    // The screens close only after a successful push; on failure they stay open and 1 is returned.
    if (!MenuPushController(*this, "personnel list", r)) {
        return 1;
    }
    CloseScreens();
    return 3;
}
