#pragma once
// One side of a match: links the side's season squad to the match, owns its 23 players in
// member-slot order and answers who stands where. The line-up itself stays in the squad's
// active line-up set and is read back on every question.
#include <cstdint>

#include "standard/pkb/model/PkbMatchRecords.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeamState.h"

class PkbMatchClock;
struct LineupSet;
struct TacticRecord;

class PkbTeam {
  public:
    static constexpr int32_t kMembers = 23;
    static constexpr int32_t kSlots = 11;
    static constexpr int32_t kBench = 7;

    struct Link {
        PkbMatchClock* clock;
        PkbTeamRecord* record;
        PkbTeamState* teamState;
        PkbPlayer::Link players[kMembers];
    };
    // A foul as the match core reports it: kind, sanction code, period kind, and the fouled
    // then the fouling party as {end, line-up slot}.
    struct CardEvent {
        int32_t kind;
        int8_t sanction;
        int32_t periodKind;
        int32_t fouled[2];
        int32_t fouler[2];
    };

    PkbTeam() = default;
    PkbTeam(const PkbTeam&) = delete;
    PkbTeam& operator=(const PkbTeam&) = delete;
    virtual ~PkbTeam() = default;

    // Ignored unless the clock, the record and the team state are all given.
    void Bind(const Link& link);
    void Reset();
    void ClearSnapshot13();
    bool CompareSnapshot13(const uint8_t bytes[13]) const;
    void EndHook() {}
    void ApplyLevel();
    void UpdatePlayers(int32_t ignored, int32_t activeSlot, int32_t flag);
    void ClearTeamActions();
    // The team's individual instructions: the record's first list holds the active ones
    // (counted by listCount), the second the pending ones, counted by the word after listCount,
    // with the pending order counter in the next word.
    static PkbTeamRecord::ListEntry* PendingList(PkbTeamRecord& r) { return r.lists[1]; }
    static int32_t& PendingCount(PkbTeamRecord& r) { return r.listWords[0]; }
    static int32_t& PendingOrderCounter(PkbTeamRecord& r) { return r.listWords[1]; }
    // Removes the first pending entry of a line-up slot; the later ones move up with their
    // order one lower. -1 does nothing.
    void DropPendingEntry(int32_t slot);
    void ApplyCardEvent(const CardEvent& event);
    bool IsBound() const { return record_ != nullptr; }
    PkbTeamRecord* GetRecord() const { return record_; }
    PkbTeamState* GetTeamState() const { return teamState_; }
    PkbPlayer& PlayerObject(int32_t m) { return players_[m]; }

    // Who is where.
    virtual PkbPlayer* GetPlayerBySlot(int32_t slot);
    PkbPlayer* GetPlayerByMember(int32_t member);
    virtual PkbPlayer* GetBenchPlayer(int32_t entry);
    int32_t GetMemberOfSlot(int32_t slot) const;
    int32_t GetMemberOfBench(int32_t entry) const;
    // The registered number (squad slot) of the bench entry's member; -1 for none.
    int32_t GetBenchPlayerId(int32_t entry) const { return GetMemberOfBench(entry); }
    int32_t GetLineupSlotOfMember(int32_t member) const;
    bool IsSlotOnPitch(int32_t slot) const;
    bool IsMemberOnPitch(int32_t member) const;
    bool IsMemberPlaying(int32_t member);
    bool IsSlotActive(int32_t slot);
    int32_t CountOnPitch() const;
    int32_t CountBenchReady();
    PkbPlayer* GetAnyPlayer();
    int32_t GetFirstSlot();
    int32_t GetFirstMember();
    bool SwapIntoLineup(int32_t slot, int32_t entry);
    int32_t CountCards();
    bool AnyStatus3To5();

    // Squad, club and tactics.
    int32_t GetController() const { return record_->controller; }
    int32_t GetFlagB() const { return record_->flagB; }
    SquadRecord* GetSquad() const { return record_ != nullptr ? record_->squad : nullptr; }
    int32_t GetSide() const { return record_->side; }
    int32_t GetClubId() const;
    bool IsSpecialClub() const;
    // The two name forms of the club.
    const char16_t* GetClubName1() const;
    const char16_t* GetClubName2() const;
    LineupSet* GetActiveLineup() const;
    TacticRecord* GetActiveTactic() const;
    int32_t GetActiveTacticIndex() const;
    // The badge picture of the side: the active line-up set's tactic index byte.
    int32_t GetBadgeIndex() const { return GetActiveTacticIndex(); }
    // Negative indices count as 0; false when out of range or unchanged.
    bool SetActiveTactic(int32_t index);
    void ApplyLineupSet(const LineupSet& set);
    int32_t GetTacticSlot(int32_t slot) const;
    int32_t GetSlotPositionCode(int32_t slot) const;
    void GetSlotCell(int32_t slot, int32_t* outX, int32_t* outZ) const;
    int32_t GetPairLevel(int32_t m1, int32_t m2) const;
    // Mean pair level (as 0..100) over all pairs of filled line-up slots; 0 without a pair.
    int32_t GetCohesion() const;
    int32_t GetMeanRating() const;
    // The row (1..41) of the active tactic's combination; 0 without a squad.
    int32_t GetTacticsValue() const;
    bool FindListEntry(int32_t value, int32_t* out) const;
    bool AddMark(int32_t value);
    bool HasMark(int32_t value) const;
    int32_t ListTeamActions(PkbTeamRecord::ActionEntry* out[3]);
    void SetLevelNext(int32_t value);
    int32_t GetLevelNow() const { return record_->levelNow; }

  private:
    PkbTeamRecord* record_ = nullptr;
    PkbMatchClock* clock_ = nullptr;
    PkbPlayer players_[kMembers];
    PkbTeamState* teamState_ = nullptr;
    int32_t slotWords_[kSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t slotWordsB_[kSlots] = {};
    uint8_t snapshot13_[13] = {};
};
