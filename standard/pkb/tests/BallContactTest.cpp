// Who touched the ball in a play: the ball-contact block derived from the previous play's.
#include <gtest/gtest.h>

#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/action/PkbPlanRecords.h"

namespace {

constexpr PkbPair kNone{-1, -1};

struct Play {
    PkbPlayRecord n = PkbPlayRecord::Template();
    PkbPair flight[8] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    PkbBallContact before = PkbEmptyBallContact();
    PkbBallContact out{};

    Play() { n.side = 0; }
    void Actor(int32_t slot, PkbPair p) {
        n.choice.roles[slot] = p;
        n.choice.roleFlags[slot] = 1;
    }
    // The chosen plan with its two actors.
    void Plan(PkbPair first, PkbPair second) {
        n.plans.current = 0;
        n.plans.count = 1;
        n.plans.plans[0] = kPkbEmptyPlan;
        n.plans.plans[0].participants[0] = {1, first};
        n.plans.plans[0].participants[1] = {2, second};
    }
    void Update(int32_t category) {
        PkbPlayTimeline::UpdateBallContact(&out, before, flight, category, n.choice, n);
    }
};

}  // namespace

TEST(BallContact, TheFirstContactTakesOverFromTheOneBefore) {
    struct Case {
        const char* what;
        PkbPair beforeFirst, beforePrevious;
        int32_t category;
        PkbPair first, previous;
    };
    const PkbPair player{0, 5}, mate{0, 2}, opponent{1, 7}, older{0, 9};
    const Case cases[] = {
        {"a teammate had it: he is the contact before", mate, older, 0, player, mate},
        {"an opponent had it: nobody before", opponent, older, 0, player, kNone},
        {"he had it himself: the one before stays", player, older, 0, player, older},
        {"category 19 has no first contact", mate, older, 19, mate, older},
        {"category 31 has no first contact", mate, older, 31, mate, older},
        {"no category: nothing changes", mate, older, 255, mate, older},
    };
    for (const Case& c : cases) {
        Play p;
        p.Actor(1, player);
        p.Actor(4, opponent);
        p.before.first = c.beforeFirst;
        p.before.previous = c.beforePrevious;
        p.before.flags[0] = p.before.flags[1] = 1;
        p.Update(c.category);
        EXPECT_EQ(p.out.first, c.first) << c.what;
        EXPECT_EQ(p.out.previous, c.previous) << c.what;
        EXPECT_EQ(p.out.flags[0], 0) << c.what;  // the flags are the play's own
    }
}

TEST(BallContact, AFlaggedCategorySetsTheSecondContact) {
    const PkbPair player{0, 5}, mate{0, 2}, opponent{1, 7};
    // Category 7 has the flag: the first in-use slot off the other side is the second contact;
    // being the first contact too, the one before him is the contact before.
    Play p;
    p.Actor(1, player);
    p.Actor(4, opponent);
    p.before.first = mate;
    p.Update(7);
    EXPECT_EQ(p.out.second, player);
    EXPECT_EQ(p.out.secondPrevious, mate);
    // Category 0 has none: the second contact is the previous play's.
    Play q;
    q.Actor(1, player);
    q.before.second = mate;
    q.Update(0);
    EXPECT_EQ(q.out.second, mate);
    // A second previous on the keeper's slot of his side does not count.
    Play k;
    k.Actor(1, player);
    k.before.first = mate;
    k.n.role6Slot[0] = 2;
    k.Update(7);
    EXPECT_EQ(k.out.secondPrevious, kNone);
}

TEST(BallContact, FlagsOfTheFlightAndOfThePlansFirstActor) {
    const PkbPair player{0, 5}, mate{0, 2}, receiver{0, 8};
    // The second flag: the plan's first actor made the first contact, in a category that does
    // not block it (4 blocks it).
    for (int32_t category : {0, 4}) {
        Play p;
        p.Actor(1, player);
        p.Plan(player, receiver);
        p.Update(category);
        EXPECT_EQ(p.out.flags[1], category == 0 ? 1 : 0) << category;
    }
    Play alone;
    alone.Actor(1, player);
    alone.Plan(player, kNone);  // no second actor
    alone.Update(0);
    EXPECT_EQ(alone.out.flags[1], 0);
    // The first flag: slot 2 (looked up through the option) holds a teammate of the previous
    // first contact, who played in the flight that brought the ball.
    for (bool inFlight : {true, false}) {
        Play f;
        f.Actor(2, receiver);
        f.before.first = mate;
        if (inFlight)
            f.flight[1] = mate;
        f.Update(0);
        EXPECT_EQ(f.out.first, receiver);
        EXPECT_EQ(f.out.flags[0], inFlight ? 1 : 0) << inFlight;
    }
}
