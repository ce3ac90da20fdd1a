#pragma once
// The three views the tactics task keeps on screen beside the formation board while the
// tactics controller runs (pack 253): GraphScreen ("graph_layout"/"graph_parts"), a hexagon
// chart of the six team sub-ratings of the selected squad's starters; TopWindowHeaderScreen
// ("top_window_layout"/"top_window_parts"), the first member of each of the five priority lists
// and the state of the game plans; TacticsTopbarScreen ("topbar_layout"/"topbar_parts" with the
// common "system_icon"), the active tactic's formation system and the name of its style. Each
// shows squad 0 (the task's work copy) or squad 1 of the task's view record; a selection other
// than 0 or 1 shows nothing new. They take no decisions.
// Module of the match menus; it uses the screen framework's views and charts, the tactics
// task's view record and the season data.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/DataWidgets.h"
#include "standard/ui/HexChartModifier.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PanelPart.h"

// The task's top bar, order header and chart show squad `which` (1 the second squad), redrawn.
void SelectTacticsViews(const TaskMenuTactics* task, int32_t which);

class TacticsViewScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 253;
    using MenuViewScreen::MenuViewScreen;
    ~TacticsViewScreen() override;
    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;

    // Copies the task's view record.
    void SetSquads(const TacticsScreenParams& record) { record_ = record; }
    // 0 the work copy, 1 the second squad; any other value shows none.
    void SelectSquad(int32_t which) { selected_ = which; }
    const SquadRecord* Selected() const;
    virtual void Refresh() = 0;

  protected:
    virtual const char* LayoutName() const = 0;
    virtual const char* PartsName() const = 0;
    virtual void Build() = 0;
    ScreenLayoutPack pack_;
    TacticsScreenParams record_ = {};
    int32_t selected_ = 0;
    bool built_ = false;
};

class GraphScreen : public TacticsViewScreen {
  public:
    static constexpr float kScale = 0.86868685f;
    static constexpr int32_t kScheme = 3;
    using TacticsViewScreen::TacticsViewScreen;
    void Refresh() override;
    const AbilityHexChartAlt& Chart() const { return chart_.chart; }

  protected:
    const char* LayoutName() const override { return "graph_layout"; }
    const char* PartsName() const override { return "graph_parts"; }
    void Build() override;

  private:
    HexChartModifier<AbilityHexChartAlt> chart_;
    uint8_t values_[6] = {};
};

class TopWindowHeaderScreen : public TacticsViewScreen {
  public:
    static constexpr int32_t kLists = 5;
    using TacticsViewScreen::TacticsViewScreen;
    ~TopWindowHeaderScreen() override;
    void ReleaseResources() override;
    void Refresh() override;
    // The member slot shown for priority list i; -1 for none.
    int32_t ShownSlot(int32_t i) const { return i >= 0 && i < kLists ? shown_[i] : -1; }
    // 37 a plan in use, 38 none of the plans on, 39 the plans unused.
    int32_t PlanState() const { return planState_; }

  protected:
    const char* LayoutName() const override { return "top_window_layout"; }
    const char* PartsName() const override { return "top_window_parts"; }
    void Build() override;

  private:
    PanelPart names_;
    PanelPart plans_;
    int32_t shown_[kLists] = {-1, -1, -1, -1, -1};
    int32_t planState_ = 39;
};

class TacticsTopbarScreen : public TacticsViewScreen {
  public:
    using TacticsViewScreen::TacticsViewScreen;
    ~TacticsTopbarScreen() override;
    void ReleaseResources() override;
    void Refresh() override;
    int32_t StyleShown() const { return style_; }
    // The animation the system icon slot (0) or the system part slot (1) plays; -1 for none.
    int32_t SlotAnimation(int32_t k) const { return control.PartSlotAnimation(k); }

  protected:
    const char* LayoutName() const override { return "topbar_layout"; }
    const char* PartsName() const override { return "topbar_parts"; }
    void Build() override;

  private:
    CommonPackLayout icons_;
    int32_t style_ = -1;
};
