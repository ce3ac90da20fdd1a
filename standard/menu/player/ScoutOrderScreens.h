#pragma once
// The scout order screens (pack 232): ScoutTabScreen, the bar of the three scouts' tabs moved
// with L and R; and the three order screens, grids of one scout's condition rows followed by
// clear order and decide, with the condition panels beside them. The order screens refuse the
// cancel button: it moves the cursor to decide.
// Module of the player management menus; it uses the search screens' grid base.
#include <cstdint>

#include "standard/menu/player/SearchScreens.h"
#include "standard/sim/sim_scouting.h"
#include "standard/ui/PanelPart.h"

class ScoutTabScreen : public SearchGridScreen {
  public:
    static constexpr int32_t kTabs = 3;
    static constexpr int32_t kCancel = 3;

    ScoutTabScreen(TaskBase* owner, int32_t id, CHeap* heap) : SearchGridScreen(owner, id, heap) {}
    ~ScoutTabScreen() override { ReleaseResources(); }

    void OnStart() override;

  private:
    void ReleaseParts() override { frame_.Release(); }

    PanelPart frame_;
};

class ScoutOrderScreen : public SearchGridScreen {
  public:
    // The condition panels.
    enum Panel : int32_t { kPositions, kAge, kArea, kRegion, kKeyword, kPanels };

    ~ScoutOrderScreen() override { ReleaseResources(); }

    int32_t CellCount() const { return layout_.cells; }
    // The decide cell, which also takes the cancel button.
    int32_t DecideCell() const { return layout_.cells - 1; }
    void ShowOrder(const ScoutOrder& order);
    bool HasPanel(int32_t panel) const {
        return panel >= 0 && panel < kPanels && layout_.panels[panel];
    }
    // The animation a panel last played (0: not shown on this screen).
    int32_t PanelAnimation(int32_t panel) const { return HasPanel(panel) ? shown_[panel] : 0; }
    // The animation position p's mark last played (0: the positions condition is off).
    int32_t PositionAnimation(int32_t p) const { return p >= 0 && p < 13 ? positionShown_[p] : 0; }
    // The text a panel shows (null without one).
    const char16_t* PanelText(int32_t panel) const {
        return HasPanel(panel) ? panelTexts_[panel] : nullptr;
    }

    void OnStart() override;

  protected:
    struct Layout {
        int32_t cells;
        int32_t texts[7];
        bool panels[kPanels];
        bool fixedRegion;  // the region panel shows region 1 and never changes
    };
    ScoutOrderScreen(TaskBase* owner, int32_t id, CHeap* heap, const Layout& layout);

  private:
    void ReleaseParts() override;
    void Show();

    Layout layout_;
    ScoutOrder order_{};
    PanelPart cellPanels_[7];
    PanelPart panels_[kPanels];
    int32_t shown_[kPanels] = {};
    int32_t positionShown_[13] = {};
    const char16_t* panelTexts_[kPanels] = {};
};

// Scout 0: positions, age class, area, keyword; the region panel fixed on region 1.
class ScoutOrderScreenA : public ScoutOrderScreen {
  public:
    ScoutOrderScreenA(TaskBase* owner, int32_t id, CHeap* heap)
        : ScoutOrderScreen(owner, id, heap,
                           {6, {34, 35, 36, 39, 40, 2}, {true, true, true, true, true}, true}) {}
};
// Scout 1: all five conditions.
class ScoutOrderScreenB : public ScoutOrderScreen {
  public:
    ScoutOrderScreenB(TaskBase* owner, int32_t id, CHeap* heap)
        : ScoutOrderScreen(
              owner, id, heap,
              {7, {34, 35, 36, 38, 39, 40, 2}, {true, true, true, true, true}, false}) {}
};
// Scout 2: area and region.
class ScoutOrderScreenC : public ScoutOrderScreen {
  public:
    ScoutOrderScreenC(TaskBase* owner, int32_t id, CHeap* heap)
        : ScoutOrderScreen(owner, id, heap,
                           {4, {36, 37, 40, 2}, {false, false, true, true, false}, false}) {}
};
