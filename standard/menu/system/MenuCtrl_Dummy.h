#pragma once
// MenuCtrl_Dummy: the controller of menu 0: no screens, ready at once, then running for good.
// Module of the start and system menus.
#include <cstdint>

#include "standard/ui/MenuCtrl.h"

class MenuCtrl_Dummy : public MenuCtrl {
  public:
    using MenuCtrl::MenuCtrl;

    void SetLayer(int32_t priority) override {
        layer_ = priority;
        SetScreensLayer(priority);
    }
    void Open() override { OpenScreens(); }
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override { ReleaseScreenHandles(); }
    void Start() override {
        StartScreens();
        started_ = 1;
    }
    int32_t Update() override {
        if (started_ != 0) {
            return 2;
        }
        return (AreResourcesLoaded() && AreScreensStatus(1)) ? 1 : 0;
    }

  private:
    int32_t layer_ = 0;
    int32_t started_ = 0;
};
