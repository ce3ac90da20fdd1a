#pragma once
// An instruction set: hands the machine its static row table and makes instances of its
// instruction class.
#include "tarn/script/vm/ScriptInstructionRow.h"

class ScriptInstructionSet {
  public:
    virtual ~ScriptInstructionSet() = default;
    virtual ScriptInstructionRow* GetTable() = 0;
    virtual ScriptInstruction* CreateInstruction() = 0;
};
