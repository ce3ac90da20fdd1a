// Laid mines made by the mine manager over its own records: their resources by owner side, the
// contact that arms them through the contact command, the explosion once a listed unit leaves
// the outer radius, the units dropped from the list, the ground alignment and the manager's
// removal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/battle/tests/DamageTestUnit.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/EnMapMine.h"
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/map/SlgCollisionServer.h"
#include "tarn/slg/map/SlgMapEffects.h"
#include "tarn/slg/map/SlgMapMineManager.h"
#include "tarn/slg/map/SlgMapMultiDraw.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

namespace {

// A packet to all goes straight to this machine's handlers (offline); what goes to the others is
// only noted (the gimmick commands run here before they go out).
std::vector<std::pair<int32_t, int32_t>> g_sent;
// Noted before it is dispatched, so a command sent from inside a handler comes later in the list.
void loopBack(SlgNetCmdHeader* packet) {
    g_sent.emplace_back(packet->category, packet->id);
    NetworkDispatchPacket(packet);
}
void toOthers(SlgNetCmdHeader* packet) {
    g_sent.emplace_back(packet->category, packet->id);
}
// Counts since SetUp cleared the list, so a test can tell that a command was not sent a second
// time.
int32_t sentCount(int32_t category, int32_t id) {
    int32_t n = 0;
    for (const auto& p : g_sent)
        n += p.first == category && p.second == id ? 1 : 0;
    return n;
}

std::vector<int32_t> g_effects;
bool g_effectsEnded = false;
// The handle is the list's size after the push, so the first effect gets 1 and no handle is 0.
int32_t createEffect(int32_t kind, const SvMatrix*, int32_t, int32_t, int32_t) {
    g_effects.push_back(kind);
    return int32_t(g_effects.size());
}
// One switch ends all effects together, whichever handle is asked about.
int isEffectEnd(int32_t) {
    return g_effectsEnded ? 1 : 0;
}
void stopEffect(int32_t) {}
const SlgMapEffectHooks kEffects = {&createEffect, &isEffectEnd, &stopEffect};

damagetest::Unit g_units[3];
SlgDamageUnit* findUnit(int32_t id) {
    return id >= 1 && id <= 3 ? &g_units[id - 1] : nullptr;
}

// The collision side of a unit: its side and an actor that names it (user values 1 and id).
class SideUnit : public SlgCollisionObject {
  public:
    // User value 0 is 1 for a unit, where a mine's own actor has 2.
    SideUnit(Task* parent, int32_t id, int32_t side) : SlgCollisionObject(parent), side_(side) {
        CreateActor();
        GetActor()->SetUserValue(0, 1);
        GetActor()->SetUserValue(1, id);
    }
    int32_t GetSide() const override { return side_; }

  private:
    int32_t side_;
};

constexpr float kMineAt[3] = {50.0f, 0.0f, 50.0f};

// The units' collision actors, for the collision server's unit hooks.
SideUnit* g_actors[3] = {};
// Null for an id outside 1 to 3 and for a unit the test has not made.
KdCollisionActor* unitActor(int32_t id) {
    return id >= 1 && id <= 3 && g_actors[id - 1] ? g_actors[id - 1]->GetActor() : nullptr;
}
const SlgCollisionUnitHooks kUnitActors = {&unitActor, nullptr, nullptr};

}  // namespace

