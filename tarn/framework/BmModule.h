#pragma once
// Start-up pieces of the game: BmModule, the level-10 process that loads the system's audio,
// movie and font modules (retrying a failed step next frame), and the pad manager with its
// nine named clients.
#include <cstdint>

#include "platform/base/Types.h"
#include "tarn/framework/Task.h"

class BmModule : public Task {
  public:
    static constexpr int kUtilityModules = 4;
    static constexpr int kDone = 6;

    BmModule(Task* parent, int32_t first, int32_t second);
    ~BmModule() override;
    void Phase1Begin() override;
    void Kill() override;

    int32_t GetStep() const { return step_; }
    int32_t IsMarkedLoaded(int i) const { return loaded_[i]; }
    SceUID GetFontModule() const { return fontId_; }

  private:
    void unload();
    int32_t step_ = 0;
    int32_t loaded_[kUtilityModules] = {};
    SceUID fontId_ = -1;
    int32_t fontStarted_ = 0;
    bool unloaded_ = false;
    // The failure last told on the error stream: step and result.
    int32_t reportedStep_ = -1;
    int reportedResult_ = 0;
    bool report(const char* module, int result);
};

constexpr const char* kBmFontModulePath = "disc0:/PSP_GAME/USRDIR/append/tarn/libfont.prx";

// The pad clients in order.
extern const char* const kBmPadClientNames[9];
int BmPadManagerInit();
void BmPadManagerTerm();
