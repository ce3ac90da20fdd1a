#pragma once
// The match clock over the clock record: the six periods with their lengths, starts and ends,
// the end of the pitch each side plays towards, the fixture's tie rules, and the engine's door
// to random numbers.
#include <cstdint>

#include "standard/pkb/model/PkbMatchRecords.h"

class PkbRandom;

class PkbMatchClock {
  public:
    struct Timing {
        PkbRandom* random;
        float periodLength[PkbClockRecord::kPeriods];
        float realFrames;
        int32_t endsFlag;
        int32_t kickoffSide;
        int32_t shootoutFirstSide;
        int32_t shootoutKicks;
    };
    // The timing every match starts with: 45, 45, 15 and 15 minutes, 7200 real frames.
    static Timing MatchTiming(PkbRandom* random);

    PkbMatchClock() = default;
    PkbMatchClock(const PkbMatchClock&) = delete;
    PkbMatchClock& operator=(const PkbMatchClock&) = delete;
    virtual ~PkbMatchClock() = default;

    void Bind(PkbClockRecord* record) { record_ = record; }
    void Reset() { record_ = nullptr; }
    PkbClockRecord* GetRecord() const { return record_; }
    void SetTiming(const Timing& timing);

    float GetPeriodLength(int32_t kind) const;
    float GetPeriodStart(int32_t kind) const;
    float GetPeriodEnd(int32_t kind) const;
    // Start of the period plus the elapsed frames; modes 1 and 2 stop one frame short of the
    // period's end.
    float ToMatchTime(const PkbPeriodTime& t, int32_t mode) const;
    uint32_t Rand(int32_t n) const;
    float RandFloat() const;

    int32_t GetEndOfSide(int32_t side, int32_t kind) const;
    int32_t GetKickoffEnd(int32_t kind) const;
    int32_t GetSideOfEnd(int32_t end, int32_t kind) const;

    int32_t GetInfoCode() const;
    const uint8_t* GetInfoSideBlock() const;
    int32_t GetLegKind() const;
    int32_t GetInfoByteA() const;
    int32_t GetInfoByteB() const;
    // The match information's flag bytes at 128 and 129.
    bool MatchInfoFlagA() const { return GetInfoByteA() != 0; }
    bool MatchInfoFlagB() const { return GetInfoByteB() != 0; }
    bool IsInfoWordCOne() const;
    // The match information's first (which 0) or second count of a team: 0 selects team 0,
    // any other value team 1; 0 without match information.
    int32_t MatchInfoCount(int32_t team, int32_t which) const {
        const PkbMatchInfoRecord* info = Info();
        return info != nullptr ? info->counts[team != 0 ? 1 : 0][which != 0 ? 1 : 0] : 0;
    }
    bool ExtraTimeAllowed() const;
    bool ShootoutAllowed() const;
    // The winning side 0 or 1, or -1 while the tie is level.
    int32_t DecideTie(int32_t goals0, int32_t goals1, int32_t kicks0, int32_t kicks1) const;
    // Whether the match is over after the period kind in the state's first word.
    bool IsOverAfter(const int32_t* state, int32_t goals0, int32_t goals1) const;

    const PkbMatchInfoRecord* GetMatchInfo() const { return Info(); }

  private:
    const PkbMatchInfoRecord* Info() const {
        return record_ != nullptr ? record_->matchInfo : nullptr;
    }

    PkbClockRecord* record_ = nullptr;
    PkbRandom* random_ = nullptr;
};
