#pragma once
// SaveLoadChoiceScreen: the two cells save (0) and load (1) of the settings menu's save row.
// It decides the cell, or 10000 when cancelled.
// Module of the start and system menus; it uses the grid screen kind, the save pack and the
// common pack's cursor layouts.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"

class SaveLoadChoiceScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 242;

    SaveLoadChoiceScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuGridScreen(owner, id, heap) {}
    ~SaveLoadChoiceScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    // Cell 0 shows common text 164 (save), cell 1 text 165 (load).
    virtual void SetTexts();

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout cursor_;
    ListPart cells_[2];
};
