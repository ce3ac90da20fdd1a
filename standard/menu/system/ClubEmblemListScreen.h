#pragma once
// ClubEmblemListScreen: up to 20 clubs of one division in 2 rows of 10 (pack 248), one entry a
// club; cancel does nothing. Its decision is the entry index.
// Module of the start and system menus.
#include <cstdint>

#include "standard/menu/system/ScreenLayoutPack.h"
#include "standard/menu/system/TeamSelectClubs.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"

class ClubEmblemListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 248;
    ClubEmblemListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~ClubEmblemListScreen() override { ReleaseResources(); }

    // The clubs, copied before the screen starts.
    void SetClubs(const TeamSelectClubs::List& list) { clubs_ = list; }
    const TeamSelectClubs::List& Clubs() const { return clubs_; }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  private:
    ScreenLayoutPack pack_;
    TeamSelectClubs::List clubs_ = {};
    ListPart entries_[TeamSelectClubs::kSlots];
    int32_t made_ = 0;
};
