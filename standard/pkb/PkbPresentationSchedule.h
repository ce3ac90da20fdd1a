#pragma once
// The match logic's object scheduling: turns the plays in the presentation list into timed
// entries for the ball and player motion. Each call computes the 23 presentation pairs {mode,
// serial} (the ball, then side 0 slots 0-10, then side 1) into a work copy; the situation's
// pairs are those of the previous call. Mode 1 means a special action drives the ball or player
// directly. Nothing is kept between calls.
#include <algorithm>
#include <cstdint>

#include "standard/pkb/PkbBallMotion.h"
#include "standard/pkb/PkbPlayScheduler.h"
#include "standard/pkb/PkbPlayerMotion.h"
#include "standard/pkb/action/PkbPlayRecord.h"

// The play records of one line (main or side).
class PkbPlaySource {
  public:
    virtual ~PkbPlaySource() = default;
    virtual const PkbPlayRecord* Find(int32_t serial) const = 0;
    virtual const PkbPlayRecord* Next(const PkbPlayRecord* record) const = 0;
};

// Where the entries go.
class PkbScheduleSink {
  public:
    virtual ~PkbScheduleSink() = default;
    virtual void Ball(const PkbBallEntry& entry) = 0;
    virtual void Player(int32_t side, int32_t slot, const PkbPlayerEntry& entry) = 0;
    // A special action moves the player's start position directly.
    virtual void MovePlayer(int32_t side, int32_t slot, const PkbVec3& position) = 0;
};

// What a play record gives the scheduling. The ball row of the special action (actor 0) runs
// from the reception (its start) to the kick (its end).
struct PkbPlayView {
    static constexpr int32_t kNoKickKind = 52;
    static float Duration(const PkbPlayRecord& p) { return p.stepTimes[0]; }
    // The frames a flight spends in the stoppage play it ends in: its duration, or, for a
    // stoppage without an action (no frames of its own), the time the ball still needs to get
    // there, so that the kick is not squeezed into the kick builder's 2 frames.
    static float StoppageFlight(const PkbPlayRecord& p) {
        const float d = Duration(p);
        return d > 0.0f ? d : std::max(p.ballTiming[0], 0.0f);
    }
    static bool Stopped(const PkbPlayRecord& p) {
        return p.deadBall.code >= 0 && p.deadBall.code <= 13;
    }
    static bool HasSpecial(const PkbPlayRecord& p) { return p.choice.motion < 1148; }
    static bool ActorPresent(const PkbPlayRecord& p, int32_t row) {
        return HasSpecial(p) && p.choice.roleFlags[row] != 0;
    }
    // The play's ball-action kind; 52 or more (or negative) means no kick.
    static bool HasKick(const PkbPlayRecord& p) {
        return p.choice.params.kickKind >= 0 && p.choice.params.kickKind < kNoKickKind;
    }
    static PkbVec3 Point(const float* v) { return {v[0], v[1], v[2]}; }
    static PkbVec3 Point(const PkbScheduleGroup& g) { return Point(g.position); }
    // The kick: the end of the ball row, else the ball at the action.
    static float KickTime(const PkbPlayRecord& p) {
        return ActorPresent(p, 0) ? p.choice.schedule[0].second.time
                                  : p.positions.ballAtAction.time;
    }
    static PkbVec3 KickPoint(const PkbPlayRecord& p) {
        return ActorPresent(p, 0) ? Point(p.choice.schedule[0].second)
                                  : Point(p.positions.ballAtAction.position);
    }
    static bool HasReception(const PkbPlayRecord& p) { return ActorPresent(p, 0); }
    static float ReceptionTime(const PkbPlayRecord& p) { return p.choice.schedule[0].first.time; }
    static PkbVec3 ReceptionPoint(const PkbPlayRecord& p) {
        return Point(p.choice.schedule[0].first);
    }
    // The first player actor (rows 1-7); {-1, -1} without one.
    static PkbPair FirstPlayerActor(const PkbPlayRecord& p) {
        for (int32_t k = 1; k < 8; ++k) {
            if (ActorPresent(p, k) && p.choice.roles[k].IsPlayer())
                return p.choice.roles[k];
        }
        return {-1, -1};
    }
};

