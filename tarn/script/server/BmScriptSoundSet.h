#pragma once
// The sound command set of the scripts (ids 0x4400 to 0x4410): sound effects, effect sheets,
// background music and the voice stream, forwarded to BmSound and BmVoice.
// Module of tarn_psp; it may use tarn/script/vm, tarn/yq/sound and tarn/yq.
#include <cstdint>

#include "tarn/script/vm/ScriptInstruction.h"

class BmScriptSoundInstruction : public ScriptInstruction {
  public:
    BmScriptSoundInstruction() = default;
    void InitData() override { step_ = 0; }

    void cmdPlaySe();
    void cmdStopSe();
    void cmdStopAllSe();
    void cmdCheckPlaySe();
    void cmdWaitStopSe();
    void cmdLoadSeBlock();
    void cmdTransferBgm();
    void cmdGetCurrentBgm();
    void cmdPlayBgm();
    void cmdStopBgm();
    void cmdCheckPlayBgm();
    void cmdPlayStream();
    void cmdStopStream();
    void cmdPlayStreamNoId();
    void cmdCheckPlayStream();
    void cmdWaitStopStream();

    int32_t GetStep() const { return step_; }

  private:
    int32_t step_ = 0;
};

class BmScriptSoundSet : public ScriptInstructionSet {
  public:
    ScriptInstructionRow* GetTable() override;
    ScriptInstruction* CreateInstruction() override;
};

// A time in milliseconds as frames: ms x 60 / 1000, computed in float.
int32_t BmScriptMsToFrames(int32_t ms);
