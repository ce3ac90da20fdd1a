#pragma once
// TeamBadgeControl (control 7): a badge per side on layer 0 of the match layout "game" (side 0
// item 174 with its picture part 178, side 1 item 179 with 183), its picture the side's badge
// value (the team's active tactic). Refreshed by both frame handlers each time they run, at
// priority 58 while the match state is 3 and 14 otherwise; drawn while the head-up display mode
// is 0. It never takes the focus; a missing badge skips its side.
// Module of the match interface.
#include <cstdint>

#include "standard/matchui/MatchControl.h"
#include "standard/ui/QlvPartModifiers.h"

class DrawObjectQlvBase;

class TeamBadgeControl : public MatchControl {
  public:
    TeamBadgeControl(TaskBase* owner, int32_t id, CHeap* heap) : MatchControl(owner, id, heap) {}
    ~TeamBadgeControl() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void Activate() override;
    int32_t Poll(MatchRequest& request, int32_t& nextFocus) override;
    void Step() override;
    int32_t Finish(MatchRequest& request, int32_t& nextFocus) override;
    void DrawContents() override;

    const DrawObjectQlvBase* Badge(int32_t side) const {
        return side == 0 || side == 1 ? badges_[side] : nullptr;
    }

    // The tactic displays: each side's badge picture set to its team's active tactic, posed at
    // frame 0 on layer 0 at priority 58 while the match state is 3, else 14.
    void RefreshDisplays();

  private:
    DrawObjectQlvBase* badges_[2] = {nullptr, nullptr};
    // One picture per side: the draw updates both badges after the refresh.
    QlvPartPatternModifier patterns_[2];
    uint8_t priority_ = 14;
};
