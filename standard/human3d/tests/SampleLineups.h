#pragma once
// Two line-ups over squads of 18 in guest memory: slot k holds member k, shirt k + 2, the first
// eleven in play; player ids rise along side A (10 + k) and fall along side B (60 - k). With
// them, in `kits`, the two sides' edited kits: colours 10, 45, 70 for side A and 60, 25, 3 for
// side B (shirt colours in that order, shorts from the second, socks the first two).
#include <cstring>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/HumanParts.h"
#include "standard/human3d/MatchHumanSet.h"
#include "standard/sim/sim_types.h"

struct SampleLineups {
    SquadRecord* squads[2] = {};
    MatchLineup lineups[2];
    TeamAppearance* kits = nullptr;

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
        kits = static_cast<TeamAppearance*>(MemAllocAligned(2 * sizeof(TeamAppearance), 16));
        std::memset(kits, 0, 2 * sizeof(TeamAppearance));
        const int32_t colours[2][3] = {{10, 45, 70}, {60, 25, 3}};
        for (int side = 0; side < 2; ++side) {
            for (KitRecord& kit : kits[side].kits) {
                OutfitBlock& o = kit.outfield;
                const int32_t* c = colours[side];
                for (int k = 0; k < 3; ++k) {
                    o.shirtColours[k] = c[k];
                    o.shortsColours[k] = c[(k + 1) % 3];
                }
                o.socksColours[0] = c[0];
                o.socksColours[1] = c[1];
            }
        }
    }
    void Free() {
        MemFree(squads[0]);
        MemFree(squads[1]);
        MemFree(kits);
        squads[0] = squads[1] = nullptr;
        kits = nullptr;
    }
};
