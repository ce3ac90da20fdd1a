// The flame, radiation and ballistic attack kinds: shells over a line of fire that answers from
// planes (the ground and walls), fans and flames over units made of collision spheres.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionEntity.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/slg/battle/SlgAttackKindHooks.h"
#include "tarn/slg/battle/SlgBallisticAttack.h"
#include "tarn/slg/battle/SlgFlameAttack.h"
#include "tarn/slg/battle/SlgRadiationAttack.h"
#include "tarn/slg/battle/tests/DamageTestSupport.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

using damagetest::DamageTestBase;
using damagetest::units;

namespace {

struct Sent {
    static inline std::vector<std::vector<uint8_t>> all;     // to every machine
    static inline std::vector<std::vector<uint8_t>> others;  // to the other machines
};
void toAll(SlgNetCmdHeader* p) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    Sent::all.emplace_back(b, b + p->size);
}
void toOthers(SlgNetCmdHeader* p) {
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    Sent::others.emplace_back(b, b + p->size);
}
std::vector<SlgAttackHitPacket> hitPackets() {
    std::vector<SlgAttackHitPacket> out;
    for (const auto& bytes : Sent::all)
        if (bytes[4] == 2 && bytes[5] == 24) {
            out.emplace_back();
            std::memcpy(&out.back(), bytes.data(), bytes.size());
        }
    return out;
}

// A plane the shells meet: points p with n . p = d, hit from the side n points to.
struct Plane {
    SvVector n;
    float d;
};

// The line of fire over planes: a request finishes at once with its nearest crossing.
struct Ground {
    static inline std::vector<Plane> planes;
    static inline std::vector<SlgCollisionHitRecord> results;
    static inline int32_t cancelled = 0;
    static inline int32_t finishMode = 0;
    static inline int32_t skipped = -2;
};
int32_t addRequest(const SvVector* o, const SvVector* dir, int32_t, uint32_t, int32_t, int32_t,
                   float) {
    SlgCollisionHitRecord r;
    float best = 2.0f;
    for (const Plane& p : Ground::planes) {
        const float along = p.n.x * dir->x + p.n.y * dir->y + p.n.z * dir->z;
        if (along >= 0.0f)
            continue;
        const float s = (p.d - (p.n.x * o->x + p.n.y * o->y + p.n.z * o->z)) / along;
        if (s < 0.0f || s > 1.0f || s >= best)
            continue;
        best = s;
        r.valid = 1;
        r.point = {o->x + dir->x * s, o->y + dir->y * s, o->z + dir->z * s, 1.0f};
        r.vector = p.n;
        r.unitId = -1;
    }
    Ground::results.push_back(r);
    return static_cast<int32_t>(Ground::results.size());
}
const SlgLineOfFireHooks kGround = {
    &addRequest,
    [](int32_t, const SlgCollisionHitListItem* items) -> int {
        Ground::skipped = items ? items->ignoreUnitId : -2;
        return 1;
    },
    [](int32_t id) -> const SlgCollisionHitRecord* { return &Ground::results[size_t(id - 1)]; },
    [](int32_t) -> int { return 1; },
    [](int32_t, int32_t mode, int32_t) -> int {
        Ground::finishMode = mode;
        return 1;
    },
    [](int32_t, int32_t) -> int {
        ++Ground::cancelled;
        return 1;
    },
};