// Lays mines through the real manager and replaces what surrounds them: packets loop back, effects
// are only noted, and units come from a table of three. A unit lives in two places, its damage
// record in g_units and its collision actor in g_actors, both indexed by id - 1. A test usually
// lays a mine, loads it, touches it with a unit and runs frames, then reads the mine's step, its
// record and the noted commands.
class EnMapMineTest : public gimmicktest::Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        ASSERT_EQ(YqFsAssign("root+", 9, "host0:/", 1), 1);
        std::filesystem::create_directories(root_ / "test/map/resource/qz");
        const tarnfix::Bytes mineModel =
            gimmicktest::model(0x10, {0x8002710, 0x8002711, 0x8002720, 0x8002728});
        // One pair of files for each owner side. The third file, which a mine of kind 4 names, is
        // not written; its test only compares the name.
        for (const char* side : {"01", "02"}) {
            const std::string base = std::string("test/map/resource/qz/com_multi_mine_") + side;
            write(base + ".hmd", mineModel);
            write(base + ".htx", tarnfix::Bytes(64, 0));
        }
        world_ = new KdCollisionServer(root, 5);
        // Area 0 flat; area 1 rises 4 units every 10 along x.
        std::vector<uint8_t> slope(17 * 17);
        // The highest sample is 4 * 16 = 64, well within a byte.
        for (int32_t z = 0; z < 17; ++z)
            for (int32_t x = 0; x < 17; ++x)
                slope[size_t(z * 17 + x)] = uint8_t(4 * x);
        for (int32_t area = 0; area < 2; ++area) {
            fieldData_[area] = std::make_unique<tarnfix::GuestBuffer>(
                tarnfix::heightData(17, 17, 10.0f, 1.0f, 0, 0, 0,
                                    area == 0 ? std::vector<uint8_t>(17 * 17, 0) : slope));
            // The field is built over the buffer's pointer, so both are kept in members for the
            // whole test.
            field_[area] = std::make_unique<KdHeightField>(
                fieldData_[area]->data(), static_cast<uint32_t>(fieldData_[area]->size()));
            world_->SetGroupField(area, field_[area].get());
        }
        multiDraw_ = new SlgMapMultiDrawServer();
        mines_ = new SlgMapMineManager(root);
        mines_->CreateMineObjects();
        // Must come before the first mine is laid, since it installs what makes the mine entities.
        // TearDown takes it out again.
        SlgMapInstallMineEntity();
        // The noted commands and effects are globals that outlive a test, so each test starts by
        // emptying them.
        g_sent.clear();
        NetworkSetSendHooks(&loopBack, &toOthers, nullptr);
        g_effects.clear();
        g_effectsEnded = false;
        SlgMapSetEffectHooks(&kEffects);
        for (int32_t i = 0; i < 3; ++i)
            g_units[i] = damagetest::Unit{};
        SlgDamageHooks hooks{};
        hooks.findUnit = &findUnit;
        SlgSetDamageHooks(hooks);
        // A pointer left from an earlier test must not be reached through unitActor.
        for (SideUnit*& a : g_actors)
            a = nullptr;
        SlgSetCollisionUnitHooks(&kUnitActors);
    }
    void TearDown() override {
        SlgSetCollisionUnitHooks(nullptr);
        for (int32_t id = 1; id <= 160; ++id)
            if (EnMapMine* m = mine(id))
                m->Kill();
        // Kill takes effect over a frame, so the mines are gone before the hooks are cleared and
        // the multi-draw server is deleted.
        frame();
        SlgClearDamageHooks();
        SlgMapSetEffectHooks(nullptr);
        SlgMapSetMineEntityCreate(nullptr);
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        delete multiDraw_;
        // The world lets go of the fields here because the members that own them are destroyed
        // only after TearDown.
        for (auto& f : field_)
            world_->ClearField(f.get());
        Fixture::TearDown();
    }
    EnMapMine* mine(int32_t instanceId) {
        return dynamic_cast<EnMapMine*>(entities_->FindEntity(instanceId));
    }
    // Lays a mine through the manager; the instance id of the record it took.
    int32_t lay(int32_t side, int32_t kind, int32_t area = 0, int32_t yaw = 0) {
        // Asked before the request, while the slot is still free; afterwards the same question
        // would give another slot.
        const int32_t slot = mines_->FindFreeSlot(side, area, kind);
        EXPECT_GE(slot, 0);
        EXPECT_EQ(mines_->RequestPlaceMine(side, kind, area, kMineAt, yaw), 1);
        // The check above does not end the function, so a missing slot gives id 0 instead of an id
        // computed from a negative slot.
        return slot < 0 ? 0 : SlgMapMineManager::InstanceIdOf(side, slot);
    }
    void run(int32_t frames = 1) {
        for (int32_t i = 0; i < frames; ++i) {
            // Entities step before the multi-draw nodes, so a node's change is seen by the mine on
            // the next frame.
            step();
            multiDraw_->StepAll();
        }
    }
    // Frames until the mine's node has loaded and the mine is placed.
    void load(EnMapMine* m) {
        for (int32_t i = 0; i < 60 && m->GetStep() <= EnMapMine::kChoose; ++i)
            run();
        // A fatal failure leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        ASSERT_TRUE(m->GetNode()->GetFlags() & SlgMapMultiDrawBase::kReady);
    }
    // Gives the damage record and the actor the same position at the mine's height. The id must be
    // 1 to 3, as it indexes both tables.
    SideUnit* unit(int32_t id, int32_t side, float dx, float dz, bool acting = true) {
        damagetest::Unit& u = g_units[id - 1];
        u.id = id;
        u.acting = acting ? 1 : 0;
        u.position = {kMineAt[0] + dx, kMineAt[1], kMineAt[2] + dz, 1.0f};
        g_actors[id - 1] = new SideUnit(root, id, side);
        *g_actors[id - 1]->GetPositionRef() = u.position;
        return g_actors[id - 1];
    }
    // Moves a unit and its actor `dx` along x from the mine, `y` high.
    void moveTo(int32_t id, float dx, float y) {
        g_units[id - 1].position = {kMineAt[0] + dx, y, kMineAt[2], 1.0f};
        *g_actors[id - 1]->GetPositionRef() = g_units[id - 1].position;
        // The position was written through a reference, so the matrix has to be marked stale by
        // hand.
        g_actors[id - 1]->MarkMatrixDirty();
    }
    void touch(EnMapMine* m, SideUnit* u) {
        // The hit is made by hand without a collision pass, so only the mine's own checks decide
        // whether the contact counts.
        KdCollisionHit hit{{0.0f, 0.0f, 0.0f, 0.0f}, u, u->GetActor(), nullptr, 0};
        m->OnTouch(501, &hit);
    }
    // The payload starts with four-byte unit ids, so entry 1 is at byte 4. A dropped entry reads
    // -1.
    int32_t listed(int32_t instanceId, int32_t entry) {
        int32_t id;
        std::memcpy(&id, data_->Find(instanceId)->GetPayload() + 4 * entry, 4);
        return id;
    }

    KdCollisionServer* world_ = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> fieldData_[2];
    std::unique_ptr<KdHeightField> field_[2];
    SlgMapMultiDrawServer* multiDraw_ = nullptr;
    SlgMapMineManager* mines_ = nullptr;
};

