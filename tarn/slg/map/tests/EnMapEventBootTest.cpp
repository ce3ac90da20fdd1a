// The event boot area over a package block: the box and its yaw, which battle conditions bind
// it, and which acting units make it raise its event or send the condition's battle result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/gameinfo/BmArmySave.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/slg/battle/tests/DamageTestUnit.h"
#include "tarn/slg/core/SlgEventQueue.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/map/EnMapEventBoot.h"
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

namespace {

using gimmicktest::floatWord;

// The first entity id. Tests that build several boots count up from it, so a later case does not
// meet the data object of an earlier one.
constexpr uint32_t kEntityId = 0x5301;
constexpr int32_t kCondition = 44;
constexpr int32_t kEvent = 9001;

// Trigger 0 is the one-shot boot that raises its event; 1 binds to a condition of the victory list
// and 2 to one of the defeat list. A -1 in unitKind, unit or side leaves that filter open.
struct Boot {
    int32_t trigger = 0;
    int32_t unitKind = -1;
    int32_t unit = -1;
    int32_t side = -1;
    float edge[3] = {4.0f, 0.0f, 0.0f};
};

// The corner and the three edges are vectors of four words each, at words 0, 4, 8 and 12. The
// filters, the event and the condition follow from word 16.
std::vector<uint32_t> bootBlock(const Boot& b) {
    std::vector<uint32_t> w(24, 0);
    const float corner[3] = {10.0f, 0.0f, 20.0f};
    for (int i = 0; i < 3; ++i) {
        w[i] = floatWord(corner[i]);
        w[4 + i] = floatWord(b.edge[i]);
    }
    w[9] = floatWord(2.0f);    // second edge: 2 up
    w[14] = floatWord(-6.0f);  // third edge: 6 along -z
    w[16] = uint32_t(b.trigger);
    w[17] = uint32_t(b.unitKind);
    w[18] = uint32_t(b.unit);
    w[20] = uint32_t(kEvent);
    w[21] = uint32_t(kCondition);
    w[22] = uint32_t(b.side);
    return w;
}

// A touching unit as the boot sees it. The side comes from this object, while the member, the kind
// and the acting flag come from the g_units entry that findUnit returns for the id in user value
// 1. The actor has to be created before its user values can be set.
class SideUnit : public SlgCollisionObject {
  public:
    SideUnit(Task* parent, int32_t id, int32_t side) : SlgCollisionObject(parent), side_(side) {
        CreateActor();
        KdCollisionActor* a = GetActor();
        a->SetUserValue(0, 1);
        a->SetUserValue(1, id);
    }
    int32_t GetSide() const override { return side_; }

  private:
    int32_t side_;
};

damagetest::Unit g_units[4];
// Unit ids start at 1 and the array at 0: id 4 is g_units[3], and ids 0 and 5 give null.
SlgDamageUnit* findUnit(int32_t id) {
    return id >= 1 && id <= 4 ? &g_units[id - 1] : nullptr;
}

// The battle results sent (2/36, 32 bytes).
std::vector<SlgNetCmdBattleResult> g_results;
// Bytes 4 and 5 of the header hold the category and the command. The packet is copied, so the
// checks made later do not depend on the sender's buffer.
void captureSent(SlgNetCmdHeader* packet) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(packet);
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ(bytes[5], 36);
    EXPECT_EQ(packet->size, 32u);
    SlgNetCmdBattleResult r;
    std::memcpy(&r, packet, sizeof r);
    g_results.push_back(r);
}

struct Event {
    int32_t kind, a, b;
};
std::vector<Event> g_events;
int captureEvent(int32_t kind, int32_t a, int32_t b) {
    g_events.push_back({kind, a, b});
    return 1;
}

// Copied bytewise, so the offset needs no alignment. There is no bounds check: the highest offset
// the tests can reach is 428, within the 448 bytes of the record.
void putInt(std::vector<uint8_t>& record, uint32_t offset, int32_t value) {
    std::memcpy(record.data() + offset, &value, 4);
}

}  // namespace

