#pragma once
// The priority lists and the game plans' member lists on "list_layout" and "list_parts" (pack
// 200): ListTabScreen, the five priority lists as tabs; ListPlayerScreen, the members of the
// selected list ten rows at a time, each with its rank in a reference copy of the list; a
// decided row is picked, moving the cursor drags it through the list one swap at a time, a
// second decision drops it and cancelling takes it back to where it was picked.
// Module of the match menus; it uses the screen framework's grids, lists and the season data.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuListScreen.h"
#include "standard/ui/PanelPart.h"

struct SquadRecord;

class ListTabScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 200;
    static constexpr int32_t kTabs = 5;
    static constexpr int32_t kCancel = 10000;
    using MenuGridScreen::MenuGridScreen;
    ~ListTabScreen() override;
    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    // The priority list of a tab; 5 outside the tabs.
    static int32_t ListOfTab(int32_t tab) { return tab >= 0 && tab < kTabs ? tab : kTabs; }

  private:
    ScreenLayoutPack pack_;
};

class ListPlayerScreen : public MenuListScreen {
  public:
    static constexpr int32_t kPack = 200;
    static constexpr int32_t kSlots = 23;
    static constexpr int32_t kCancel = 10000;
    enum Family : int32_t { kPriorityLists = 0, kPlanLists = 1 };
    struct RowMap {
        int32_t slot;
        int32_t position;
    };
    using MenuListScreen::MenuListScreen;
    ~ListPlayerScreen() override;
    static constexpr int32_t kConditionPack = 153;
    void AcquireResources() override {
        pack_.Acquire(*this, kPack);
        conditionPack_.Acquire(*this, kConditionPack);
    }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void ResetDecision() override;
    int32_t AcceptSelection(int32_t row) override;
    void OnCursorMoved(int32_t row) override;

    void SetSquads(SquadRecord* edited, const SquadRecord* reference);
    void SetMode(int32_t family);
    void SetPriorityList(int32_t list);
    void SetPlanList(int32_t plan);
    // Read when the rows are filled (with the squads).
    void SetConditionFlag(int32_t flag) { conditionFlag_ = flag; }
    // The animation of a member slot's condition icon; -1 without one.
    int32_t ConditionAnimation(int32_t slot) const;
    // Rebuilds the rows without attaching them again.
    void Redraw() { Rebuild(false); }
    // The selected list copied back from the reference squad, then redrawn.
    void Revert();
    void CancelPick();
    // The member slot of a row; -1 without a squad, outside 0..22 or past the list's members.
    int32_t SlotAtRow(int32_t row) const;
    const RowMap& MapAt(int32_t row) const { return map_[row < 0 || row >= kSlots ? 0 : row]; }
    // The rank text of a member slot's row: its place in the reference list.
    int32_t RankOfSlot(int32_t slot) const { return slot >= 0 && slot < kSlots ? rank_[slot] : 0; }
    int32_t Picked() const { return picked_; }
    int32_t PickOrigin() const { return origin_; }
    int32_t LastRow() const { return last_; }
    // The animation of a member slot's pick marker.
    int32_t MarkerAnimation(int32_t slot) const;

  private:
    int32_t* List(SquadRecord* squad) const;
    const int32_t* List(const SquadRecord* squad) const;
    void FillRows();
    void Rebuild(bool reattach);
    // Moves the member of row `from` to row `to`, one neighbour swap at a time.
    void Drag(int32_t from, int32_t to);
    void SwapRows(int32_t a, int32_t b);
    void SetMarker(int32_t row, int32_t animation);

    ScreenLayoutPack pack_;
    ScreenLayoutPack conditionPack_;
    CommonPackLayout cursor_;
    CommonPackLayout positionIcon_;
    SquadRecord* edited_ = nullptr;
    const SquadRecord* reference_ = nullptr;
    int32_t family_ = kPriorityLists;
    int32_t conditionFlag_ = 0;
    int32_t list_ = 0;
    int32_t plan_ = 0;
    int32_t picked_ = -1;
    int32_t origin_ = -1;
    int32_t last_ = -1;
    bool built_ = false;
    PanelPart panel_;
    ListPart rows_[kSlots];
    RowMap map_[kSlots] = {};
    int32_t rank_[kSlots] = {};
};