TEST_F(EnMapMineTest, ResourcesRadiiAndNodeIndexFollowTheSideAndKind) {
    struct Case {
        int32_t side, kind;
        const char* files[3];
        uint32_t owned;
        int32_t index;
        float contact, outer;
    };
    // Side 0 takes the files ending in 01 and side 1 those ending in 02. Flags 0x6 are two owned
    // resources; the third file of kind 4 adds bit 0x8 and makes 0xE.
    const Case cases[] = {
        {0, 1, {"COM_MULTI_MINE_01.HMD", "COM_MULTI_MINE_01.HTX", nullptr}, 0x6, 0, 36.0f, 100.0f},
        {1,
         4,
         {"COM_MULTI_MINE_02.HMD", "COM_MULTI_MINE_02.HTX", "COM_MULTI_MINE_02.HCL"},
         0xE,
         16,
         64.0f,
         144.0f},
    };
    ResourceServer* rs = ResourceServer::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const int32_t id = lay(c.side, c.kind);
        EnMapMine* m = mine(id);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetMineFlags() & 0xEu, c.owned);
        EXPECT_EQ(m->GetIndex(), c.index);
        EXPECT_FLOAT_EQ(m->GetContactRadiusSquared(), c.contact);
        EXPECT_FLOAT_EQ(m->GetOuterRadiusSquared(), c.outer);
        uint64_t ids[3];
        for (int32_t i = 0; i < 3; ++i) {
            // Copied now because the ids are looked up again after the mine is gone.
            ids[i] = m->GetResourceId(i);
            if (!c.files[i]) {
                EXPECT_EQ(ids[i], 0u);
                continue;
            }
            const RcsvUnit* r = rs->FindResource(ids[i]);
            ASSERT_NE(r, nullptr);
            EXPECT_STREQ(r->fileName, c.files[i]);
        }
        // The mine's collision is there, and a killed mine leaves neither it nor its resources.
        EXPECT_NE(collisions_->FindCollision(id), nullptr);
        m->Kill();
        frame();
        EXPECT_EQ(mine(id), nullptr);
        EXPECT_EQ(collisions_->FindCollision(id), nullptr);
        for (uint64_t r : ids) {
            if (r) {
                EXPECT_EQ(rs->FindResource(r), nullptr);
            }
        }
    }
}

