#pragma once
// The script debug page "Script Debug": the academy jump to a month and section, the script
// group's "Log Print" switch and number, the academy's "Draw Cursor Pos" switch, and the
// flag and talk editors. It runs only while the debug switch is on and its page is current.
#include <cstdint>

#include "tarn/vok/DebugMenu.h"

class BmTalkDebugView;
class DebugFlagEditor;

class ScriptDebugMenu : public DebugMenu {
  public:
    static constexpr int32_t kPage = 5;
    static constexpr int kTaskSlots = 10;
    enum ItemId : int32_t {
        kMonth = 1,
        kSection = 2,
        kLogPrint = 3,
        kScriptNumber = 4,
        kDrawCursorPos = 5,
        kFlagRun = 6,
        kFlagColor = 7,
        kTalkRun = 8,
        kTalkColor = 9,
    };

    explicit ScriptDebugMenu(Task* parent);
    ~ScriptDebugMenu() override;

    static ScriptDebugMenu* GetInstance();
    // The debug page shown now (the page this menu shows is 5).
    static void SetCurrentPage(int32_t page);
    static int32_t GetCurrentPage();

    void Phase1Begin() override;
    void DrawBegin() override;
    // The per-frame step is the phase-1 one; the tree's debug update stays unused.
    void DebugUpdateBegin() override {}
    void DebugDrawBegin() override {}
    void DebugDrawEnd() override {}

    int32_t GetItemInt(int32_t id) const;
    void SetItemInt(int32_t id, int32_t value);
    int32_t GetLogPrint() const { return GetItemInt(kLogPrint); }
    // The script group's number item: the event's name as its label and its number.
    void SetScriptNumber(const char* label, int32_t value);
    // Runs the handling of an item activated by a press (the jump, the editors).
    void Activate(int32_t id);
    bool IsMenuShown() const { return shown_; }
    DebugFlagEditor* GetFlagEditor() const { return flagEditor_; }

  private:
    Task* slots_[kTaskSlots] = {};
    BmTalkDebugView* talkEditor_ = nullptr;
    DebugFlagEditor* flagEditor_ = nullptr;
    bool shown_ = true;
};

// The script server's creation of the page (null when it cannot be made).
ScriptDebugMenu* ScriptDebugMenuCreate(Task* parent);

// Rebuilds the script flags and character progress the story sets up to `month` (0-13) and
// `section`, then restarts the academy part through the game sequence (10 with argument 2).
void ScriptDebugJumpProgress(int32_t month, int32_t section);
