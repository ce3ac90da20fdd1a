/*
 * Exercises the scouting server's record of which side has discovered which unit, from see and
 * unsee packets, reveals, scout points and unit removal. The server asks about units through hooks
 * answered from g_units, and reports back by changing the fakes or posting messages. Packets it
 * sends go to offlineSend, which records them in g_sent and feeds see and unsee packets back
 * before the call returns, so their effect can be checked at once. The fixture creates a new
 * server with sides 0 and 1 active for each test, since server, hooks and fakes are all global.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tarn/framework/tests/KdStart.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/ai/tests/ScoutTestNetwork.h"
#include "tarn/slg/core/network/NetworkPacket.h"
#include "tarn/slg/core/network/NetworkProcess.h"

namespace {

// Stands in for a battle unit. The tests set side, area and position freely; the state is written
// by the discovered and lost hooks, so it shows which of them ran last.
struct FakeUnit {
    int32_t side;
    int32_t area;
    int32_t hp;
    int concealed;
    int state;  // 1 discovered, 2 lost
    float x = 0.0f, y = 0.0f, z = 0.0f;
};
int32_t g_operated = -1;
// Being ordered by id, the map makes forEachUnit visit units in ascending order, which the scan
// test relies on when it expects 10 before 11.
std::map<int32_t, FakeUnit> g_units;
using scouttest::g_sent;
using scouttest::offlineSend;
std::vector<int32_t> g_messages;

// Returns null for an id not in the map. Most hooks below use the result without asking, so exists
// has to be answered first for an id that may be gone.
FakeUnit* fake(int32_t id) {
    auto it = g_units.find(id);
    return it == g_units.end() ? nullptr : &it->second;
}

// The tests fill this by position, so the order of the fields matters. The defaults describe no
// seer, no point and no distance; size is the length stated in the header, which a case can set
// below the real 48 bytes.
struct See {
    int32_t seen = -1, seer = -1, point = 0;
    float distance = -1.0f;
    int32_t oneWay = 0, holdFlag = 0;
    int8_t seerSide = -1, seenSide = -1;
    uint32_t size = 48;
};

// Writes the packet byte by byte at fixed offsets: category 4 and id 2 in the header, the seen
// unit before the seer, and the two sides as single bytes at 32 and 33. The buffer keeps 48 bytes
// even when the stated size is smaller.
std::vector<uint8_t> seePacket(const See& s) {
    std::vector<uint8_t> b(48, 0);
    auto put = [&](size_t o, int32_t v) { std::memcpy(&b[o], &v, 4); };
    const uint32_t size = s.size;
    std::memcpy(&b[0], &size, 4);
    b[4] = 4;
    b[5] = 2;
    b[7] = 2;
    put(8, s.seen);
    put(12, s.seer);
    put(16, s.point);
    std::memcpy(&b[20], &s.distance, 4);
    put(24, s.oneWay);
    put(28, s.holdFlag);
    b[32] = static_cast<uint8_t>(s.seerSide);
    b[33] = static_cast<uint8_t>(s.seenSide);
    put(36, 7);  // another member
    return b;
}

// Also filled by position. Unlike See, it ends sight in both directions by default, because mutual
// starts at 1.
struct Unsee {
    int32_t unit = -1, viewer = -1, mutual = 1, point = 0;
    int8_t viewerSide = -1, unitSide = -1;
    uint32_t size = 32;
};

// Same header form with id 3 and 32 bytes: the unit that is lost comes before its viewer, but the
// viewer's side comes before the unit's.
std::vector<uint8_t> unseePacket(const Unsee& u) {
    std::vector<uint8_t> b(32, 0);
    auto put = [&](size_t o, int32_t v) { std::memcpy(&b[o], &v, 4); };
    std::memcpy(&b[0], &u.size, 4);
    b[4] = 4;
    b[5] = 3;
    b[7] = 2;
    put(8, u.unit);
    put(12, u.viewer);
    put(16, u.mutual);
    put(20, u.point);
    b[24] = static_cast<uint8_t>(u.viewerSide);
    b[25] = static_cast<uint8_t>(u.unitSide);
    // A member other than this one, so a request to skip own packets does not drop it.
    put(28, 7);
    return b;
}

// The header points into the vector, so it is valid while that vector lives and keeps its storage.
SlgNetCmdHeader* hdr(std::vector<uint8_t>& b) {
    return reinterpret_cast<SlgNetCmdHeader*>(b.data());
}

class ScoutServerTest : public ::testing::Test {
  protected:
    // The units and hooks are in place before the server is created. Unit 11 starts concealed, and
    // 3 and 12 stand in areas of their own, so that tests can tell concealment and area apart from
    // side.
    void SetUp() override {
        kdtest::startHost(3);
        // Side 0: units 1, 2, 3; side 1: units 10, 11, 12.
        g_units = {{1, {0, 0, 10, 0, 0}},  {2, {0, 0, 10, 0, 0}},  {3, {0, 1, 10, 0, 0}},
                   {10, {1, 0, 10, 0, 0}}, {11, {1, 0, 10, 1, 0}}, {12, {1, 2, 10, 0, 0}}};
        g_sent.clear();
        g_messages.clear();
        SlgScoutUnitHooks h;
        h.exists = [](int32_t id) { return fake(id) ? 1 : 0; };
        h.getSide = [](int32_t id) { return fake(id)->side; };
        h.getArea = [](int32_t id) { return fake(id)->area; };
        h.getHp = [](int32_t id) { return fake(id)->hp; };
        h.isConcealed = [](int32_t id) { return fake(id)->concealed; };
        h.clearConcealed = [](int32_t id) { fake(id)->concealed = 0; };
        h.setDiscovered = [](int32_t id) { fake(id)->state = 1; };
        h.setLost = [](int32_t id) { fake(id)->state = 2; };
        h.sideRelation = [](int32_t a, int32_t b) { return a != b ? 1 : 0; };
        // Keeps the unit ids of message 75 and ignores other messages.
        h.postMessage = [](int32_t m, int32_t id) {
            if (m == 75)
                g_messages.push_back(id);
        };
        // Walks g_units itself, so the callback must not add or erase units.
        h.forEachUnit = [](void (*fn)(int32_t, void*), void* user) {
            for (const auto& [id, u] : g_units)
                fn(id, user);
        };
        h.getPosition = [](int32_t id, float out[3]) {
            out[0] = fake(id)->x;
            out[1] = fake(id)->y;
            out[2] = fake(id)->z;
        };
        h.operatedUnit = [] { return g_operated; };
        g_operated = -1;
        SlgScoutSetUnitHooks(&h);
        NetworkSetSendHooks(&offlineSend, &offlineSend, nullptr);
        server_ = SlgScoutServer::Create();
        server_->ActivateInfluence(0);
        server_->ActivateInfluence(1);
    }
    // The server is destroyed while its hooks are still set, so nothing it does on the way out
    // meets missing ones.
    void TearDown() override {
        SlgScoutServer::Destroy();
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        SlgScoutSetUnitHooks(nullptr);
    }

    // Unit `seer` of its side sees `seen` (one way), as a member's packet.
    int see(int32_t seer, int32_t seen, int32_t oneWay = 1) {
        auto b = seePacket({seen, seer, 0, 20.0f, oneWay, 0, static_cast<int8_t>(fake(seer)->side),
                            static_cast<int8_t>(fake(seen)->side)});
        return server_->HandleSeePacket(hdr(b));
    }
    // Passes 0 as the last argument, so the packet is applied whichever member it names.
    int unsee(int32_t viewer, int32_t unit, int32_t mutual = 0) {
        auto b = unseePacket({unit, viewer, mutual, 0, static_cast<int8_t>(fake(viewer)->side),
                              static_cast<int8_t>(fake(unit)->side)});
        return server_->HandleUnseePacket(hdr(b), 0);
    }
    // Looks the entry up afresh on each call. A loss removes the entry, so a pointer kept across a
    // call could be stale.
    const SlgScoutEntry* entry(int32_t side, int32_t unit) {
        return server_->GetInfluence(side)->FindDiscovered(unit);
    }

    SlgScoutServer* server_ = nullptr;
};

TEST_F(ScoutServerTest, TwoScoutsOfASideAndTheLossThatFollows) {
    // Both modes run on the same server, since each round ends with the unit lost. The sightings
    // go 2, 1, 0: with immediate loss the entry goes at 0, otherwise a hold keeps it until side 0
    // ends its phase.
    for (int immediate : {1, 0}) {
        SCOPED_TRACE(immediate);
        server_->SetImmediateLoss(0, immediate);
        ASSERT_EQ(see(1, 10), 1);
        ASSERT_EQ(see(2, 10), 1);
        ASSERT_NE(entry(0, 10), nullptr);
        EXPECT_EQ(entry(0, 10)->sightings, 2);
        EXPECT_EQ(fake(10)->state, 1);
        EXPECT_EQ(unsee(1, 10), 1);
        ASSERT_NE(entry(0, 10), nullptr);
        EXPECT_EQ(entry(0, 10)->sightings, 1);
        EXPECT_EQ(unsee(2, 10), 1);
        if (immediate) {
            EXPECT_EQ(entry(0, 10), nullptr);
        } else {
            ASSERT_NE(entry(0, 10), nullptr);
            EXPECT_EQ(entry(0, 10)->hold, 1);
            server_->EndPhase(1);  // the other side's phase end changes nothing
            ASSERT_NE(entry(0, 10), nullptr);
            server_->EndPhase(0);
            EXPECT_EQ(entry(0, 10), nullptr);
        }
        EXPECT_EQ(fake(10)->state, 2);
        EXPECT_EQ(SlgScoutIsUnitDiscovered(10, 0), 0);
    }
    // One message per round, although two scouts saw the unit and both lost it.
    EXPECT_EQ(g_messages, (std::vector<int32_t>{10, 10}));
}

TEST_F(ScoutServerTest, RevealHoldsUntilThePhaseEndAndASecondRevealSendsNothing) {
    server_->RevealUnit(0, 11, 1, 1, 0);
    ASSERT_EQ(g_sent.size(), 1u);
    const std::vector<uint8_t>& p = g_sent[0];
    ASSERT_EQ(p.size(), 48u);
    int32_t seer, point, hold;
    float distance;
    std::memcpy(&seer, &p[12], 4);
    std::memcpy(&point, &p[16], 4);
    std::memcpy(&distance, &p[20], 4);
    std::memcpy(&hold, &p[28], 4);
    EXPECT_EQ(p[4], 4);
    EXPECT_EQ(p[5], 2);
    EXPECT_EQ(p[7], 2);
    // A reveal names no seer: unit -1, point 0 and distance -1. It adds no sighting either, so the
    // hold alone keeps the entry alive.
    EXPECT_EQ(seer, -1);
    EXPECT_EQ(point, 0);
    EXPECT_EQ(distance, -1.0f);
    EXPECT_EQ(hold, 1);
    EXPECT_EQ(p[32], 0);
    EXPECT_EQ(p[33], 1);
    ASSERT_NE(entry(0, 11), nullptr);
    EXPECT_EQ(entry(0, 11)->sightings, 0);
    EXPECT_EQ(entry(0, 11)->hold, 1);
    EXPECT_EQ(fake(11)->concealed, 0);  // a held reveal uncovers the unit
    // The side already holds the unit, so the count of sent packets stays at 1. Once the phase end
    // has removed the entry, the same call sends again and makes it 2.
    server_->RevealUnit(0, 11, 1, 1, 0);
    EXPECT_EQ(g_sent.size(), 1u);
    server_->EndPhase(0);
    EXPECT_EQ(entry(0, 11), nullptr);
    server_->RevealUnit(0, 11, 1, 1, 0);
    EXPECT_EQ(g_sent.size(), 2u);
}

TEST_F(ScoutServerTest, ReportsFollowDiscoveryAndLoss) {
    see(1, 10);
    see(1, 12);
    EXPECT_EQ(server_->GetDiscoveredReportCount(0), 0);
    // Discoveries are gathered into reports by UpdateLate; before it the count is still 0.
    server_->UpdateLate();
    ASSERT_EQ(server_->GetDiscoveredReportCount(0), 2);
    int32_t out[2] = {};
    // List order: the newest discovery first.
    ASSERT_EQ(server_->GetDiscoveredReport(0, 0, out), 1);
    // A report is a pair, the unit and then its seer. With two reports the valid indices are 0 and
    // 1, so index 2 returns 0, as does a null output.
    EXPECT_EQ(out[0], 12);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(server_->GetDiscoveredReport(0, 2, out), 0);
    EXPECT_EQ(server_->GetDiscoveredReport(0, 0, nullptr), 0);
    // The loss withdraws the discovery report of unit 10 at once, while the loss report appears
    // after the next UpdateLate, with -1 in place of a seer.
    unsee(1, 10);
    EXPECT_EQ(server_->GetDiscoveredReportCount(0), 1);
    ASSERT_EQ(server_->GetDiscoveredReport(0, 0, out), 1);
    EXPECT_EQ(out[0], 12);
    EXPECT_EQ(server_->GetLostReportCount(0), 0);
    server_->UpdateLate();
    ASSERT_EQ(server_->GetLostReportCount(0), 1);
    ASSERT_EQ(server_->GetLostReport(0, 0, out), 1);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], -1);
    // Clearing frees the read reports only, unless all are asked.
    EXPECT_EQ(server_->MarkLostReportRead(0, 10), 1);
    EXPECT_EQ(server_->MarkLostReportRead(0, 12), 0);
    server_->ClearLostReports(-1, 0);
    server_->ClearDiscoveredReports(0, 0);
    EXPECT_EQ(server_->GetLostReportCount(0), 0);
    EXPECT_EQ(server_->GetDiscoveredReportCount(0), 1);
    server_->ClearDiscoveredReports(0, 1);
    EXPECT_EQ(server_->GetDiscoveredReportCount(0), 0);
}

TEST_F(ScoutServerTest, DiscoveredByAHostileSide) {
    see(1, 10);
    // Side -1 asks whether a side hostile to the unit has found it; a given side asks about that
    // side's own list, so side 1 answers 0 for its own unit 10.
    EXPECT_EQ(SlgScoutIsUnitDiscovered(10, -1), 1);
    EXPECT_EQ(SlgScoutIsUnitDiscovered(10, 0), 1);
    EXPECT_EQ(SlgScoutIsUnitDiscovered(10, 1), 0);
    EXPECT_EQ(SlgScoutIsUnitDiscovered(1, -1), 0);
    // A unit that left the battle answers 0 with side -1 while its entry remains.
    g_units.erase(10);
    EXPECT_NE(entry(0, 10), nullptr);
    EXPECT_EQ(SlgScoutIsUnitDiscovered(10, -1), 0);
    EXPECT_EQ(SlgScoutIsUnitDiscovered(99, -1), 0);
}

TEST_F(ScoutServerTest, MalformedPacketsAreDroppedWithALogLine) {
    // Point 500 and the sighting of unit 10 are the baseline that the dropped packets must leave
    // as it is.
    server_->SetScoutPoint(500, 0, 0, std::vector<float>{0, 0, 0, 0}.data());
    see(1, 10);
    struct Case {
        const char* name;
        std::vector<uint8_t> packet;
        bool see;
    };
    // Each row fails for the reason it names. The short ones state 40 instead of 48 and 28 instead
    // of 32 in the header, and the side cases show that the stated sides must agree with the
    // units' real ones.
    const Case cases[] = {
        {"short see", seePacket({12, 1, 0, 5.0f, 0, 0, 0, 1, 40}), true},
        {"seer side 255", seePacket({12, 1, 0, 5.0f, 0, 0, -1, 1}), true},
        {"seen side 2", seePacket({12, 1, 0, 5.0f, 0, 0, 0, 2}), true},
        {"seer of the other side", seePacket({12, 11, 0, 5.0f, 0, 0, 0, 1}), true},
        {"seen of the stated seer side", seePacket({2, 1, 0, 5.0f, 0, 0, 0, 1}), true},
        {"missing seen unit", seePacket({99, 1, 0, 5.0f, 0, 0, 0, 1}), true},
        {"unknown point", seePacket({12, -1, 77, -1.0f, 0, 1, 0, 1}), true},
        {"short unsee", unseePacket({10, 1, 1, 0, 0, 1, 28}), false},
        {"viewer side 255", unseePacket({10, 1, 1, 0, -1, 1}), false},
        {"unit side 2", unseePacket({10, 1, 1, 0, 0, 2}), false},
        {"viewer of the other side", unseePacket({10, 11, 1, 0, 0, 1}), false},
        {"unknown unsee point", unseePacket({10, -1, 1, 78, 0, 1}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are const and the handlers take a mutable header, so each runs on a copy.
        std::vector<uint8_t> b = c.packet;
        testing::internal::CaptureStdout();
        const int r =
            c.see ? server_->HandleSeePacket(hdr(b)) : server_->HandleUnseePacket(hdr(b), 1);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r, 0);
        EXPECT_NE(log.find("packet dropped"), std::string::npos) << log;
        // A dropped packet must leave no trace: units 12 and 2 stay undiscovered, unit 10 keeps
        // its single sighting, and the units named as seers or seen do not become scouts.
        EXPECT_EQ(entry(0, 12), nullptr);
        EXPECT_EQ(entry(0, 2), nullptr);
        ASSERT_NE(entry(0, 10), nullptr);
        EXPECT_EQ(entry(0, 10)->sightings, 1);
        EXPECT_EQ(server_->HasScout(11), 0);
        EXPECT_EQ(server_->HasScout(99), 0);
    }
    // The same kinds well formed are applied: a known point discovers with force.
    auto point = seePacket({12, -1, 500, -1.0f, 0, 0, 0, 1});
    EXPECT_EQ(server_->HandleSeePacket(hdr(point)), 1);
    ASSERT_NE(entry(0, 12), nullptr);
    EXPECT_EQ(entry(0, 12)->sightings, 1);
    EXPECT_EQ(entry(0, 12)->hold, 0);
}

TEST_F(ScoutServerTest, OwnUnseePacketsAreSkippedWhenAsked) {
    see(1, 10);
    auto b = unseePacket({10, 1, 0, 0, 0, 1});
    std::memset(&b[28], 0, 4);  // the own member id offline
    // Both calls return 1, because a skipped packet counts as handled; the entry is what tells
    // them apart. It disappears on the second call since this server loses units immediately
    // unless told otherwise.
    EXPECT_EQ(server_->HandleUnseePacket(hdr(b), 1), 1);
    EXPECT_NE(entry(0, 10), nullptr);
    EXPECT_EQ(server_->HandleUnseePacket(hdr(b), 0), 1);
    EXPECT_EQ(entry(0, 10), nullptr);
}

TEST_F(ScoutServerTest, MutualSightAndItsQueries) {
    // With oneWay 0 units 1 and 10 see each other, while unit 2 sees 10 without being seen.
    EXPECT_EQ(see(1, 10, 0), 1);
    EXPECT_EQ(see(2, 10, 1), 1);
    EXPECT_EQ(server_->IsSeeing(1, 10), 1);
    EXPECT_EQ(server_->IsSeeing(10, 1), 1);
    EXPECT_EQ(server_->IsSeeing(10, 2), 0);
    // A sight that is not returned counts from either end: the pair 2 and 10 gives 1 for unit 10
    // and 1 for unit 2, and the mutual pair 1 and 10 adds nothing.
    EXPECT_EQ(server_->CountUnansweredSightings(10, 0), 1);
    EXPECT_EQ(server_->CountUnansweredSightings(2, 1), 1);
    EXPECT_EQ(server_->CountUnansweredSightings(1, 1), 0);
    EXPECT_EQ(server_->CountUnansweredSightings(99, 0), 0);
    // A mutual unsee ends both directions, so side 1 loses its entry for unit 1 as well.
    EXPECT_EQ(unsee(1, 10, 1), 1);
    EXPECT_EQ(server_->IsSeeing(10, 1), 0);
    EXPECT_EQ(entry(1, 1), nullptr);
    ASSERT_NE(entry(0, 10), nullptr);  // unit 2 still sees it
}

TEST_F(ScoutServerTest, RegistrationAndRemoval) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(server_->EntryUnit(99), 0);
    // Neither -1 nor 2 is a side the server knows, so both registrations return serial 0, the
    // value that stands for no scout.
    g_units[20] = {-1, 0, 10, 0, 0};
    g_units[21] = {2, 0, 10, 0, 0};
    EXPECT_EQ(server_->EntryUnit(20), 0);
    EXPECT_EQ(server_->EntryUnit(21), 0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[SlgScoutServer] warning: Invalid unit id = 99"), std::string::npos);
    EXPECT_NE(log.find("[SlgScoutServer] warning: Unknown influence. unit id = 20"),
              std::string::npos);
    EXPECT_NE(log.find("[SlgScoutServer] warning: Unknown influence. unit id = 21"),
              std::string::npos);
    const int32_t s1 = server_->EntryUnit(1);
    const int32_t s2 = server_->EntryUnit(2);
    // The refused units used up no serials, so counting starts at 1, and registering a unit again
    // returns the serial it already has.
    EXPECT_EQ(s1, 1);
    EXPECT_EQ(s2, 2);
    EXPECT_EQ(server_->EntryUnit(1), s1);
    see(1, 10);
    see(2, 10);
    see(1, 12);
    // Serial 0 is no scout: only the unit is unseen, the side's scouts stay.
    server_->RemoveUnit(0, 12);
    EXPECT_EQ(server_->HasScout(1), 1);
    EXPECT_EQ(server_->HasScout(2), 1);
    EXPECT_EQ(entry(0, 12), nullptr);
    EXPECT_EQ(entry(0, 10)->sightings, 2);
    // Removing a scout loses its sightings.
    server_->RemoveUnit(s1, 1);
    EXPECT_EQ(server_->HasScout(1), 0);
    EXPECT_EQ(entry(0, 10)->sightings, 1);
    // A unit that leaves is unseen by the other side's scouts.
    server_->RemoveUnit(0, 10);
    EXPECT_EQ(entry(0, 10), nullptr);
    // At the wrap, -1 is still handed out and the counter moves straight on to 0. The next serial
    // is then 1, as on a new server, and 0 is not given to a scout.
    server_->serialCounter = -2;
    EXPECT_EQ(server_->NextSerial(), -1);
    EXPECT_EQ(server_->serialCounter, 0);
}

// The loss message of the first unsee removes the scout being walked (and its link) inside
// the call; the walk goes on to the other scouts safely.
int32_t g_removeSerial = 0;
// These are globals because the message hook that reads them captures nothing.
int32_t g_removeUnit = -1;

TEST_F(ScoutServerTest, AnUnseeThatRemovesTheWalkedScoutIsSafe) {
    server_->EntryUnit(3);
    server_->EntryUnit(2);
    g_removeSerial = server_->EntryUnit(1);  // head of the links: walked last
    g_removeUnit = 1;
    see(1, 10);
    // This smaller hook set goes in after see(1, 10), so the discovery cannot trigger the removal.
    // Its message hook ignores the message number and removes unit 1 whenever one is posted.
    SlgScoutUnitHooks h;
    h.exists = [](int32_t id) { return fake(id) ? 1 : 0; };
    h.getSide = [](int32_t id) { return fake(id)->side; };
    h.postMessage = [](int32_t, int32_t) {
        SlgScoutServer::GetInstance()->RemoveUnit(g_removeSerial, g_removeUnit);
    };
    SlgScoutSetUnitHooks(&h);
    server_->ForgetUnitForHostiles(1, 10);
    EXPECT_EQ(entry(0, 10), nullptr);
    EXPECT_EQ(server_->HasScout(1), 0);
    EXPECT_EQ(server_->HasScout(2), 1);
    // Scout 2 was still in the walk when 1 was removed; it stays registered and has gained no
    // sight of 10.
    EXPECT_EQ(server_->IsSeeing(2, 10), 0);
}

// Runs the scout points until every point has scanned once.
void scanAll(SlgScoutServer* s) {
    // New points start 5 frames apart, so three points need 15 frames and this loop runs 20,
    // enough for the last one added.
    for (int frame = 0; frame < 5 * (s->GetScoutPointCount() + 1); ++frame)
        s->UpdateScoutPoints();
}

TEST_F(ScoutServerTest, AScoutPointScanAddsAndReleasesUnitsOfOneGroup) {
    const float at[4] = {100.0f, 0.0f, 0.0f, 0.0f};
    server_->SetScoutPoint(40, 0, 0, at);
    // Side 1 in area 0: 10 inside the radius, 11 exactly on it, 12 in another area.
    fake(10)->x = 130.0f;
    // The point is at x 100, so 150 is a distance of 50 and still counts, while 150.5 below does
    // not.
    fake(11)->x = 150.0f;
    fake(12)->x = 100.0f;
    g_operated = 1;
    scanAll(server_);
    const SlgScoutPoint* p = server_->FindScoutPoint(40);
    ASSERT_NE(p, nullptr);
    // The ids are packed from the front, and -1 marks the first free place.
    EXPECT_EQ(p->units[0], 10);
    EXPECT_EQ(p->units[1], 11);
    EXPECT_EQ(p->units[2], -1);
    ASSERT_NE(entry(0, 10), nullptr);
    EXPECT_EQ(entry(0, 10)->sightings, 1);  // a point's sight is forced
    EXPECT_EQ(entry(0, 12), nullptr);
    // 11 leaves the radius while 10 stays: 11 is released and lost, 10 kept.
    fake(11)->x = 150.5f;
    // Counted just before the second scan, so the single new packet is the release of 11; unit 10,
    // still inside, causes none.
    const size_t sent = g_sent.size();
    scanAll(server_);
    EXPECT_EQ(p->units[0], 10);
    EXPECT_EQ(p->units[1], -1);
    EXPECT_EQ(entry(0, 11), nullptr);
    EXPECT_NE(entry(0, 10), nullptr);
    ASSERT_EQ(g_sent.size(), sent + 1);  // the unsee for the point
    EXPECT_EQ(g_sent.back()[5], 3);
    // The operated unit of side 0 is not watched by a point of side 0.
    EXPECT_EQ(server_->watchingPoint, 0);
    // An operated unit of side 1 inside the point: the point watches it, and the members hear.
    g_units[4] = {1, 0, 10, 0, 0, 100.0f, 0.0f, 0.0f};
    // Unit 4 is hostile to the point's side and stands on its centre, so the operated unit is now
    // one that the point can watch.
    g_operated = 4;
    scanAll(server_);
    EXPECT_EQ(server_->watchingPoint, 40);
    int32_t watch = 0;
    // Watch packets have id 1 and carry the point at offset 8. Each match overwrites the last, so
    // the value left is the most recent one sent.
    for (const std::vector<uint8_t>& b : g_sent)
        if (b[4] == 4 && b[5] == 1)
            std::memcpy(&watch, &b[8], 4);
    EXPECT_EQ(watch, 40);
    fake(4)->x = 300.0f;
    scanAll(server_);
    EXPECT_EQ(server_->watchingPoint, 0);
    EXPECT_EQ(p->units[1], -1);
}

TEST_F(ScoutServerTest, RemovingTheHeadPointByIdKeepsTheRest) {
    const float at[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int32_t id : {1, 2, 3})
        server_->SetScoutPoint(id, 0, 0, at);
    // Read before scanning, since the countdown runs down with the frames.
    EXPECT_EQ(server_->FindScoutPoint(3)->countdown, 15);  // 5 more than the head before it
    scanAll(server_);
    ASSERT_NE(entry(0, 10), nullptr);
    // New points go in front, so 3 heads the list and its removal must make 2 the head, still
    // linked to 1.
    server_->RemoveScoutPoint(3);  // the head
    EXPECT_EQ(server_->GetScoutPointCount(), 2);
    EXPECT_EQ(server_->FindScoutPoint(3), nullptr);
    ASSERT_NE(server_->FindScoutPoint(2), nullptr);
    ASSERT_NE(server_->FindScoutPoint(1), nullptr);
    EXPECT_EQ(server_->FindScoutPoint(2)->next, server_->FindScoutPoint(1));
    // Id 0 removes all the points at once, so it cannot name a single one; watchingPoint likewise
    // uses 0 for no point.
    server_->RemoveScoutPoint(0);
    EXPECT_EQ(server_->GetScoutPointCount(), 0);
    EXPECT_EQ(server_->FindScoutPoint(1), nullptr);
}

}  // namespace