TEST_F(EnMapMineTest, AContactArmsItAndTheFirstListedUnitOutsideTheOuterRadiusSetsItOff) {
    ASSERT_EQ(BmGameInfoCreate(), 1);
    uint8_t explosive[16] = {};
    // These two bytes make the attack's weapon word checked below: (3 << 11) | 0x21 = 6144 + 33 =
    // 6177.
    explosive[6] = 3;
    explosive[4] = 0x21;
    g_pBmGameInfo->explosives[4].record = explosive;
    auto* attacks = new SlgAttackServer(root);
    const int32_t id = lay(0, 4);
    EnMapMine* m = mine(id);
    ASSERT_NE(m, nullptr);
    ASSERT_NO_FATAL_FAILURE(load(m));
    EXPECT_FALSE(m->GetNode()->IsInstanceHidden(m->GetIndex()));
    EXPECT_EQ(m->GetStep(), EnMapMine::kIdle);

    // Contact radius² 64: none of these touches counts.
    struct Miss {
        int32_t side;
        float dx;
        bool acting;
    };
    // In order: a unit of the mine's own side, an enemy that cannot act, and an enemy too far
    // away, as 8.1² is 65.61.
    const Miss misses[] = {{0, 1.0f, true}, {1, 1.0f, false}, {1, 8.1f, true}};
    for (const Miss& miss : misses) {
        SCOPED_TRACE(miss.dx);
        touch(m, unit(1, miss.side, miss.dx, 0.0f, miss.acting));
    }
    EXPECT_EQ(sentCount(6, 14), 0);

    // 5² + 5² = 50, inside the contact's 64.
    SideUnit* enemy = unit(2, 1, 5.0f, 5.0f);
    touch(m, enemy);
    ASSERT_EQ(sentCount(6, 14), 1);
    run();
    EXPECT_EQ(data_->Find(id)->GetStateWord() & 0xA, 0xA);
    EXPECT_EQ(listed(id, 0), 2);
    EXPECT_EQ(m->GetStep(), EnMapMine::kWatch);
    EXPECT_EQ(g_effects, std::vector<int32_t>{14});
    // Listed already: no second contact.
    touch(m, enemy);
    EXPECT_EQ(sentCount(6, 14), 1);

    // Still within the outer radius² 144 (horizontally): nothing happens.
    g_units[1].position = {kMineAt[0] + 11.9f, 30.0f, kMineAt[2], 1.0f};
    // 11.9² is 141.61, still under 144. The height of 30 would add 900 if it were counted.
    run(2);
    EXPECT_EQ(sentCount(6, 12), 0);
    EXPECT_EQ(attacks->GetHead(), nullptr);
    // Out: the explosion's attack by the unit, then the explode command.
    g_units[1].position.x = kMineAt[0] + 12.1f;
    // 12.1² is 146.41. Only the damage record has moved, not the actor, so a unit without a body
    // box is measured from its record's position.
    run();
    ASSERT_EQ(sentCount(6, 12), 1);
    SlgAttack* attack = attacks->GetHead();
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->weaponWord, (3 << 11) | 0x21);
    EXPECT_EQ(attack->attackerId, 2);
    EXPECT_FLOAT_EQ(attack->targetPoint.y, kMineAt[1] + 1.0f);
    EXPECT_EQ(m->GetAttackId(), attack->attackId);
    // The entry is cleared in the frame that makes the attack, while the mine reaches its
    // exploding step one frame later.
    EXPECT_EQ(listed(id, 0), -1);
    run();
    EXPECT_EQ(m->GetStep(), EnMapMine::kExploding);
    EXPECT_EQ(g_effects, (std::vector<int32_t>{14, 15}));
    EXPECT_TRUE(m->GetNode()->IsInstanceHidden(m->GetIndex()));
    // The record is given up while the entity still lives on to wait for its effect.
    EXPECT_EQ(data_->Find(id)->area, -1);
    EXPECT_EQ(data_->Find(id)->GetStateWord() & 0x7, 0);
    EXPECT_FALSE(m->GetActor()->IsEnabled());
    // Still one: an exploding mine does not send the command again.
    EXPECT_EQ(sentCount(6, 12), 1);
    // It ends with its effect.
    run(2);
    EXPECT_EQ(entities_->FindEntity(id), m);
    g_effectsEnded = true;
    run();
    EXPECT_EQ(entities_->FindEntity(id), nullptr);
    EXPECT_EQ(collisions_->FindCollision(id), nullptr);
    EXPECT_EQ(attacks->GetHead(), nullptr);
    // The record is an array on this test's stack, so the table must drop it before the test ends.
    g_pBmGameInfo->explosives[4].record = nullptr;
    BmGameInfoDestroy();
}

