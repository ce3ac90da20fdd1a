#pragma once
// MatchGameOptionControl (control 8): the game option panel of a match, on layer 6 from the
// match layouts "game_option_layout" and "game_option_parts": the seven on/off options as one
// of two presets or a custom set. It runs only in match state 12, with the versus flag and the
// input lock clear and a side taking the user's orders; it opens on the match settings' seven
// options and choice. Once closed it asks for kind 14 with the options taken, the settings'
// two levels and the column taken (the one it opened with after a cancel). Its forced close
// resumes play ({kind 0, code 5}).
// Module of the match interface.
#include <cstdint>

#include "standard/matchui/MatchControl.h"
#include "standard/matchui/MatchOptionControl.h"

class MatchGameOptionControl : public MatchControl, public MatchOptionControl {
  public:
    MatchGameOptionControl(TaskBase* owner, int32_t id, CHeap* heap);
    ~MatchGameOptionControl() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void DrawContents() override;
    void Activate() override;
    int32_t Poll(MatchRequest& request, int32_t& nextFocus) override;
    void Step() override;
    int32_t Finish(MatchRequest& request, int32_t& nextFocus) override;

    bool IsActive() const { return active_ != 0; }

  private:
    uint8_t active_ = 0;
    int32_t side_ = -1;
};
