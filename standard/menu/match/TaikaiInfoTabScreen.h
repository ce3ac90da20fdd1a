#pragma once
// TaikaiInfoTabScreen: the two-tab strip of the competition information (pack 174): cursor 0
// the table or bracket, cursor 1 the fixtures (L and R move it); a decision leaves.
// Module of the match menus; it uses the grid screens of the screen framework.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuGridScreen.h"

class FileBase;

class TaikaiInfoTabScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 174;

    TaikaiInfoTabScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuGridScreen(owner, id, heap) {}
    ~TaikaiInfoTabScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout main_;
    CommonPackLayout parts_;
};