// The effects: every start gives a new handle; every effect has ended.
struct Effects {
    static inline std::vector<SlgEffectRequest> hits;
    // The direction of each hit request (the request points at its caller's vector).
    static inline std::vector<SvVector> directions;
    static inline std::vector<std::pair<int32_t, int32_t>> attached;  // {handle, unit}
    static inline std::vector<int32_t> sounds;
    static inline int32_t next = 0;
    static inline int32_t muzzles = 0;
    static inline bool running = false;  // every effect still runs
};
const SlgAttackKindHooks kEffects = {
    [] { return 1; },
    [](int32_t, const BmWeaponEntry*, int32_t, int32_t) -> int32_t {
        ++Effects::muzzles;
        return ++Effects::next;
    },
    [](const BmWeaponEntry*, int32_t) -> int32_t { return ++Effects::next; },
    [](const SlgEffectRequest* r) -> int32_t {
        Effects::hits.push_back(*r);
        Effects::directions.push_back(r->direction ? *r->direction : SvVector{0, 0, 0, 0});
        return ++Effects::next;
    },
    [](int32_t handle, int32_t unit) { Effects::attached.emplace_back(handle, unit); },
    [](int32_t, const SvMatrix*) {},
    [](int32_t, const SvVector*) {},
    [](int32_t, const BmWeaponEntry*) {},
    [](int32_t) {},
    [](int32_t) -> int { return Effects::running ? 0 : 1; },
    [](int32_t id, const SvVector*) -> int32_t {
        Effects::sounds.push_back(id);
        return 7;
    },
    [](int32_t) {},
    // The attacker's fan starts at (0, 1, 0) facing +z, level.
    [](int32_t, SvVector* origin, int32_t* pitch, int32_t* heading) -> int {
        *origin = {0.0f, 1.0f, 0.0f, 1.0f};
        *pitch = 0;
        *heading = 0;
        return 1;
    },
    [](int32_t, SvVector* out) -> int {
        *out = {0.0f, 0.0f, 0.0f, 0.0f};
        return 1;
    },
};

class Root : public Task {
  public:
    explicit Root(TaskSystem* s) : Task(s) {}
};

// Weapons 60-66: types 11, 12, 25, 47, 18 and 19 (shells, range radius 5), 20 (flame, raw
// range 30); 70 and 71: type 14 (radiation, range 50, margin 0.5) with a fan 60 and 0 degrees
// wide.
constexpr int32_t kShellTypes[] = {11, 12, 25, 47, 18, 19};
constexpr int32_t kFlame = 66;
constexpr int32_t kFan = 70;
constexpr int32_t kNoFan = 71;

}  // namespace

class SlgAttackKindsTest : public DamageTestBase {
  protected:
    void addRecords(std::vector<tarnfix::QzeRecord>& records) override {
        for (int16_t i = 0; i < 6; ++i)
            records.push_back(weapon(int16_t(60 + i), kShellTypes[i]).f32(32, 5.0f));
        records.push_back(weapon(kFlame, 20).f32(56, 30.0f));
        records.push_back(weapon(kFan, 14).f32(56, 50.0f).f32(36, 0.5f).f32(40, 60.0f));
        records.push_back(weapon(kNoFan, 14).f32(56, 50.0f).f32(36, 0.5f).f32(40, 0.0f));
        for (int32_t type : {11, 12, 14, 18, 19, 20, 25, 47})
            records.push_back(R("BmQzWeaponTypeInfo", 24).i32(0, type));
    }
    static R weapon(int16_t number, int32_t type) {
        return R("BmQzWeaponInfo", 128).i32(16, type).f32(56, 200.0f).i16(82, number);
    }
    void SetUp() override {
        DamageTestBase::SetUp();
        BmGameHeapsCreate();
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        SvSetFrameInterval(2);
        SvSetRefreshRate(59.94f);
        system_ = new TaskSystem(0);
        root_ = new Root(system_);
        collision_ = new KdCollisionServer(root_, 6);
        // A flat ground of 640 by 640 around the origin.
        fieldData_ = std::make_unique<tarnfix::GuestBuffer>(tarnfix::heightData(
            65, 65, 10.0f, 1.0f, 0, 0, 0, std::vector<uint8_t>(size_t(65 * 65), 0)));
        field_ = std::make_unique<KdHeightField>(fieldData_->data(), uint32_t(fieldData_->size()));
        collision_->SetGroupField(0, field_.get());
        server_ = new SlgAttackServer(root_);
        Sent::all.clear();
        Sent::others.clear();
        Ground::planes.clear();
        Ground::results.clear();
        Ground::cancelled = Ground::finishMode = 0;
        Effects::hits.clear();
        Effects::directions.clear();
        Effects::attached.clear();
        Effects::sounds.clear();
        Effects::next = Effects::muzzles = 0;
        Effects::running = false;
        NetworkSetSendHooks(toAll, toOthers, nullptr);
        SlgSetLineOfFireHooks(&kGround);
        SlgSetAttackKindHooks(&kEffects);
    }
    void TearDown() override {
        SlgSetAttackKindHooks(nullptr);
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        delete system_;
        SvObjectManager::Update();
        SvObjectManager::Destroy();
        BmGameHeapsDestroy();
        DamageTestBase::TearDown();
    }
    void update() { server_->Phase2Begin(); }

