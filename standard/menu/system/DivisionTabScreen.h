#pragma once
// DivisionTabScreen: the two division tabs of the club choices (pack 248), switched with the L
// and R buttons; enter and cancel do nothing. Its cursor is the division.
// Module of the start and system menus.
#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/MenuGridScreen.h"

class DivisionTabScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 248;
    DivisionTabScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuGridScreen(owner, id, heap) {}

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

  private:
    ScreenLayoutPack pack_;
};
