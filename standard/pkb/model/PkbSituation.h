#pragma once
// The match situation over the situation record: the current period time, the phase of play,
// the last restart, the level, and the figures shown on the head-up display.
#include <cstdint>

#include "standard/pkb/model/PkbMatchRecords.h"

class PkbMatchClock;
class PkbMatchStats;
class PkbTeam;

class PkbSituation {
  public:
    struct Link {
        PkbSituationRecord* record;
        PkbMatchClock* clock;
        PkbTeam* team0;
        PkbTeam* team1;
        PkbMatchStats* stats;
    };

    PkbSituation() = default;
    PkbSituation(const PkbSituation&) = delete;
    PkbSituation& operator=(const PkbSituation&) = delete;
    virtual ~PkbSituation() = default;

    void Bind(const Link& link);
    void Reset();
    PkbSituationRecord* GetRecord() const { return record_; }
    // mode: first word 0 for the full reset of a match start.
    void Begin(const int32_t* mode);
    void StartPlay(const int32_t desc[9]);
    int32_t GetEndOfSide(int32_t side) const;
    int32_t GetSideOfEnd(int32_t end) const;
    int32_t GetSideFlagB(int32_t side) const;
    int32_t GetShownScore(int32_t side) const;
    int32_t GetShownShootoutGoals(int32_t side) const;
    int32_t GetShownShootoutMark(int32_t side, int32_t j) const;
    int32_t CountPlayerGoals(const int32_t slotRef[2]) const;
    int32_t GetShootoutKicksLeft(int32_t side) const;
    bool IsPhaseActive() const;
    // The team that scored the match's last goal; -1 before the first.
    int32_t GetLastScorer() const { return lastScorer_; }
    void SetLastScorer(int32_t team) { lastScorer_ = team; }
    bool BeginPhase();
    void SetPhase2();
    void SetPhase3(const int32_t pairs[9][2]);
    void SetPhase4(const int32_t pairs[9][2]);
    void ResetSlotPairs();
    void SetMark();
    int32_t GetMark() const;
    // The restart becomes a substitution break (the second mark byte; the next play clears it).
    void SetSubstitutionBreak();
    int32_t GetByte158() const;
    bool IsWord356Set() const;
    void SyncFromStats();

  private:
    int32_t lastScorer_ = -1;
    PkbSituationRecord* record_ = nullptr;
    PkbMatchClock* clock_ = nullptr;
    PkbTeam* team0_ = nullptr;
    PkbTeam* team1_ = nullptr;
    PkbMatchStats* stats_ = nullptr;
};
