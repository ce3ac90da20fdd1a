/*
 * Adapts the shared player list to the monthly talk: Setup loads the own squad, the overrides
 * filter, block and colour its rows, and OnDecide passes the chosen player's id to the menu task.
 */
#include "standard/menu/club/MenuCtrl_ScheduleTalk.h"

#include "standard/app/TaskMenu.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sim/sim_types.h"

namespace {

constexpr uint32_t kKeptOut = 0x20000u;
constexpr uint32_t kNotChoosable = 0x80000000u;
constexpr uint32_t kTinted = 0x40000000u;
constexpr int32_t kBackground = 39;

}  // namespace

void MenuCtrl_ScheduleTalk::Setup(const void*, uint32_t) {
    tint_ = 1;
    SetupOwnSquad();
}

bool MenuCtrl_ScheduleTalk::Accept(const SquadMember& m) {
    return (m.flags & kKeptOut) == 0;
}

// The status is read as unsigned so that its top bit can be tested as a plain mask.
int32_t MenuCtrl_ScheduleTalk::IsUnavailable(const PlayerListEntry& e) {
    return (static_cast<uint32_t>(e.member.status) & kNotChoosable) != 0 ? 1 : 0;
}

void MenuCtrl_ScheduleTalk::FillTint(float* colour4, const PlayerListEntry& e) {
    const bool red = (static_cast<uint32_t>(e.member.status) & kTinted) != 0;
    colour4[0] = 1.0f;
    // Lowering green and blue to about 0.25 while red stays at 1 gives the red tint; other rows
    // stay white.
    colour4[1] = red ? 64.0f / 255.0f : 1.0f;
    colour4[2] = red ? 64.0f / 255.0f : 1.0f;
    colour4[3] = 1.0f;
}

int32_t MenuCtrl_ScheduleTalk::OnDecide() {
    const int32_t player = Entry(Decided()).member.player_id;
    sim_work_flag_set(kTalkUsedFlag);
    if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
        menu->PushParams(kTalkParamsKind, &player, sizeof player, kBackground, 0);
    }
    CloseScreens();
    return 13;
}
