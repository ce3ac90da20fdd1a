#pragma once
// OneButtonListScreen: a list of one button (the finish button under the save slots, the done
// button under the versus player lists): one row part from a pack's "parts" in a list control
// placed by a frame layout of its "layout". It decides 0, or 10000 when cancelled.
// Module of the start and system menus; it uses the list screen kind.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

// Where the pieces are: pack, the list's parts item and flags, the frame's layout item and
// anchor part, the row slot part, the button's parts item and its cursor part and item.
struct OneButtonLayout {
    int32_t pack;
    int32_t listItem;
    uint32_t listFlags;
    int32_t frameItem;
    int32_t frameAnchor;
    int32_t rowPart;
    int32_t buttonItem;
    int32_t cursorPart;
    int32_t cursorItem;
};

class OneButtonListScreen : public MenuListScreen {
  public:
    OneButtonListScreen(TaskBase* owner, int32_t id, CHeap* heap, const OneButtonLayout& layout)
        : MenuListScreen(owner, id, heap), desc_(layout) {}
    ~OneButtonListScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    const OneButtonLayout desc_;
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    ListPart button_;
};