class EnMapEventBootTest : public gimmicktest::UnitWorldFixture {
  protected:
    EnMapEventBootTest() : UnitWorldFixture(&findUnit) {}
    void SetUp() override {
        UnitWorldFixture::SetUp();
        NetworkSetSendHooks(&captureSent, nullptr, nullptr);
        SlgSetBattleScriptEventHook(&captureEvent);
        SlgEventQueue::Create();
        ASSERT_EQ(BmGameInfoCreate(), 1);
        // No conditions: every kind -1.
        detailed_.assign(448, 0);
        for (uint32_t i = 0; i < 5; ++i) {
            putInt(detailed_, 252 + 4 * i, -1);
            putInt(detailed_, 352 + 4 * i, -1);
        }
        // The battle information keeps a pointer into detailed_. Later edits through putInt() are
        // therefore seen at once, but the vector must not be resized while the pointer is set.
        BmGetBattleInfo()->detailedInfo = detailed_.data();
        for (int32_t i = 0; i < 4; ++i) {
            saves_[i] = BmMemberSave{};
            members_[i].BindSaveSlice(&saves_[i], nullptr);
            saves_[i].inUse = 1;
            saves_[i].kind = 0;
            // Member ids and unit ids run side by side: unit 1 has member 100, unit 2 has member
            // 101, up to unit 4 with 103. The filter cases count on this.
            saves_[i].memberId = int16_t(100 + i);
            g_units[i] = damagetest::Unit{};
            g_units[i].id = i + 1;
            g_units[i].member = &members_[i];
            g_units[i].acting = 1;
        }
        g_results.clear();
        g_events.clear();
    }
    void TearDown() override {
        // The pointer is cleared while the battle information still exists, so it must come before
        // the destroy.
        BmGetBattleInfo()->detailedInfo = nullptr;
        BmGameInfoDestroy();
        SlgEventQueue::Delete();
        SlgSetBattleScriptEventHook(nullptr);
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        UnitWorldFixture::TearDown();
    }
    // Condition slot `slot` of the victory (A) or defeat (B) list: type, condition and members.
    void condition(bool tableA, uint32_t slot, int32_t type, int32_t id, int32_t m1 = 0,
                   int32_t m2 = 0) {
        // Each list is stored as columns of five integers, 20 bytes a column: type, id, first
        // member, second member. The victory list begins at 252 and the defeat list at 352. Slot 2
        // of the victory list thus has its type at 260 and its id at 280.
        putInt(detailed_, (tableA ? 252 : 352) + 4 * slot, type);
        const uint32_t rows = tableA ? 272 : 372;
        putInt(detailed_, rows + 4 * slot, id);
        putInt(detailed_, rows + 20 + 4 * slot, m1);
        putInt(detailed_, rows + 40 + 4 * slot, m2);
    }
    EnMapEventBoot* build(const Boot& b, uint32_t entityId = kEntityId) {
        block_ = bootBlock(b);
        // The base is named because this build() hides the fixture's template of the same name.
        return Fixture::build<EnMapEventBoot>(
            entityId, "EnMapEventBoot",
            {{"SlgMapEntityBase", &base_}, {"EnMapEventBoot", &block_}});
    }
    EnMapEventBootCollision* collisionOf(EnMapEventBoot* e) {
        return dynamic_cast<EnMapEventBootCollision*>(
            collisions_->FindCollision(e->GetInstanceId()));
    }
    bool bound(EnMapEventBoot* e) {
        // A refused boot is still returned as an entity, so a non-null pointer proves nothing. A
        // bound one is also not marked for removal and has its collision registered.
        return e && !(e->SlgMapEntity::GetFlags() & SlgMapEntity::kMarkedForRemoval) &&
               collisionOf(e) != nullptr;
    }
    SideUnit* unit(int32_t id, int32_t side) {
        // Makes a new collision object on each call, even for an id used before, so one unit can
        // touch again from another side.
        auto* u = new SideUnit(root, id, side);
        units_.push_back(u);
        return u;
    }
    void touch(EnMapEventBoot* e, SideUnit* u) {
        // Goes straight to OnTouch() with no collision pass, so the touch arrives even when the
        // boot's actor is disabled.
        KdCollisionHit hit{{0.0f, 0.0f, 0.0f, 0.0f}, u, u->GetActor(), nullptr, 0};
        e->OnTouch(EnMapEventBootCollision::kTriggerAttribute, &hit);
    }

