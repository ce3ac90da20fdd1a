#pragma once
// The built-in instruction set: constants and the stack, flag access, control flow, module
// calls, threads, operators and maths; ids 0 to 255 and 32767 to 65535.
#include "tarn/script/vm/ScriptInstructionSet.h"

class ScriptBuiltinSet : public ScriptInstructionSet {
  public:
    ScriptInstructionRow* GetTable() override;
    ScriptInstruction* CreateInstruction() override;
};
