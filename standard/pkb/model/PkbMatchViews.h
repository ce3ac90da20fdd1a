#pragma once
// The match core's views that the engine's service components read: the two teams and team
// states by team index, the situation, the pitch and the clock. The engine root hands a copy
// to each service when a match is set up, so that services below the match core reach its
// views without linking it.
#include <cstdint>

class PkbMatchClock;
class PkbMatchStats;
class PkbPitch;
class PkbSituation;
class PkbTeam;
class PkbTeamState;

struct PkbMatchViews {
    PkbTeam* teams[2] = {nullptr, nullptr};
    PkbTeamState* teamStates[2] = {nullptr, nullptr};
    PkbSituation* situation = nullptr;
    PkbPitch* pitch = nullptr;
    PkbMatchClock* clock = nullptr;
    PkbMatchStats* stats = nullptr;

    // The team of team index 0 or 1 (-1 counts as 0); null for any other index.
    PkbTeam* Team(int32_t index) const {
        if (index == -1) {
            index = 0;
        }
        return (index == 0 || index == 1) ? teams[index] : nullptr;
    }
    PkbTeamState* TeamState(int32_t index) const {
        if (index == -1) {
            index = 0;
        }
        return (index == 0 || index == 1) ? teamStates[index] : nullptr;
    }
};
