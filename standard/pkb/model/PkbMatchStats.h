#pragma once
// Match statistics over the statistics record: per side and period event counts and
// possession, per-player times and event counts, the shoot-out marks and the event log.
#include <cstdint>

#include "standard/pkb/model/PkbMatchRecords.h"

class PkbMatchClock;
class PkbTeam;

class PkbMatchStats {
  public:
    static constexpr int32_t kCountCap = 99;
    static constexpr int32_t kFlagCap = 9999;
    static constexpr float kTimeCap = 216000.0f;

    struct Link {
        PkbStatsRecord* record;
        PkbMatchClock* clock;
        PkbTeam* team0;
        PkbTeam* team1;
    };
    // {word, period time, three words, end}, as play goes on.
    struct PlayState {
        int32_t word;
        PkbPeriodTime time;
        int32_t words[3];
        int32_t end;
    };
    struct Event {
        PkbPeriodTime time;
        int32_t side;
        int32_t kind;      // 0..18
        int32_t actor[2];  // {end, line-up slot}
        int32_t second[2];
        int8_t sanction;
        int32_t styleCode;
    };

    PkbMatchStats() = default;
    PkbMatchStats(const PkbMatchStats&) = delete;
    PkbMatchStats& operator=(const PkbMatchStats&) = delete;
    virtual ~PkbMatchStats() = default;

    void Bind(const Link& link);
    void Unbind();
    PkbStatsRecord* GetRecord() const { return record_; }
    void Reset();
    float Update(const PlayState& state);
    void AccumulatePossession(const PkbStatsState& state);
    void RecordEvent(const Event& event);
    void EndPeriod(const PlayState& state);
    bool AddLogEntry(const PkbLogEntry& entry);
    const PkbLogEntry* GetLogEntry(int32_t i) const;
    int32_t FindLastLogEntry(int32_t kind) const;
    int32_t FindLogEntry(int32_t kind, int32_t side, int32_t from) const;
    int32_t CountGoalsOfSlot(const int32_t slotRef[2], const PkbPeriodTime& t) const;
    bool HasCardOfSlot(const int32_t slotRef[2], const PkbPeriodTime& t) const;
    void AddPlayerCounter(int32_t side, int32_t member, int32_t k);
    PkbStatsSide* GetSideBlock(int32_t side) const;
    int32_t GetShootoutGoals(int32_t side) const;
    int32_t GetShootoutMark(int32_t side, int32_t j) const;
    int32_t DecideByScore() const;

  private:
    PkbTeam* Team(int32_t side) const {
        return side == 0 ? team0_ : (side == 1 ? team1_ : nullptr);
    }
    int32_t CountLogOfSlot(int32_t kind, const int32_t slotRef[2], const PkbPeriodTime& t,
                           bool first) const;
    int32_t MemberOfSlot(int32_t side, int32_t slot) const;
    void Count(int32_t side, int32_t periodKind, int32_t n);

    PkbStatsRecord* record_ = nullptr;
    PkbMatchClock* clock_ = nullptr;
    PkbTeam* team0_ = nullptr;
    PkbTeam* team1_ = nullptr;
    uint8_t firstUpdate_ = 0;
    uint8_t onPitch_[2][23] = {};  // on the pitch at the last update, per side and member
};
