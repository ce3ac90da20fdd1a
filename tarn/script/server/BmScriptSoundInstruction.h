#pragma once
// The instruction class of the sound command set: one handler per command, with the step
// counter of the commands that wait over several frames.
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

// A time in milliseconds as frames: ms x 60 / 1000, computed in float.
int32_t BmScriptMsToFrames(int32_t ms);
