#pragma once
// PositionAssignControl (control 11): the role choice of a substitution batch, a grid of the
// five roles the outgoing player's position group offers, drawn on layer 6 from the match
// layout "game" while the match state is 8. The match task names the pair it is on; opening
// shows that pair's outgoing and incoming players with the team's name, and the role texts of
// match message table 2. A decided role asks for kind 11 (flag 1) with the role, the outgoing
// line-up slot and the incoming player's registered number, or without a substitution bound
// for {kind 0, code 8}; the forced close cancels the batch ({kind 7, code 8}). A grid that
// could not be built (its layout item missing) closes at once the same way, said once.
// Module of the match interface.
#include <cstdint>

#include "standard/matchui/MatchEmblemImage.h"
#include "standard/matchui/MatchGridControl.h"
#include "standard/ui/ControlAttachSlots.h"
#include "standard/ui/QlvPartModifiers.h"

class DrawObjectQlvBase;
class PkbPlayer;

class PositionAssignControl : public MatchGridControl {
  public:
    static constexpr int32_t kRoles = 5;
    static constexpr int32_t kMainItem = 304;

    PositionAssignControl(TaskBase* owner, int32_t id, CHeap* heap);
    // Lets the "said once" notes be said again (a fresh run in the same process).
    static void ResetSaidOnce();
    ~PositionAssignControl() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void DrawContents() override;
    void Activate() override;
    int32_t Poll(MatchRequest& request, int32_t& nextFocus) override;
    void Step() override { StartWhenReady(); }
    int32_t Finish(MatchRequest& request, int32_t& nextFocus) override;
    void SetPairIndex(int32_t pair) override { pair_ = pair; }

    int32_t GetPairIndex() const { return pair_; }
    // The role id cell j (0-4) offers for the current pair, -1 when the pair has no players.
    int32_t GetRoleId(int32_t j) const;
    DrawObjectQlvBase* MainInstance() const { return main_; }
    // Role cell j's marker (0-4), null for none.
    DrawObjectQlvBase* RoleMark(int32_t j) const {
        return j >= 0 && j < kRoles ? roleMarks_[j] : nullptr;
    }
    // The team emblem on the out-row.
    MatchEmblemImage& Emblem() { return emblem_; }

  private:
    int32_t Decide(MatchRequest& request, int32_t& nextFocus);
    int32_t Cancel(MatchRequest& request, int32_t& nextFocus);
    PkbPlayer* OutgoingPlayer();
    PkbPlayer* IncomingPlayer();
    bool HasMorePairs() const;

    DrawObjectQlvBase* main_ = nullptr;
    DrawObjectQlvBase* rows_[2][3] = {};
    ControlAttachSlots emblemSlots_;
    MatchEmblemImage emblem_;
    DrawObjectQlvBase* roleMarks_[kRoles] = {};
    QlvPartPatternModifier rolePictures_[kRoles];
    DrawObjectQlvBase* morePairs_ = nullptr;
    const uint8_t* options_ = nullptr;
    int32_t pair_ = 0;
};
