// The stronghold over a package block and its map data object: the flag shown for each owner and
// influence kind, the owner's change through its gimmick state, the payload of a new object
// against a restored one, the battle's stronghold entry bound to the object, and which units
// hold the occupation zone.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/battle/tests/DamageTestUnit.h"
#include "tarn/slg/map/EnMapStronghold.h"
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/map/SlgGimmickStateStronghold.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

namespace {

using gimmicktest::floatWord;
using gimmicktest::withId;

constexpr uint32_t kEntityId = 0x5301;
constexpr int32_t kInstance = 20;
constexpr int32_t kStrongholdId = 5;
constexpr float kAt[3] = {40.0f, 0.0f, 40.0f};

using gimmicktest::SideUnit;

// Ids 1 to 4 map to slots 0 to 3, so id 4 reads g_units[3], while ids 0 and 5 give null. The tests
// of this file share the array, which is why SetUp resets it.
damagetest::Unit g_units[4];
SlgDamageUnit* findUnit(int32_t id) {
    return id >= 1 && id <= 4 ? &g_units[id - 1] : nullptr;
}

// memcpy allows an offset with any alignment and keeps the host's byte order, so get32 reads back
// exactly what put32 wrote.
void put32(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, 4);
}
int32_t get32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

// Sets up a battle with one stronghold, id 5, which the battle record, the package block and the
// stored payload all name. A test first edits block_ or calls stored(), then calls make(), because
// the entity takes up both while it is built. load() then runs it to step 4, from which the flag
// can be checked.
class EnMapStrongholdTest : public gimmicktest::Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        world_ = new KdCollisionServer(root, 5);
        // The bytes are held in a member declared before field_. Members are destroyed in reverse
        // order, so the buffer is still there when the height field goes.
        fieldData_ = std::make_unique<tarnfix::GuestBuffer>(
            tarnfix::heightData(17, 17, 10.0f, 1.0f, 0, 0, 0, std::vector<uint8_t>(17 * 17, 0)));
        field_ = std::make_unique<KdHeightField>(fieldData_->data(),
                                                 static_cast<uint32_t>(fieldData_->size()));
        world_->SetGroupField(0, field_.get());
        SlgDamageHooks hooks{};
        hooks.findUnit = &findUnit;
        SlgSetDamageHooks(hooks);
        for (damagetest::Unit& u : g_units)
            u = damagetest::Unit{};
        SlgScoutServer::Create();
        ASSERT_EQ(BmGameInfoCreate(), 1);
        BmBattleInfo* battle = BmGetBattleInfo();
        // The id lies at byte 112 of the record, and both pointers of entry 0 lead to the same
        // buffer. A lookup of id 5 finds this entry; with a count of 1, an id such as 9 has no
        // entry.
        put32(record_ + 112, kStrongholdId);
        battle->strongholds[0].record = record_;
        battle->strongholds[0].stronghold = record_;
        battle->strongholdCount = 1;
        setKinds(0, 1);

        // Every display resource its own model or texture (the neutral model's root id 0x64).
        block_.assign(56, 0);
        // These offsets count bytes, whereas block_[n] counts words: the block has 56 words or 224
        // bytes, and byte offset 192 is word 48. Each offset gets a resource under its own name,
        // so picking the wrong model or texture shows up as a different id.
        const struct {
            uint32_t offset;
            bool isModel;
        } ids[] = {{64, true},   {72, false}, {96, true},   {112, false}, {120, true},
                   {136, false}, {144, true}, {160, false}, {168, false}};
        for (const auto& id : ids) {
            const std::string name = "r" + std::to_string(id.offset);
            const uint64_t r =
                id.isModel ? resource(kRcsvTypeModel, name + ".mdl", gimmicktest::model(id.offset))
                           : resource(kRcsvTypeTexture, name + ".tex", gimmicktest::textureFile());
            block_ = withId(block_, id.offset, r);
        }
        // The occupation zone: a sphere of radius 6 with attribute 1000.
        tarnfix::MclShape zone = tarnfix::mclSphere("MPDC", 0, 0, 0, 0, 6.0f);
        zone.attributes[1] = 1000;
        block_ = withId(block_, 192,
                        resource(kRcsvTypeCollision, "zone.ccl",
                                 tarnfix::build(tarnfix::mclChunk(
                                     {tarnfix::mclSphere("BSPH", 0, 0, 0, 0, 8.0f), zone}))));
        // Word 5, the y, keeps the 0 from assign, which matches kAt[1]. Word 9 is an angle in
        // degrees.
        block_[4] = floatWord(kAt[0]);
        block_[6] = floatWord(kAt[2]);
        block_[9] = floatWord(90.0f);
        block_[52] = kStrongholdId;
        block_[53] = 7;                // connection id
        block_[54] = 33;               // payload word 16
        block_[55] = floatWord(2.5f);  // payload float 20
    }
    void TearDown() override {
        SlgClearDamageHooks();
        for (KdEntity* u : units_)
            u->Kill();
        // The world lets go of the field before the base teardown, and the field itself is freed
        // only after it, so the world never holds a pointer to a freed field.
        world_->ClearField(field_.get());
        Fixture::TearDown();
        field_.reset();
        BmGameInfoDestroy();
        SlgScoutServer::Destroy();
    }
    // The kind is written at byte 4 of each side's phase data. Whether the two kinds are equal
    // matters as much as their values: with kinds 0 and 1 side 1 shows look 1, with both 0 it
    // shows look 2.
    void setKinds(int32_t kind0, int32_t kind1) {
        BmBattleInfo* battle = BmGetBattleInfo();
        for (int8_t i = 0; i < 2; ++i) {
            battle->influences[i].side = i;
            put32(battle->influences[i].phase + 4, i == 0 ? kind0 : kind1);
        }
    }
    // The stronghold's data object as a map database would hold it.
    SlgMapDataObject* stored(int32_t type, int8_t owner) {
        SlgMapDataObject* o = data_->CreateObject(kInstance, -1, kEntityId, 0, 0, 32);
        o->kind = 4;
        uint8_t* p = o->GetPayload();
        put32(p, type);
        put32(p + 4, kStrongholdId);
        put32(p + 12, -1);
        // The owner is kept twice, in payload byte 28 and in ownerSide. An owner of -1 is stored
        // as 0xFF, which is -1 again when taken as an int8_t. The 32 bytes asked for above leave
        // room for this last field.
        p[28] = uint8_t(owner);
        o->ownerSide = owner;
        return o;
    }
    // Passes the addresses of base_ and block_, so a change to block_ has to be made before this
    // call to reach the new entity.
    EnMapStronghold* make() {
        return build<EnMapStronghold>(kEntityId, "EnMapStronghold",
                                      {{"SlgMapEntityBase", &base_}, {"EnMapStronghold", &block_}});
    }
    // Gives up after 60 steps, so a stronghold that never loads fails instead of hanging. A failed
    // ASSERT leaves only this helper, hence the ASSERT_NO_FATAL_FAILURE around its calls.
    void load(EnMapStronghold* s) {
        for (int i = 0; i < 60 && s->GetStep() != 4; ++i)
            step();
        ASSERT_EQ(s->GetStep(), 4);
    }
    uint64_t id(EnMapStronghold* s, uint32_t offset) { return s->GetId(offset); }

    KdCollisionServer* world_ = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> fieldData_;
    std::unique_ptr<KdHeightField> field_;
    std::vector<KdEntity*> units_;
    std::vector<uint32_t> base_ = {60, 0, 1};
    std::vector<uint32_t> block_;
    uint8_t record_[128] = {};
};

