#pragma once
// The match-day child's result panels of one played fixture over pack 171 ("game_end_layout",
// "game_end_parts"): the competition's name, both clubs' names and large emblems, each side's
// total (its four period goals, shoot-out goals not counted) and the score panel by the
// fixture's flags: normal time (periods 1 and 2), extra time (periods 1 to 4) or the shoot-out
// (periods 1 to 4 and the shoot-out goals). A count of ten or more shows 9. Panel A is the
// competitions' own, panel B that of competitions 1 and 2 (its items 15 higher). Ready once
// both emblems have loaded; confirm answers 0, cancel 1.
// Module of the club management menus; it uses the view screens, the picture textures and
// the club and competition names.
#include <cstdint>

#include "standard/sim/sim_competition.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuViewScreen.h"

class FileBase;
class QlvSingleTexture;

class GameEndPanel : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 171;
    enum Panel : int32_t { kNormalTime = 0, kExtraTime = 1, kShootOut = 2 };
    static constexpr int32_t kMaxDigits = 10;

    // `offset` 0 for panel A, 15 for panel B.
    GameEndPanel(TaskBase* owner, int32_t id, CHeap* heap, int32_t offset);
    ~GameEndPanel() override;

    void SetResult(int32_t competition, const FixtureRecord& fixture);
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t IsReady() override;

    // d(x): x below 10, else 9.
    static int32_t Digit(int32_t count);
    // A side's total: its four period bytes, modulo 256.
    static int32_t Total(const uint8_t goals[4]);
    // The panel the fixture's flags choose.
    static int32_t PanelOf(const FixtureRecord& fixture);
    int32_t ShownPanel() const { return panel_; }
    int32_t TotalAnimation(int32_t side) const { return totals_[side == 1 ? 1 : 0]; }
    // The shown panel's digit animations in slot order (home then away), and their count.
    int32_t DigitCount() const { return digitCount_; }
    int32_t DigitAnimation(int32_t k) const { return k >= 0 && k < digitCount_ ? digits_[k] : -1; }
    int32_t Competition() const { return competition_; }

  private:
    void Fill();

    int32_t offset_;
    FileBase* pack_ = nullptr;
    CommonPackLayout main_;
    CommonPackLayout parts_;
    CommonPackLayout emblemForm_;
    TeamEmblemTextureL emblems_[2];
    QlvSingleTexture* textures_[2] = {};
    FixtureRecord fixture_{};
    int32_t competition_ = 0;
    int32_t panel_ = kNormalTime;
    int32_t totals_[2] = {-1, -1};
    int32_t digits_[kMaxDigits] = {};
    int32_t digitCount_ = 0;
    bool built_ = false;
};

class GameEndPanelA : public GameEndPanel {
  public:
    GameEndPanelA(TaskBase* owner, int32_t id, CHeap* heap) : GameEndPanel(owner, id, heap, 0) {}
};

class GameEndPanelB : public GameEndPanel {
  public:
    GameEndPanelB(TaskBase* owner, int32_t id, CHeap* heap) : GameEndPanel(owner, id, heap, 15) {}
};
