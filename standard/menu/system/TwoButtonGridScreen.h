#pragma once
// TwoButtonGridScreen: the two-choice grid screens of the system menus: a main layout item of
// the screen's pack on a carrier part of its "layout", two cells side by side at the button
// parts, the common "yes_no_cursor" frame sliding between them with "L_move" and "R_move".
// Decisions: 0 first button, 1 second button, 2 cancel.
// Module of the start and system menus.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/MenuGridScreen.h"

class TwoButtonGridScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kCancelled = 2;
    struct Items {
        int32_t mainItem;
        int32_t carrierPart;
        int32_t firstButton;
        int32_t secondButton;
    };

    TwoButtonGridScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t packId,
                        const Items& items)
        : MenuGridScreen(owner, id, heap), packId_(packId), items_(items) {}

    void AcquireResources() override { pack_.Acquire(*this, packId_); }
    void ReleaseResources() override;
    void OnStart() override;
    // Shown again: an answered or closed grid opens anew.
    void Open() override { ResetDecision(); }

  protected:
    void SetItems(const Items& items) { items_ = items; }

  private:
    int32_t packId_;
    Items items_;
    ScreenLayoutPack pack_;
};
