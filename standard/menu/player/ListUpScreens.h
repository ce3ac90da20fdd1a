#pragma once
// The list-up's screens on pack 200 ("list_layout", "list_parts"): ListUpListScreen, one tab's
// candidates (offer mark, position icon, name, age, club and value; 10 of at most 100 rows
// shown, a scroll bar with more), and ListUpTabScreen, the bar of the three tabs moved with L
// and R. They read no season data beyond the names: the controller hands them the entries.
// Module of the player management menus; it uses the list and grid controls and the common
// pack's position icons and cursor.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/PanelPart.h"

struct PlayerListEntry;

class ListUpListScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 200;
    static constexpr int32_t kMaxRows = 100;
    static constexpr int32_t kVisibleRows = 10;
    static constexpr int32_t kCancelResult = 10000;

    struct Row {
        int32_t playerId;
        int32_t offerState;
        int32_t line;
        int32_t age;
        int32_t club;
        int32_t value;
        int32_t unavailable;
    };

    ListUpListScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuListScreen(owner, id, heap) {}
    ~ListUpListScreen() override { ReleaseResources(); }

    // Before the screen starts: a row per entry (a count above 100 reads as 100).
    void SetPlayers(const PlayerListEntry* entries, int32_t count);

    int32_t RowCount() const { return count_; }
    const Row& GetRow(int32_t i) const { return rows_[i]; }
    int32_t VisibleRows() const { return visible_; }
    int32_t FooterItem() const { return footerItem_; }
    bool HasScrollBar() const { return control.Knob() != nullptr; }
    // The animation of a row's offer mark: 117 no offer (state 0 or 3), 116 state 1, 115 state 2.
    static int32_t OfferMark(int32_t offerState);

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Open() override { ResetDecision(); }

  private:
    void FillRow(int32_t i);

    ScreenLayoutPack pack_;
    int32_t count_ = 0;
    Row rows_[kMaxRows] = {};
    ListPart header_;
    ListPart footer_;
    ListPart parts_[kMaxRows];
    int32_t made_ = 0;
    int32_t visible_ = 0;
    int32_t footerItem_ = -1;
    bool fixedMade_ = false;
};

class ListUpTabScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 200;
    static constexpr int32_t kTabs = 3;
    static constexpr int32_t kCancel = 3;

    ListUpTabScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuGridScreen(owner, id, heap) {}
    ~ListUpTabScreen() override { ReleaseResources(); }

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

  private:
    ScreenLayoutPack pack_;
    PanelPart frame_;
    bool built_ = false;
};