TEST_F(EnMapStrongholdTest, TheFlagFollowsTheOwnerAndTheInfluenceKinds) {
    SlgMapDataObject* o = stored(0, -1);
    EnMapStronghold* s = make();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*s->TagWord(), 0x45485347u);  // "GSHE"
    ASSERT_NO_FATAL_FAILURE(load(s));
    struct Case {
        int32_t kind0, kind1;
        int32_t type;
        int8_t owner;
        int32_t look;
        uint32_t model, texture;
    };
    // The model and texture columns are byte offsets into the block, turned into ids by id(). The
    // order of the rows matters at the end: type 5 is expected to keep 120 and 136, which the row
    // before it has just put up.
    const Case cases[] = {
        {0, 1, 0, -1, -1, 64, 72},  // nobody: the neutral flag
        {0, 1, 0, 0, 0, 120, 136},  // side 0, influence kind 0
        {0, 1, 1, 0, 0, 96, 112},   // type 1 has its own set
        {0, 1, 1, 1, 1, 144, 160},  // side 1, influence kind 1
        {0, 1, 2, 1, 1, 120, 168},  // a connection point shares type 0's set
        {0, 0, 0, 1, 2, 120, 136},  // both kinds 0: side 1 shows look 2
        {0, 0, 0, 0, 0, 120, 136},  // ... and side 0 look 0
        {0, 1, 5, 0, 0, 120, 136},  // a type outside 0..2 changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind1 << " " << c.type << " " << int(c.owner));
        setKinds(c.kind0, c.kind1);
        // Type and owner are written straight into the payload, with no step in between, so
        // ApplyOwnerLook has to read them afresh on each call. ownerSide stays -1 throughout,
        // which shows that the look comes from payload byte 28.
        put32(o->GetPayload(), c.type);
        o->GetPayload()[28] = uint8_t(c.owner);
        s->ApplyOwnerLook();
        EXPECT_EQ(s->GetLook(), c.look);
        EXPECT_EQ(s->GetShownModel(), id(s, c.model));
        EXPECT_EQ(s->GetShownTexture(), id(s, c.texture));
        EXPECT_EQ(s->GetModel(), loaded(id(s, c.model)));
    }
}