    // A shell of weapon `weapon` by unit 1 from `from` with `velocity`, `ticks` long.
    SlgBallisticShot* shell(int32_t weapon, SvVector from, SvVector velocity, int32_t ticks) {
        add(1, soldier(weapon));
        SlgBallisticAttackParam p;
        p.SetAttackerUnit(1, 0);
        p.area = 0;
        SvMtxIdentity(&p.launchMatrix);
        SvMtxSetTranslation(&p.launchMatrix, &from);
        p.launchVelocity = velocity;
        p.flightDuration = ticks;
        p.flags |= SlgBallisticAttackParam::kLaunchSet;
        SlgAttack* a = server_->CreateAttack(p);
        EXPECT_NE(a, nullptr);
        return a ? static_cast<SlgBallisticShot*>(a->NewShot()) : nullptr;
    }

    // A unit body of collision spheres {offset, radius, material} at `at`.
    struct Part {
        SvVector offset;
        float radius;
        int32_t material;
    };
    KdCollisionEntity* body(int32_t id, SvVector at, const std::vector<Part>& parts,
                            int character = 1) {
        auto* e = new KdCollisionEntity(root_);
        e->CreateActor();
        *e->GetPositionRef() = at;
        e->MarkMatrixDirty();
        KdCollisionActor* a = e->GetActor();
        a->SetUserValue(0, 1);
        a->SetUserValue(1, id);
        a->AllocateNodes(1);
        const SvVector zero = {0.0f, 0.0f, 0.0f, 1.0f};
        a->AddSphere(-1, &zero, KdCollisionShape::kBounding, nullptr, 3.0f, a->GetNode(0));
        for (const Part& p : parts) {
            const int32_t attributes[3] = {p.material, 0, 0};
            a->AddSphere(-1, &p.offset, 0x110, attributes, p.radius, a->GetNode(0));
        }
        collision_->UpdateCells(a);
        add(id, soldier(), at.x, at.y, at.z).character = character;
        return e;
    }
    SlgAttack* fan(int32_t weapon) {
        add(1, soldier(weapon));
        SlgRadiationAttackParam p;
        p.SetAttackerUnit(1, 0);
        p.area = 0;
        return server_->CreateAttack(p);
    }

    TaskSystem* system_ = nullptr;
    Task* root_ = nullptr;
    KdCollisionServer* collision_ = nullptr;
    SlgAttackServer* server_ = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> fieldData_;
    std::unique_ptr<KdHeightField> field_;
};

// ---- Ballistic ----

