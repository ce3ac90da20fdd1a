/*
 * Checks which move offer a unit gets from the map objects it touches. The fixture registers four
 * map objects, touch() rebuilds the unit's contact list, and offerOf() evaluates that list into a
 * fresh offer whose number and target object are compared. The cases cover the ranking between
 * contacts, the facing rule for the unit's own stronghold, and ladders or warps whose far spot is
 * free or taken. The last of these also needs a collision server and an AI grid, which that test
 * builds and removes itself.
 */
#include "tarn/slg/unit/SlgUnitMoveOffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tarn/slg/ai/tests/AiGridFixture.h"
#include "tarn/slg/core/SysStateMove.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

using namespace unittest;

namespace {

// Map objects of the contacts: 11 a stronghold of the unit's side, 12 one of the enemy's, 13 a
// switch (kind 12), 14 a repairable object.
constexpr int32_t kOwn = 11, kEnemy = 12, kSwitch = 13, kRepair = 14;
// Contact attributes: the stronghold area, its capture point, a switch and a repair shape.
constexpr int32_t kArea = 1000, kCapture = 1002, kSwitchPoint = 1100, kRepairShape = 102;

class SlgUnitMoveOfferTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        SlgMapDataServer::Create();
        add(kOwn, 4, 0, 0);
        add(kEnemy, 4, 1, 0);
        add(kSwitch, 12, -1, 0);
        add(kRepair, 7, -1, 0x8100);
    }
    static SlgMapDataObject* add(int32_t id, int32_t kind, int8_t side, uint16_t flags) {
        SlgMapDataObject o;
        o.instanceId = id;
        o.kind = kind;
        o.ownerSide = side;
        o.flags = flags;
        return SlgMapDataServer::GetInstance()->Add(o);
    }
    // The stronghold's header position, `angle` units round from the unit's forward axis.
    static void placeOwn(int32_t angle) {
        // A full turn is 65536 units and 65536 / 2π is 10430.378, so 0x4000 becomes 1.5708
        // radians, a quarter turn. Angle 0 puts the stronghold at (0, 0, 10), straight ahead on
        // +z.
        const float a = static_cast<float>(angle) / 10430.378f;
        const float at[3] = {10.0f * std::sin(a), 0.0f, 10.0f * std::cos(a)};
        std::memcpy(SlgMapDataServer::GetInstance()->Find(kOwn)->record + 24, at, sizeof at);
    }
    // Contacts in walk order.
    static void touch(SlgUnit* u, std::initializer_list<std::pair<int32_t, int32_t>> contacts) {
        u->ClearContacts(0);
        // The tail always points at the link to fill next, so nodes are appended and the list
        // keeps the order of the braces. Pushing at the head would reverse it and swap the two
        // orders that the ranking test compares.
        SlgUnitContact** tail = &u->contacts[0];
        for (const auto& [id, attribute] : contacts) {
            *tail = new SlgUnitContact{};
            (*tail)->id = id;
            (*tail)->attributes[1] = attribute;
            tail = &(*tail)->next;
        }
    }
    static SlgMoveOffer offerOf(SlgUnit* u) {
        SlgMoveOffer offer;
        SlgEvaluateMoveOffer(u, &offer);
        return offer;
    }
};

// Most pairs are tried in both orders to show that rank decides and not the place in the list. The
// offer number is not the rank: from lowest to highest the cases give 5, 1, 15, 2, 3.
TEST_F(SlgUnitMoveOfferTest, TheHighestRankedContactWins) {
    Soldier* u = unit();
    setStatus(u, 0x1 | 0x8);  // in the battle, crouching
    u->classNumber = 4;
    // Straight ahead, because a soldier turned away from its own stronghold would not get offer 3.
    placeOwn(0);
    const std::pair<int32_t, int32_t> own = {kOwn, kArea}, enemy = {kEnemy, kCapture},
                                      toggle = {kSwitch, kSwitchPoint},
                                      repair = {kRepair, kRepairShape};
    struct Case {
        // The arrays behind these lists live as long as the cases array, because each list is
        // initialized inside its braces. A list assigned later from a temporary would dangle.
        std::initializer_list<std::pair<int32_t, int32_t>> contacts;
        int32_t offer;
        int32_t object;
    };
    const Case cases[] = {
        {{{kSwitch, 0}}, 5, kSwitch},  // crouching: stand up
        {{{kSwitch, 0}, repair}, 1, kRepair},
        {{repair, {kSwitch, 0}}, 1, kRepair},
        {{repair, toggle}, 15, kSwitch},
        {{toggle, repair}, 15, kSwitch},
        {{toggle, enemy}, 2, kEnemy},
        {{enemy, toggle}, 2, kEnemy},
        {{enemy, own}, 3, kOwn},
        {{own, enemy}, 3, kOwn},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        touch(u, c.contacts);
        const SlgMoveOffer offer = offerOf(u);
        EXPECT_EQ(offer.offer, c.offer);
        EXPECT_EQ(offer.targetObject, c.object);
    }
    // The unit still crouches here, so standing up is offered only along with a contact.
    touch(u, {});
    EXPECT_EQ(offerOf(u).offer, 0);
    EXPECT_EQ(offerOf(u).targetObject, 0);
}

