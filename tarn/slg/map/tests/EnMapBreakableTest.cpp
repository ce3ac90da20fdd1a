// Breakable and toppling objects over models loaded through the resource server: the block that
// decides how the object is drawn, the contact that breaks it (a vehicle's, never a soldier's),
// the break's delay, fade and collision, the fall's direction, and an object broken before its
// area loaded again.
#include <gtest/gtest.h>

#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/slg/battle/tests/DamageTestUnit.h"
#include "tarn/slg/map/EnMapBreakable.h"
#include "tarn/slg/map/SlgMapMultiDraw.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"

namespace {

using gimmicktest::withId;

// The two units that contacts can name. They are globals, so a field set in one test carries into
// the next: SetUp resets the characters, 1 for the soldier and 0 for the vehicle, and a test that
// needs a position sets it itself.
damagetest::Unit g_soldier;
damagetest::Unit g_vehicle;

SlgDamageUnit* findUnit(int32_t id) {
    return id == 1 ? &g_soldier : id == 2 ? &g_vehicle : nullptr;
}

}  // namespace

class EnMapBreakableTest : public gimmicktest::Fixture {
  protected:
    // The hook table is value-initialised, so the hooks other than findUnit are null. The error
    // dialog is cleared so that a code read at the end of a test was raised by that test.
    void SetUp() override {
        Fixture::SetUp();
        ErrorDialogClear();
        multiDraw_ = new SlgMapMultiDrawServer();
        model_ = resource(kRcsvTypeModel, "crate.mdl", gimmicktest::model(0x11));
        pieces_ = resource(kRcsvTypeModel, "pieces.mdl", gimmicktest::model(0x10, {0x8001400}));
        texture_ = resource(kRcsvTypeTexture, "crate.tex", tarnfix::Bytes(64, 0));
        // Offsets given to withId are in bytes while the block is indexed in words: the ids at 64
        // and 72 fill words 16 to 19 of the 31. The tests set words 28, 29 and 30 for effect,
        // sound and fade.
        block0_ = withId(withId(std::vector<uint32_t>(31, 0), 64, model_), 72, texture_);
        g_soldier.character = 1;
        g_vehicle.character = 0;
        SlgDamageHooks hooks{};
        hooks.findUnit = &findUnit;
        SlgSetDamageHooks(hooks);
    }
    // The entities are killed and a frame is run while the multi-draw server still exists, because
    // an entity may hold a draw of it. Emptying built_ keeps the killed pointers from being used
    // again.
    void TearDown() override {
        SlgClearDamageHooks();
        for (KdEntity* e : built_)
            e->Kill();
        built_.clear();
        frame();
        delete multiDraw_;
        Fixture::TearDown();
    }
    // Call this before make() with the same entityId: the entity finds its record by that id as it
    // is built, and reads the kind and the state flags then.
    SlgMapDataObject* object(int32_t id, int32_t entityId, int32_t kind, uint16_t flags = 0) {
        SlgMapDataObject* o = data_->CreateObject(id, -1, entityId, 0, 0, 0);
        o->kind = kind;
        o->SetStateFlags(flags, true);
        return o;
    }
    template <class T = EnMapBreakable>
    T* make(uint32_t entityId, std::vector<std::vector<uint32_t>*> blocks) {
        // The blocks share one name, so their order in the vector is what gives the index for
        // GetBlock().
        std::vector<std::pair<const char*, std::vector<uint32_t>*>> named;
        for (std::vector<uint32_t>* b : blocks)
            named.emplace_back("EnMapBreakableBase", b);
        return build<T>(entityId, "EnMapBreakable", named);
    }
    // The multi-draw server is stepped by hand after each step. A failed ASSERT here returns from
    // this helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void load(EnMapBreakableBase* e) {
        for (int i = 0; i < 60 && e->GetState() != EnMapBreakableBase::kActive; ++i) {
            step();
            multiDraw_->StepAll();
        }
        ASSERT_EQ(e->GetState(), EnMapBreakableBase::kActive);
    }
    // Calls the contact handler directly, without a collision pass. The other actor carries 1 in
    // user value 0 and the unit's id in user value 1, which findUnit turns into g_soldier or
    // g_vehicle.
    void touch(EnMapBreakableBase* e, int32_t unitId) {
        KdCollisionActor other(nullptr);
        other.SetUserValue(0, 1);
        other.SetUserValue(1, unitId);
        KdCollisionHit hit{};
        hit.actor = &other;
        e->OnCollisionContact(&hit);
    }

    SlgMapMultiDrawServer* multiDraw_ = nullptr;
    uint64_t model_ = 0, pieces_ = 0, texture_ = 0;
    std::vector<uint32_t> block0_;
};

