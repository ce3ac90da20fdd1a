#pragma once
// The gimmick state of a breakable object ("EBKS"): the break, run as a message of the
// state's own client. The data object's work word marks a break in progress; its state flags
// keep the broken bit, so a second break of a broken object only finishes.
#include <cstdint>

#include "tarn/slg/map/SlgGimmickState.h"

class SlgGimmickStateBreakable : public SlgGimmickState {
  public:
    static constexpr int32_t kMessageBreak = 10000;
    static constexpr uint16_t kBroken = 0x8000;
    static constexpr uint16_t kExplodes = 0x20;

    explicit SlgGimmickStateBreakable(int32_t instanceId);

    int StartGimmickBreak() override { return PostOwnMessage(kMessageBreak) ? 1 : 0; }
    int _processBreak(KdMessageRecord* m);
};

// The explosion of a broken object (flag 0x20 of its data object): on the match leader, with
// explosive record 0 and an attack server, an area attack of the record's weapon one unit above
// the object's stored place, owned by the object. The attack it started, or null.
class SlgAttack;
SlgAttack* SlgBreakableExplode(const float position[3], int32_t area, int32_t instanceId);
// The same with explosive record `explosive` (0..9), owned by the unit `attackerUnit` when it is
// 0 or above, else by the object.
SlgAttack* SlgMapExplode(int32_t explosive, const float position[3], int32_t area,
                         int32_t instanceId, int32_t attackerUnit);