    std::vector<uint8_t> detailed_;
    BmMemberSave saves_[4];
    BmMember members_[4];
    std::vector<uint32_t> base_ = {0, 0, 1};
    std::vector<uint32_t> block_;
};

TEST_F(EnMapEventBootTest, TheBoxYawFollowsItsFirstEdge) {
    struct Case {
        SvVector edge;
        int32_t yaw;
    };
    // Angles count 65536 to a turn, and an edge along -z turns positive. The conversion truncates
    // toward zero, so a quarter turn comes out as 16383 instead of 16384 and an eighth as 8191. An
    // edge of no length gives 0.
    const Case cases[] = {
        {{-3.0f, 0.0f, 0.0f, 1.0f}, 0x8000}, {{3.0f, 0.0f, 0.0f, 1.0f}, 0},
        {{0.0f, 0.0f, -2.0f, 1.0f}, 16383},  {{0.0f, 0.0f, 2.0f, 1.0f}, -16383},
        {{1.0f, 0.0f, -1.0f, 1.0f}, 8191},   {{0.0f, 0.0f, 0.0f, 1.0f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edge.x << " " << c.edge.z);
        EXPECT_EQ(EnMapEventBootYaw(c.edge), c.yaw);
    }
}

TEST_F(EnMapEventBootTest, AOneShotBootBuildsItsBoxAlongMinusX) {
    Boot b;
    b.edge[0] = -4.0f;
    EnMapEventBoot* e = build(b);
    ASSERT_TRUE(bound(e));
    EXPECT_TRUE(e->SlgMapEntity::GetFlags() & SlgMapEntity::kLoaded);
    EnMapEventBootCollision* c = collisionOf(e);
    EXPECT_TRUE(c->GetFlags() & SlgMapCollision::kReady);
    EXPECT_EQ(c->GetYaw(), 0x8000);
    // Corner (10, 0, 20), edges (-4, 0, 0), (0, 2, 0), (0, 0, -6).
    EXPECT_FLOAT_EQ(c->GetCentre().x, 8.0f);
    EXPECT_FLOAT_EQ(c->GetCentre().y, 1.0f);
    EXPECT_FLOAT_EQ(c->GetCentre().z, 17.0f);
    // Half of each edge's length whatever its sign: 4, 2 and 6 give 2, 1 and 3. The centre is the
    // corner plus half of each edge, so x is 10 - 2 = 8 and z is 20 - 3 = 17. The radius reaches a
    // corner of the box: 4 + 1 + 9 = 14 under the root.
    EXPECT_FLOAT_EQ(c->GetHalfExtents().x, 2.0f);
    EXPECT_FLOAT_EQ(c->GetHalfExtents().y, 1.0f);
    EXPECT_FLOAT_EQ(c->GetHalfExtents().z, 3.0f);
    EXPECT_FLOAT_EQ(c->GetRadius(), std::sqrt(14.0f));
    KdCollisionActor* actor = c->PeekActor();
    ASSERT_NE(actor, nullptr);
    // A 2 here sets the boot's actor apart from a unit's, which carries 1.
    EXPECT_EQ(actor->GetUserValue(0), 2);
    EXPECT_EQ(actor->GetUserValue(1), e->GetInstanceId());
    int32_t triggers = 0;
    // Passing the last shape found resumes the search after it, so the loop visits all matching
    // shapes and proves that exactly one is a trigger.
    for (KdCollisionShape* s = actor->FindShape(0x40, nullptr, 0); s;
         s = actor->FindShape(0x40, s, 0))
        triggers += s->GetAttribute(1) == 1300;
    EXPECT_EQ(triggers, 1);
    // The payload holds the event.
    int32_t event = 0;
    std::memcpy(&event, e->GetDataObject()->GetPayload(), 4);
    EXPECT_EQ(event, kEvent);
}

TEST_F(EnMapEventBootTest, AOneShotBootRaisesItsEventOnceAndIsNotBoundAgain) {
    Boot b;
    b.side = 1;
    EnMapEventBoot* e = build(b);
    ASSERT_TRUE(bound(e));
    SlgMapDataObject* o = e->GetDataObject();
    KdCollisionActor* actor = collisionOf(e)->PeekActor();
    touch(e, unit(1, 0));  // another side
    EXPECT_TRUE(g_events.empty());
    touch(e, unit(2, 1));
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].kind, 15);
    EXPECT_EQ(g_events[0].a, kEvent);
    EXPECT_EQ(g_events[0].b, -1);
    // The bit is kept in the data object and not in the entity, so it outlives the kill below and
    // refuses the next boot built for the same record.
    EXPECT_TRUE(o->GetStateWord() & EnMapEventBoot::kTriggered);
    EXPECT_FALSE(actor->IsEnabled());
    EXPECT_TRUE(e->SlgMapEntity::GetFlags() & SlgMapEntity::kMarkedForRemoval);
    // The entity is marked but still alive, and this call bypasses its disabled actor, so
    // OnTouch() itself has to turn the third unit away.
    touch(e, unit(3, 1));
    EXPECT_EQ(g_events.size(), 1u);
    EXPECT_TRUE(g_results.empty());
    // The area loads again: the boot of the same record stays unbound.
    kill(e);
    EXPECT_FALSE(bound(build(b)));
}

