#pragma once
// The strategy screens of the active tactic's six sliders on "simple_setting_layout" and
// "simple_setting_parts" (pack 253): SimpleSettingMenuScreen (group A presets, group B
// presets, detailed setting); SimpleSettingChoiceScreenA/B, six presets of a group, the one
// under the cursor written into the tactic at once and the row matching the sliders marked;
// SimpleSettingInfoScreen, the names of the presets the sliders match; DetailSettingScreen
// ("detail_setting_layout", "detail_setting_parts" and pack 241's "senjutsu_slider_parts"),
// the six sliders one by one with left and right, once per run of the indicator's animation.
// They write only the six slider bytes of the squad they are given (the controller's work copy).
// Module of the match menus; it uses the screen framework's grids and views and the presets.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/GridControl.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuViewScreen.h"
#include "standard/ui/PanelPart.h"

class FileBase;
struct SquadRecord;

// Plays on level marker j of panel i the display state of level j of slider i; nothing when
// the states cannot be had (no squad).
void ShowTacticSliderLevels(const SquadRecord* squad, PanelPart* const panels[6]);

// What the strategy grids share: pack 253 with "simple_setting_layout"/"_parts" (or the names
// given) and the grid set-up of a vertical list answering 10000 on cancel.
class StrategyGridScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 253;
    static constexpr int32_t kCancel = 10000;
    using MenuGridScreen::MenuGridScreen;
    ~StrategyGridScreen() override;
    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;

  protected:
    // Opens the two layouts and the grid on the parts item with the cursor layout of main item
    // 0; false when a layout is missing.
    bool OpenGrid(const char* layout, const char* parts, int32_t gridItem, int32_t cursorItem,
                  int32_t cells);
    ScreenLayoutPack pack_;
};

class SimpleSettingMenuScreen : public StrategyGridScreen {
  public:
    using StrategyGridScreen::StrategyGridScreen;
    void OnStart() override;
};

class SimpleSettingChoiceScreen : public StrategyGridScreen {
  public:
    static constexpr int32_t kRows = 6;
    struct Row {
        int32_t textA, textB, cell, marker, preset;
    };
    struct Descriptor {
        int32_t gridItem, cursorItem, cursorVariant, cellItem, markerItem, rowCount;
        Row rows[kRows];
        bool groupB;
    };
    SimpleSettingChoiceScreen(TaskBase* owner, int32_t id, CHeap* heap, const Descriptor& d);
    ~SimpleSettingChoiceScreen() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void ResetDecision() override;

    void SetSquads(SquadRecord* write, const SquadRecord* mark) {
        write_ = write;
        mark_ = mark;
    }
    // The pack of tables whose table 0 (group A) or 1 (group B) names the presets.
    void SetTexts(const FileBase* messages) { messages_ = messages; }
    // Marks the row of the preset the marking squad's sliders match.
    virtual void Refresh();
    // Writes the preset under the cursor into the squad to write.
    virtual void Apply();
    virtual const char16_t* RowText(int32_t row) const;
    // Whether row's marker is on.
    bool RowMarked(int32_t row) const { return row >= 0 && row < kRows && marked_[row]; }
    const Descriptor& Desc() const { return desc_; }

  private:
    const Descriptor& desc_;
    SquadRecord* write_ = nullptr;
    const SquadRecord* mark_ = nullptr;
    const FileBase* messages_ = nullptr;
    StatePart markers_[kRows];
    bool marked_[kRows] = {};
    bool refreshPending_ = true;
};

class SimpleSettingChoiceScreenA : public SimpleSettingChoiceScreen {
  public:
    SimpleSettingChoiceScreenA(TaskBase* owner, int32_t id, CHeap* heap);
};

class SimpleSettingChoiceScreenB : public SimpleSettingChoiceScreen {
  public:
    SimpleSettingChoiceScreenB(TaskBase* owner, int32_t id, CHeap* heap);
};

class SimpleSettingInfoScreen : public MenuViewScreen {
  public:
    using MenuViewScreen::MenuViewScreen;
    ~SimpleSettingInfoScreen() override;
    void AcquireResources() override { pack_.Acquire(*this, StrategyGridScreen::kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void SetSquad(const SquadRecord* squad) { squad_ = squad; }
    void SetTexts(const FileBase* messages) { messages_ = messages; }
    // Takes both preset indexes of the squad's active tactic; a changed one is shown again.
    virtual void Refresh();
    int32_t IndexA() const { return indexA_; }
    int32_t IndexB() const { return indexB_; }

  private:
    ScreenLayoutPack pack_;
    const SquadRecord* squad_ = nullptr;
    const FileBase* messages_ = nullptr;
    int32_t indexA_ = 0;
    int32_t indexB_ = 0;
    bool pendingA_ = true;
    bool pendingB_ = true;
};

class DetailSettingScreen : public StrategyGridScreen {
  public:
    static constexpr int32_t kSliders = 6;
    static constexpr int32_t kOkCell = 6;
    static constexpr int32_t kSliderPack = 241;
    using StrategyGridScreen::StrategyGridScreen;
    ~DetailSettingScreen() override;
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void ResetDecision() override;
    void SetSortLayer(int32_t layer) override;

    void SetSquad(SquadRecord* squad) { squad_ = squad; }
    void Refresh();
    // Set in the frame a slider level changed.
    bool Changed() const { return changed_; }
    bool Ready() const { return ready_; }
    const PanelPart& Panel(int32_t i) const { return panels_[i]; }

  private:
    SquadRecord* squad_ = nullptr;
    ScreenLayoutPack sliders_;
    PanelPart panels_[kSliders];
    PanelPart ok_;
    DrawObjectQlvBase* indicator_ = nullptr;
    bool ready_ = true;
    bool changed_ = false;
};