TEST_F(SlgAttackKindsTest, AShellFollowsTheGravityArcInSinglePrecision) {
    const SvVector p0 = {5.0f, 10.0f, -3.0f, 1.0f};
    const SvVector v = {30.0f, 40.0f, 12.0f, 0.0f};
    SlgBallisticShot* s = shell(60, p0, v, 40);
    ASSERT_NE(s, nullptr);
    for (int update = 1; update <= 19; ++update) {
        server_->Phase2Begin();
        // Ticks grow by 2 an update at 30 frames a second.
        const int32_t ticks = 2 * update;
        ASSERT_EQ(s->ticks, ticks);
        const float t = float(ticks) / 59.94f;
        EXPECT_FLOAT_EQ(s->position.x, p0.x + v.x * t) << update;
        EXPECT_FLOAT_EQ(s->position.y, p0.y + v.y * t + -49.0f * t * t) << update;
        EXPECT_FLOAT_EQ(s->position.z, p0.z + v.z * t) << update;
    }
    // The fire notice went out first with the launch point; the path is tested without the
    // shooter, and the first hit ends a request.
    std::vector<SlgAttackHitPacket> hits = hitPackets();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].packetKind, 1);
    EXPECT_FLOAT_EQ(hits[0].origin[0], 5.0f);
    EXPECT_EQ(hits[0].stateFlags & 1u, 1u);
    EXPECT_EQ(Ground::skipped, 1);
    EXPECT_EQ(Ground::finishMode, 1);
    // Out of time the shell ends where it is: the impact is sent from there.
    const SvVector last = s->position;
    server_->Phase2Begin();
    hits = hitPackets();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].packetKind, 2);
    EXPECT_FLOAT_EQ(hits[1].origin[0], last.x);
    EXPECT_FLOAT_EQ(hits[1].origin[1], last.y);
    EXPECT_FLOAT_EQ(hits[1].origin[2], last.z);
    EXPECT_EQ(Effects::hits.size(), 1u);
    EXPECT_EQ(Effects::hits[0].kind, 10);
}

