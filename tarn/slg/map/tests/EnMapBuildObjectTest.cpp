// Build objects and towers over models loaded through the resource server: their placement from
// the block or from a restored data object, drawing once built, the construct's effects at the
// marker nodes, the shape sets before and after, and the work point and ladder end choices.
#include <gtest/gtest.h>

#include <vector>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/slg/map/EnMapBuildObject.h"
#include "tarn/slg/map/EnMapTower.h"
#include "tarn/slg/map/SlgGimmickStateBuildObject.h"
#include "tarn/slg/map/SlgMapEffects.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"

namespace {

using gimmicktest::floatWord;
using gimmicktest::withId;

// The hook is a plain function pointer with no context argument, so the kinds it receives are kept
// in static storage, in call order. SetUp empties the list because it outlives a test.
struct Effects {
    static inline std::vector<int32_t> started;
};
// Returns the count after the push, so the first handle is 1 and a started effect never gets 0.
int32_t effectAt(int32_t kind, const SvMatrix*, int32_t, int32_t, int32_t) {
    Effects::started.push_back(kind);
    return int32_t(Effects::started.size());
}
const SlgMapEffectHooks kEffects = {&effectAt, nullptr, nullptr};

}  // namespace

class EnMapBuildObjectTest : public gimmicktest::Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        Effects::started.clear();
        SlgMapSetEffectHooks(&kEffects);
        // The two nodes given here are the marker nodes; the construct test expects them at
        // indices 1 and 2 of the loaded model.
        model_ =
            resource(kRcsvTypeModel, "site.mdl", gimmicktest::model(0x10, {0x8002510, 0x8002520}));
        texture_ = resource(kRcsvTypeTexture, "site.tex", tarnfix::Bytes(64, 0));
        // The block is 26 words, with ids at bytes 64 and 72, that is words 16 to 19. Position and
        // rotation are float words, the rotation in degrees; words left at zero read as 0.0.
        block_ = withId(withId(std::vector<uint32_t>(26, 0), 64, model_), 72, texture_);
        block_[4] = floatWord(3.0f);    // x
        block_[6] = floatWord(-2.0f);   // z
        block_[9] = floatWord(90.0f);   // rotation about y
        block_[10] = floatWord(45.5f);  // rotation about z
    }
    // The hook goes first, so nothing that the fixture ends afterwards can record an effect.
    void TearDown() override {
        SlgMapSetEffectHooks(nullptr);
        Fixture::TearDown();
    }
    SlgMapDataObject* site(int32_t id, int32_t entityId, int32_t kind) {
        SlgMapDataObject* o = data_->CreateObject(id, -1, entityId, 0, 0, 0);
        o->kind = kind;
        return o;
    }
    template <class T>
    void load(T* e, int32_t done) {
        // For a build object the finished state is 4. The tower reports its progress through
        // GetStep() instead, so its test has a loop of its own.
        for (int i = 0; i < 60 && e->GetState() != done; ++i)
            step();
        ASSERT_EQ(e->GetState(), done);
    }
    uint64_t model_ = 0, texture_ = 0;
    std::vector<uint32_t> block_;
};