TEST_F(EnMapStrongholdTest, OccupyingChangesTheFlagAndTheScoutingPoint) {
    stored(0, -1);
    EnMapStronghold* s = make();
    ASSERT_NE(s, nullptr);
    ASSERT_NO_FATAL_FAILURE(load(s));
    for (int i = 0; i < 10; ++i)
        step();
    SlgScoutServer* scout = SlgScoutServer::GetInstance();
    // Nobody's stronghold is no scouting point.
    EXPECT_EQ(scout->FindScoutPoint(kInstance), nullptr);
    struct Case {
        int8_t side;
        int32_t look;
        bool scouted;
    };
    // The second case occupies for the side that already owns the stronghold, which must succeed
    // and leave look and scouting point as they are. The third gives it back to nobody and must
    // take the scouting point away.
    for (const Case& c : {Case{1, 1, true}, Case{1, 1, true}, Case{-1, -1, false}}) {
        SCOPED_TRACE(int(c.side));
        auto* state = new SlgGimmickStateStronghold(kInstance);
        // The occupation completes inside this call: the state is done and the look, the battle
        // entry and the scouting point have changed before the next step().
        EXPECT_EQ(state->StartGimmickOccupy(c.side), 1);
        EXPECT_TRUE(state->GimmickIsDone());
        EXPECT_EQ(s->GetLook(), c.look);
        EXPECT_EQ(BmFindStronghold(kStrongholdId)->GetOwnerInfluence(), c.side);
        EXPECT_EQ(scout->FindScoutPoint(kInstance) != nullptr, c.scouted);
        step();
    }
    EXPECT_EQ(s->GetShownModel(), id(s, 64));
    EXPECT_EQ(s->GetShownTexture(), id(s, 72));
}