TEST_F(EnMapEventBootTest, AConditionBootWithoutMembersReactsToEveryActingUnitOfItsSideAndKind) {
    // Slot 2 with no members. Together with a unit of -1 that leaves the filter empty, and an
    // empty filter lets any member through.
    condition(true, 2, 7, kCondition);
    Boot b;
    b.trigger = 1;
    b.side = 1;
    b.unitKind = 0;
    EnMapEventBoot* e = build(b);
    ASSERT_TRUE(bound(e));
    EXPECT_EQ(e->GetFilter(0), 0);
    struct Case {
        int32_t id, side;
        int8_t kind;
        int acting;
        bool sends;
    };
    // Unlike the one-shot boot, this one stays armed: unit 2 sends a result after unit 1 already
    // has. The last case repeats unit 1 with only its acting flag cleared.
    const Case cases[] = {
        {1, 1, 0, 1, true},  {2, 1, 0, 1, true},  // any member of the side
        {3, 0, 0, 1, false},                      // another side
        {4, 1, 1, 1, false},                      // a vehicle
        {1, 1, 0, 0, false},                      // not acting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.side << " " << int(c.kind));
        saves_[c.id - 1].kind = c.kind;
        g_units[c.id - 1].acting = c.acting;
        g_results.clear();
        touch(e, unit(c.id, c.side));
        ASSERT_EQ(g_results.size(), c.sends ? 1u : 0u);
        if (c.sends) {
            // Result 1 goes with the victory list; a boot on the defeat list sends 0 with the same
            // reason.
            EXPECT_EQ(g_results[0].result, 1);
            EXPECT_EQ(g_results[0].reason, 8);
            EXPECT_EQ(g_results[0].side, 1);
        }
    }
    EXPECT_TRUE(g_events.empty());
}