TEST_F(SlgAttackKindsTest, ShellsBounceAndTumbleByWeaponType) {
    struct Case {
        int32_t weapon, type;
        bool bounces;
        int32_t tumblePerUpdate;  // before the bounce
    };
    const Case cases[] = {{60, 11, false, 0}, {61, 12, false, 0},   {62, 25, false, 0},
                          {63, 47, false, 0}, {64, 18, true, 3640}, {65, 19, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        server_->DestroyAll();
        units().clear();
        Sent::others.clear();
        // A wall across x = 20 facing the shell, flying level along +x.
        Ground::planes = {{{-1.0f, 0.0f, 0.0f, 0.0f}, -20.0f}};
        SlgBallisticShot* s =
            shell(c.weapon, {0.0f, 50.0f, 0.0f, 1.0f}, {100.0f, 0.0f, 0.0f, 0.0f}, 200);
        ASSERT_NE(s, nullptr);
        server_->Phase2Begin();
        EXPECT_EQ(s->tumbleAngle, c.tumblePerUpdate);
        int updates = 1;
        while (s->bounceCount == 0 && !s->landed && updates < 40) {
            server_->Phase2Begin();
            ++updates;
        }
        ASSERT_LT(updates, 40);
        // The last hit of the path on the wall, and the point 1 unit back along the path.
        const SlgCollisionHitRecord* wall = nullptr;
        for (const SlgCollisionHitRecord& r : Ground::results)
            if (r.valid)
                wall = &r;
        ASSERT_NE(wall, nullptr);
        EXPECT_FLOAT_EQ(wall->point.x, 20.0f);
        const auto oneBack = [&](const SvVector& p) {
            SvVector d;
            SvVec3Diff(&d, &wall->point, &p);
            EXPECT_NEAR(SvVec3GetLength(&d), 1.0f, 1e-5f);
            EXPECT_LT(p.x, 20.0f);
            EXPECT_GT(p.x, 19.0f);
        };
        if (!c.bounces) {
            EXPECT_EQ(s->landed, 1);
            oneBack(s->endPoint);
            EXPECT_EQ(s->tumbleAngle, 0);
            EXPECT_TRUE(Sent::others.empty());
            continue;
        }
        // Off the map: v - 1.6 (n . v) n from 1 unit back along the path, with the time left.
        const float t = s->testTime;
        EXPECT_FLOAT_EQ(s->launchVelocity.x, 100.0f - 160.0f);
        EXPECT_FLOAT_EQ(s->launchVelocity.y, -98.0f * t);
        EXPECT_FLOAT_EQ(s->launchVelocity.z, 0.0f);
        SvVector from;
        SvMtxGetTranslation(&from, &s->launchMatrix);
        oneBack(from);
        EXPECT_EQ(s->ticks, 0);
        ASSERT_EQ(Sent::others.size(), 1u);
        SlgShotTrajectoryPacket arc;
        ASSERT_EQ(Sent::others[0].size(), 64u);
        std::memcpy(&arc, Sent::others[0].data(), 64);
        EXPECT_EQ(arc.header.category, 2);
        EXPECT_EQ(arc.header.id, 46);
        EXPECT_FLOAT_EQ(arc.velocity[0], -60.0f);
        EXPECT_EQ(arc.stateFlags & 0x8u, 0x8u);
        EXPECT_EQ(s->record.stateFlags & 0x8u, 0u);
        // After the bounce a type-18 shell tumbles at half the rate.
        const int32_t before = s->tumbleAngle;
        server_->Phase2Begin();
        EXPECT_EQ(s->tumbleAngle - before, c.tumblePerUpdate / 2);
        EXPECT_EQ(s->record.stateFlags & 0x4u, c.type == 18 ? 0x4u : 0u);
    }
}

TEST_F(SlgAttackKindsTest, AShellLandsOnFlatGroundAndHitsWhatIsNear) {
    Ground::planes = {{{0.0f, 1.0f, 0.0f, 0.0f}, 0.0f}};
    body(2, {31.0f, 0.0f, 0.0f, 1.0f}, {{{0.0f, 1.0f, 0.0f, 1.0f}, 1.0f, 1001}});
    body(3, {60.0f, 0.0f, 0.0f, 1.0f}, {{{0.0f, 1.0f, 0.0f, 1.0f}, 1.0f, 1001}});
    // A type-18 shell bounces only off steep ground: it lands here.
    SlgBallisticShot* s = shell(64, {0.0f, 30.0f, 0.0f, 1.0f}, {40.0f, 0.0f, 0.0f, 0.0f}, 600);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 60 && !s->landed; ++i)
        server_->Phase2Begin();
    EXPECT_EQ(s->bounceCount, 0);
    EXPECT_EQ(s->landed, 1);
    EXPECT_FLOAT_EQ(s->impactNormal.y, 1.0f);
    // The next update comes down; with every effect ended the shell is done at once.
    server_->Phase2Begin();
    EXPECT_EQ(server_->GetHead()->shotHead, nullptr);
    std::vector<SlgAttackHitPacket> hits = hitPackets();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].packetKind, 2);
    // It falls 30 in about 0.78 s, 31 along x: unit 2 lies within the range radius 5 there, unit 3
    // does not.
    ASSERT_EQ(hits[1].itemCount, 1);
    EXPECT_EQ(hits[1].items[0].targetId, 2);
    EXPECT_EQ(hits[1].items[0].targetKind, 1);
    EXPECT_FLOAT_EQ(hits[1].items[0].position[0], 31.0f);
    EXPECT_NEAR(hits[1].origin[0], 31.0f, 1.5f);
    EXPECT_NEAR(hits[1].origin[1], 0.0f, 1.0f);
    // Destroyed with a request pending, a shell gives it up.
    SlgBallisticShot* second = shell(64, {0.0f, 30.0f, 0.0f, 1.0f}, {40.0f, 0.0f, 0.0f, 0.0f}, 600);
    server_->Phase2Begin();
    ASSERT_NE(second->request, 0);
    server_->DestroyAll();
    EXPECT_EQ(Ground::cancelled, 1);
}

// ---- Flame ----