TEST_F(EnMapMineTest, AVehiclesBoxCountsFromItsNearestPointAcrossTheGround) {
    const int32_t id = lay(0, 4);
    EnMapMine* m = mine(id);
    ASSERT_NE(m, nullptr);
    ASSERT_NO_FATAL_FAILURE(load(m));
    // A vehicle 15 along x, 20 high, its body a box reaching 8 toward the mine: its nearest point
    // is 7 away across the ground (49 within the contact radius² 64; its centre, at 625, is not).
    SideUnit* vehicle = unit(3, 1, 15.0f, 0.0f);
    // unit() placed it at the mine's height, so it is lifted here.
    moveTo(3, 15.0f, 20.0f);
    // The box hangs on node 0, so the node has to exist before AddBox asks for it.
    vehicle->GetActor()->AllocateNodes(1);
    const SvVector centre{0.0f, 0.0f, 0.0f, 1.0f}, half{8.0f, 2.0f, 3.0f, 0.0f};
    const SvRot rot{0, 0, 0, 0};
    ASSERT_NE(vehicle->GetActor()->AddBox(-1, &centre, &rot, &half, 0x1, nullptr,
                                          vehicle->GetActor()->GetNode(0)),
              nullptr);
    touch(m, vehicle);
    ASSERT_EQ(sentCount(6, 14), 1);
    run();
    ASSERT_EQ(listed(id, 0), 3);
    // The outer radius² 144 counts from the box too: 11.9 away stays, 12.1 sets it off.
    moveTo(3, 19.9f, 20.0f);
    // The box's near side is at 19.9 - 8 = 11.9. Measured from the centre, 19.9² is 396 and the
    // mine would already have gone off.
    run(2);
    EXPECT_EQ(sentCount(6, 12), 0);
    moveTo(3, 20.1f, 20.0f);
    // Now 20.1 - 8 = 12.1, and 146.41 is past the outer 144.
    run();
    EXPECT_EQ(sentCount(6, 12), 1);
}

TEST_F(EnMapMineTest, AListedUnitThatCanNoLongerActIsDroppedWithoutAnExplosion) {
    const int32_t id = lay(1, 1);
    EnMapMine* m = mine(id);
    ASSERT_NE(m, nullptr);
    ASSERT_NO_FATAL_FAILURE(load(m));
    touch(m, unit(1, 0, 2.0f, 0.0f));
    touch(m, unit(2, 0, 0.0f, 2.0f));
    // Both contacts are listed in the order of the touches.
    run();
    ASSERT_EQ(listed(id, 0), 1);
    ASSERT_EQ(listed(id, 1), 2);
    // Unit 1 dies far away; unit 2 stays close.
    g_units[0].hp = 0;
    g_units[0].position.x += 50.0f;
    // Unit 1 is now 52 away, far beyond the outer radius of 10 for kind 1, so only its lost hit
    // points keep the mine from exploding.
    run(2);
    EXPECT_EQ(listed(id, 0), -1);
    // Unit 2 keeps entry 1: the list is not closed up when an earlier entry is dropped.
    EXPECT_EQ(listed(id, 1), 2);
    EXPECT_EQ(sentCount(6, 12), 0);
    EXPECT_EQ(m->GetStep(), EnMapMine::kWatch);
}

