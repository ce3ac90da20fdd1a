#pragma once
// SubstitutionPlayerCard (control 5): the card beside the substitution lists, on layer 6 of the
// match layout "game", drawn in match state 6: the user team's name, the substitutions still
// possible, the outgoing player's position marker and ability chart, and the incoming player's
// chart and position levels. Which players it shows follows the list in focus (the match task
// hands over both list cursors and the mode: 0 the starters list, 1 the bench list, 2
// neither): the focused list's cursor row, otherwise that list's last pick (its cursor while
// it has none). The outgoing chart shows in modes 0 and 1, the incoming chart and the levels
// only in mode 1. It never fills a request.
// Module of the match interface.
#include <cstdint>

#include "standard/matchui/MatchControl.h"
#include "standard/matchui/MatchEmblemImage.h"
#include "standard/ui/CardPartModifier.h"
#include "standard/ui/ControlAttachSlots.h"
#include "standard/ui/ControlTextBoxSet.h"
#include "standard/ui/DataWidgets.h"
#include "standard/ui/QlvPartModifiers.h"

class DrawObjectQlvBase;
class PkbPlayer;

// A card's ability chart in a fixed tint, laid out at its anchor part whenever the part draws.
class MatchCardChart : public CardPartModifier {
  public:
    void Apply(QlvPart* anchor, QlvPart* second) override;
    void DrawContents() const override { chart.Draw(); }
    AbilityHexChart chart;
    float tint[4] = {255, 255, 255, 255};
};

class SubstitutionPlayerCard : public MatchControl {
  public:
    static constexpr int32_t kPositions = 13;

    SubstitutionPlayerCard(TaskBase* owner, int32_t id, CHeap* heap);
    ~SubstitutionPlayerCard() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t Poll(MatchRequest& request, int32_t& nextFocus) override;
    void Step() override;
    int32_t Finish(MatchRequest& request, int32_t& nextFocus) override;
    void SetCardView(int32_t startersCursor, int32_t benchCursor, int32_t mode) override;
    // Match state 6 only: the panel with its name and charts, the position marker and the
    // visible position-level marks.
    void DrawContents() override;

    const DrawObjectQlvBase* Panel() const { return panel_; }
    const DrawObjectQlvBase* Marker() const { return marker_; }
    const DrawObjectQlvBase* LevelMark(int32_t i) const {
        return i >= 0 && i < kPositions ? levels_[i] : nullptr;
    }
    bool IsLevelShown(int32_t i) const { return i >= 0 && i < kPositions && shown_[i] != 0; }
    // The panel part the position marker sits at, -1 while it places nothing.
    int32_t GetMarkerPart() const { return markerPart_; }
    const AbilityHexChart& Chart(int32_t i) const { return charts_[i == 1 ? 1 : 0].chart; }
    Font* Name() { return names_.FontAt(0); }
    MatchEmblemImage& Emblem() { return emblem_; }
    int32_t GetMode() const { return mode_; }

  private:
    void Refresh();
    PkbPlayer* Outgoing();
    PkbPlayer* Incoming();

    DrawObjectQlvBase* panel_ = nullptr;
    DrawObjectQlvBase* marker_ = nullptr;
    DrawObjectQlvBase* levels_[kPositions] = {};
    uint8_t shown_[kPositions] = {};
    ControlAttachSlots slots_;
    ControlTextBoxSet names_;
    MatchCardChart charts_[2];
    MatchEmblemImage emblem_;
    QlvPartPatternModifier remaining_;
    int32_t side_ = 0;
    int32_t markerPart_ = -1;
    int32_t startersCursor_ = 0;
    int32_t benchCursor_ = 0;
    int32_t mode_ = 2;
};
