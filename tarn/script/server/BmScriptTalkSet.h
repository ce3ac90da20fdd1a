#pragma once
// The talk command set of the scripts (ids 0x7500 to 0x7533): talk resources, items, balloons,
// animations, forwarded to the talk system.
// Module of tarn_psp; it may use tarn/script/vm and tarn/script/talk.
#include "tarn/script/vm/ScriptInstructionSet.h"

class BmScriptTalkSet : public ScriptInstructionSet {
  public:
    ScriptInstructionRow* GetTable() override;
    ScriptInstruction* CreateInstruction() override;
};