TEST_F(SlgAttackKindsTest, AFlameHitsEveryUnitOncePerAttack) {
    add(1, soldier(kFlame));
    add(2, soldier(), 0, 0, 10);
    add(3, soldier(), 5, 0, 10).character = 0;
    add(4, soldier(), 0, 0, 10).hp = 0;
    SlgFlameAttackParam p;
    p.SetAttackerUnit(1, 0);
    p.area = 0;
    SlgAttack* attack = server_->CreateAttack(p);
    ASSERT_NE(attack, nullptr);
    auto* flame = SlgFlameAttack::FindByAttacker(1);
    ASSERT_EQ(flame, attack);
    const SvVector path = {0.0f, 1.0f, 8.0f, 1.0f};
    const SvVector at = {0.0f, 1.0f, 10.0f, 1.0f};
    // No shot yet: nothing is hit.
    EXPECT_EQ(flame->FlameHit(units()[2], path, at, 10.0f), 0);
    ASSERT_NE(attack->NewShot(), nullptr);
    // The flame burns while its effect runs.
    Effects::running = true;
    update();
    EXPECT_EQ(Effects::muzzles, 1);
    EXPECT_EQ(Effects::sounds, std::vector<int32_t>{300029});
    int hits = 0;
    for (int i = 0; i < 10; ++i)
        hits += flame->FlameHit(units()[2], path, at, 10.0f);
    EXPECT_EQ(hits, 1);
    // Beyond the raw range or without body points: not hit and not remembered.
    EXPECT_EQ(flame->FlameHit(units()[3], path, at, 30.5f), 0);
    EXPECT_EQ(flame->FlameHit(units()[4], path, at, 10.0f), 0);
    EXPECT_FALSE(flame->IsHit(3));
    // A vehicle touched later is hit too, without a burn.
    EXPECT_EQ(flame->FlameHit(units()[3], path, at, 30.0f), 1);
    ASSERT_EQ(Effects::hits.size(), 1u);
    EXPECT_EQ(Effects::hits[0].unitId, 2);
    EXPECT_FLOAT_EQ(Effects::directions[0].z, -2.0f);
    ASSERT_EQ(Effects::attached.size(), 1u);
    EXPECT_EQ(Effects::attached[0].second, 2);
    // The fire notice, then one impact packet for each unit hit, each with its own shot id.
    std::vector<SlgAttackHitPacket> packets = hitPackets();
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0].packetKind, 1);
    EXPECT_EQ(packets[0].itemCount, 0);
    for (int i : {1, 2}) {
        EXPECT_EQ(packets[size_t(i)].packetKind, 2);
        ASSERT_EQ(packets[size_t(i)].itemCount, 1);
        EXPECT_EQ(packets[size_t(i)].items[0].targetId, i == 1 ? 2 : 3);
        EXPECT_EQ(packets[size_t(i)].items[0].flags & SlgHitItem::kDirectHit,
                  SlgHitItem::kDirectHit);
        EXPECT_FLOAT_EQ(packets[size_t(i)].origin[2], 8.0f);
        EXPECT_EQ(packets[size_t(i)].shotId & 0xffff, i + 1);
    }
}

// ---- Radiation ----

