#pragma once
// The sound command set of the scripts (ids 0x4400 to 0x4410): sound effects, effect sheets,
// background music and the voice stream, forwarded to BmSound and BmVoice.
// Module of tarn_psp; it may use tarn/script/vm, tarn/yq/sound and tarn/yq.
#include "tarn/script/vm/ScriptInstructionSet.h"

class BmScriptSoundSet : public ScriptInstructionSet {
  public:
    ScriptInstructionRow* GetTable() override;
    ScriptInstruction* CreateInstruction() override;
};
