/*
 * Runs the scout server's sight checks against a scripted world, so that each test can say which
 * unit sees which after a known number of frames. Hooks installed by the fixture answer the
 * server's questions from g_units, hand out asynchronous rays from g_rays and log synchronous
 * tests in g_sync. A test edits those globals, steps the server, then reads its sightings, the
 * packets in g_sent or the direction display. Stepping goes two ways: run() calls UpdateSight and
 * advances g_frame, the clock the rays are timed by, while UpdateInfluences is called directly and
 * leaves that clock alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "tarn/framework/BmGameOptions.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/ai/tests/ScoutTestNetwork.h"
#include "tarn/slg/core/network/NetworkPacket.h"
#include "tarn/slg/core/network/NetworkProcess.h"

namespace {

struct Unit {
    int32_t side, area, hp;
    int concealed;
    float x;
    float range;
    int32_t still;  // frames stood still
};
std::map<int32_t, Unit> g_units;
using scouttest::g_sent;
using scouttest::offlineSend;

// Scripted collision server: every ray's result is ready `g_delay` frames after the request.
struct Ray {
    // `ready` is the value g_frame must reach before the result counts, and `visible` is fixed
    // when the ray is asked. Changing g_visible or g_blocked afterwards does not alter a ray
    // already under way.
    int32_t target, ready;
    int visible;
};
std::map<int32_t, Ray> g_rays;
// g_nextRay is not reset by SetUp, so ray ids keep rising from test to test. Tests therefore
// compare it with a value taken beforehand and do not expect particular ids.
int32_t g_frame = 0, g_delay = 0, g_nextRay = 1, g_released = 0;
int g_visible = 1;
int32_t g_blocked = -1;  // rays to this unit are blocked
int32_t g_operated = -1;
int g_myTurn = 0;
// Index 0 makes the server test the operated unit's pairs even when they stand still; index 1
// replaces the rays of the shown area by synchronous tests.
int32_t g_debug[2] = {0, 0};
int32_t g_camera = 0;
int g_ownPhase = 0;
std::vector<int32_t> g_voices;
struct SyncTest {
    // Only the x of the starting point is kept. The units start at different x positions, so it is
    // enough to tell which one looked.
    float from;
    int32_t towards;
};
std::vector<SyncTest> g_sync;

// Returns null for an id that is not in g_units. The `exists` hook turns that into 0, but the
// other unit hooks dereference the result, so they must be asked only about units that exist.
Unit* unit(int32_t id) {
    auto it = g_units.find(id);
    return it == g_units.end() ? nullptr : &it->second;
}

// Reads a 32-bit value from a packet at byte offset o. The copy avoids an unaligned read, and the
// four bytes must lie inside the packet.
int32_t at(const std::vector<uint8_t>& p, size_t o) {
    int32_t v;
    std::memcpy(&v, &p[o], 4);
    return v;
}

class ScoutSightTest : public ::testing::Test {
  protected:
    // The globals outlive a test, so they are put back here first. Both hook sets and the send
    // hooks are then installed before the server is created and the four units are entered.
    void SetUp() override {
        kdtest::startHost(3);
        // Side 0: 1 and 2; side 1: 10 and 11; all in area 0, range 30, 20 apart.
        g_units = {{1, {0, 0, 10, 0, 0.0f, 30.0f, 0}},
                   {2, {0, 0, 10, 0, -500.0f, 30.0f, 0}},
                   {10, {1, 0, 10, 0, 20.0f, 30.0f, 0}},
                   {11, {1, 0, 10, 0, 500.0f, 30.0f, 0}}};
        g_sent.clear();
        g_rays.clear();
        g_sync.clear();
        g_frame = g_delay = g_released = 0;
        g_visible = 1;
        g_blocked = -1;
        g_operated = -1;
        g_myTurn = 0;
        g_debug[0] = g_debug[1] = 0;
        g_camera = 0;
        g_ownPhase = 0;
        g_voices.clear();
        SlgScoutUnitHooks h;
        h.exists = [](int32_t id) { return unit(id) ? 1 : 0; };
        h.getSide = [](int32_t id) { return unit(id)->side; };
        h.getArea = [](int32_t id) { return unit(id)->area; };
        h.getHp = [](int32_t id) { return unit(id)->hp; };
        h.isConcealed = [](int32_t id) { return unit(id)->concealed; };
        h.clearConcealed = [](int32_t id) { unit(id)->concealed = 0; };
        h.sideRelation = [](int32_t a, int32_t b) { return a != b ? 1 : 0; };
        // Walks g_units itself, so fn must not add or remove units while the walk is going on.
        h.forEachUnit = [](void (*fn)(int32_t, void*), void* user) {
            for (const auto& [id, u] : g_units)
                fn(id, user);
        };
        h.getPosition = [](int32_t id, float out[3]) {
            out[0] = unit(id)->x;
            out[1] = out[2] = 0.0f;
        };
        h.operatedUnit = [] { return g_operated; };
        SlgScoutSetUnitHooks(&h);
        SlgScoutSightHooks s;
        s.range = [](int32_t id, int) { return unit(id)->range; };
        s.isStaying = [](int32_t) { return 1; };
        s.standingFrames = [](int32_t id) { return unit(id)->still; };
        // With a delay of 0 the ray is ready in the frame that asked for it; with 3, a ray asked
        // in frame 7 is ready from frame 10.
        s.requestVisibility = [](const float*, int32_t target) {
            g_rays[g_nextRay] = {target, g_frame + g_delay,
                                 g_visible && target != g_blocked ? 1 : 0};
            return g_nextRay++;
        };
        s.getResult = [](int32_t id, int* visible) {
            // at() throws for an id that was released or not handed out, so polling such a ray
            // fails the test and does not pass as a blocked one.
            const Ray& r = g_rays.at(id);
            *visible = r.visible;
            // The visibility above is written even when the ray is not ready yet; this return
            // value tells whether it may be used.
            return g_frame >= r.ready ? 1 : 0;
        };
        s.releaseRequest = [](int32_t id) {
            g_rays.erase(id);
            ++g_released;
        };
        s.isVisible = [](int32_t, const float from[3], int32_t towards) {
            // Logged before the answer is worked out, so blocked tests are counted too.
            g_sync.push_back({from[0], towards});
            return g_visible && towards != g_blocked ? 1 : 0;
        };
        s.isMyTurn = [] { return g_myTurn; };
        s.debugValue = [](int32_t which) { return g_debug[which]; };
        s.cameraNumber = [] { return g_camera; };
        s.isOwnPhase = [] { return g_ownPhase; };
        s.activeSide = [] { return g_ownPhase ? 0 : 1; };
        s.discoveryVoice = [](int32_t id) { g_voices.push_back(id); };
        SlgScoutSetSightHooks(&s);
        NetworkSetSendHooks(&offlineSend, &offlineSend, nullptr);
        server_ = SlgScoutServer::Create();
        for (int32_t id : {1, 2, 10, 11})
            server_->EntryUnit(id);
    }
    void TearDown() override {
        // The server goes first, while the hooks it was created with are still in place.
        SlgScoutServer::Destroy();
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        SlgScoutSetSightHooks(nullptr);
        SlgScoutSetUnitHooks(nullptr);
    }
    // Frames of the shown battle area `area`.
    void run(int frames, int32_t area = 0) {
        // The frame counter moves on after the update. A ray asked with delay 3 in one call is
        // thus answered in the third call after it, which is why tests follow such a request with
        // run(3).
        for (int i = 0; i < frames; ++i, ++g_frame)
            server_->UpdateSight(area);
    }
    // The side is looked up in g_units, so the unit must still be there; a test that erased it
    // cannot reach its scout this way.
    SlgScoutUnit* scout(int32_t id) { return server_->GetInfluence(unit(id)->side)->FindScout(id); }
    // Runs until no scout has a recheck left.
    void settle(int32_t area = 0) {
        // Scouts 1 and 10 are the ones polled, one for each side, and the wait gives up after 40
        // frames. The five frames that follow are run in either case.
        for (int i = 0; i < 40 && (scout(1)->HasRecheck() || scout(10)->HasRecheck()); ++i)
            run(1, area);
        run(5, area);
    }
    // A failed ASSERT leaves this helper but not the test that called it.
    void mutualSight() {
        run(1);
        run(1);
        ASSERT_EQ(server_->IsSeeing(1, 10), 1);
        ASSERT_EQ(server_->IsSeeing(10, 1), 1);
    }
    // Both influences active, the own phase with unit 1 operated, run until 1 sees 10.
    void ownPhaseWithUnitOneOperated() {
        // An influence that is not active has its scouts skipped by UpdateInfluences, so both are
        // switched on before the passes.
        server_->ActivateInfluence(0);
        server_->ActivateInfluence(1);
        g_operated = 1;
        g_myTurn = g_ownPhase = 1;
        for (int i = 0; i < 10; ++i)
            server_->UpdateInfluences();
        ASSERT_EQ(server_->IsSeeing(1, 10), 1);
    }

    SlgScoutServer* server_ = nullptr;
};

TEST_F(ScoutSightTest, RaysOfTheShownAreaDiscoverBothWaysAndTheRangeQuery) {
    g_delay = 0;
    mutualSight();
    EXPECT_EQ(server_->IsSeeing(1, 11), 1);  // not concealed: the ray alone decides
    EXPECT_NE(server_->GetInfluence(0)->FindDiscovered(10), nullptr);
    // Unit 10 is 20 away with a range of 30, so it reaches unit 1. Unit 2 is 520 from unit 10 and
    // 1000 from unit 11, far outside both ranges.
    EXPECT_EQ(server_->IsInEnemyRange(1), 1);
    EXPECT_EQ(server_->IsInEnemyRange(2), 0);
    EXPECT_EQ(scout(1)->CountPending(), 0);
    int32_t nearest = 0;
    float d = -1.0f;
    ASSERT_EQ(scout(1)->FindNearestSeen(&nearest, &d), 1);
    EXPECT_EQ(nearest, 10);
    EXPECT_FLOAT_EQ(d, 20.0f);
    unit(10)->hp = 0;  // the dead are passed over
    ASSERT_EQ(scout(1)->FindNearestSeen(&nearest, &d), 1);
    EXPECT_EQ(nearest, 11);
    EXPECT_FLOAT_EQ(d, 500.0f);
    unit(10)->hp = 10;
    // Rays asked from here on report blocked, so both directions of the sighting have to go.
    g_visible = 0;  // a blocked ray at the next recheck
    scout(1)->MarkRecheck(0);
    unit(1)->still = unit(10)->still = 0;
    run(6);
    EXPECT_EQ(server_->IsSeeing(1, 10), 0);
    EXPECT_EQ(server_->IsSeeing(10, 1), 0);
}

TEST_F(ScoutSightTest, ASmallMoveSkipsStillTargets) {
    struct Case {
        float move;
        bool tested;
    };
    // A move of exactly 0.1 still counts as small, while 0.2 is enough for a new test. The limit
    // thus lies between the two.
    for (const Case c : {Case{0.1f, false}, Case{0.05f, false}, Case{0.2f, true}}) {
        SCOPED_TRACE(c.move);
        mutualSight();
        // Ten frames of standing still make a unit a candidate for skipping; the count stays at 10
        // even when unit 1 is moved below.
        for (auto& [id, u] : g_units)
            u.still = 10;
        settle();
        const int32_t before = g_nextRay;
        unit(1)->x += c.move;
        run(5);
        EXPECT_EQ(g_nextRay > before, c.tested);
        // Unit 1 goes back to its place and the checks are left to run out, so the next case
        // measures its own move alone.
        unit(1)->x = 0.0f;
        settle();
    }
}

TEST_F(ScoutSightTest, TwoConcealedUnitsBeyondRangeLoseEachOtherWithoutARay) {
    mutualSight();
    // 50 is more than the range of 30 on either side, and with both concealed neither can see the
    // other. Distance settles the matter, so no visibility test is needed.
    unit(10)->x = 50.0f;
    unit(1)->concealed = unit(10)->concealed = 1;
    const int32_t before = g_nextRay;
    run(5);
    EXPECT_EQ(server_->IsSeeing(1, 10), 0);
    EXPECT_EQ(server_->IsSeeing(10, 1), 0);
    for (const auto& [id, r] : g_rays)
        EXPECT_FALSE(id >= before && (r.target == 10 || r.target == 1));
    EXPECT_TRUE(g_sync.empty());
}

TEST_F(ScoutSightTest, AConcealedTargetInAnAreaNotShownSeesTheViewerOneWay) {
    mutualSight();
    // Unit 10 is concealed 50 away, beyond 1's range but within its own (100).
    unit(10)->x = 50.0f;
    unit(10)->range = 100.0f;
    unit(10)->concealed = 1;
    // Drops the packets of the first sighting, so that the search below finds only what this check
    // sends.
    g_sent.clear();
    scout(1)->MarkRecheck(1);
    // The units stand in area 0 while area 1 is passed as the shown one, which is what sends this
    // check to the synchronous hook.
    server_->GetInfluence(0)->lostCheckRequest = 1;
    scout(1)->TryCheckSight(1);  // the shown area is 1: the test is synchronous
    ASSERT_FALSE(g_sync.empty());
    EXPECT_EQ(g_sync[0].from, 50.0f);  // from the target's sight point
    EXPECT_EQ(g_sync[0].towards, 1);
    bool oneWay = false;
    for (const auto& p : g_sent)
        if (p[5] == 2)
            oneWay |=
                at(p, 8) == 1 && at(p, 12) == 10 && at(p, 24) == 1 && p[32] == 1 && p[33] == 0;
    EXPECT_TRUE(oneWay);
    EXPECT_EQ(server_->IsSeeing(10, 1), 1);
    EXPECT_EQ(server_->IsSeeing(1, 10), 0);
}

TEST_F(ScoutSightTest, ATargetThatLeavesItsAreaBeforeTheResultIsUnseen) {
    mutualSight();
    for (auto& [id, u] : g_units)
        u.still = 10;
    settle();
    g_delay = 3;
    unit(1)->x = 1.0f;  // a move forces unit 1's next check; the others stand still
    // Steps one frame at a time to stop right after the request, with its ray still in flight.
    for (int i = 0; i < 6 && scout(1)->CountPending() == 0; ++i)
        run(1);
    ASSERT_GT(scout(1)->CountPending(), 0);
    // The ray was already recorded as visible, so the loss below can come only from the change of
    // area.
    unit(10)->area = 2;
    g_sent.clear();
    run(3);
    EXPECT_EQ(scout(1)->CountPending(), 0);
    EXPECT_EQ(server_->IsSeeing(1, 10), 0);
    for (const auto& p : g_sent)
        EXPECT_FALSE(p[5] == 2 && at(p, 8) == 10 && at(p, 12) == 1);
    EXPECT_TRUE(g_rays.empty());  // every request went back
}

TEST_F(ScoutSightTest, UnseesInsideTheSendFreeTheWalkedEntriesSafely) {
    // Brings 11 to 25 from unit 1, inside the range. Two sightings are wanted because the walk has
    // to go on past an entry that was just removed.
    unit(11)->x = 25.0f;
    mutualSight();
    run(5);
    ASSERT_EQ(scout(1)->CountSeen(), 2);
    unit(1)->hp = 0;  // a dead viewer sends every sighting off
    run(5);
    EXPECT_EQ(scout(1)->CountSeen(), 0);
    int32_t nearest = 0;
    // Starts at a value the call would not leave there: with nothing seen, FindNearestSeen must
    // write -1 and 0 itself.
    float d = -1.0f;
    EXPECT_EQ(scout(1)->FindNearestSeen(&nearest, &d), 0);
    EXPECT_EQ(nearest, -1);
    EXPECT_EQ(d, 0.0f);
    EXPECT_EQ(server_->IsSeeing(10, 1), 0);
    EXPECT_EQ(server_->IsSeeing(11, 1), 0);
    EXPECT_EQ(server_->IsSeeing(2, 10), 1);  // the other scout of the side keeps its sighting
}

// The units of the tests stand in area 0, which is not shown without the battle information:
// the phase-1 update tests by the grid.
TEST_F(ScoutSightTest, ThePhaseUpdateChecksTheOperatedUnitOnItsTurnAndRecheckedScouts) {
    server_->ActivateInfluence(0);
    server_->ActivateInfluence(1);
    // Returns the x of each synchronous test since the last call and empties the log, so each
    // group of frames is judged by itself.
    auto viewers = [] {
        std::vector<float> from;
        for (const SyncTest& t : g_sync)
            from.push_back(t.from);
        g_sync.clear();
        return from;
    };
    auto frames = [this](int n) {
        for (int i = 0; i < n; ++i)
            server_->UpdateInfluences();
    };
    g_operated = 1;
    frames(10);
    EXPECT_TRUE(viewers().empty()) << "not this member's turn: nobody checks";
    g_myTurn = 1;
    frames(10);
    // Unit 1 stands at x 0, so any other value here would mean that a unit nobody operates had
    // looked.
    const std::vector<float> own = viewers();
    ASSERT_FALSE(own.empty());
    for (float x : own)
        EXPECT_EQ(x, 0.0f) << "only the operated unit 1 looks";
    EXPECT_EQ(server_->IsSeeing(1, 10), 1);
    EXPECT_EQ(server_->IsSeeing(10, 1), 1) << "seen both ways: one-way is 0";
    // A discover check marks every scout of a marked area; slot 0 is done once they are idle.
    server_->GetInfluence(1)->areaWords[0] = 0;
    server_->RequestDiscoverCheck(0);
    EXPECT_EQ(server_->WaitCheck(0), 0);
    frames(1);
    EXPECT_EQ(server_->GetInfluence(0)->discoverCheckRequest, 0);
    EXPECT_TRUE(scout(2)->HasRecheck());
    EXPECT_FALSE(scout(11)->HasRecheck()) << "side 1 got no request";
    // A mark alone does not hold the check open: this already reads 1 while scout 2 has still to
    // look.
    EXPECT_EQ(server_->WaitCheck(0), 1);
    frames(10);
    const std::vector<float> marked = viewers();
    EXPECT_NE(std::find(marked.begin(), marked.end(), -500.0f), marked.end()) << "unit 2 looked";
    EXPECT_EQ(std::find(marked.begin(), marked.end(), 500.0f), marked.end());
    server_->FinishCheck(0);
    // An inactive side's scouts do nothing.
    server_->DeactivateInfluence(0);
    // Unit 1 is operated, it is its turn, and 3 is well above the small-move limit. Only the
    // deactivated side can explain that nobody looks.
    unit(1)->x = 3.0f;
    frames(10);
    EXPECT_TRUE(viewers().empty());
}

TEST_F(ScoutSightTest, ThePhaseUpdateLosesUnitsGoneOrConcealedAgain) {
    server_->ActivateInfluence(0);
    // With immediate loss on, the next update drops what no longer holds, so a single pass is
    // enough below.
    server_->SetImmediateLoss(0, 1);
    SlgScoutInfluence* side0 = server_->GetInfluence(0);
    side0->Discover(10, -1, 1, 1, 0);  // a reveal: no sightings, held
    side0->Discover(11, -1, 1, 1, 0);
    server_->UpdateInfluences();
    ASSERT_NE(side0->FindDiscovered(10), nullptr) << "held while not concealed";
    // One unit for each way of being lost: 10 becomes concealed with nobody seeing it, and 11
    // stops existing.
    unit(10)->concealed = 1;
    g_units.erase(11);
    server_->UpdateInfluences();
    EXPECT_EQ(side0->FindDiscovered(10), nullptr);
    EXPECT_EQ(side0->FindDiscovered(11), nullptr);
    EXPECT_EQ(side0->newlyLostCount, 2);
}

TEST_F(ScoutSightTest, ACheckWaitsForTheRaysItsScoutsAsked) {
    server_->ActivateInfluence(0);
    g_delay = 3;
    server_->RequestDiscoverCheck(1);
    // The request is cleared by hand, which leaves the rays in flight as the one reason for
    // WaitCheck to answer 0.
    server_->GetInfluence(0)->discoverCheckRequest = 0;
    run(1);
    ASSERT_GT(scout(1)->CountPending(), 0);
    EXPECT_EQ(server_->WaitCheck(1), 0);
    run(3);
    EXPECT_EQ(scout(1)->CountPending(), 0);
    EXPECT_EQ(server_->WaitCheck(1), 1);
}

TEST_F(ScoutSightTest, DebugSwitchesTestTheOperatedPairAndUseTheGrid) {
    mutualSight();
    for (auto& [id, u] : g_units)
        u.still = 10;
    settle();
    int32_t before = g_nextRay;
    run(10);
    EXPECT_EQ(g_nextRay, before) << "still pairs are skipped";
    g_operated = 1;
    g_debug[0] = 1;
    run(10);
    EXPECT_GT(g_nextRay, before) << "the operated pair is tested";
    // Unit 2 must not turn up as a target: the switch forces pairs that include unit 1, not every
    // pair.
    for (const auto& [id, r] : g_rays)
        EXPECT_TRUE(r.target == 10 || r.target == 11 || r.target == 1);
    g_debug[0] = 0;
    g_debug[1] = 1;
    scout(1)->MarkRecheck(1);
    before = g_nextRay;
    g_sync.clear();
    run(1);
    EXPECT_EQ(g_nextRay, before) << "no ray in the shown area";
    EXPECT_FALSE(g_sync.empty());
}

TEST_F(ScoutSightTest, TheOperatedUnitCallsOutAnEnemyItsSideHadNotFound) {
    struct Case {
        int32_t operated, camera;
        size_t voices;
    };
    // The call needs both the first sighting for the side and camera 8. In the last case unit 2 is
    // operated, but unit 1 has already found the enemy, so nobody calls.
    for (const Case c : {Case{1, 8, 1}, Case{1, 0, 0}, Case{2, 8, 0}}) {
        SCOPED_TRACE(c.camera);
        g_operated = c.operated;
        g_camera = c.camera;
        g_voices.clear();
        ASSERT_EQ(scout(1)->See(10, 20.0f, 0), 1);
        ASSERT_EQ(scout(2)->See(10, 20.0f, 0), 1);  // known to the side already: no call
        EXPECT_EQ(g_voices.size(), c.voices);
        if (!g_voices.empty()) {
            EXPECT_EQ(g_voices[0], 1);
        }
        // Both sightings are taken back so that the next case starts with unit 10 unseen by either
        // scout.
        scout(1)->Unsee(10, 0);
        scout(2)->Unsee(10, 0);
    }
}

// In the own phase the operated unit's scout keeps a ribbon to each enemy it sees; an unsee
// takes it away, and outside the phase the display has no owner while the nearest seen unit
// of the acting unit is kept.
TEST_F(ScoutSightTest, TheOperatedUnitsRibbonsFollowWhatItSees) {
    ASSERT_NO_FATAL_FAILURE(ownPhaseWithUnitOneOperated());
    // A reference to the server's own display, so the later checks through d read its state after
    // each step.
    const SlgScoutDirection& d = server_->GetDirection();
    EXPECT_EQ(d.GetOwner(), 1);
    EXPECT_EQ(d.IsDrawing(), 1);
    // Unit 11 is 500 away, but it is not concealed, so an open ray is enough for it to be seen and
    // get a ribbon.
    ASSERT_EQ(d.GetUsed(), 2) << "10 and 11";
    const SlgScoutDirection::Slot* s10 = nullptr;
    // The target's slot number is not fixed, so all slots are searched.
    for (int32_t i = 0; i < SlgScoutDirection::kSlots; ++i)
        if (d.GetSlot(i).target == 10)
            s10 = &d.GetSlot(i);
    ASSERT_NE(s10, nullptr);
    EXPECT_EQ(s10->kind, 1) << "10 sees 1 back";
    scout(1)->SendUnsee(10, 1, 0, 0);
    EXPECT_EQ(d.GetUsed(), 1);
    // Another influence's phase: no owner; the phase-4 pass keeps the nearest seen unit.
    g_ownPhase = 0;
    // The acting unit is now 10 of side 1, and the nearest unit is picked among those that see it:
    // 1 at 20 rather than 2 at 520.
    g_operated = 10;
    server_->UpdateInfluences();
    EXPECT_EQ(d.GetOwner(), -1);
    server_->UpdateLate();
    EXPECT_EQ(server_->nearestSeen, 1);
    EXPECT_FLOAT_EQ(server_->nearestDistance, 20.0f);
    EXPECT_EQ(server_->directionTarget, 1);
    scout(2)->See(10, 0.0f, 0);
    scout(2)->SendUnsee(10, 1, 0, 0);
    EXPECT_EQ(server_->nearestSeen, 1) << "2 is not the nearest";
    // Unit 1 gave up this sighting earlier in the test, so it is set again before the unsee that
    // matters.
    scout(1)->See(10, 0.0f, 0);
    scout(1)->SendUnsee(10, 1, 0, 0);
    EXPECT_EQ(server_->nearestSeen, -1) << "the nearest unit no longer sees the acting one";
}

// The option record's sixth word (default 1) switches the ribbons: off, the operated unit's
// scout gives the display no owner and switches nothing on.
TEST_F(ScoutSightTest, TheDirectionOptionOffShowsNoRibbons) {
    BmGameOptionsReset();
    // Switched off before the first pass, so the ribbons are suppressed from the start and not
    // taken away later.
    BmGameOptionsGet()->words[5] = 0;
    ASSERT_NO_FATAL_FAILURE(ownPhaseWithUnitOneOperated());
    EXPECT_EQ(server_->GetDirection().GetOwner(), -1);
    EXPECT_EQ(server_->GetDirection().IsDrawing(), 0);
    EXPECT_EQ(server_->GetDirection().GetUsed(), 0);
    // Back on, the next pass shows them.
    BmGameOptionsReset();
    server_->UpdateInfluences();
    EXPECT_EQ(server_->GetDirection().GetOwner(), 1);
    EXPECT_EQ(server_->GetDirection().IsDrawing(), 1);
    EXPECT_EQ(server_->GetDirection().GetUsed(), 2);
}

}  // namespace