TEST_F(EnMapStrongholdTest, ARestoredObjectKeepsItsPlaceAndOwnerAndANewOneIsFilled) {
    // Restored: the stored place and owner stay.
    SlgMapDataObject* o = stored(1, 0);
    // Differs from kAt in each coordinate, so a place taken from the block instead of the stored
    // object would be noticed.
    const float there[3] = {-5.0f, 1.0f, 9.0f};
    o->SetPosition(there);
    EnMapStronghold* s = make();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->GetPositionRef()->x, -5.0f);
    EXPECT_FLOAT_EQ(s->GetPositionRef()->z, 9.0f);
    EXPECT_EQ(get32(o->GetPayload()), 1);
    EXPECT_EQ(o->GetStrongholdOwnerSide(), 0);
    // The entry points to the object's record, not to the SlgMapDataObject itself, and the owner
    // is read through that link.
    EXPECT_EQ(BmFindStronghold(kStrongholdId)->mapObject, o->record);
    EXPECT_EQ(BmFindStronghold(kStrongholdId)->GetOwnerInfluence(), 0);
    kill(s);
    // The object outlives its entity; once destroyed, the entry names no object.
    collisions_->DestroyCollision(collisions_->FindCollision(kInstance));
    ASSERT_TRUE(data_->DestroyObject(kInstance));
    EXPECT_EQ(BmFindStronghold(kStrongholdId)->mapObject, nullptr);
    // With no object bound, the entry reports -1, the same answer as for a neutral stronghold.
    EXPECT_EQ(BmFindStronghold(kStrongholdId)->GetOwnerInfluence(), -1);

    // New: the block's place and ids, a neutral point without partner.
    s = make();
    ASSERT_NE(s, nullptr);
    // No object was stored this time, so the entity has created its own. It is looked up by entity
    // id, as kInstance belonged to the destroyed one.
    o = data_->FindObjectByEntity(int32_t(kEntityId), 0, 0, true);
    ASSERT_NE(o, nullptr);
    ASSERT_GE(o->GetPayloadSize(), 32u);
    const uint8_t* p = o->GetPayload();
    // Block words 52 to 55 land at payload bytes 4, 8, 16 and 20. Bytes 12 to 15 lie between them
    // and hold -1 for no partner.
    EXPECT_EQ(get32(p + 4), kStrongholdId);
    EXPECT_EQ(get32(p + 8), 7);
    EXPECT_EQ(get32(p + 12), -1);
    EXPECT_EQ(get32(p + 16), 33);
    // Compares the bit pattern of the float, so the value must have been copied without any
    // conversion.
    EXPECT_EQ(get32(p + 20), int32_t(floatWord(2.5f)));
    EXPECT_EQ(o->GetStrongholdOwnerSide(), -1);
    float at[3];
    o->GetPosition(at);
    EXPECT_FLOAT_EQ(at[0], kAt[0]);
    int32_t angles[3];
    o->GetRotation(angles);
    // Angles are stored in 65536ths of a full turn: 90 / 360 * 65536 = 16384.
    EXPECT_EQ(angles[1], 16384);  // 90 degrees
}

TEST_F(EnMapStrongholdTest, AStrongholdOutsideTheBattleStaysIdle) {
    stored(0, 1);
    // The battle knows only id 5, so id 9 finds no entry. The stored object with its owner does
    // not help: the entity is marked for removal and gets no collision.
    block_[52] = 9;
    EnMapStronghold* s = make();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->SlgMapEntity::GetFlags() & SlgMapEntity::kMarkedForRemoval);
    EXPECT_EQ(collisions_->FindCollision(kInstance), nullptr);
    EXPECT_EQ(s->GetObjectFlags() & EnMapStronghold::kActive, 0u);
    EXPECT_EQ(BmFindStronghold(kStrongholdId)->mapObject, nullptr);
}

