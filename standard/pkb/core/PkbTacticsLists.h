#pragma once
// Component 17: the short lists of effect codes that stand for a team's tactical choices. The
// tactics service applies them to the players; the player decisions read which plays a team's
// instructions favour.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"

struct PkbTacticsEffectRow {
    uint8_t id;
    uint8_t count;     // 0..3
    int16_t codes[3];  // -1 after the last
};
static_assert(sizeof(PkbTacticsEffectRow) == 8);

class PkbTacticsLists : public PkbComponent {
  public:
    static constexpr int32_t kId = 17;
    static constexpr int32_t kRows = 14;

    // Row r of the tactics effect table, r taken as a signed byte; rows outside 0..13 give
    // null (callers pass only 0..13).
    static const PkbTacticsEffectRow* GetRow(int32_t r);
};
