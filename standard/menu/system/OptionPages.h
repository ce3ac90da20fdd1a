#pragma once
// The options menu's screens: OptionTopMenu (the two rows game settings and sound settings),
// OptionSettingsScreen (five game options as lamp levels, two presets and a custom set) and
// OptionVolumeScreen (the music and effect volumes). The pages write straight into the
// season data's options; page 2 restores both volumes when it is cancelled.
// Module of the start and system menus; it uses the screen kinds, the option pack (file 228),
// the common pack's cursor, the season data's options and the sound system.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ControlTextBox.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/MenuScreen.h"

class DrawObjectQlvBase;

constexpr int32_t kOptionPack = 228;

class OptionTopMenu : public MenuGridScreen {
  public:
    OptionTopMenu(TaskBase* owner, int32_t id, CHeap* heap) : MenuGridScreen(owner, id, heap) {}
    ~OptionTopMenu() override { ReleaseResources(); }
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    CommonPackLayout cursor_;
    ListPart cells_[2];
};

// What both pages share: the pack, the phase (2 opening, 3 active, 4 decided, 5 closing, 6
// closed) and the decision (0 kept, 1 cancelled).
class OptionPageBase : public MenuScreen {
  public:
    OptionPageBase(TaskBase* owner, int32_t id, CHeap* heap) : MenuScreen(owner, id, heap) {}
    void AcquireResources() override;
    void ReleaseResources() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return decision_; }
    int32_t GetDecisionFlag() override { return 1; }
    int32_t GetStatus() override;
    void ResetDecision() override {}
    void Open() override;
    void Close() override;
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float*) override {}
    void GetCursorPosition(float*) override {}
    int32_t GetPageRow() override { return -1; }

    int32_t GetPhase() const { return phase_; }

    // One part of "parts" drawn at a panel part: its instance, the animation it shows and the
    // panel part it sits at.
    struct PagePart {
        DrawObjectQlvBase* object = nullptr;
        int32_t anim = -1;
        int32_t at = 0;
        bool loop = true;   // else it plays once
        int32_t plays = 0;  // animations started
        // Plays `id` unless it is already showing; `restart` plays it again from frame 0.
        void Show(int32_t id, bool restart = false);
        int32_t Animation() const;
    };

  protected:
    virtual void Load() = 0;
    virtual void Active() = 0;
    // The page's own parts: made on start, stepped each frame, drawn while the page takes input
    // or has decided, layered with the page and destroyed on release.
    virtual void StepParts() {}
    virtual void DrawParts() {}
    virtual void LayerParts(uint8_t) {}
    virtual void ReleaseParts() {}
    void OpenLayouts(int32_t panelItem);
    // A part of "parts" at a panel part (none when the item is missing).
    void MakePart(PagePart& part, int32_t item, int32_t at, int32_t anim);
    void StepPart(PagePart& part);
    static void DestroyPart(PagePart& part);
    // Label r: text `text` (at most 10 units) between panel parts a and a + 1.
    void MakeLabel(ControlTextBox& label, int32_t slot, int32_t a, const char16_t* text);
    void PlaceLabel(ControlTextBox& label);
    bool Fresh(int32_t button) { return input.IsPressed(button) != 0; }
    bool Moving(int32_t button) { return input.IsRepeat(button) != 0; }
    // Up or down moves the row within 0..last with the cursor sound; true when either was
    // held, so the frame reads no other input.
    bool MoveRow(int32_t* row, int32_t last);

    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
    DrawObjectQlvBase* main_ = nullptr;
    DrawObjectQlvBase* panel_ = nullptr;
    int32_t phase_ = 7;
    int32_t decision_ = -1;
};

class OptionSettingsScreen : public OptionPageBase {
  public:
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kConfirmRow = 5;

    OptionSettingsScreen(TaskBase* owner, int32_t id, CHeap* heap);
    ~OptionSettingsScreen() override { ReleaseResources(); }
    void OnStart() override;
    int32_t GetCursor() override { return editing_ ? row_ : -1; }

    // The level a game option value shows on a row (-1: no lamp), and the value a level
    // writes.
    static int32_t LevelOf(int32_t row, int32_t value);
    static int32_t ValueOf(int32_t row, int32_t level);
    static int32_t LevelCount(int32_t row) { return row < 3 ? 2 : 3; }

    int32_t GetPreset() const { return preset_; }
    int32_t GetLevel(int32_t row) const { return levels_[row]; }
    bool IsEditing() const { return editing_; }
    // Button 0 preset, 1 custom, 2 confirm; lamp slot 0 the lamp of level 0, 1 the middle lamp
    // (rows 3 and 4), 2 the lamp of the top level.
    const PagePart& Button(int32_t i) const { return buttons_[i]; }
    const PagePart& Lamp(int32_t row, int32_t slot) const { return lamps_[row][slot]; }
    const PagePart& Marker() const { return marker_; }
    const ControlTextBox& Label(int32_t row) const { return labels_[row]; }

  protected:
    void Load() override;
    void Active() override;
    void StepParts() override;
    void DrawParts() override;
    void LayerParts(uint8_t layer) override;
    void ReleaseParts() override;

  private:
    void ShowPreset();
    void WriteOptions();
    // The lamps, buttons and marker from the levels, the preset and the cursor.
    void ShowState();

    PagePart buttons_[3];
    PagePart lamps_[kRows][3];
    PagePart marker_;
    ControlTextBox labels_[kRows];
    bool labelsMade_ = false;

    int32_t levels_[kRows] = {};
    int32_t custom_[kRows] = {};
    int32_t preset_ = 0;
    bool editing_ = false;
    int32_t row_ = 0;
};

class OptionVolumeScreen : public OptionPageBase {
  public:
    static constexpr int32_t kConfirmRow = 2;

    OptionVolumeScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : OptionPageBase(owner, id, heap) {}
    ~OptionVolumeScreen() override { ReleaseResources(); }
    void OnStart() override;
    int32_t GetCursor() override { return row_; }

    int32_t GetLevel(int32_t row) const { return levels_[row]; }
    const PagePart& Highlight() const { return highlight_; }
    const PagePart& LevelPart(int32_t row) const { return levelParts_[row]; }
    const ControlTextBox& Label(int32_t row) const { return labels_[row]; }

  protected:
    void Load() override;
    void Active() override;
    void StepParts() override;
    void DrawParts() override;
    void LayerParts(uint8_t layer) override;
    void ReleaseParts() override;

  private:
    void Store();
    void ShowLevels();

    PagePart highlight_;
    PagePart levelParts_[2];
    ControlTextBox labels_[2];
    bool labelsMade_ = false;

    int32_t levels_[2] = {-1, -1};
    int32_t kept_[2] = {0, 0};
    int32_t row_ = 0;
};