TEST_F(EnMapStrongholdTest, AStoredObjectTooShortForThePayloadLeavesItIdle) {
    // With 16 bytes the type and the ids would still fit, but the owner at byte 28 would lie past
    // the end. The entity must refuse the object as a whole and stay at step 0.
    SlgMapDataObject* o = data_->CreateObject(kInstance, -1, kEntityId, 0, 0, 16);
    o->kind = 4;
    EnMapStronghold* s = make();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(collisions_->FindCollision(kInstance), nullptr);
    EXPECT_EQ(s->GetObjectFlags() & EnMapStronghold::kActive, 0u);
    EXPECT_EQ(BmFindStronghold(kStrongholdId)->mapObject, nullptr);
    for (int i = 0; i < 5; ++i)
        step();
    EXPECT_EQ(s->GetStep(), 0);
}

TEST_F(EnMapStrongholdTest, TheDatabasesStrongholdsAreBoundAfterALoad) {
    SlgMapDataObject* o = stored(2, 1);
    // Has the same kind as a stronghold but a payload of 0 bytes. The pass over the database must
    // skip it and still bind the other object.
    SlgMapDataObject* bare = data_->CreateObject(21, -1, 0, 0, 0, 0);
    bare->kind = 4;
    EnMapStronghold::BindStrongholdEntries(*data_);
    EXPECT_EQ(BmFindStronghold(kStrongholdId)->mapObject, o->record);
    EXPECT_EQ(BmFindStronghold(kStrongholdId)->GetOwnerInfluence(), 1);
    // An object without its payload binds nothing.
    EXPECT_FALSE(EnMapStronghold::BindStrongholdEntry(bare));
}

TEST_F(EnMapStrongholdTest, OnlyALiveUnitInPlayOfAnotherSideHoldsTheZone) {
    // A restored object keeps its own place, so it must be put at kAt for the zone to lie where
    // the units are placed.
    stored(1, 0)->SetPosition(kAt);
    EnMapStronghold* s = make();
    ASSERT_NE(s, nullptr);
    ASSERT_NO_FATAL_FAILURE(load(s));
    auto* zone = dynamic_cast<SlgMapCollisionStronghold*>(collisions_->FindCollision(kInstance));
    ASSERT_NE(zone, nullptr);
    for (int i = 0; i < 10 && !(zone->GetFlags() & SlgMapCollision::kReady); ++i)
        step();
    ASSERT_TRUE(zone->GetFlags() & SlgMapCollision::kReady);
    EXPECT_EQ(zone->Query1(), 1);
    // Its owner registered it as a scouting point.
    EXPECT_NE(SlgScoutServer::GetInstance()->FindScoutPoint(kInstance), nullptr);
    EXPECT_EQ(zone->Query2(1, 0.0f, 0.0f), 1);
    struct Case {
        int32_t side;
        int32_t hp;
        bool inPlay;
        int32_t free, enemy;
    };
    // Side 1 asks in each row. The first three rows each miss one condition for holding the zone,
    // and only the last meets them all: another side, hit points left and in play.
    const Case cases[] = {
        {1, 100, true, 1, 0},   // the asking side's own
        {0, 0, true, 1, 0},     // no hit points
        {0, 100, false, 1, 0},  // status bit 0 clear
        {0, 100, true, 0, 1},   // an enemy in the zone
    };
    // Unit ids start at 1 because findUnit gives null for 0. Four rows use up the four slots of
    // g_units, so a fifth row needs a larger array and a wider range in findUnit.
    int32_t n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.hp << " " << c.inPlay);
        g_units[n - 1].hp = c.hp;
        auto* u = new SideUnit(root, n, c.side, {kAt[0], kAt[1], kAt[2], 1.0f}, 0x8);
        units_.push_back(u);
        if (c.inPlay)
            u->PutInPlay();
        EXPECT_EQ(zone->Query2(1, 0.0f, 0.0f), c.free);
        EXPECT_EQ(zone->Query3(1), c.enemy);
        // The unit lives on until TearDown, so its actor is switched off here to keep it from
        // counting in the next row.
        u->GetActor()->ClearFlags(KdCollisionActor::kEnabled);
        ++n;
    }
}
