#pragma once
// EntryGridScreen: a menu of entries in a line on a grid control: the main item of a pack's
// parts layout on a carrier part of its base layout, one cell an entry (id = the entry number),
// each cell with a state part made from an item of the parts layout. The title menus are such.
// Module of the start and system menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/GridControl.h"
#include "standard/ui/MenuGridScreen.h"

class EntryGridScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kMaxEntries = 5;
    struct Entry {
        int32_t cellPart;
        int32_t framePart;
        int32_t stateItem;  // -1: no state part
    };
    struct Layout {
        int32_t pack;
        const char* baseLayout;
        const char* partsLayout;
        int32_t mainItem;
        uint32_t flags;
        int32_t directionMode;
        int32_t cancelResult;
        int32_t glide;
        int32_t carrierPart;
        int32_t entryCount;
        Entry entries[kMaxEntries];
    };
    EntryGridScreen(TaskBase* owner, int32_t id, CHeap* heap, const Layout& layout)
        : MenuGridScreen(owner, id, heap), layout_(layout) {}

    void AcquireResources() override { pack_.Acquire(*this, layout_.pack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  protected:
    // After the cells are made (the title menu fixes some part colours).
    virtual void OnCellsMade() {}
    DrawObjectQlvBase* Main() const { return main_; }

  private:
    Layout layout_;
    ScreenLayoutPack pack_;
    DrawObjectQlvBase* main_ = nullptr;
    StatePart* parts_[kMaxEntries] = {};
};
