#pragma once
// MenuCtrl_RenewalSalary ("RENEWALSALARY"): the own squad (without retiring players and players
// on loan here) in which the players in the last contract year whose talk has not been held
// are selectable; deciding one opens the contract talk ("EV_TRANSFER", kind 2) with this list
// suspended below. Back from the talk the rows are refreshed from the season data in the same
// order; with nobody left waiting the list closes by itself. Cancel with players still waiting
// asks text 810 of file 441 first.
// The list runs on the player list's state machine, card and board (its hooks below).
// Module of the player management menus.
#include <cstdint>

#include "standard/menu/player/MenuCtrl_PlayerList.h"
#include "standard/sim/sim_offer.h"

class MenuCtrl_RenewalSalary : public MenuCtrl_PlayerList {
  public:
    static constexpr int32_t kRenewalFile = 441;
    static constexpr int32_t kRenewalMessage = 800;
    static constexpr int32_t kLeaveQuestion = 810;

    MenuCtrl_RenewalSalary(TaskBase* owner, CHeap* heap) : MenuCtrl_PlayerList(owner, heap) {}

    // The factory's set-up (no parameters).
    void Setup(const void* block, uint32_t size);

    void Open() override;
    void Start() override;
    bool Accept(const SquadMember& m) override;
    int32_t IsUnavailable(const PlayerListEntry& e) override;
    void RefreshEntry(PlayerListEntry& entry) override;
    int32_t OnDecide() override;
    int32_t OnResume() override;
    int32_t OnCancel() override;
    bool LeaveOnFirstAnswer() override { return true; }

    // Rebuilds the candidate table and counts the entries still waiting for their talk.
    int32_t CountPending();
    int32_t Pending() const { return pending_; }
    int32_t TalksOpened() const { return talks_; }

  private:
    RenewalCandidate candidates_[23] = {};
    int32_t pending_ = 0;
    int32_t talks_ = 0;
};
