#pragma once
// Views of a side's players, team and team state over the match work. Only the calls the
// substitution break makes are in place so far.
#include <cstdint>

#include "standard/pkb/core/PkbRecords.h"
#include "standard/pkb/model/PkbMatchRecords.h"

class PkbPlayer {
  public:
    virtual ~PkbPlayer() = default;
    void Bind(PkbPlayerRecord* record) { record_ = record; }
    PkbPlayerRecord* GetRecord() const { return record_; }
    virtual void SetCounter(int32_t value) {
        if (record_ != nullptr)
            record_->counter = value;
    }
    virtual int32_t GetCounter() const { return record_ != nullptr ? record_->counter : 0; }
    virtual void ClearCounter() { SetCounter(0); }

  private:
    PkbPlayerRecord* record_ = nullptr;
};

class PkbTeam {
  public:
    virtual ~PkbTeam() = default;
    // The player of line-up slot 0..10 and of bench entry 0..11; null where none plays.
    virtual PkbPlayer* GetPlayerBySlot(int32_t slot) {
        (void)slot;
        return nullptr;
    }
    virtual PkbPlayer* GetBenchPlayer(int32_t entry) {
        (void)entry;
        return nullptr;
    }
};

// A side's queued substitutions: entries go from free (0) to requested (1) to carried out (2),
// or back to free when cancelled.
class PkbTeamState {
  public:
    static constexpr int32_t kMaxSubstitutions = 3;

    virtual ~PkbTeamState() = default;
    // Copies the requested entries to the front of out (3 entries, the rest written free) and
    // returns their number.
    virtual int32_t ListRequested(PkbSubstitutionRecord out[kMaxSubstitutions]) {
        for (int32_t i = 0; i < kMaxSubstitutions; ++i) {
            out[i] = PkbSubstitutionRecord();
        }
        return 0;
    }
    // The requested entry with that order number becomes carried out; true when found.
    virtual bool MarkCarriedOut(int32_t number) {
        (void)number;
        return false;
    }
    virtual void CancelSubstitution(int32_t slot, int32_t entry) {
        (void)slot;
        (void)entry;
    }
};
