#pragma once
// Two line-ups over squads of 18 in guest memory: slot k holds member k, shirt k + 2, the first
// eleven in play; player ids rise along side A (10 + k) and fall along side B (60 - k).
#include <cstring>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/MatchHumanSet.h"
#include "standard/sim/sim_types.h"

struct SampleLineups {
    SquadRecord* squads[2] = {};
    MatchLineup lineups[2];

    void Make() {
        for (int side = 0; side < 2; ++side) {
            squads[side] = static_cast<SquadRecord*>(MemAllocAligned(sizeof(SquadRecord), 16));
            std::memset(squads[side], 0, sizeof(SquadRecord));
            lineups[side].squad = squads[side];
            lineups[side].club = 0;
            for (int slot = 0; slot < 18; ++slot) {
                SquadMember& m = squads[side]->members[slot];
                m.player_id = side == 0 ? 10 + slot : 60 - slot;
                m.shirt_number = static_cast<uint8_t>(slot + 2);
                m.match_state = slot < 11 ? 1 : 0;
                lineups[side].member[slot] = slot;
            }
            lineups[side].keeper = 0;
            lineups[side].captain = 9;
        }
    }
    void Free() {
        MemFree(squads[0]);
        MemFree(squads[1]);
        squads[0] = squads[1] = nullptr;
    }
};
