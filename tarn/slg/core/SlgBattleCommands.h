#pragma once
// The battle system's handlers of the battle command packets: control flags, state requests,
// the replies posted to the running state, the influence gauges and the battle result. The
// battle part installs them before it registers the battle's receive tables.
#include <cstdint>

void SlgInstallBattleCommandHandlers();

// Interface events the handlers raise (the battle interface installs the receiver; none is
// raised without it).
using SlgBattleEventHook = void (*)(int32_t event, const int32_t* values, int32_t count);
void SlgSetBattleEventHook(SlgBattleEventHook hook);
void SlgRaiseBattleEvent(int32_t event, const int32_t* values = nullptr, int32_t count = 0);

// Posts `id` to the running system state with integer parameters 0..count-1 (nothing without
// a running state).
void SlgPostToCurrentState(int32_t id, const int32_t* ints, int32_t count);
