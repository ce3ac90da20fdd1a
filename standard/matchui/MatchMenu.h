#pragma once
// MatchMenu: the in-match grid menus (MatchMenu7, control 10, opened in match state 7, and
// MatchMenu5, control 1, opened in match state 5), drawn on layer 6 from the match layout
// "game": a two-column grid of labelled entries. Opening resets the grid, takes the pad and
// shows the menu; the entry of the tactics menu is grey and disabled without the core's
// tactics flag, the option and off-line entries with its versus flag. A decision fills the
// request for the user's side: the resume code with focus 0, a substitution batch (kind 1;
// the match task moves the focus), the tactics menu (code 13), code 23 (the resume code in a
// versus match), the prompt (code 19, focus 12, the presentation's panel shown), the game
// option panel (code 15, focus 8) or the option menu (code 16, focus 9), the last two the
// resume code in a versus match. The menu then gives the pad back, hides and closes its grid;
// it draws from its opening until its grid has closed.
// Module of the match interface.
#include <cstdint>

#include "standard/matchui/MatchGridControl.h"
#include "standard/ui/QlvPartModifiers.h"

class DrawObjectQlvBase;

class MatchMenu : public MatchGridControl {
  public:
    enum Entry : int32_t {
        kEntryResume,
        kEntrySubstitution,
        kEntryTactics,
        kEntryCode23,
        kEntryPrompt,
        kEntryGameOption,
        kEntryOptionMenu
    };
    struct Design {
        int32_t count;
        int32_t mainItem;
        int32_t resumeCode;
        int32_t cells[7];
        int32_t labels[7][2];
        int32_t texts[7];
        Entry entries[7];
    };
    static constexpr int32_t kCellFrameItem = 278;
    static constexpr float kGrey[4] = {64, 64, 64, 255};
    static constexpr float kWhite[4] = {255, 255, 255, 255};

    MatchMenu(TaskBase* owner, int32_t id, CHeap* heap, const Design& design);

    void ReleaseResources() override;
    void OnStart() override;
    void Activate() override;
    int32_t Poll(MatchRequest& request, int32_t& nextFocus) override;
    void Step() override { StartWhenReady(); }
    int32_t Finish(MatchRequest& request, int32_t& nextFocus) override;
    // Drawn from its opening to the end of its closing: a menu that is not open draws nothing
    // whatever the screen's flags, since the match shows every control outside HUD mode 1.
    void DrawContents() override;
    bool IsDrawn() const { return opened_ && phase != 4; }

    // The entry index of a kind; -1 when the menu has none.
    int32_t IndexOf(Entry entry) const;
    const QlvPartColorModifier& TacticsModifier() const { return tacticsColour_; }
    const QlvPartColorModifier& VersusModifier() const { return versusColour_; }
    DrawObjectQlvBase* MainInstance() const { return main_; }

  private:
    int32_t Decide(MatchRequest& request, int32_t& nextFocus);
    void Hide();

    const Design& design_;
    DrawObjectQlvBase* main_ = nullptr;
    QlvPartColorModifier tacticsColour_;
    QlvPartColorModifier versusColour_;
    bool opened_ = false;
};

class MatchMenu7 : public MatchMenu {
  public:
    static const Design kDesign;
    MatchMenu7(TaskBase* owner, int32_t id, CHeap* heap) : MatchMenu(owner, id, heap, kDesign) {}
};

class MatchMenu5 : public MatchMenu {
  public:
    static const Design kDesign;
    MatchMenu5(TaskBase* owner, int32_t id, CHeap* heap) : MatchMenu(owner, id, heap, kDesign) {}
};
