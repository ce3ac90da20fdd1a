#pragma once
// MatchRequestRouter: what the match task does with a control's request. Kind 0 goes to the
// engine (code 13 instead opens the tactics menu); kinds 1-7, 9, 10 and 11 run the
// substitution being put together: a batch opens (command 9; up to the smaller of the bench
// players who may come on and the substitutions left), outgoing and incoming picks alternate
// and are taken back, the batch is confirmed (straight to play for no pair or one pair whose
// outgoing player is the side's role-6 player, else through the role choice pair by pair,
// skipping role-6 players) or cancelled; a complete batch goes to the engine as one kind-8
// list. Any other kind goes to the engine unchanged. Every record posted carries the
// request's side. The answer is the control to focus next (-1 none).
// While the match state is 6 the picks are checked again: an outgoing player who is gone or
// may no longer leave is dropped with his incoming partner, and the substitution card is told
// the lists' cursors and which list has the focus.
// Module of the match interface.
#include <cstdint>

#include "standard/matchui/MatchRequest.h"
#include "standard/matchui/SubstitutionState.h"
#include "standard/pkb/PkbMatchCore.h"

class MatchControlRoster;
class PkbSystem;

class MatchRequestRouter {
  public:
    void Bind(PkbSystem* engine, PkbMatchCore* core, MatchControlRoster* roster);

    // Handles one request; `forcedClose` tells that a forced close filled it. `openTactics`
    // is set for kind 0 code 13.
    int32_t Handle(const MatchRequest& request, int32_t nextFocus, bool forcedClose,
                   bool* openTactics);
    void Revalidate();
    // The line-up changes the tactics menu handed back become the substitution batch, all its
    // pairs picked (at most three); the number of pairs.
    int32_t TakeTacticsChanges(const PkbMatchCore::TacticsChanges& changes);
    // Posts a kind-0 command for a side.
    void PostCommand(int32_t side, int32_t code);
    void Post(const MatchRequest& record);

    SubstitutionState& Substitution() { return substitution_; }
    int32_t GetRoleStep() const { return roleStep_; }

  private:
    bool HoldsDefaultRole(int32_t side, int32_t outSlot);
    // The substitution card (control 5) gets both list cursors and the list in focus.
    void GiveCardItsView();
    int32_t BatchSize(int32_t side);
    // Posts the first confirmed pairs as one list and resets the batch; nothing while a pair
    // is incomplete.
    void Commit(int32_t side);
    void SetRoleStep(int32_t step);

    PkbSystem* engine_ = nullptr;
    PkbMatchCore* core_ = nullptr;
    MatchControlRoster* roster_ = nullptr;
    SubstitutionState substitution_;
    int32_t roleStep_ = 0;
};