// The limit lies about a quarter turn to the side: 0x3f00 is 88.6 degrees and still gives 3,
// 0x4100 is 91.4 degrees and gives 4. A vehicle gets 3 at each of these angles.
TEST_F(SlgUnitMoveOfferTest, ASoldierMustFaceItsStrongholdToDropOut) {
    Soldier* s = unit();
    setStatus(s, 0x1);
    Vehicle* v = unit<Vehicle>();
    setStatus(v, 0x1);
    const struct {
        int32_t angle;
        int32_t soldier;
    } cases[] = {{0, 3}, {0x3f00, 3}, {-0x3f00, 3}, {0x4100, 4}, {0x8000, 4}};
    // Turned away, the soldier is offered to crouch: without a battle area manager there is no
    // area guard, so no marked area limits it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        placeOwn(c.angle);
        touch(s, {{kOwn, kArea}});
        touch(v, {{kOwn, kArea}});
        EXPECT_EQ(offerOf(s).offer, c.soldier);
        EXPECT_EQ(offerOf(v).offer, 3);
    }
}

// A ladder or warp collision offering the spot (55, 0, 55).
class LadderCollision : public SlgMapCollision {
  public:
    // Points into the object itself, so the answer is valid only while the collision lives.
    const SvVector* Query6(const SvVector*) override { return &spot; }
    int32_t Query8() override { return occupied; }
    SvVector spot = {55.0f, 0.0f, 55.0f, 1.0f};
    int32_t occupied = 0;
};

TEST_F(SlgUnitMoveOfferTest, AGimmickContactOffersItsUseOrShowsIt) {
    constexpr int32_t kLadder = 15;
    add(kLadder, 7, -1, 0);
    auto* collisions = new SlgMapCollisionServer;
    auto* ladder = new LadderCollision;
    ASSERT_TRUE(ladder->Attach(kLadder));
    aitest::makeGridSystem(root_, aitest::gridLayer(10, 10));
    Soldier* u = unit();
    setStatus(u, 0x1);
    struct Case {
        const char* what;
        int32_t attribute;
        int32_t occupied;
        bool blocked;
        int32_t offer;
        int32_t kind;
        int32_t down;
    };
    const Case cases[] = {
        {"warp with a free spot", 200, 0, false, 8, 7, 0},
        {"warp without one", 200, 0, true, 9, 6, 0},
        {"platform with a free spot", 301, 0, false, 8, 9, 0},
        {"platform without one", 301, 0, true, 9, 8, 0},
        {"ladder foot", 300, 0, false, 8, 7, 1},
        {"ladder foot, platform taken", 300, 1, false, 9, 6, 1},
    };
    for (const Case& c : cases) {
        ladder->occupied = c.occupied;
        // Written for each case, free ones included, or the walls of a blocked case would stay for
        // the next one. The ladder foot at the end is refused by the occupied answer alone, with
        // these cells clear.
        for (int32_t z = 4; z <= 6; ++z)
            for (int32_t x = 4; x <= 6; ++x)
                aitest::setCellFlags(x, z, c.blocked ? kAICellWall : 0);
        touch(u, {{kLadder, c.attribute}});
        const SlgMoveOffer offer = offerOf(u);
        EXPECT_EQ(offer.offer, c.offer) << c.what;
        EXPECT_EQ(offer.offerKind, c.kind) << c.what;
        EXPECT_EQ(offer.ladderDown, c.down) << c.what;
        EXPECT_EQ(offer.targetObject, kLadder) << c.what;
    }
    // A repair shape touched before the ladder outranks it.
    u->classNumber = 4;
    touch(u, {{kLadder, 200}, {kRepair, kRepairShape}});
    EXPECT_EQ(offerOf(u).offer, 1);
    touch(u, {});
    // The contacts are emptied first, then the collision goes before its server, the reverse of
    // the order in which they were made.
    delete ladder;
    delete collisions;
    AISystem::Destroy();
}

}  // namespace
