#pragma once
// The system command set of the scripts (ids 0x4000 to 0x4019): boot parameters and event
// boot, skip and flag bits through the script server; text packs, telops, subtitles, system
// messages and help texts; waits, frame time, the game sequence, the loading screen, the pad
// and debug output.
#include "tarn/script/vm/ScriptInstructionSet.h"

class BmScriptSystemSet : public ScriptInstructionSet {
  public:
    ScriptInstructionRow* GetTable() override;
    ScriptInstruction* CreateInstruction() override;
};