TEST_F(EnMapBuildObjectTest, PlacementComesFromTheBlockOrFromARestoredObject) {
    // A new data object (made from the entity's map-object parameters) takes the block's place.
    std::vector<uint32_t> base = {uint32_t(-1), 0, 1};
    auto* fresh = build<EnMapBuildObject>(
        7, "EnMapBuildObject", {{"SlgMapEntityBase", &base}, {"EnMapBuildObject", &block_}});
    ASSERT_NE(fresh->GetDataObject(), nullptr);
    // Degrees become integer angles of 65536 to a turn: 90 x 65536 / 360 = 16384.
    EXPECT_EQ(fresh->GetRotationRef()->y, 16384);
    EXPECT_EQ(fresh->GetRotationRef()->z, 8283);  // 45.5 x 182.04445 = 8283.02, truncated
    float p[3];
    int32_t r[3];
    fresh->GetDataObject()->GetPosition(p);
    fresh->GetDataObject()->GetRotation(r);
    EXPECT_EQ(p[0], 3.0f);
    EXPECT_EQ(p[2], -2.0f);
    EXPECT_EQ(r[1], 16384);
    // A restored one keeps its stored place though the block holds another.
    SlgMapDataObject* o = site(40, 8, 8);
    // Writes the stored place straight into the record: three floats from byte 24, and at byte 40
    // the y angle. That angle is already in 65536ths of a turn, so 100 must come back as 100 and
    // not be converted like the block's degrees.
    const float stored[3] = {9.0f, 1.0f, 4.0f};
    std::memcpy(o->record + 24, stored, 12);
    const int32_t angle = 100;
    std::memcpy(o->record + 40, &angle, 4);
    auto* restored =
        build<EnMapBuildObject>(8, "EnMapBuildObject", {{"EnMapBuildObject", &block_}});
    EXPECT_EQ(restored->GetDataObject(), o);
    EXPECT_EQ(restored->GetPositionRef()->x, 9.0f);
    EXPECT_EQ(restored->GetPositionRef()->z, 4.0f);
    EXPECT_EQ(restored->GetRotationRef()->y, 100);
    // Building must not write the block's place back over the record: x is still 9 and not the
    // block's 3.
    o->GetPosition(p);
    EXPECT_EQ(p[0], 9.0f);
}

TEST_F(EnMapBuildObjectTest, AConstructShowsTheObjectWithItsEffectsOnce) {
    site(40, 8, 8);
    auto* e = build<EnMapBuildObject>(8, "EnMapBuildObject", {{"EnMapBuildObject", &block_}});
    EXPECT_EQ(*e->TagWord(), 0x454F4247u);  // "GBOE"
    // The collision is registered by the build itself, before the model has loaded.
    ASSERT_NE(collisions_->FindCollision(40), nullptr);
    ASSERT_NO_FATAL_FAILURE(load(e, 4));
    EXPECT_EQ(e->GetMarker(0), 1);
    EXPECT_EQ(e->GetMarker(1), 2);
    // Not built: bound but not drawn.
    EXPECT_TRUE(e->Task::GetFlags() & Task::kSkipDraw);
    // Both effects start inside this call, one for each marker, before another step runs. The
    // entity then spends one step in state 5 and returns to 4, now drawn.
    EXPECT_EQ(gimmicks_->StartGimmickConstruct(40), 1);
    EXPECT_EQ(Effects::started, (std::vector<int32_t>{61, 62}));
    EXPECT_EQ(e->GetState(), 5);
    step();
    EXPECT_EQ(e->GetState(), 4);
    EXPECT_FALSE(e->Task::GetFlags() & Task::kSkipDraw);
    // A second construct only finishes.
    EXPECT_EQ(gimmicks_->StartGimmickConstruct(40), 1);
    // The call returns 1 again, but the list still holds the two effects of the first construct.
    EXPECT_EQ(Effects::started.size(), 2u);
}

TEST_F(EnMapBuildObjectTest, ABuiltObjectIsDrawnAtOnceAndOtherKindsHaveNoMarkers) {
    // The built bit has to be set before the entity is made, so that the load ends with the object
    // already drawn.
    site(41, 9, 9)->SetStateWordBits(SlgMapDataObject::kStateBuilt, true);
    auto* built = build<EnMapBuildObject>(9, "EnMapBuildObject", {{"EnMapBuildObject", &block_}});
    ASSERT_NO_FATAL_FAILURE(load(built, 4));
    EXPECT_FALSE(built->Task::GetFlags() & Task::kSkipDraw);
    site(42, 10, 6);
    auto* other = build<EnMapBuildObject>(10, "EnMapBuildObject", {{"EnMapBuildObject", &block_}});
    ASSERT_NO_FATAL_FAILURE(load(other, 4));
    // The model is the same one, with both marker nodes in it, so it is the data object's kind
    // that decides whether markers are looked up. With the markers at -1, ShowConstruct() has
    // nowhere to start an effect.
    EXPECT_EQ(other->GetMarker(0), -1);
    other->ShowConstruct();
    EXPECT_TRUE(Effects::started.empty());
}