TEST_F(EnMapEventBootTest, ConditionMembersFilterTheUnits) {
    struct Case {
        int32_t m1, unit;
        int32_t first;
        bool reacts[4];
    };
    // The unit named in the block is a unit id, while the filter holds member ids: unit 3 is
    // looked up as the boot is built and becomes member 102. In the first case member 101 is that
    // of unit 2, so only the second touch reacts.
    const Case cases[] = {
        {101, -1, 101, {false, true, false, false}},  // the listed member
        {0, 3, 102, {false, false, true, false}},     // the named unit's member
        {0, -1, 0, {true, true, true, true}},         // everyone
    };
    uint32_t entityId = kEntityId;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m1 << " " << c.unit);
        // Slot 0 is written again for each case, which also removes the member that the first one
        // listed.
        condition(true, 0, 7, kCondition, c.m1);
        Boot b;
        b.trigger = 1;
        b.unit = c.unit;
        EnMapEventBoot* e = build(b, entityId++);
        ASSERT_TRUE(bound(e));
        EXPECT_EQ(e->GetFilter(0), c.first);
        EXPECT_EQ(e->GetFilter(1), 0);
        EXPECT_EQ(e->GetFilter(2), 0);
        for (int32_t id = 1; id <= 4; ++id) {
            g_results.clear();
            touch(e, unit(id, 0));
            EXPECT_EQ(g_results.size(), c.reacts[id - 1] ? 1u : 0u) << id;
        }
        kill(e);
    }
}

TEST_F(EnMapEventBootTest, OnlyAMatchingConditionOfType7BindsAConditionBoot) {
    struct Case {
        int32_t trigger;
        bool tableA;
        int32_t type, id;
        bool binds;
    };
    // The list must suit the trigger, the type must be 7 and the id must equal the one in the
    // block. Trigger 3 does not bind even to a condition that trigger 1 accepts.
    const Case cases[] = {
        {1, true, 7, kCondition, true},      {1, true, 6, kCondition, false},
        {1, true, 7, kCondition + 1, false}, {1, false, 7, kCondition, false},
        {2, false, 7, kCondition, true},     {2, true, 7, kCondition, false},
        {3, true, 7, kCondition, false},
    };
    uint32_t entityId = kEntityId;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trigger << " " << c.tableA << " " << c.type);
        // Both lists are emptied, since the cases switch between them and an entry left by the
        // last case could bind this one.
        for (uint32_t i = 0; i < 5; ++i) {
            putInt(detailed_, 252 + 4 * i, -1);
            putInt(detailed_, 352 + 4 * i, -1);
        }
        // Slot 4 is the last of the five, so a search that stopped early would miss it.
        condition(c.tableA, 4, c.type, c.id);
        Boot b;
        b.trigger = c.trigger;
        EnMapEventBoot* e = build(b, entityId++);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(bound(e), c.binds);
        if (c.binds && c.trigger == 2) {
            g_results.clear();
            touch(e, unit(1, 0));
            ASSERT_EQ(g_results.size(), 1u);
            EXPECT_EQ(g_results[0].result, 0);
            EXPECT_EQ(g_results[0].reason, 8);
            // The boot's own side is -1 here; the side sent is 0, the one the touching unit has.
            EXPECT_EQ(g_results[0].side, 0);
        }
        kill(e);
    }
    // Without battle information nothing binds.
    BmGetBattleInfo()->detailedInfo = nullptr;
    BmGameInfoDestroy();
    // The default trigger 0 needs no condition and binds in the tests above, so the refusal comes
    // from the absent battle information alone.
    EXPECT_FALSE(bound(build(Boot{}, entityId++)));
    // Created again because TearDown reads the battle information and destroys it once more.
    ASSERT_EQ(BmGameInfoCreate(), 1);
    BmGetBattleInfo()->detailedInfo = detailed_.data();
}
