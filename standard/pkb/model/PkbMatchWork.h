#pragma once
// Component 1: one block of plain records holding all match state, by kind and element.
#include <cstddef>
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"
#include "standard/pkb/model/PkbMatchRecords.h"

class PkbMatchWork : public PkbComponent {
  public:
    enum Kind : int32_t {
        kWhole = 0,
        kClock = 1,
        kPitch = 2,
        kSituation = 3,
        kStats = 4,
        kTeam = 5,
        kPlayer = 6,
        kEleven = 7,
        kBody = 8,
        kBall = 9,
        kTeamState = 10,
    };
    static constexpr int32_t kPlayersPerSide = 23;
    static constexpr int32_t kBodiesPerSide = 11;

    PkbMatchWork();

    // Element n of a kind (kind 0: the whole block, n ignored); null for a kind outside 0..10
    // or an element outside the kind's count.
    void* GetSubTable(int32_t kind, int32_t n);
    // Zeroes element n of a kind (kind 0: the whole block); nothing for other kinds.
    void ClearSubTable(int32_t kind, int32_t n);

    // Installs the constructor of component 1 in the registry's table.
    static void Install();

  private:
    struct Block {
        PkbClockRecord clock;
        PkbPitchRecord pitch;
        PkbSituationRecord situation;
        PkbStatsRecord stats;
        PkbTeamRecord teams[2];
        PkbPlayerRecord players[2 * kPlayersPerSide];
        PkbElevenRecord elevens[2];
        PkbBodyRecord bodies[2 * kBodiesPerSide];
        PkbBallRecord ball;
        PkbTeamStateRecord teamStates[2];
    };
    bool Locate(int32_t kind, int32_t n, void** where, size_t* size);

    Block block_;
};