TEST_F(EnMapBreakableTest, AMultiDrawBlockWinsOverTheOwnModel) {
    object(30, 3, 24);
    std::vector<uint32_t> block1(12, 0);
    // Block 2 is seven words, 28 bytes, with ids at bytes 0, 8 and 16. The zeroed block 1 is there
    // to put it at index 2.
    std::vector<uint32_t> block2 =
        withId(withId(withId(std::vector<uint32_t>(7, 0), 0, pieces_), 8, texture_), 16, model_);
    auto* e = make(3, {&block0_, &block1, &block2});
    EXPECT_EQ(*e->TagWord(), 0x454B4245u);  // "EBKE"
    EXPECT_EQ(e->GetBlock(0).GetId(64), 0u);
    EXPECT_EQ(e->GetBlock(0).GetId(72), 0u);
    ASSERT_NO_FATAL_FAILURE(load(e));
    ASSERT_NE(e->GetMultiDraw(), nullptr);
    // Block 0 has lost its model id by now, so this model can come only from the id at byte 16 of
    // block 2.
    EXPECT_EQ(e->GetModel(), loaded(model_));
    EXPECT_EQ(ErrorDialogLastCode(), 0);
    // Without a node model the multi-draw block is dropped and block 0 draws.
    object(31, 4, 24);
    std::vector<uint32_t> plain = withId(std::vector<uint32_t>(7, 0), 16, model_);
    auto* own = make(4, {&block0_, &block1, &plain});
    EXPECT_EQ(own->GetBlock(2).GetId(16), 0u);
    EXPECT_EQ(own->GetBlock(0).GetId(64), model_);
}

TEST_F(EnMapBreakableTest, OnlyAVehiclesContactBreaksIt) {
    object(30, 3, 24, 0x400);
    auto* e = make(3, {&block0_});
    ASSERT_NO_FATAL_FAILURE(load(e));
    touch(e, 1);  // a soldier
    EXPECT_EQ(gimmicks_->GetCount(), 0);
    EXPECT_EQ(e->GetBits() & EnMapBreakableBase::kBreaking, 0u);
    touch(e, 2);  // a vehicle
    EXPECT_EQ(gimmicks_->GetCount(), 1);
    EXPECT_TRUE(e->GetBits() & EnMapBreakableBase::kBreaking);
    // The break is also written to the data object, as flag 0x8000. That record is what keeps a
    // broken object from being placed again.
    EXPECT_EQ(data_->Find(30)->flags & 0x8000, 0x8000);
    // Breaking: further contacts do nothing.
    touch(e, 2);
    EXPECT_EQ(gimmicks_->GetCount(), 1);
    // Without the contact flags a vehicle does nothing either.
    object(31, 4, 24);
    auto* calm = make(4, {&block0_});
    ASSERT_NO_FATAL_FAILURE(load(calm));
    touch(calm, 2);
    // The one state counted is still that of object 30; object 31 has added none.
    EXPECT_EQ(gimmicks_->GetCount(), 1);
}

