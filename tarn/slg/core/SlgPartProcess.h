#pragma once
// "Slg Part": the process that the battle part of the game sequence launches. Its first
// phase-1 step creates the battle system; the state that ends the battle marks it finished.
#include <cstdint>

#include "tarn/framework/Task.h"

class SlgSystem;

class SlgPartProcess : public Task {
  public:
    SlgPartProcess(Task* parent, int32_t mode);
    ~SlgPartProcess() override;
    void Phase1Begin() override;
    void Kill() override;

    // The finished mark and every phase-skip bit: the process manager then ends the battle.
    void Finish();
    int32_t GetMode() const { return mode_; }
    SlgSystem* GetSystem() const { return system_; }

    static Task* Create(Task* parent, const char* name, int32_t first, int32_t second);

  private:
    SlgSystem* system_ = nullptr;
    int32_t created_ = 0;
    int32_t mode_;
    bool killed_ = false;
};

extern SlgPartProcess* g_pSlgPartProcess;
