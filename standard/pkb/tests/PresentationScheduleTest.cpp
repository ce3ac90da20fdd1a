/*
 * Checks how play records and presentation entries become time-stamped motion entries for the ball
 * and the players. A case fills a play source and a list of presentation entries, builds a
 * schedule over them and reads what reached the recording sink. ScheduleSpecialActions goes first,
 * since it fills the pairs that the later ball and player passes take. Stamps follow one rule
 * throughout: play clock plus lead is the base, which stands for the entry's end, and an event at
 * time t in the play is stamped base - int(end - t).
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "standard/pkb/PkbPresentationSchedule.h"

namespace {

// Payload words carry floats as raw bits, so the bits are copied; a cast would convert the
// integer's value instead.
float WordFloat(int32_t w) {
    float f;
    std::memcpy(&f, &w, sizeof f);
    return f;
}

// Plays by rising serial from the first one given.
class Plays : public PkbPlaySource {
  public:
    // Serials run on from the first one without gaps, which lets Find turn a serial into an index.
    // Each record has its own allocation, so a reference returned here stays valid when later
    // plays are added; the cases go on filling earlier plays after that. A new play is in play,
    // with no special action and no kick until a case sets them.
    PkbPlayRecord& Add(float duration) {
        auto r = std::make_unique<PkbPlayRecord>(PkbPlayRecord::Template());
        r->serial = first_ + static_cast<int32_t>(records_.size());
        r->stepTimes[0] = duration;
        r->deadBall = kPkbBallInPlay;
        r->choice.motion = 0xffff;
        r->choice.params.kickKind = -1;
        records_.push_back(std::move(r));
        return *records_.back();
    }
    explicit Plays(int32_t first) : first_(first) {}
    // Null on either side of the range, so Next gives null after the last play and a walk along
    // the plays ends there.
    const PkbPlayRecord* Find(int32_t serial) const override {
        const int32_t i = serial - first_;
        return i >= 0 && i < static_cast<int32_t>(records_.size()) ? records_[i].get() : nullptr;
    }
    const PkbPlayRecord* Next(const PkbPlayRecord* r) const override { return Find(r->serial + 1); }

  private:
    int32_t first_;
    std::vector<std::unique_ptr<PkbPlayRecord>> records_;
};

struct Recorder : PkbScheduleSink {
    struct PlayerPost {
        int32_t side, slot;
        PkbPlayerEntry entry;
    };
    std::vector<PkbBallEntry> balls;
    std::vector<PlayerPost> players;
    std::vector<PlayerPost> moves;
    std::vector<PkbVec3> movedTo;
    void Ball(const PkbBallEntry& e) override { balls.push_back(e); }
    void Player(int32_t side, int32_t slot, const PkbPlayerEntry& e) override {
        players.push_back({side, slot, e});
    }
    // The two lists grow together: movedTo[i] is the place given to the player in moves[i].
    void MovePlayer(int32_t side, int32_t slot, const PkbVec3& p) override {
        moves.push_back({side, slot, {}});
        movedTo.push_back(p);
    }
};

// Row 0 carries the ball and keeps the default pair; a later row names its actor as side and slot.
// Setting the motion is what gives the play a special action, as Add leaves it at 0xffff. The 4096
// is the facing at the row's end, which a place entry made from that end hands on.
void SetRow(PkbPlayRecord& p, int32_t row, float t0, PkbVec3 a, float t1, PkbVec3 b,
            PkbPair who = {-1, -1}) {
    p.choice.motion = 100;
    p.choice.roleFlags[row] = 1;
    p.choice.roles[row] = who;
    p.choice.schedule[row].first = {t0, {a.x, a.y, a.z}, 0, 0};
    p.choice.schedule[row].second = {t1, {b.x, b.y, b.z}, 4096, 0};
}

// The entry covers the play times after previousEnd up to and including end, so an end of 10 after
// 1 takes events in (1, 10].
PkbPresentationEntry Entry(int32_t serial, int32_t state, float end, float previousEnd) {
    PkbPresentationEntry e;
    e.state = state;
    e.serial = serial;
    e.nextSerial = serial;
    e.end = end;
    e.previousEnd = previousEnd;
    return e;
}

struct Fixture {
    Plays plays{10};
    Recorder sink;
    // One pair for the ball, then one for each of the 22 players; the second number is the serial
    // held. It starts at 9, just before the first play's 10, so a case sees a change of play
    // unless it sets the pairs itself.
    int32_t situation[23][2];
    std::vector<PkbPresentationEntry> entries;
    int32_t pairs[23][2];
    uint8_t active[2][11] = {};
    Fixture() {
        for (auto& p : situation) {
            p[0] = 0;
            p[1] = 9;
        }
    }
    // The schedule gets pointers into this fixture, so the entries must be in place before the
    // call, and the fixture must outlive the result. The active marks are copied instead: a mark
    // set after Make would go unseen. With the defaults the base is 100 + 10 = 110, and the agreed
    // frame differs from the play clock.
    PkbPresentationSchedule Make(int32_t lead = 10, int32_t clock = 100, int32_t agreed = -5) {
        PkbPresentationSchedule::Context c;
        c.entries = entries.data();
        c.entryCount = static_cast<int32_t>(entries.size());
        c.plays = &plays;
        c.situationPairs = situation;
        c.playClock = clock;
        c.agreedFrame = agreed;
        c.lead = lead;
        c.sink = &sink;
        std::memcpy(c.active, active, sizeof active);
        return PkbPresentationSchedule(c);
    }
};

TEST(PresentationSchedule, WithNothingPlayingEveryPairHoldsNoSerial) {
    Fixture f;
    f.plays.Add(20);
    f.entries = {Entry(10, 2, 0.0f, 0.0f), Entry(11, 1, 0.0f, 0.0f)};
    f.Make().ScheduleSpecialActions(f.pairs, 1);
    for (const auto& p : f.pairs) {
        EXPECT_EQ(p[0], 0);
        EXPECT_EQ(p[1], -1);
    }
    // The last entry playing, finishing or done is the current one.
    f.entries = {Entry(10, 5, 0.0f, 0.0f), Entry(11, 3, 0.0f, 0.0f), Entry(12, 2, 0.0f, 0.0f)};
    // Serial 12 is passed over because its state is 2. Play 11 was never added to the source, yet
    // the pairs still take its serial; only the ball entries stay away.
    f.Make().ScheduleSpecialActions(f.pairs, 1);
    EXPECT_EQ(f.pairs[0][1], 11);
    EXPECT_EQ(f.pairs[22][1], 11);
    EXPECT_TRUE(f.sink.balls.empty());
}

// A kicked play and the plays its flight runs through, ending in a reception, in a stoppage
// without a special action, or in nothing.
TEST(PresentationSchedule, AKickFliesToTheNextReceptionOrStoppage) {
    struct Case {
        const char* name;
        int32_t end;           // 0 reception three plays on, 1 stoppage two plays on, 2 none
        int32_t receiverKind;  // the receiving play's ball-action kind
        float flight;
        float targetX;
        int32_t kind;
        float thirdDuration = 25.0f;
        float timeLeft = 0.0f;  // the ball's time left in the third play
    };
    // The flight adds up what is left of the kicked play (20 - 6 = 14), the whole plays passed
    // through, and the time into the last one. A reception adds its row's start, 14 + 15 + 25 + 7
    // = 61; a stoppage adds the play's own duration, even where the ball has 31.5 left, and falls
    // back on the ball's time left when that duration is 0. The receiver's kind replaces the
    // kicker's 5 when it is 7, but not when it is 60.
    const Case cases[] = {
        {"reception", 0, 60, 14.0f + 15.0f + 25.0f + 7.0f, 30.0f, 5},
        {"reception with its own kind", 0, 7, 61.0f, 30.0f, 7},
        {"stoppage", 1, -1, 14.0f + 15.0f + 25.0f, -8.0f, 5},
        {"stoppage with its own duration", 1, -1, 14.0f + 15.0f + 25.0f, -8.0f, 5, 25.0f, 31.5f},
        // A stoppage without an action lasts no frames: the ball still takes the time its
        // flight needs to get there, not the kick builder's 2 frames.
        {"stoppage without an action", 1, -1, 14.0f + 15.0f + 12.5f, -8.0f, 5, 0.0f, 12.5f},
        {"no end", 2, -1, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        PkbPlayRecord& p = f.plays.Add(20);
        p.choice.params.kickKind = 5;
        SetRow(p, 0, 2.0f, {1, 0, 1}, 6.0f, {2, 0, 3});
        // Row 1 stays unused, so the search for the first player actor has to skip it and find
        // side 1, slot 4 here.
        SetRow(p, 2, 0.0f, {}, 6.0f, {}, {1, 4});
        f.plays.Add(15);
        PkbPlayRecord& third = f.plays.Add(c.thirdDuration);
        third.ballTiming[0] = c.timeLeft;
        if (c.end == 0) {
            PkbPlayRecord& r = f.plays.Add(9);
            SetRow(r, 0, 7.0f, {30, 0, 4}, 8.0f, {});
            r.choice.params.kickKind = c.receiverKind;
        } else if (c.end == 1) {
            third.deadBall.code = 3;
            third.ballEnd.position[0] = -8.0f;
        }
        f.entries = {Entry(10, 5, 10.0f, 1.0f)};
        f.Make().ScheduleSpecialActions(f.pairs, 1);
        EXPECT_EQ(f.pairs[0][1], 10);
        // Without an end to fly to, only the kick is left out; the two places along the ball's row
        // are still posted.
        const size_t expected = c.end == 2 ? 2 : 3;
        ASSERT_EQ(f.sink.balls.size(), expected);
        // Window (1, 10], base 110: the reception at 2, then the kick at 6.
        EXPECT_EQ(f.sink.balls[0].kind, PkbBallEntry::kPlace);
        EXPECT_EQ(f.sink.balls[0].time, 102);
        EXPECT_EQ(WordFloat(f.sink.balls[0].payload[0]), 1.0f);
        EXPECT_EQ(f.sink.balls[1].kind, PkbBallEntry::kPlace);
        EXPECT_EQ(f.sink.balls[1].time, 106);
        EXPECT_EQ(WordFloat(f.sink.balls[1].payload[2]), 3.0f);
        if (c.end == 2)
            continue;
        const PkbBallEntry& k = f.sink.balls[2];
        EXPECT_EQ(k.kind, PkbBallEntry::kKick);
        EXPECT_EQ(k.time, 106);
        EXPECT_EQ(k.serial, 10);
        EXPECT_EQ(k.payload[0], 1);  // the first player actor
        EXPECT_EQ(k.payload[1], 4);
        EXPECT_EQ(k.payload[2], c.kind);
        // Exact comparison holds because the sums, such as 61 and 41.5, have exact float values.
        EXPECT_EQ(WordFloat(k.payload[3]), c.flight);
        EXPECT_EQ(WordFloat(k.payload[4]), c.targetX);
    }
}

TEST(PresentationSchedule, APlayWithoutAKickYieldsNoBallEntries) {
    for (int32_t kind : {52, 60, -1}) {
        Fixture f;
        PkbPlayRecord& p = f.plays.Add(20);
        p.choice.params.kickKind = kind;
        SetRow(p, 0, 2.0f, {}, 6.0f, {});
        // A reception stands ready in the next play, so it is the kind alone that keeps the kick
        // from being built.
        PkbPlayRecord& next = f.plays.Add(10);
        SetRow(next, 0, 3.0f, {}, 5.0f, {});
        f.entries = {Entry(10, 5, 10.0f, 1.0f)};
        PkbPresentationSchedule s = f.Make();
        EXPECT_EQ(s.BuildKickEntries(p, f.entries[0], false, 4), 0) << kind;
        EXPECT_TRUE(f.sink.balls.empty());
    }
}

TEST(PresentationSchedule, BallEntriesAreBoundedAndStayInTheirWindow) {
    Fixture f;
    PkbPlayRecord& p = f.plays.Add(20);
    p.choice.params.kickKind = 5;
    SetRow(p, 0, 2.0f, {}, 6.0f, {});
    PkbPlayRecord& r = f.plays.Add(10);
    SetRow(r, 0, 3.0f, {}, 5.0f, {});
    f.entries = {Entry(10, 5, 10.0f, 1.0f)};
    PkbPresentationSchedule s = f.Make();
    // The play would give three entries, two places and a kick; the last argument caps them, and
    // the result is the number posted.
    EXPECT_EQ(s.BuildKickEntries(p, f.entries[0], false, 2), 2);
    EXPECT_EQ(f.sink.balls.size(), 2u);
    // Window (4, 10]: the reception at 2 is before it.
    f.sink.balls.clear();
    f.entries[0].previousEnd = 4.0f;
    EXPECT_EQ(f.Make().BuildKickEntries(p, f.entries[0], false, 4), 2);
    EXPECT_EQ(f.sink.balls[0].time, 106);
    EXPECT_EQ(f.sink.balls[1].kind, PkbBallEntry::kKick);
    // A pair without a serial opens the window to min(previous bound, -1) and marks entries
    // stamped before the base late.
    f.sink.balls.clear();
    EXPECT_EQ(f.Make().BuildKickEntries(p, f.entries[0], true, 4), 3);
    // The reception at 2 is back because the window now opens at -1, and its stamp of 102 lies
    // before the base of 110.
    EXPECT_EQ(f.sink.balls[0].time, 102);
    EXPECT_EQ(f.sink.balls[0].late, 1);
}

// The entry ends at 5, halfway through the rows that run from 0 to 10. The actor going to (10, 0,
// 20) is therefore moved straight to (5, 0, 10), while the ball gets one roll entry, stamped 104 -
// 5 = 99. A running row sets the first number of its pair to 1; the row that starts at 6 leaves it
// at 0.
TEST(PresentationSchedule, ARunningSpecialActionMovesItsActorsDirectly) {
    Fixture f;
    PkbPlayRecord& p = f.plays.Add(30);
    SetRow(p, 0, 0.0f, {0, 0, 0}, 10.0f, {4, 0, 8});
    SetRow(p, 1, 0.0f, {0, 0, 0}, 10.0f, {10, 0, 20}, {0, 3});
    SetRow(p, 2, 6.0f, {0, 0, 0}, 12.0f, {1, 0, 1}, {1, 2});  // not started yet
    // A start beyond the entry's end of 5 keeps the play's ordinary player moves out of the
    // window.
    p.positions.earliestStart = 100.0f;
    f.entries = {Entry(10, 3, 5.0f, 1.0f)};
    f.entries[0].started = 1;
    for (auto& row : f.situation)
        row[1] = -1;
    PkbPresentationSchedule s = f.Make(4);
    s.ScheduleSpecialActions(f.pairs, 1);
    EXPECT_EQ(f.pairs[0][0], 1);
    EXPECT_EQ(f.pairs[0][1], 10);
    ASSERT_EQ(f.sink.balls.size(), 1u);  // the roll along the ball row, stamped at its start
    EXPECT_EQ(f.sink.balls[0].kind, PkbBallEntry::kRollTo);
    EXPECT_EQ(f.sink.balls[0].time, 99);
    EXPECT_EQ(f.pairs[PkbPresentationSchedule::PairIndex(0, 3)][0], 1);
    EXPECT_EQ(f.pairs[PkbPresentationSchedule::PairIndex(1, 2)][0], 0);
    ASSERT_EQ(f.sink.movedTo.size(), 1u);
    EXPECT_EQ(f.sink.moves[0].slot, 3);
    EXPECT_FLOAT_EQ(f.sink.movedTo[0].x, 5.0f);
    EXPECT_FLOAT_EQ(f.sink.movedTo[0].z, 10.0f);
    // The live player scheduling passes him by; the others get their start places.
    f.active[0][3] = f.active[0][4] = 1;
    // Slots 3 and 4 are both active, but slot 3's pair is marked as running. Placing him as well
    // would work against the direct move, so only slot 4 gets an entry.
    f.Make(4).SchedulePlayersLive(f.pairs);
    ASSERT_EQ(f.sink.players.size(), 1u);
    EXPECT_EQ(f.sink.players[0].slot, 4);
    EXPECT_EQ(f.sink.players[0].entry.kind, PkbPlayerEntry::kPlace);
}

TEST(PresentationSchedule, AFinishedActorRowPlacesHimAtItsEnd) {
    Fixture f;
    PkbPlayRecord& p = f.plays.Add(30);
    // The row is over at 4, before the entry's end at 5, so there is nothing left to interpolate
    // and he is placed at the end point.
    SetRow(p, 1, 0.0f, {}, 4.0f, {7, 0, 9}, {0, 5});
    p.positions.earliestStart = 100.0f;
    f.entries = {Entry(10, 3, 5.0f, 1.0f)};
    // The situation's pair already holds this play and the entry did not start now: nothing.
    for (auto& row : f.situation)
        row[1] = 10;
    f.Make().ScheduleSpecialActions(f.pairs, 1);
    EXPECT_TRUE(f.sink.players.empty());
    for (auto& row : f.situation)
        row[1] = 9;
    // Not live: only the pair.
    f.Make().ScheduleSpecialActions(f.pairs, 0);
    EXPECT_TRUE(f.sink.players.empty());
    // The pairs hold another serial, the pass is live and the clocks agree, so the place is posted
    // at 110 - int(5 - 4) = 109. The payload is x, z and facing.
    f.Make(10, 100, 100).ScheduleSpecialActions(f.pairs, 1);
    ASSERT_EQ(f.sink.players.size(), 1u);
    const PkbPlayerEntry& e = f.sink.players[0].entry;
    EXPECT_EQ(e.kind, PkbPlayerEntry::kPlace);
    EXPECT_EQ(e.time, 109);
    EXPECT_EQ(e.late, 0);  // stamped after the play clock
    EXPECT_EQ(WordFloat(e.payload[0]), 7.0f);
    EXPECT_EQ(WordFloat(e.payload[1]), 9.0f);
    EXPECT_EQ(e.payload[2], 4096);
    // A finished row does not claim its actor, unlike a running one.
    EXPECT_EQ(f.pairs[PkbPresentationSchedule::PairIndex(0, 5)][0], 0);
}

// The three plays last 10 frames each, so a segment's time is counted from its play's start: 4 in
// the second play is 14 in the first play's time. In the window (4, 16] that leaves the segment at
// 5, which gives a move alone, and the one at 14, which gives an action and then a move, three
// entries in all.
TEST(PresentationSchedule, PlayerEntriesWalkThePlaysInTheWindow) {
    Fixture f;
    PkbPlayRecord& a = f.plays.Add(10);
    PkbPlayRecord& b = f.plays.Add(10);
    PkbPlayRecord& c = f.plays.Add(10);
    auto row = [](PkbPlayRecord& p, int32_t k, int16_t t, int16_t d, uint8_t cls) {
        PkbMoveSegment& m = p.positions.players[1][6].moves[k];
        m = {t, d, 1.5f, 2.5f, 300, cls, 2, 77, 1};
    };
    a.positions.earliestStart = 0.0f;
    row(a, 0, 3, 0, 17);  // before the window
    row(a, 1, 5, 8, 40);  // move only: class 40 has no action
    row(a, 2, 6, 4, 2);
    a.positions.players[1][6].moves[2].used = 0;  // unused
    b.positions.earliestStart = 2.0f;
    row(b, 0, 4, 6, 0);                // at 14: action and move
    c.positions.earliestStart = 1.0f;  // 21 > S: the walk stops before it
    row(c, 0, 0, 3, 0);
    f.entries = {Entry(10, 3, 16.0f, 4.0f)};
    PkbPresentationSchedule s = f.Make(20);  // window (4, 16], base 120
    EXPECT_EQ(s.BuildPlayerEntries(1, 6, a, f.entries[0], false, 5), 3);
    ASSERT_EQ(f.sink.players.size(), 3u);
    const PkbPlayerEntry& m = f.sink.players[0].entry;
    EXPECT_EQ(m.kind, PkbPlayerEntry::kMove);
    EXPECT_EQ(m.time, 120 - 11);
    EXPECT_EQ(WordFloat(m.payload[0]), 1.5f);
    EXPECT_EQ(m.payload[2], 300);
    EXPECT_EQ(m.payload[3], 77);
    EXPECT_EQ(WordFloat(m.payload[4]), 8.0f);
    EXPECT_EQ(f.sink.players[1].entry.kind, PkbPlayerEntry::kAction);
    EXPECT_EQ(f.sink.players[1].entry.time, 118);
    EXPECT_EQ(f.sink.players[1].entry.payload[0], 0);
    EXPECT_EQ(WordFloat(f.sink.players[1].entry.payload[2]), 0.0f);  // no rows: keeps variant
    EXPECT_EQ(f.sink.players[2].entry.kind, PkbPlayerEntry::kMove);
    // Bounded; no player outside the sides and slots.
    f.sink.players.clear();
    // The cap counts entries, not segments, so it can fall between an action and the move that
    // belongs to it.
    EXPECT_EQ(s.BuildPlayerEntries(1, 6, a, f.entries[0], false, 2), 2);
    EXPECT_EQ(s.BuildPlayerEntries(2, 6, a, f.entries[0], false, 5), 0);
    // Sides run from 0 to 1 and slots from 0 to 10, so these two calls ask for the first value
    // past each range.
    EXPECT_EQ(s.BuildPlayerEntries(0, 11, a, f.entries[0], false, 5), 0);
}

TEST(PresentationSchedule, PresentationOffPlacesAtTheStartOrEndOfThePlay) {
    Fixture f;
    PkbPlayRecord& p = f.plays.Add(20);
    p.positions.ballNow.position[0] = 3.0f;
    p.ballEnd.position[0] = 9.0f;
    p.positions.players[0][2].now = {4.0f, {1, 0, 2}, 100, 0, 0, -1};
    p.positions.players[0][2].atAction = {12.0f, {5, 0, 6}, 200, 0, 0, -1};
    f.entries = {Entry(10, 5, 20.0f, 15.0f)};
    f.active[0][2] = 1;
    // A pair holding no serial takes the start of the play: the ball at time 0 and the player's
    // record at 4. A pair holding the earlier play 9 takes the end: the ball at 20 and the
    // player's record at 12. With base 55 the player's stamps are 55 - 16 = 39 and 55 - 8 = 47.
    for (int32_t held : {-1, 9}) {
        for (auto& row : f.situation)
            row[1] = held;
        f.sink.balls.clear();
        f.sink.players.clear();
        PkbPresentationSchedule s = f.Make(5, 50, 50);
        // The play has no special action, so this call posts nothing and claims nobody; it fills
        // the pairs for the two passes below.
        s.ScheduleSpecialActions(f.pairs, 0);
        s.ScheduleBallFromStep(f.pairs);
        s.SchedulePlayersFromStep(f.pairs);
        ASSERT_EQ(f.sink.balls.size(), 1u);
        ASSERT_EQ(f.sink.players.size(), 1u);
        const PkbBallEntry& b = f.sink.balls[0];
        const PkbPlayerEntry& e = f.sink.players[0].entry;
        if (held < 0) {
            EXPECT_EQ(WordFloat(b.payload[0]), 3.0f);
            EXPECT_EQ(b.time, 35);  // 55 - int(20 - 0)
            EXPECT_EQ(b.late, 1);   // the clocks agree and the stamp is before the play clock
            EXPECT_EQ(e.time, 39);
            EXPECT_EQ(e.payload[2], 100);
        } else {
            EXPECT_EQ(WordFloat(b.payload[0]), 9.0f);
            EXPECT_EQ(b.time, 55);
            EXPECT_EQ(b.late, 0);
            EXPECT_EQ(e.time, 47);
            EXPECT_EQ(WordFloat(e.payload[1]), 6.0f);
        }
    }
}

}  // namespace
