#pragma once
// The battle system's target record: the unit target that the acting unit's aim has chosen
// (state 1 with the target's unit id, 2 when no target is possible, 0 none) and a flag word.
// The aim and attack states write it; the battle screens read it.
#include <cstdint>

struct SlgTargetRecord {
    int32_t state = 0;
    int32_t unitId = -1;
    int32_t flags = 0;
};

// The one record of the battle (cleared to none by SlgClearTargetRecord).
SlgTargetRecord& SlgGetTargetRecord();
void SlgClearTargetRecord();
