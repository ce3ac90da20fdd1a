#include <gtest/gtest.h>

#include <string>

#include "tarn/slg/battle/tests/BhvTestSupport.h"
#include "tarn/yq/YqLog.h"

namespace {

using bhvtest::BhvTest;
using bhvtest::motionTrack;
using tarnfix::BhvDesc;

struct TrapHit {};

// States 1..3 (3 defined last), each with a looping set of one motion track.
BhvDesc threeStates() {
    BhvDesc d;
    d.states = {{1, {}, {}}, {2, {}, {}}, {3, {}, {}}};
    for (int16_t id = 1; id <= 3; ++id)
        d.sets.push_back({id, 0, {motionTrack(0, 0)}});
    return d;
}

TEST_F(BhvTest, SixtyFourUnitsThenTheCapacityStop) {
    std::vector<uint8_t>& img = image(threeStates());
    for (int32_t i = 1; i <= 64; ++i)
        ASSERT_EQ(manager->CreateUnit(img.data(), img.size()), i);
    EXPECT_EQ(manager->count, 64);
    EXPECT_EQ(manager->conditions.count, 64);
    YqSetErrorTrapHook([] { throw TrapHit{}; });
    const std::string out =
        capture([&] { EXPECT_THROW(manager->CreateUnit(img.data(), img.size()), TrapHit); });
    YqSetErrorTrapHook(nullptr);
    EXPECT_NE(out.find("[Bhv] error: Behavior unit num is capacity over."), std::string::npos);
    // A freed id is taken again.
    EXPECT_EQ(manager->RemoveUnit(17), 1);
    EXPECT_EQ(manager->RemoveUnit(17), 0);
    EXPECT_EQ(manager->CreateUnit(img.data(), img.size()), 17);
    EXPECT_EQ(manager->ClearUnits(), 1);
    EXPECT_EQ(manager->count, 0);
    EXPECT_EQ(manager->conditions.count, 0);
    EXPECT_EQ(manager->RemoveUnit(1), 0);
}

TEST_F(BhvTest, FirstUpdateEntersTheLastStateAndRequestsQueue) {
    std::vector<uint8_t>& img = image(threeStates());
    CBmBhvMotUnit* u = create(img);
    ASSERT_NE(u, nullptr);
    u->BindOwner(&owner);  // the owner's entity plays a motion: requests queue
    u->Update();
    EXPECT_EQ(u->GetCurrentStateId(), 3);
    EXPECT_EQ(u->QueryState(3), 2);
    // The current state answers 1 and changes nothing.
    EXPECT_EQ(u->RequestBehavior(3), 1);
    EXPECT_EQ(u->pending, 0);
    EXPECT_EQ(u->RequestBehavior(1), 3);
    EXPECT_EQ(u->RequestBehavior(2), 0);  // not ready until the next update
    EXPECT_EQ(u->GetCurrentStateId(), 3);
    EXPECT_EQ(u->fromId, 3);
    EXPECT_EQ(u->toId, 1);
    // The set start in progress holds the request back for one update.
    u->Update();
    EXPECT_EQ(u->GetCurrentStateId(), 3);
    const std::string out = capture([&] { u->Update(); });
    EXPECT_EQ(u->GetCurrentStateId(), 1);
    EXPECT_EQ(u->previousId, 3);
    EXPECT_TRUE(u->IsReady());
    EXPECT_NE(out.find("[Bhv]NO Transition Graph(No.3 > No.1) MemberId = 77"), std::string::npos);
    EXPECT_EQ(u->defaultGraph, 1);
    EXPECT_EQ(u->QueryState(1), 1);  // the cross-fade plays
    // A request for an id without a set is refused once the owner plays nothing.
    owner.playing = 0;
    EXPECT_EQ(u->RequestBehavior(9), 2);
    // An initial state wins over the list.
    CBmBhvMotUnit* v = create(img);
    v->initialId = 2;
    v->Update();
    EXPECT_EQ(v->GetCurrentStateId(), 2);
}

TEST_F(BhvTest, AQueuedRequestForAnIdWithoutAStateChangesNothing) {
    std::vector<uint8_t>& img = image(threeStates());
    CBmBhvMotUnit* u = create(img);
    u->BindOwner(&owner);  // the owner's entity plays a motion: requests queue
    u->Update();
    u->Update();
    ASSERT_EQ(u->GetCurrentStateId(), 3);
    EXPECT_EQ(u->RequestBehavior(9), 3);
    EXPECT_FALSE(u->IsReady());
    capture([&] {
        u->Update();
        u->Update();
    });
    // The unit stays in its state and ready, so its next request is served.
    EXPECT_EQ(u->GetCurrentStateId(), 3);
    EXPECT_TRUE(u->IsReady());
    EXPECT_EQ(u->pending, 0);
    EXPECT_EQ(u->RequestBehavior(1), 3);
    capture([&] {
        u->Update();
        u->Update();
    });
    EXPECT_EQ(u->GetCurrentStateId(), 1);
    EXPECT_EQ(u->previousId, 3);
}

TEST_F(BhvTest, TransitionEntriesAndConditions) {
    // State 1: the first entry that holds targets 1 itself, so the later one never fires.
    // State 4: condition 2 (kind 3, above 10 %) then condition 1 (kind 2, threshold 0).
    BhvDesc d;
    d.states = {{1, {{0, 1, 0, 1}, {1, 1, 0, 2}}, {}},
                {4, {{0, -1, 0, 1}, {1, 2, 0, 2}, {2, 1, 0, 5}}, {}},
                {2, {}, {}},
                {5, {}, {}}};
    for (int16_t id : {1, 2, 4, 5})
        d.sets.push_back({id, 0, {motionTrack(0, 0)}});
    d.conditions = {{1, 2, 0}, {2, 3, 1}};
    std::vector<uint8_t>& img = image(d);
    struct Case {
        int16_t start;
        float rate;
        int32_t source;
        int32_t expected;
    } cases[] = {
        {1, 0.0f, 0, 1},   // self target: nothing fires
        {4, 0.0f, 0, 5},   // magnitude 0 holds kind 2 at threshold 0
        {4, 0.01f, 0, 4},  // magnitude 1: neither holds
        {4, 0.11f, 0, 2},  // 11 % is above 10
        {4, 0.5f, -1, 4},  // no acting unit: nothing holds
    };
    for (const Case& c : cases) {
        CBmBhvMotUnit* u = create(img);
        u->BindOwner(&owner);
        owner.moveSource = c.source;
        u->initialId = c.start;
        u->Update();
        u->Update();  // the set start ends: conditions count from the next update
        ASSERT_EQ(u->GetCurrentStateId(), c.start);
        u->SetMoveRate(c.rate);
        capture([&] { u->Update(); });
        EXPECT_EQ(u->GetCurrentStateId(), c.expected) << c.start << " " << c.rate;
        manager->ClearUnits();
    }
}

TEST_F(BhvTest, RenameChangesEveryReference) {
    BhvDesc d;
    d.states = {{1, {{0, -1, 0, 2}}, {40}}, {2, {}, {}}};
    tarnfix::BhvGraphDesc g;
    g.fromId = 1;
    g.toId = 2;
    g.tracks = {bhvtest::curveTrack(0, 1, 1.0f, 0.0f, 10.0f), motionTrack(1, 3)};
    d.graphs = {g};
    d.sets = {{1, 0, {motionTrack(0, 0)}}, {2, 0, {motionTrack(0, 0)}}};
    std::vector<uint8_t>& img = image(d);
    CBmBhvMotUnit* u = create(img);
    u->initialId = 1;
    u->RenameId(0, 1, 9);
    EXPECT_NE(u->FindState(9), nullptr);
    EXPECT_EQ(u->initialId, 9);
    EXPECT_NE(u->FindSet(9), nullptr);
    EXPECT_NE(u->FindGraph(0, 9, 0, 2), nullptr);
    EXPECT_EQ(u->FindGraph(0, 9, 0, 2)->tracks.first->Target(), 9);  // a kind-0 curve
    EXPECT_EQ(u->FindGraph(0, 9, 0, 2)->tracks.At(1)->Target(), 3);  // a motion: untouched
    u->RenameId(1, 40, 41);
    EXPECT_EQ(BhvS16(u->FindState(9)->refs), 41);
}

}  // namespace
