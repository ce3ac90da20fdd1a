#pragma once
// The pitch screen of the tactics task that the club menus drive (the least the training office
// needs): the shown squad's starters and bench, a cursor over them and the marks of their
// training entries. SetTacticSliders sets six slider parts from a squad's active tactic and its
// manager's ranges. InstallTacticsScreens makes the tactics task build its four screens: this
// pitch in the club menus' mode, the formation board in the others, and the three views.
// Module of the match menus; it uses the screen framework, the tactics task and the season data.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/sim/sim_types.h"
#include "standard/ui/DataWidgets.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvSprite.h"
#include "standard/ui/ViewControl.h"

class PanelPart;

// Plays each slider's five marks (animations 1..4) from the squad's active tactic and the
// allowed ranges of its manager; nothing when the marks cannot be built.
void SetTacticSliders(const SquadRecord& squad, PanelPart* const sliders[6]);
// The tactics task builds the screens of this file.
void InstallTacticsScreens();

// What the tactics screens share: the pack 253 layout they draw on, the parameters of the task.
class TacticsScreenBase : public MenuScreen {
  public:
    static constexpr int32_t kPack = 253;
    using MenuScreen::MenuScreen;

    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void DrawContents() override;
    void SetCursor(int32_t) override {}
    int32_t GetDecidedIndex() override { return decided_; }
    int32_t GetDecisionFlag() override { return decided_ >= 0 ? 1 : 0; }
    int32_t GetCursor() override { return -1; }
    int32_t GetStatus() override;
    void ResetDecision() override;
    void Open() override { ResetDecision(); }
    void Close() override { closed_ = true; }
    void SetSortLayer(int32_t layer) override;
    void SetOffset(const float point[2]) override;
    void GetCursorPosition(float out[2]) override;
    int32_t GetPageRow() override { return -1; }

    void SetParams(const TacticsScreenParams& params) { params_ = params; }
    // 1 shows the next opponent, 0 the own squad; refreshes.
    void ShowOpponent(int32_t opponent);
    int32_t ShowsOpponent() const { return opponent_; }
    const SquadRecord* Shown() const;

  protected:
    // The item of the "tactics" layout the screen draws.
    virtual int32_t Item() const = 0;
    virtual void HandleInput() {}
    virtual void DrawMore() {}
    virtual void AfterBuild() {}
    virtual void Refresh() {}

    ScreenLayoutPack pack_;
    ViewControl control;
    TacticsScreenParams params_ = {};
    int32_t opponent_ = 0;
    int32_t decided_ = -1;
    bool closed_ = false;
    bool built_ = false;
    float offset_[2] = {};
    int32_t sortLayer_ = 0;
};

class TacticsPitchScreen : public TacticsScreenBase {
  public:
    static constexpr int32_t kMembers = 23;
    enum Mode : int32_t {
        kNormal = 0,
        kIndividualMarks = 4,
        kSpecialMarks = 5,
        kRestPick = 8,
        kStylePick = 9,
        kAnalysisPick = 10,
        kOpponent = 11
    };
    enum Decision : int32_t {
        kLeft = 0,
        kDecided = 1,
        kCursorMoved = 5,
        kCursorMovedClear = 7,
        kInputAgain = 8
    };
    // {starter position 0..10 or -1, bench entry 0..11 or -1}.
    struct Reference {
        int32_t starter = -1;
        int32_t bench = -1;
    };
    using TacticsScreenBase::TacticsScreenBase;

    void SetMode(int32_t mode);
    int32_t GetMode() const { return mode_; }
    bool HasIndividualEligible() const;
    bool HasSpecialEligible() const;
    bool IsPickable(int32_t slot) const;
    // Each member's mark: the individual entry (0..2) or the special entry (0) naming him.
    void MarkIndividual();
    void MarkSpecial();
    int32_t MemberMark(int32_t slot) const;
    void Refresh() override;
    void ReloadTextures() { reloadPending_ = false; }
    int32_t SlotOfReference(const Reference& r) const;
    // The cursor on a starter position or bench entry (its place in the cursor's order).
    void SetCursorReference(const Reference& r);

    int32_t highlightIndividual = -1;
    int32_t highlightSpecial = -1;
    Reference cursor;
    Reference decidedReference;
    uint8_t pick[kMembers][2] = {};
    uint8_t individualEligible[kMembers] = {};
    uint8_t specialEligible[kMembers] = {};
    uint8_t cursorMoved = 0;
    uint8_t displayToggle = 0;

  protected:
    int32_t Item() const override { return 0; }
    void HandleInput() override;
    void AfterBuild() override;

  private:
    // Draws the members' dots with the pitch, at its place in the sorted draw.
    class Dots : public AttachedDrawable {
      public:
        void Draw() override;
        PositionDot dots[kMembers];
    };
    Reference PlaceReference(int32_t place) const;
    int32_t PlaceSlot(int32_t place) const;
    void MoveCursor(int32_t step);

    int32_t mode_ = kNormal;
    int32_t place_ = 0;
    int32_t marks_[kMembers] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    bool reloadPending_ = false;
    Dots dots_;
};
