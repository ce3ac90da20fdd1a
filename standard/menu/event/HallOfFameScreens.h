#pragma once
// The hall of fame's screens of pack 143 that the year-end hall-of-fame entry shows.
// HallOfFameListScreen ("dendou_list_layout", "dendou_list_parts"): the 50 places, ten rows a
// page, each row a member's name or an empty place. Its decision is the row on the page
// (0..9), 10000 on cancel; it keeps the page the cursor is on. Refresh reads the places again
// and moves to the page of the newest member.
// HallOfFameDetailScreen ("dendou_layout", "dendou_parts"): the detail view, confirmed only.
// Module of the event and report menus; it uses the season statistics' player history
// and the person names.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/MenuViewScreen.h"

class HallOfFameListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 143;
    static constexpr int32_t kPlaces = 50;
    static constexpr int32_t kRowsPerPage = 10;
    static constexpr int32_t kCancelResult = 10000;

    HallOfFameListScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuListScreen(owner, id, heap) {}
    ~HallOfFameListScreen() override { ReleaseResources(); }

    // The page the cursor is on (0..4).
    int32_t CurrentPage() const { return page_; }
    // Moves the cursor to the first row of the page (clamped into 0..4).
    void SetPage(int32_t page);
    // Reads the places again and moves to the page of the newest member.
    void Refresh();
    // The player id of a place (0 for a free one).
    int32_t PlayerAt(int32_t place) const;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    int32_t GetDecidedIndex() override;

  private:
    void Load();
    void BuildEntry(int32_t i);

    ScreenLayoutPack pack_;
    ListPart entries_[kPlaces];
    int32_t players_[kPlaces] = {};
    int32_t built_ = 0;
    int32_t page_ = 0;
    int32_t pending_ = -1;  // a cursor the control takes once it has opened
    bool started_ = false;
};

class HallOfFameDetailScreen : public MenuViewScreen {
  public:
    HallOfFameDetailScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : MenuViewScreen(owner, id, heap) {}
    ~HallOfFameDetailScreen() override { ReleaseResources(); }
    void AcquireResources() override { pack_.Acquire(*this, HallOfFameListScreen::kPack); }
    void ReleaseResources() override;
    void OnStart() override;

  private:
    ScreenLayoutPack pack_;
};
