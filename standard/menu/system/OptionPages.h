#pragma once
// The options menu's screens: OptionTopMenu (the two rows game settings and sound settings),
// OptionSettingsScreen (five game options as lamp levels, two presets and a custom set) and
// OptionVolumeScreen (the music and effect volumes). The pages write straight into the
// season data's options; page 2 restores both volumes when it is cancelled.
// Module of the start and system menus; it uses the screen kinds, the option pack (file 228),
// the common pack's cursor, the season data's options and the sound system.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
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

  protected:
    virtual void Load() = 0;
    virtual void Active() = 0;
    void OpenLayouts(int32_t panelItem);
    bool Fresh(int32_t button) { return input.IsPressed(button) != 0; }
    bool Moving(int32_t button) { return input.IsRepeat(button) != 0; }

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

  protected:
    void Load() override;
    void Active() override;

  private:
    void ShowPreset();
    void WriteOptions();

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

  protected:
    void Load() override;
    void Active() override;

  private:
    void Store();

    int32_t levels_[2] = {-1, -1};
    int32_t kept_[2] = {0, 0};
    int32_t row_ = 0;
};
