#pragma once
// SaveFinishButtonScreen: the one button under the slot list that ends the storing of a
// versus team. It decides 0, or 10000 when cancelled.
// Module of the start and system menus; it uses the list screen kind and the save pack.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class SaveFinishButtonScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 242;

    SaveFinishButtonScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~SaveFinishButtonScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    ListPart button_;
};