class PkbPresentationSchedule {
  public:
    static constexpr int32_t kPairs = 23;
    static constexpr int32_t kBallEntries = 4;
    static constexpr int32_t kPlayerEntries = 5;
    using Pairs = int32_t[kPairs][2];

    struct Context {
        const PkbPresentationEntry* entries = nullptr;
        int32_t entryCount = 0;
        const PkbPlaySource* plays = nullptr;
        const int32_t (*situationPairs)[2] = nullptr;  // 23 pairs
        int32_t playClock = 0;
        int32_t agreedFrame =
            0;             // the frame at which the play clock last agreed with the side line
        int32_t lead = 0;  // the scheduler's largest window shift
        int32_t line = 0;
        const PkbPlayerMotion* motion = nullptr;  // the motion rows (null: none)
        PkbScheduleSink* sink = nullptr;
        // The team of each side at the current play and which slots are active.
        uint8_t active[2][11] = {};
    };

    explicit PkbPresentationSchedule(const Context& c) : c_(c) {}

    static int32_t PairIndex(int32_t side, int32_t slot) { return 1 + side * 11 + slot; }
    // The last entry playing, finishing or done; -1 when none.
    int32_t CurrentSerial() const;
    const PkbPresentationEntry* EntryOf(int32_t serial) const;

    void ScheduleSpecialActions(Pairs pairs, int32_t live);
    void ScheduleSpecialBall(Pairs pairs, const PkbPresentationEntry& e, const PkbPlayRecord& p,
                             int32_t live);
    void ScheduleSpecialPlayer(Pairs pairs, const PkbPresentationEntry& e, const PkbPlayRecord& p,
                               int32_t row, int32_t live);
    void ScheduleBallFromStep(const Pairs pairs);
    void ScheduleBallLive(const Pairs pairs);
    void SchedulePlayersFromStep(const Pairs pairs);
    void SchedulePlayersLive(const Pairs pairs);
    // Up to n entries over the window (B, S] of entry e; return how many were made.
    int32_t BuildKickEntries(const PkbPlayRecord& p, const PkbPresentationEntry& e, bool noSerial,
                             int32_t n);
    int32_t BuildPlayerEntries(int32_t side, int32_t slot, const PkbPlayRecord& first,
                               const PkbPresentationEntry& e, bool noSerial, int32_t n);

    // The stamp of play time t in entry e.
    int32_t Stamp(const PkbPresentationEntry& e, float t) const;
    // The window's lower bound.
    float Bound(const PkbPresentationEntry& e, bool noSerial) const;

  private:
    // The play record and presentation entry of a serial, remembered for the last two serials
    // asked (the pairs mostly share one).
    struct Shown {
        const PkbPresentationEntry* entry = nullptr;
        const PkbPlayRecord* play = nullptr;
    };
    Shown Lookup(int32_t serial);
    bool PlaceLate(int32_t stamp) const {
        return c_.playClock == c_.agreedFrame && stamp < c_.playClock;
    }
    void PostBall(PkbBallEntry entry, int32_t serial, int32_t late);
    void PostPlayer(int32_t side, int32_t slot, PkbPlayerEntry entry, int32_t serial, int32_t late);
    void PlacePlayerAtStart(int32_t side, int32_t slot, const PkbPlayRecord& p,
                            const PkbPresentationEntry& e);
    void BallPlaceFromStep(const Pairs pairs, const PkbPlayRecord& p,
                           const PkbPresentationEntry& e);
    Context c_;
    int32_t lookupSerial_[2] = {-1, -1};
    int32_t lookupNext_ = 0;
    Shown lookup_[2] = {};
};
