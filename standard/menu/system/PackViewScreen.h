#pragma once
// PackViewScreen: a view screen made of one main item of a pack's parts layout laid on a part of
// an item of its base layout, answered as its answer mode says. The title screens are such.
// Module of the start and system menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/MenuViewScreen.h"

class PackViewScreen : public MenuViewScreen {
  public:
    struct Layout {
        int32_t pack;
        const char* baseLayout;
        const char* partsLayout;
        int32_t mainItem;
        uint32_t flags;
        int32_t answerMode;
        int32_t baseItem;
        int32_t rootPart;
    };
    PackViewScreen(TaskBase* owner, int32_t id, CHeap* heap, const Layout& layout)
        : MenuViewScreen(owner, id, heap), layout_(layout) {}

    void AcquireResources() override { pack_.Acquire(*this, layout_.pack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  private:
    Layout layout_;
    ScreenLayoutPack pack_;
};
