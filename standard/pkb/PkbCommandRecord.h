#pragma once
// The default entry of the instruction queue's tables: no side, no kind, not to be sent; the
// other words are cleared.
#include "standard/pkb/PkbInstructionQueue.h"

struct PkbCommandRecord : PkbInstruction {
    PkbCommandRecord() : PkbInstruction{} {
        side = -1;
        kind = -1;
        send = 0;
    }
};
static_assert(sizeof(PkbCommandRecord) == 40);
