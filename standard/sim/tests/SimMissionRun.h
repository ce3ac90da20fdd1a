#pragma once
// What the season tests need to run the season through the application's missions: the own
// club's match where the match mission is not linked (the entry the match mission would prepare,
// played by the text match, then the hub resumes after the match) and the kind of the running
// mission.
#include <cstdint>

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionBase.h"
#include "standard/app/MissionManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_fixtures_play.h"

class MatchStandIn : public MissionBase {
  public:
    void Update() override {
        if (!played_) {
            played_ = true;
            // As the match mission: one own match a day, the first unplayed entry.
            if (sim_match_prepare() != 0) {
                sim_match_play_text();
                sim_match_apply_result(0);
            }
        }
        gGameFlowRequest->RequestWeek(1);
    }

  private:
    bool played_ = false;
};

inline int32_t CurrentMissionKind() {
    MissionBase* m = gMissionManager != nullptr ? gMissionManager->GetCurrent() : nullptr;
    return m != nullptr ? m->kind : -1;
}