TEST_F(EnMapBreakableTest, ABreakWaitsItsDelayThenFadesOrVanishes) {
    struct Case {
        int32_t fadeWord;
        int frames;  // two frame units a frame
    };
    uint32_t entity = 3;
    int32_t id = 30;
    // The delay is 12 frame units, six frames at two units each, and the object counts as shown
    // broken on the frame after, the 7th. With a fade word of 1 that comes 12 frames later, on the
    // 19th.
    for (const Case& c : {Case{0, 7}, Case{1, 19}}) {
        SCOPED_TRACE(c.fadeWord);
        object(id, int32_t(entity), 24);
        std::vector<uint32_t> block = block0_;
        block[30] = uint32_t(c.fadeWord);
        auto* e = make(entity, {&block});
        ASSERT_NO_FATAL_FAILURE(load(e));
        ASSERT_TRUE(gimmicks_->SendGimmickBreak(id));
        bool faded = false;
        int frames = 0;
        while (!(e->GetBits() & EnMapBreakableBase::kBrokenShown) && frames < 60) {
            step();
            // Remembered across the loop, since the fading bit need not still be set on the frame
            // that ends it.
            faded = faded || (e->GetBits() & EnMapBreakableBase::kFading);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(faded, c.fadeWord != 0);
        EXPECT_TRUE(e->GetBits() & EnMapBreakableBase::kHidden);
        // The state then takes the object and its collision off their servers.
        for (int i = 0; i < 20 && gimmicks_->GetCount(); ++i)
            step();
        EXPECT_EQ(gimmicks_->GetCount(), 0);
        EXPECT_EQ(entities_->FindEntity(id), nullptr);
        ++entity;
        ++id;
    }
}

TEST_F(EnMapBreakableTest, AnObjectBrokenBeforeIsNotPlacedAgain) {
    object(30, 3, 24, 0x8000);
    auto* e = make(3, {&block0_});
    // GetFlags is qualified because Task has a GetFlags of its own with different bits.
    EXPECT_TRUE(e->SlgMapEntity::GetFlags() & SlgMapEntity::kMarkedForRemoval);
    EXPECT_EQ(collisions_->FindCollision(30), nullptr);
    // An intact one of a collision id gets its breakable collision.
    object(31, 4, 24);
    // The collision id lies at byte 96, words 24 and 25. The collision is looked up straight after
    // the build, with no step run, so it is registered before its model has loaded.
    std::vector<uint32_t> withCollision = withId(block0_, 96, model_);
    make(4, {&withCollision});
    EXPECT_NE(dynamic_cast<EnMapBreakableCollision*>(collisions_->FindCollision(31)), nullptr);
}

TEST_F(EnMapBreakableTest, SelectorsAndKinds) {
    struct Case {
        int32_t effect, sound, kind, sound_id;
    };
    uint32_t entity = 3;
    for (const Case& c : {Case{1, 1, 45, 400014}, Case{3, 5, 65, 400013}, Case{4, 6, 11, 400017},
                          Case{0, 7, -2, 0}}) {
        // Entities 3 to 6 get data ids 30 to 33. The selectors are resolved during the build, so
        // no load is needed before they are read.
        object(int32_t(entity + 27), int32_t(entity), 24);
        std::vector<uint32_t> block = block0_;
        block[28] = uint32_t(c.effect);
        block[29] = uint32_t(c.sound);
        auto* e = make(entity++, {&block});
        EXPECT_EQ(e->GetEffectKind(), c.kind) << c.effect;
        EXPECT_EQ(e->GetSoundId(), c.sound_id) << c.sound;
        EXPECT_EQ(e->GetDelay(), 12.0f);
    }
    // A breakable of another kind is reported and stays.
    object(40, 20, 6);
    make(20, {&block0_});
    EXPECT_EQ(ErrorDialogLastCode(), 5010);
}

TEST_F(EnMapBreakableTest, AToppleFallsAwayFromTheUnitOrARandomWay) {
    std::vector<uint32_t> base = {24, 0, 1};
    object(30, 3, 24);
    auto* t = build<EnMapTopple>(3, "EnMapTopple",
                                 {{"SlgMapEntityBase", &base}, {"EnMapBreakableBase", &block0_}});
    EXPECT_EQ(*t->TagWord(), 0x4C505445u);  // "ETPL"
    EXPECT_EQ(t->GetDelay(), 30.0f);
    // Standing exactly over the centre chooses nothing yet.
    g_vehicle.position = *t->GetPositionRef();
    g_vehicle.position.x += 0.000001f;
    // A shift of 0.000001 is too small to give a direction, so the request leaves the choice to
    // the fall itself.
    t->RequestBreak(&g_vehicle);
    EXPECT_EQ(t->GetBits() & EnMapBreakableBase::kDirectionChosen, 0u);
    // The fall then draws its yaw from the global stream.
    t->BeginBreak();
    t->StepBreak(1);
    // The drawn yaw is random, so the test checks that a direction was chosen and not which one.
    EXPECT_TRUE(t->GetBits() & EnMapBreakableBase::kDirectionChosen);
    // Off the centre: the fall is set by the side the unit stands on.
    g_vehicle.position.x += 5.0f;
    object(31, 4, 24);
    auto* u = build<EnMapTopple>(4, "EnMapTopple",
                                 {{"SlgMapEntityBase", &base}, {"EnMapBreakableBase", &block0_}});
    u->RequestBreak(&g_vehicle);
    EXPECT_TRUE(u->GetBits() & EnMapBreakableBase::kDirectionChosen);
    // A bare topple without blocks, used to work out the expected target from a known yaw. Angles
    // count 65536 to a turn: the unit's bearing of 0 plus half a turn is 32768, a fall away from
    // the unit. It joins built_ so that TearDown kills it too.
    auto* reference = new EnMapTopple(root);
    built_.push_back(reference);
    reference->ChooseFall(32768);  // (0 + 3.1415927) x 10430.378 in single precision
    EXPECT_EQ(u->GetTarget().x, reference->GetTarget().x);
    EXPECT_EQ(u->GetTarget().w, reference->GetTarget().w);
}