TEST_F(EnMapBuildObjectTest, ShapesBeforeAndAfterTheConstruction) {
    KdCollisionActor actor(nullptr);
    actor.AllocateNodes(1);
    const SvVector centre{0.0f, 0.0f, 0.0f, 1.0f};
    struct Case {
        uint32_t flags;
        int32_t attribute;
        bool before, after;
    };
    // The choice rests on attribute 1 and on flag 0x20. Attributes 200 and 201 and the flag mark
    // shapes of the finished object; 800, 810 and 811 mark shapes of the site before it is built.
    // Attribute 5 without the flag belongs to neither, so that shape stays enabled throughout.
    const Case cases[] = {{0, 200, false, true}, {0, 201, false, true}, {0, 800, true, false},
                          {0, 810, true, false}, {0, 811, true, false}, {0x20, 5, false, true},
                          {0, 5, true, true}};
    std::vector<KdCollisionShape*> shapes;
    for (const Case& c : cases) {
        const int32_t attributes[3] = {0, c.attribute, 0};
        shapes.push_back(actor.AddSphere(-1, &centre, c.flags | KdCollisionShape::kEnabled,
                                         attributes, 1.0f, actor.GetNode(0)));
    }
    // All shapes start enabled. The first pass must therefore switch off those of the finished
    // object, and the second must switch them on again and the site's off, which tries both
    // directions.
    for (bool built : {false, true}) {
        SlgBuildObjectApplyShapes(&actor, built);
        for (size_t i = 0; i < shapes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shapes[i]->IsEnabled() != 0, built ? cases[i].after : cases[i].before);
        }
    }
}

TEST_F(EnMapBuildObjectTest, TheFartherPointAndTheLadderEnd) {
    const SvVector a{0.0f, 0.0f, 0.0f, 1.0f}, b{10.0f, 0.0f, 0.0f, 1.0f};
    struct Case {
        float x;
        const SvVector* farther;
    };
    // With a at 0 and b at 10, x = 4 is 4 from a and 6 from b, giving b; x = 6 gives a. At x = 5
    // the distances tie and b wins, so a is returned only when strictly farther. The result is one
    // of the two pointers passed in, not a copy.
    for (const Case& c : {Case{5.0f, &b}, Case{4.0f, &b}, Case{6.0f, &a}, Case{-1.0f, &b}}) {
        const SvVector p{c.x, 0.0f, 0.0f, 1.0f};
        EXPECT_EQ(SlgFartherPoint(&p, &a, &b), c.farther) << c.x;
    }
    // Halfway between foot and top: the top (a foot as near as the top counts as nearer).
    const SvVector halfway{5.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(SlgFartherPoint(&halfway, &a, &b), &b);
    // Before the shapes exist there is nothing to choose.
    SlgMapDataObject* o = site(43, 11, 8);
    (void)o;
    // Made directly and never stepped, so it has no actor. Choosing a point must then return null
    // rather than read shapes that do not exist.
    EnMapBuildObjectCollision collision(43, nullptr, 0);
    EXPECT_EQ(collision.SelectWorkPoint(&halfway), nullptr);
    EXPECT_TRUE(collision.GetObjectFlags() & SlgMapCollisionModel::kNoActor);
    SlgMapCollisionTower tower(0, nullptr, 0);
    EXPECT_EQ(tower.GetLadderEnd(&halfway), nullptr);
}

TEST_F(EnMapBuildObjectTest, ATowerLoadsAndStaysStatic) {
    SlgMapDataObject* o = site(44, 12, 1);
    (void)o;
    auto* tower = build<EnMapTower>(12, "EnMapTower", {{"EnMapTower", &block_}});
    EXPECT_EQ(*tower->TagWord(), 0x45575447u);  // "GTWE"
    ASSERT_NE(collisions_->FindCollision(44), nullptr);
    // Step 3 is the loaded state, which the entity and its collision must both reach. From then on
    // the task skips phase 2, having nothing to update.
    for (int i = 0; i < 60 && tower->GetStep() != 3; ++i)
        step();
    EXPECT_EQ(tower->GetStep(), 3);
    EXPECT_EQ(tower->GetModel(), loaded(model_));
    EXPECT_TRUE(tower->Task::GetFlags() & Task::kSkipPhase2);
    auto* c = dynamic_cast<SlgMapCollisionTower*>(collisions_->FindCollision(44));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetStep(), 3);
    EXPECT_EQ(c->IsPlatformOccupied(), 0);
}
