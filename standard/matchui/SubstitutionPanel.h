#pragma once
// SubstitutionPanel (control 2): the confirm (button 0) and back (button 1) buttons of a
// substitution batch, drawn on layer 6 from the match layout "game" and taking input only in
// match state 6. L and R pick a button, cancel goes to the back button, enter decides: kind 6
// confirms the batch, kind 7 cancels it. Up and down go back to a list (kinds 10 and 9) while
// a further pick is possible. Each request goes out once the button's animation has ended.
// Module of the match interface.
#include <cstdint>

#include "standard/matchui/MatchControl.h"
#include "standard/matchui/MatchCursorPart.h"

class SubstitutionPanel : public MatchControl {
  public:
    SubstitutionPanel(TaskBase* owner, int32_t id, CHeap* heap);
    ~SubstitutionPanel() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void Activate() override;
    int32_t Poll(MatchRequest& request, int32_t& nextFocus) override;
    void Step() override { StartWhenReady(); }
    int32_t Finish(MatchRequest& request, int32_t& nextFocus) override;
    int32_t GetCursor() override { return cursor_; }
    void ResetBatch() override;
    // Match state 6 only: the panel and both buttons at their panel parts.
    void DrawContents() override;
    DrawObjectQlvBase* Panel() const { return panel_; }

    // A further pick is possible: fewer pairs than the batch allows and a substitute who may
    // come on.
    bool CanPickMore();
    int32_t GetPendingSide() const { return pendingSide_; }
    int32_t GetButtonState(int32_t i) const {
        return i == 0 || i == 1 ? buttons_[i].GetState() : -1;
    }

  private:
    void MoveTo(int32_t button, int32_t effect);

    DrawObjectQlvBase* panel_ = nullptr;
    MatchCursorPart buttons_[2];
    int32_t phase_ = 0;
    int32_t cursor_ = 1;
    int32_t pendingSide_ = 0;
};
