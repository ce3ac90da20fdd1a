/*
 * Runs an attack server one update at a time and reads the results from the attacks, from their
 * shots and from captured packets. The fixture swaps the outside world for hooks: sent packets go
 * to a list, the line of fire answers with hits the test has set, and an area query returns a list
 * the test has filled. A test sets the hits, creates an attack, asks it for shots and then calls
 * update, because aiming, path finding and hit packets come from later updates and not from
 * NewShot. The candidate list at the end needs none of this and stands on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "tarn/framework/TaskSystem.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/battle/SlgBulletAttack.h"
#include "tarn/slg/battle/SlgCoopAttackCandidates.h"
#include "tarn/slg/battle/tests/DamageTestSupport.h"
#include "tarn/slg/core/network/NetworkMatch.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/sv/SvGraphicsSystem.h"

using damagetest::DamageTestBase;

namespace {

class Root : public Task {
  public:
    explicit Root(TaskSystem* s) : Task(s) {}
};

// The send hook is a plain function with no test object to write to, so the packets go into a
// static list. It outlives each test, which is why SetUp clears it.
struct Packets {
    static inline std::vector<std::vector<uint8_t>> sent;
};
// Copies the whole packet as raw bytes, header included. p->size has to count the header too,
// since the copy starts at p.
void capturePacket(SlgNetCmdHeader* p) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    Packets::sent.emplace_back(b, b + p->size);
}

// The units and objects an area query finds (the test's list).
struct Area {
    static inline std::vector<std::pair<int32_t, int32_t>> found;  // {kind, id}
};
// Ignores the centre and radius it is given and reports the test's list in order. Each position is
// made from the id, so object 301 lies at x = 301 and can't be mistaken for another entry.
int32_t queryArea(int32_t, const SvVector*, float, int32_t* kinds, int32_t* ids,
                  SvVector* positions, int32_t max) {
    int32_t n = 0;
    for (const auto& [kind, id] : Area::found) {
        // The three output arrays have room for max entries, so a longer list is cut here.
        if (n == max)
            break;
        kinds[n] = kind;
        ids[n] = id;
        positions[n] = {static_cast<float>(id), 0.0f, 0.0f, 1.0f};
        ++n;
    }
    return n;
}
const SlgShotEffectHooks kEffects = [] {
    // Every hook other than the area query starts out null. The whiz test copies this table and
    // adds its own.
    SlgShotEffectHooks h = {};
    h.queryArea = &queryArea;
    return h;
}();

class Match : public NetworkMatch {};

}  // namespace

class SlgAttackServerTest : public DamageTestBase {
  protected:
    void SetUp() override {
        DamageTestBase::SetUp();
        // The root task is built on the system and the server on the root. TearDown deletes just
        // the system, so a test must not delete the server itself.
        system_ = new TaskSystem(0);
        root_ = new Root(system_);
        server_ = new SlgAttackServer(root_);
        Packets::sent.clear();
        Area::found.clear();
        NetworkSetSendHooks(capturePacket, nullptr, nullptr);
        SlgSetLineOfFireHooks(damagetest::lineOfFire());
        SlgSetShotEffectHooks(&kEffects);
    }
    void TearDown() override {
        // The effect and send hooks are taken out before the system goes, so deleting the tasks
        // reaches neither the test's effect hooks nor its packet list.
        SlgSetShotEffectHooks(nullptr);
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        delete system_;
        DamageTestBase::TearDown();
    }
    // Unit 1 at the origin aims with weapon `weapon` at unit 2, 150 ahead.
    SlgBulletAttack* aimAtTarget(int32_t weapon) {
        // The result is null if the server refuses the description, as a cast of null stays null;
        // callers check it before use. Scattering is switched off so that end points can be
        // compared as exact numbers. The assignment replaces the whole set of debug switches.
        add(1, soldier(weapon));
        add(2, soldier(), 0, 0, 150);
        damagetest::debugOn() = {"Shot no scattering"};
        SlgBulletAttackParam p;
        p.SetAttackerUnit(1, 0);
        p.area = 0;
        p.flags |= SlgBulletAttackParam::kUnitAim;
        p.targetUnitId = 2;
        return static_cast<SlgBulletAttack*>(server_->CreateAttack(p));
    }
    // Steps the server directly, without running the task system, so one call is exactly one
    // server update.
    void update() { server_->Phase2Begin(); }

    TaskSystem* system_ = nullptr;
    Task* root_ = nullptr;
    SlgAttackServer* server_ = nullptr;
    NetworkProcess* network_ = nullptr;
};

// The id holds the member number above a 12-bit counter: member 2 and count 1 give 0x2001. The
// loop makes 4094 more ids, which brings the counter to 4095 (0xFFF). The next one wraps to 0,
// giving 0x2000, and does not carry into the member bits.
TEST_F(SlgAttackServerTest, AttackIdsWrapAfter4095WithTheMemberAbove) {
    auto netSystem = std::make_unique<TaskSystem>();
    network_ = new NetworkProcess(new Task(netSystem.get()));
    // The process owns its match.
    auto* match = new Match();
    match->myMemberId = 2;
    network_->SetMatch(match);
    EXPECT_EQ(static_cast<uint16_t>(server_->NewAttackId()), 0x2001);
    for (int i = 2; i <= 4095; ++i)
        server_->NewAttackId();
    EXPECT_EQ(static_cast<uint16_t>(server_->NewAttackId()), 0x2000);
    EXPECT_EQ(static_cast<uint16_t>(server_->NewAttackId()), 0x2001);
    // The match is detached and the process deleted while netSystem still exists; netSystem goes
    // at the end of this body, before TearDown runs.
    network_->SetMatch(nullptr);
    delete network_;
    network_ = nullptr;
}

// Four shots against three rounds a line: shots 0 to 2 share the first line and its end point at z
// = 150, and shot 3 needs a line of its own. The request count shows the order: target search,
// muzzle line, then the second search for shot 3.
TEST_F(SlgAttackServerTest, ThreeRoundsPerLineOfFireShareOneEndPoint) {
    damagetest::hits() = {hitOn(2, 1001, 0, 0, 150)};
    SlgBulletAttack* attack = aimAtTarget(51);  // weapon type 1: three rounds a line
    ASSERT_NE(attack, nullptr);
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(attack->NewShot(), nullptr);
    EXPECT_EQ(attack->GetShotCount(), 4);
    // The first update aims and searches; the second finds the path for a line of three.
    update();
    update();
    // The muzzle line after the search runs over the weapon's whole range (200), not just to
    // the point the search found (150), which it would stop on and miss.
    ASSERT_GE(damagetest::LineOfFire::lengths.size(), 2u);
    // Entry 0 is the target search and entry 1 the muzzle line.
    EXPECT_FLOAT_EQ(damagetest::LineOfFire::lengths[1], 200.0f);
    std::vector<SlgBulletShot*> shots;
    for (SlgAttackShot* s = attack->shotHead; s; s = s->next)
        shots.push_back(static_cast<SlgBulletShot*>(s));
    ASSERT_EQ(shots.size(), 4u);
    // A shot id is the attack id in the upper 16 bits and the shot's number, counted from 1, in
    // the lower. Attack 0x2001 would give its first shot 0x20010001.
    EXPECT_EQ(shots[0]->shotId, (static_cast<uint16_t>(attack->attackId) << 16) | 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(shots[i]->hasPath);
        EXPECT_FLOAT_EQ(shots[i]->endPoint.z, 150.0f);
    }
    // The fourth waits for a new aim: a second target search was queued.
    EXPECT_FALSE(shots[3]->hasPath);
    EXPECT_EQ(damagetest::LineOfFire::requests, 3);
    update();
    EXPECT_TRUE(shots[3]->hasPath);
    // The start packet went out once.
    int starts = 0;
    // Bytes 4 and 5 of the header tell the packets apart: 2 and 22 here, 2 and 24 for the hit
    // packet in the area test. The comparison adds 1 for each match.
    for (const auto& p : Packets::sent)
        starts += p[4] == 2 && p[5] == 22;
    EXPECT_EQ(starts, 1);
}

// The hit lies at the muzzle itself, so the path has no length and no direction can be worked out
// from it. The shot must fall back to (0, 0, 1) with length 1.
TEST_F(SlgAttackServerTest, ABulletAimedAtTheMuzzleFliesOneAlongZ) {
    damagetest::hits() = {hitOn(-1, 1001, 0, 0, 0)};
    // A hit with unit -1 and an instance id stands for a map object, which the target kind and the
    // packet's target id 300 confirm below.
    damagetest::hits()[0].instanceId = 300;
    SlgBulletAttack* attack = aimAtTarget(50);
    ASSERT_NE(attack, nullptr);
    attack->NewShot();
    // One update to aim and search, one to find the path.
    update();
    update();
    auto* shot = static_cast<SlgBulletShot*>(attack->shotHead);
    ASSERT_TRUE(shot->hasPath);
    EXPECT_FLOAT_EQ(shot->length, 1.0f);
    EXPECT_FLOAT_EQ(shot->direction.x, 0.0f);
    EXPECT_FLOAT_EQ(shot->direction.y, 0.0f);
    EXPECT_FLOAT_EQ(shot->direction.z, 1.0f);
    EXPECT_EQ(shot->targetKind, SlgHitItem::kTargetObject);
    // The fired shot sends its hit item (a map object) to the leader.
    update();
    ASSERT_FALSE(Packets::sent.empty());
    SlgAttackHitPacket hit;
    std::memcpy(&hit, Packets::sent.back().data(), Packets::sent.back().size());
    // The size follows the item count: 80 bytes ahead of the items and 64 for the single item.
    EXPECT_EQ(hit.header.size, 80u + 64u);
    EXPECT_EQ(hit.header.route, 2);
    EXPECT_EQ(hit.itemCount, 1);
    EXPECT_EQ(hit.items[0].targetId, 300);
    EXPECT_EQ(hit.items[0].flags & SlgHitItem::kDirectHit, SlgHitItem::kDirectHit);
}

TEST_F(SlgAttackServerTest, AnAreaAttackHitsItsTargetOutsideTheArea) {
    add(1, soldier());
    add(2, soldier(), 500, 0, 0);
    // Kind 1 is a unit and kind 2 a map object. Unit 2, the target, is left out of the list on
    // purpose, so it can reach the packet only as the attack's own target.
    Area::found = {{1, 7}, {2, 301}};
    SlgAreaAttackParam p;
    p.SetAttackerUnit(1, 0);
    p.area = 0;
    p.targetUnitId = 2;
    p.targetPoint = {500.0f, 0.0f, 0.0f, 1.0f};
    SlgAttack* attack = server_->CreateAttack(p);
    ASSERT_NE(attack, nullptr);
    attack->NewShot();
    // A single update is enough here, where the bullet attacks above need one to aim and another
    // for the path.
    update();
    SlgAttackHitPacket hit;
    bool found = false;
    // Picks the hit packet by its header bytes, so other packets may come before or after it.
    for (const auto& bytes : Packets::sent)
        if (bytes[4] == 2 && bytes[5] == 24) {
            std::memcpy(&hit, bytes.data(), bytes.size());
            found = true;
        }
    ASSERT_TRUE(found);
    // Two entries from the query in their order, then the target. Only the target carries the
    // direct hit flag; unit 7 does not.
    ASSERT_EQ(hit.itemCount, 3);
    EXPECT_EQ(hit.items[0].targetId, 7);
    EXPECT_EQ(hit.items[0].flags & SlgHitItem::kDirectHit, 0);
    EXPECT_EQ(hit.items[1].targetKind, SlgHitItem::kTargetObject);
    EXPECT_EQ(hit.items[2].targetId, 2);
    EXPECT_EQ(hit.items[2].flags & SlgHitItem::kDirectHit, SlgHitItem::kDirectHit);
    EXPECT_FLOAT_EQ(hit.items[2].position[0], 500.0f);
}

// A shot holds at most 16 hit items. The 17th request returns null and leaves the count at 16, so
// callers have to check the pointer.
TEST_F(SlgAttackServerTest, ShotsTakeSixteenHitItems) {
    SlgBulletAttack* attack = aimAtTarget(50);
    ASSERT_NE(attack, nullptr);
    SlgAttackShot* shot = attack->NewShot();
    for (int i = 0; i < 16; ++i)
        EXPECT_NE(SlgAttack::AddHitItem(shot), nullptr);
    EXPECT_EQ(SlgAttack::AddHitItem(shot), nullptr);
    EXPECT_EQ(shot->record.itemCount, 16);
}

TEST_F(SlgAttackServerTest, DescriptionsRecordsAndTheServersList) {
    add(1, soldier());
    SlgBulletAttackParam none;
    EXPECT_FALSE(none.IsValidDescription());
    EXPECT_EQ(server_->CreateAttack(none), nullptr);
    SlgBulletAttackParam unitAim;
    unitAim.SetAttackerUnit(1, 0x80);
    unitAim.area = 0;
    unitAim.flags |= SlgBulletAttackParam::kUnitAim;
    EXPECT_FALSE(unitAim.IsValidDescription());  // no target unit
    // The target id alone makes the description valid: unit 2 is never added in this test, and the
    // attack is created all the same.
    unitAim.targetUnitId = 2;
    SlgAttack* a = server_->CreateAttack(unitAim);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->weaponWord, 50);
    EXPECT_EQ(server_->FindAttackByAttacker(1), a);
    EXPECT_EQ(server_->FindAttack(a->attackId), a);
    // A record of another machine's attack makes a copy of the weapon type's kind.
    SlgAttackRecord r = a->attackRecord;
    // Member 3 and count 5 in the id layout of the first test, so it can't clash with the local
    // attack's id.
    r.attackId = 0x3005;
    SlgAttack* copy = server_->CreateAttackFromRecord(r);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->tag, 0x424b5441u);  // "ATKB"
    EXPECT_TRUE(copy->byteFlags & SlgAttack::kFromPacket);
    r.weaponWord = 300;  // no such weapon
    EXPECT_EQ(server_->CreateAttackFromRecord(r), nullptr);
    // The argument is a weapon type and not a weapon id: 51 here has nothing to do with weapon 51,
    // whose type is 1.
    EXPECT_EQ(SlgAttackKindOfWeaponType(28), 5);
    EXPECT_EQ(SlgAttackKindOfWeaponType(31), 0);
    EXPECT_EQ(SlgAttackKindOfWeaponType(51), 0);
    EXPECT_EQ(SlgAttackKindOfWeaponType(3), 1);
    // Removes the copy alone. The local attack stays in the list until DestroyAll, after which
    // neither pointer may be used.
    server_->DestroyAttack(0x3005);
    EXPECT_EQ(server_->FindAttack(0x3005), nullptr);
    server_->DestroyAll();
    EXPECT_EQ(server_->GetHead(), nullptr);
}

// ---- Co-operative attack candidates ----

TEST(SlgCoopAttackCandidatesTest, OfFourEquallyNearBondedUnitsTheFirstThreeStay) {
    // Building a list makes it the instance, even on the stack. It has three places, and an equal
    // candidate does not push out an earlier one, so 14 is dropped.
    SlgCoopAttackCandidates list;
    EXPECT_EQ(SlgCoopAttackCandidates::GetInstance(), &list);
    for (int32_t id : {11, 12, 13, 14})
        list.AddCandidate(id, 30.0f, 1);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetCandidateId(0), 11);
    EXPECT_EQ(list.GetCandidateId(1), 12);
    EXPECT_EQ(list.GetCandidateId(2), 13);
    // Kind 2 is bonded and 1 unbonded. An index outside the list, such as 3 with three entries or
    // -1, gives 0.
    EXPECT_EQ(list.GetCandidateKind(0), 2);
    EXPECT_EQ(list.GetCandidateKind(3), 0);
    EXPECT_EQ(list.GetCandidateKind(-1), 0);
    // Bonded before unbonded, nearer before farther.
    list.Clear();
    list.AddCandidate(21, 10.0f, 0);
    list.AddCandidate(22, 50.0f, 1);
    list.AddCandidate(23, 5.0f, 0);
    // Before this call the order is 22, 23, 21. Unit 24 is bonded and nearer than 22, so it goes
    // first and 21, the farther unbonded unit, falls out.
    list.AddCandidate(24, 20.0f, 1);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetCandidateId(0), 24);
    EXPECT_EQ(list.GetCandidateId(1), 22);
    EXPECT_EQ(list.GetCandidateId(2), 23);
    EXPECT_EQ(list.GetCandidateKind(2), 1);
    EXPECT_EQ(list.GetCandidateUnit(5), nullptr);
}

namespace {

// The hooks below are lambdas without captures, so what they answer and record has to be static.
struct Whiz {
    static inline SvVector interest = {0.0f, 0.0f, 0.0f, 1.0f};
    static inline int camera = 1;
    static inline int plain = 1;
    static inline std::vector<int32_t> sounds;
};
SlgShotEffectHooks whizHooks() {
    SlgShotEffectHooks h = kEffects;
    h.playSe3D = [](int32_t id, const SvVector*) { Whiz::sounds.push_back(id); };
    h.whizzes = [](const BmWeaponEntry*) { return Whiz::plain; };
    // The point is written even when there is no camera; the return value alone says whether it
    // counts. The last case relies on this, with its point right on the path.
    h.cameraInterest = [](SvVector* out) {
        *out = Whiz::interest;
        return Whiz::camera;
    };
    return h;
}

}  // namespace

// A plain tracer whizzes once as it passes the point the camera looks at.
TEST_F(SlgAttackServerTest, AShotWhizzesOnceAsItPassesTheCamerasPointOfInterest) {
    const SlgShotEffectHooks hooks = whizHooks();
    SlgSetShotEffectHooks(&hooks);
    struct Case {
        SvVector interest;
        int camera, plain, whizzes;
    };
    // The shot flies from z = 0 to 150. The first point is passed at 75, five units to the side;
    // the one at -20 is never passed.
    const Case cases[] = {
        {{0.0f, 5.0f, 75.0f, 1.0f}, 1, 1, 1},   // beside the path, halfway
        {{0.0f, 0.0f, 75.0f, 1.0f}, 1, 0, 0},   // another shot effect
        {{0.0f, 0.0f, -20.0f, 1.0f}, 1, 1, 0},  // behind the muzzle
        {{0.0f, 0.0f, 75.0f, 1.0f}, 0, 1, 0},   // no camera
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interest.z);
        Whiz::interest = c.interest;
        Whiz::camera = c.camera;
        Whiz::plain = c.plain;
        Whiz::sounds.clear();
        damagetest::hits() = {hitOn(2, 1001, 0, 0, 150)};
        SlgBulletAttack* attack = aimAtTarget(50);
        ASSERT_NE(attack, nullptr);
        attack->NewShot();
        auto* shot = static_cast<SlgBulletShot*>(attack->shotHead);
        // The limit turns a shot that never reaches state 4 into a failed check instead of an
        // endless loop.
        for (int i = 0; i < 2000 && shot->state < 4; ++i)
            update();
        ASSERT_GE(shot->state, 4);
        // Counts this one sound id, so other sounds the shot plays do not matter.
        EXPECT_EQ(std::count(Whiz::sounds.begin(), Whiz::sounds.end(), 300034), c.whizzes);
        server_->DestroyAttack(attack->attackId);
    }
}
