#pragma once
// YesNoScreenBase: the grid of two cells shared by the yes/no screens: cell 0 on item 2
// ("yes") and cell 1 on item 3 ("no") of the pack's "parts" layout, the cursor frame
// "yes_no_cursor" of the common "cursor" layout, cancel deciding 2. The decision is the
// grid screen's; `SetInitialCursor` picks the cell a taken-back decision starts on.
// Module of the screen framework; it uses the screen resource registry, the layouts, the
// grid control and the common pack (file 155).
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/GridControl.h"
#include "standard/ui/MenuGridScreen.h"

class YesNoScreenBase : public MenuGridScreen {
  public:
    static constexpr int32_t kYes = 0;
    static constexpr int32_t kNo = 1;
    static constexpr int32_t kCancel = 2;

    // `gridColumns` is the grid control's last creation argument (3 or 2).
    YesNoScreenBase(TaskBase* owner, int32_t id, CHeap* heap, int32_t packId, int32_t gridColumns);
    ~YesNoScreenBase() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void ResetDecision() override;

    void SetInitialCursor(int32_t cell) { initialCursor_ = cell; }
    int32_t GetInitialCursor() const { return initialCursor_; }
    int32_t GetPackId() const { return packId_; }

  protected:
    // Added after the cells, before the grid's first frame.
    virtual void BuildExtras() {}

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout cursor_;
    StatePart cells_[2];
    int32_t packId_;
    int32_t gridColumns_;
    int32_t initialCursor_ = 0;
};

// The yes/no screen of pack 138 whose cursor glides between the cells ("L_move", "R_move").
class YesNoCursorScreen : public YesNoScreenBase {
  public:
    static constexpr int32_t kPack = 138;
    YesNoCursorScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : YesNoScreenBase(owner, id, heap, kPack, 3) {}

  protected:
    void BuildExtras() override;
};