TEST_F(SlgAttackKindsTest, ARadiationFanHitsHeadsBodiesAndWeakPoints) {
    struct Case {
        const char* what;
        std::vector<Part> parts;
        int character;
        int32_t effect;
    };
    const Part head = {{0.0f, 1.0f, 0.0f, 1.0f}, 0.3f, 1000};
    const Part body1 = {{0.0f, 0.6f, 0.0f, 1.0f}, 0.5f, 1001};
    const Part weak = {{0.0f, 1.0f, 0.0f, 1.0f}, 0.5f, 2001};
    const Part hull = {{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 2000};
    const Case cases[] = {
        {"a soldier's head", {body1, head}, 1, 7},
        {"a body alone", {body1}, 1, 5},
        {"a vehicle's weak point", {hull, weak}, 0, 11},
        {"a vehicle's hull alone", {hull}, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_->DestroyAll();
        Sent::all.clear();
        Effects::hits.clear();
        KdCollisionEntity* e = body(2, {0.0f, 0.0f, 20.0f, 1.0f}, c.parts, c.character);
        SlgAttack* a = fan(kFan);
        ASSERT_NE(a, nullptr);
        a->NewShot();
        update();
        std::vector<SlgAttackHitPacket> packets = hitPackets();
        // The fire notice, then the hits.
        ASSERT_EQ(packets.size(), 2u);
        EXPECT_EQ(packets[0].packetKind, 1);
        ASSERT_EQ(packets[1].itemCount, 1);
        EXPECT_EQ(packets[1].items[0].targetId, 2);
        EXPECT_FLOAT_EQ(packets[1].origin[1], 1.0f);
        ASSERT_EQ(Effects::hits.size(), 1u);
        EXPECT_EQ(Effects::hits[0].kind, c.effect);
        EXPECT_EQ(Effects::hits[0].unitId, 2);
        EXPECT_EQ(Effects::hits[0].flag, 1);
        // Type 14 sounds on every machine.
        EXPECT_EQ(Effects::sounds.back(), 300023);
        e->Kill();
    }
    // A fan 0 degrees wide hits nothing.
    server_->DestroyAll();
    Sent::all.clear();
    body(2, {0.0f, 0.0f, 20.0f, 1.0f}, {body1, head});
    SlgAttack* none = fan(kNoFan);
    none->NewShot();
    update();
    ASSERT_EQ(hitPackets().size(), 1u);
}

TEST_F(SlgAttackKindsTest, TheFanEdgeIsHalfItsWidth) {
    // A target 20 ahead at a bearing of 30 degrees, tested as a fan 40 units wide.
    const SvVector origin = {0.0f, 0.0f, 0.0f, 1.0f};
    const SvVector target = {10.0f, 0.0f, 17.320508f, 1.0f};
    const int32_t yaw = int32_t(std::atan2(target.x, target.z) * 10430.378f);
    struct Case {
        int32_t heading;
        int32_t answer;
    };
    const Case cases[] = {{yaw - 20, 0}, {yaw - 21, -1}, {yaw + 20, 0}, {yaw + 21, -1}};
    for (const Case& c : cases) {
        SlgRadiationTarget t;
        t.origin = origin;
        t.partA = target;
        t.radiusA = 0.5f;
        t.length = 50.0f;
        t.width = 40;
        t.heading = c.heading;
        SvVector out = {0.0f, 0.0f, 0.0f, 1.0f};
        EXPECT_EQ(SlgRadiationShot::TestTarget(t, &out), c.answer) << c.heading - yaw;
        if (c.answer == 0) {
            EXPECT_NEAR(out.x, target.x, 0.01f);
        }
    }
    // A whole target whose head lies outside the fan is missed even when its body is inside.
    SlgRadiationTarget t;
    t.origin = origin;
    t.partA = {30.0f, 0.0f, 1.0f, 1.0f};
    t.radiusA = 0.3f;
    t.partB = {0.0f, 0.0f, 20.0f, 1.0f};
    t.radiusB = 0.5f;
    t.length = 50.0f;
    t.width = 4096;
    t.whole = 1;
    SvVector out;
    EXPECT_EQ(SlgRadiationShot::TestTarget(t, &out), -1);
    t.whole = 0;
    EXPECT_EQ(SlgRadiationShot::TestTarget(t, &out), 1);
    EXPECT_NEAR(out.z, 20.0f, 0.01f);
    // Beyond the ray's length nothing is hit.
    t.length = 10.0f;
    EXPECT_EQ(SlgRadiationShot::TestTarget(t, &out), -1);
}