TEST_F(EnMapMineTest, ItStandsOnTheGroundAndKeepsTheStoredOrientation) {
    // Flat ground: the saved yaw, a quarter turn.
    const int32_t flat = lay(0, 1, 0, 16384);
    EnMapMine* m = mine(flat);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetRotationRef()->y, 16384);
    EXPECT_EQ(m->GetRotationRef()->x, 0);
    const SvMatrix* w = m->GetMatrix();
    // A full turn is 65536, so 16384 is 90 degrees and the cosine on the diagonal is 0.
    EXPECT_NEAR(w->m[0][0], 0.0f, 1e-4f);
    // Only the size of the sine is checked, not the direction of the turn.
    EXPECT_NEAR(std::fabs(w->m[0][2]), 1.0f, 1e-4f);
    EXPECT_TRUE(data_->Find(flat)->GetStateWord() & 0x200);

    // The slope of area 1: the up axis turns onto its normal, (-0.4, 1, 0) normalised.
    entities_->SetArea(1);
    const int32_t tilted = lay(0, 1, 1, 16384);
    m = mine(tilted);
    ASSERT_NE(m, nullptr);
    // A rise of 4 in 10 is a slope of 0.4, so the length is the root of 1.16, about 1.077, and the
    // normal about (-0.371, 0.928, 0).
    const float length = std::sqrt(0.16f + 1.0f);
    const SvVector normal{-0.4f / length, 1.0f / length, 0.0f, 0.0f};
    const SvVector up{0.0f, 1.0f, 0.0f, 0.0f};
    SvVector turned;
    SvMtxTransformVector(&turned, m->GetMatrix(), &up);
    // Allows about 2.5 degrees between the two directions, which leaves room for rounding in the
    // integer angles.
    EXPECT_GT(SvVec3Dot(&turned, &normal), 0.999f);
    int32_t stored[3];
    // The angles found on the slope are written back to the record, which the respawn below relies
    // on.
    data_->Find(tilted)->GetRotation(stored);
    const SvRot* r = m->GetRotationRef();
    EXPECT_EQ(stored[0], r->x);
    EXPECT_EQ(stored[1], r->y);
    EXPECT_EQ(stored[2], r->z);

    // Made again (the area shown again) without ground data: the stored angles hold.
    m->Kill();
    frame();
    // Cleared before the respawn, so the tilt can come only from the record.
    world_->ClearField(field_[1].get());
    mines_->SpawnAreaMines(1);
    // Looked up again, since the old pointer went with the killed entity.
    m = mine(tilted);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetRotationRef()->x, stored[0]);
    EXPECT_EQ(m->GetRotationRef()->y, stored[1]);
    EXPECT_EQ(m->GetRotationRef()->z, stored[2]);
}

TEST_F(EnMapMineTest, TheManagersRemovalShowsItsEffectUnlessTheObjectIsQuiet) {
    struct Case {
        bool quiet;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.quiet);
        // Both cases share one fixture, so what the first noted is cleared for the second.
        g_effects.clear();
        g_effectsEnded = false;
        const int32_t id = lay(0, 1);
        EnMapMine* m = mine(id);
        ASSERT_NE(m, nullptr);
        ASSERT_NO_FATAL_FAILURE(load(m));
        if (c.quiet)
            data_->Find(id)->SetStateFlags(0x100, true);
        // The quiet bit is already on the record by now; the request returns 1 either way.
        ASSERT_EQ(mines_->RequestRemoveMine(id, true), 1);
        if (c.quiet) {
            // A quiet mine needs just the frame that completes its removal, with no effect to wait
            // for.
            frame();
            EXPECT_EQ(entities_->FindEntity(id), nullptr);
            EXPECT_EQ(collisions_->FindCollision(id), nullptr);
            EXPECT_TRUE(g_effects.empty());
            continue;
        }
        // No frame has run since the request, so the step, the effect and the hidden instance all
        // change within the call.
        EXPECT_EQ(m->GetStep(), EnMapMine::kRemoving);
        EXPECT_EQ(g_effects, std::vector<int32_t>{41});
        EXPECT_TRUE(m->GetNode()->IsInstanceHidden(m->GetIndex()));
        run();
        // The entity stays for as long as its effect plays.
        EXPECT_NE(entities_->FindEntity(id), nullptr);
        g_effectsEnded = true;
        run();
        EXPECT_EQ(entities_->FindEntity(id), nullptr);
        EXPECT_EQ(collisions_->FindCollision(id), nullptr);
    }
}
