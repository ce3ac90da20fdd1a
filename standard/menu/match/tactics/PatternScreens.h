#pragma once
// The choice of the active line-up set and pattern (tactic) on "pattern_layout" and
// "pattern_parts" (pack 253), both tinted in the club's first kit colour: PatternSetScreen, two
// cells making the set under the cursor active as it moves, with the opening and closing looks
// of its mode (0..4); PatternScreen, three cells making the pattern under the cursor active,
// the pattern active when the decision was last taken back marked. They write only the active
// indexes of the squad they are given (the controller's work copy).
// Module of the match menus; it uses the screen framework's grids and the season data.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/MenuGridScreen.h"
#include "standard/ui/PanelPart.h"
#include "standard/ui/QlvPartModifiers.h"

struct SquadRecord;

// What the two share: the layouts, the grid and the club colour on the cells' tinted parts.
class PatternGridScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 253;
    static constexpr int32_t kCancel = 10000;
    using MenuGridScreen::MenuGridScreen;
    ~PatternGridScreen() override;
    void AcquireResources() override { pack_.Acquire(*this, kPack); }
    void ReleaseResources() override;
    void SetSquad(SquadRecord* squad) { squad_ = squad; }
    // The tint of the cells: colour 0 of the club's first kit, white without a squad.
    const float* Tint() const { return tint_; }

  protected:
    bool OpenGrid(int32_t gridItem, int32_t cursorItem, int32_t frameItem, int32_t framePart,
                  int32_t cells);
    void Tint(int32_t partId);
    ScreenLayoutPack pack_;
    SquadRecord* squad_ = nullptr;
    QlvPartColorModifier colour_;
    float tint_[4] = {255, 255, 255, 255};
};

class PatternSetScreen : public PatternGridScreen {
  public:
    using PatternGridScreen::PatternGridScreen;
    void OnStart() override;
    void Update() override;
    void ResetDecision() override;
    int32_t AcceptSelection(int32_t cell) override;
    // The main layout's idle, opening and closing animations by mode 0..4.
    void SetMode(int32_t mode);
    int32_t Mode() const { return mode_; }
    // Makes the set under the cursor active (modes 3 and 4 close on the idle animation).
    void Commit();

  private:
    void ActivateCursorSet();
    int32_t mode_ = 0;
};

class PatternScreen : public PatternGridScreen {
  public:
    static constexpr int32_t kPatterns = 3;
    using PatternGridScreen::PatternGridScreen;
    ~PatternScreen() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Update() override;
    void ResetDecision() override;
    // Redraws the mark on the marked pattern.
    void Refresh();
    int32_t Marked() const { return marked_; }
    // The animation of pattern cell i's mark.
    int32_t MarkAnimation(int32_t i) const;

  private:
    int32_t marked_ = -1;
    bool applyPending_ = true;
    PanelPart marks_[kPatterns];
};
