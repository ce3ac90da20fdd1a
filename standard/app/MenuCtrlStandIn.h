#pragma once
// MenuCtrlStandIn: the controller the factory builds for a class whose screens are not built
// yet. It keeps its set-up block, reports ready, and on its first running update logs once per
// class that its screens are not built, pops itself and finishes, so the caller or the mission
// goes on as if the menu had been closed at once.
#include <cstdint>

#include "standard/ui/MenuCtrl.h"

class MenuCtrlStandIn : public MenuCtrl {
  public:
    static constexpr uint32_t kMaxSetup = 128;

    MenuCtrlStandIn(TaskBase* owner, CHeap* heap, const char* className);

    void Setup(const void* block, uint32_t size);
    void Start() override { started_ = 1; }
    int32_t Update() override;

    const char* ClassName() const { return className_; }
    uint32_t SetupSize() const { return setupSize_; }
    const uint8_t* SetupBlock() const { return setup_; }
    // Whether the class was already reported (tests).
    static bool WasReported(const char* className);
    static void ResetReports();

  private:
    char className_[48] = {};
    uint8_t setup_[kMaxSetup] = {};
    uint32_t setupSize_ = 0;
    int32_t started_ = 0;
};
