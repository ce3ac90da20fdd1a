#pragma once
// StaffCardTabScreen: the page tabs of a staff card, a grid of one cell a page over the card's
// pack whose cursor moves with the L and R buttons (wrapping on a fresh press) and selects the
// page; confirming or cancelling answers, which closes the card.
// Module of the club management menus; it uses the grid screens and the layouts.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuGridScreen.h"

class FileBase;

class StaffCardTabScreen : public MenuGridScreen {
  public:
    struct Items {
        int32_t pack;
        int32_t gridItem;     // "parts" item of the grid
        int32_t carrierPart;  // part of "layout" item 0 carrying the grid
        int32_t cells;
        int32_t firstCell;  // cell i at part firstCell + i of the grid item
        int32_t frameItem;  // "parts" item of the cursor frame
        int32_t framePart;  // the frame's priority part
    };
    // The answer of cancelling.
    static constexpr int32_t kCancelAnswer = 4;

    StaffCardTabScreen(TaskBase* owner, int32_t id, CHeap* heap, const Items& items)
        : MenuGridScreen(owner, id, heap), items_(items) {}
    ~StaffCardTabScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t IsReady() override { return 1; }
    const Items& GetItems() const { return items_; }

  private:
    Items items_;
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
};
