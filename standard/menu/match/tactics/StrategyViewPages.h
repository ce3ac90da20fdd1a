#pragma once
// The two pages beside the strategy menu that show what the active tactic's six sliders mean,
// on "simple_setting_layout"/"simple_setting_parts" (pack 253): SimpleSettingPageScreen, the
// two-cell page switch; SimpleSettingPitchScreen (page 0), the eleven starters as markers by
// line on a pitch with indicators following the sliders; SenjutsuSliderScreen (page 1), the six
// sliders' level marks from pack 241's "senjutsu_slider_parts". TacticsTextFile405/406 give
// the texts of the registered files 405 and 406.
// Module of the match menus; it uses the screen framework's views and grids and the season data.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PanelPart.h"
#include "standard/ui/QlvPartModifiers.h"

class DrawObjectQlvBase;
struct SquadRecord;

// The text of an id in the registered file 405 / 406; the missing text when it is not loaded.
const char16_t* TacticsTextFile405(int32_t id);
const char16_t* TacticsTextFile406(int32_t id);

class SimpleSettingPageScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kCancel = 10000;
    using MenuGridScreen::MenuGridScreen;
    ~SimpleSettingPageScreen() override;
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    ScreenLayoutPack pack_;
};

class SimpleSettingViewScreen : public MenuViewScreen {
  public:
    using MenuViewScreen::MenuViewScreen;
    ~SimpleSettingViewScreen() override;
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void SetSquad(const SquadRecord* squad) { squad_ = squad; }
    // Redraws the page from the squad; nothing without one.
    virtual void Refresh() {}

  protected:
    ScreenLayoutPack pack_;
    const SquadRecord* squad_ = nullptr;
    bool opened_ = false;
};

class SenjutsuSliderScreen : public SimpleSettingViewScreen {
  public:
    static constexpr int32_t kSliderPack = 241;
    using SimpleSettingViewScreen::SimpleSettingViewScreen;
    ~SenjutsuSliderScreen() override;
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Refresh() override;
    const PanelPart& Panel(int32_t i) const { return panels_[i]; }

  private:
    ScreenLayoutPack sliders_;
    PanelPart panels_[6];
};

class SimpleSettingPitchScreen : public SimpleSettingViewScreen {
  public:
    static constexpr int32_t kMarkers = 11;
    struct PitchMarker {
        DrawObjectQlvBase* object = nullptr;
        QlvPartColorModifier colour;
        int32_t line = 0;
        float x = 0, y = 0;
    };
    using SimpleSettingViewScreen::SimpleSettingViewScreen;
    ~SimpleSettingPitchScreen() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetSortLayer(int32_t layer) override;
    void Refresh() override;
    const PitchMarker& Marker(int32_t i) const { return markers_[i]; }
    // The animation of part slot k (0..6); -1 for none.
    int32_t SlotAnimation(int32_t k) const { return control.PartSlotAnimation(k); }
    // The child part slot 3 rides on.
    int32_t LineAnchor() const { return lineAnchor_; }

  private:
    PitchMarker markers_[kMarkers];
    int32_t lineAnchor_ = 11;
};
