// Static scenery over a package block: its model and texture load while the area requests them
// and release when it stops, missing or mistyped resources are reported, the base record's kind is
// checked and a collision model gives the instance a static collision.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/slg/map/EnMapStatic.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/GimBuilder.h"

namespace {

using gimmicktest::textureFile;
using gimmicktest::withId;

}  // namespace

// The suite shares one model and one texture, registered before each test. build() and
// withPalette() lay out the package words and create the entity, settle() steps it through its
// load, and the tests then clear kRequested to see what one more step releases.
class EnMapStaticTest : public gimmicktest::Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        model_ = resource(kRcsvTypeModel, "rock.mdl", gimmicktest::model(0x21));
        texture_ = resource(kRcsvTypeTexture, "rock.htx", textureFile());
    }
    // An id of 0 means the part is absent, so the defaults give a static without collision or
    // second model. Kind 0 is the one that passes the entity's check.
    EnMapStatic* build(uint32_t entityId, uint64_t model, uint64_t texture, int32_t kind = 0,
                       uint64_t collision = 0, uint64_t second = 0) {
        // withId() takes byte offsets while the vector counts words: 30 words are 120 bytes, so
        // the id at 64 fills words 16 and 17, and the one at 112 fills the last two.
        block_ = withId(withId(std::vector<uint32_t>(30, 0), 64, model), 72, texture);
        block_ = withId(withId(block_, 96, collision), 112, second);
        // A word index this time, byte 16. The value is not zero, so a position that was never
        // read from the block would show.
        block_[4] = gimmicktest::floatWord(-40.0f);  // position x
        base_ = {uint32_t(kind), 0, 1};
        return Fixture::build<EnMapStatic>(
            entityId, "EnMapStatic", {{"SlgMapEntityBase", &base_}, {"EnMapStatic", &block_}});
    }
    // A static with a palette id (0: none) and, when given, block 1; the dialog's codes cleared.
    EnMapStatic* withPalette(uint32_t entityId, uint64_t palette,
                             std::vector<uint32_t>* animation = nullptr) {
        block_ = withId(withId(std::vector<uint32_t>(30, 0), 64, model_), 72, texture_);
        block_ = withId(block_, 104, palette);
        base_ = {0, 0, 1};
        // A code read after this call then belongs to this entity and not to the case before it.
        ErrorDialogClear();
        std::vector<std::pair<const char*, std::vector<uint32_t>*>> blocks = {
            {"SlgMapEntityBase", &base_}, {"EnMapStatic", &block_}};
        // Both blocks go under the same name, so their order in the list is what makes this one
        // block 1.
        if (animation)
            blocks.push_back({"EnMapStatic", animation});
        return Fixture::build<EnMapStatic>(entityId, "EnMapStatic", blocks);
    }
    // Gives up after 10 steps without failing, so a test that depends on the finished load has to
    // assert GetStep() itself.
    void settle(EnMapStatic* e) {
        for (int i = 0; i < 10 && e->GetStep() != 10; ++i)
            step();
    }

    uint64_t model_ = 0;
    uint64_t texture_ = 0;
    // Members because the fixture is handed their addresses. Each build overwrites both, so words
    // needed from an earlier build must be read before the next one.
    std::vector<uint32_t> block_;
    std::vector<uint32_t> base_;
};

TEST_F(EnMapStaticTest, LoadsWhileRequestedAndReleasesWhenTheAreaStops) {
    EnMapStatic* e = build(40, model_, texture_);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->GetStatus() & Task::kStatusReady);  // placed: the scene's start goes on
    EXPECT_EQ(e->GetPositionRef()->x, -40.0f);
    // The second round shows that a release leaves the entity able to load again from step 0. It
    // depends on kRequested being set at the end of the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        settle(e);
        ASSERT_EQ(e->GetStep(), 10);
        EXPECT_TRUE(e->SlgMapEntity::GetFlags() & SlgMapEntity::kLoaded);
        EXPECT_EQ(e->GetModel(), loaded(model_));
        EXPECT_FALSE(e->GetObjectFlags() & EnMapStatic::kError);
        e->SlgMapEntity::ClearFlags(SlgMapEntity::kRequested);
        step();
        EXPECT_EQ(e->GetStep(), 0);
        EXPECT_FALSE(e->SlgMapEntity::GetFlags() & SlgMapEntity::kLoaded);
        EXPECT_EQ(e->GetModel(), nullptr);
        EXPECT_EQ(e->GetTexture(), nullptr);
        e->SlgMapEntity::SetFlags(SlgMapEntity::kRequested);
    }
}

// An id of 0 gives 5011. An id that resolves, but to a model in the texture's place, gives 6042.
// In both cases the model itself is good and must still not be shown.
TEST_F(EnMapStaticTest, MissingOrMistypedResourcesAreReportedAndShowNothing) {
    const struct {
        bool noTexture;
        bool textureIsModel;
        int32_t report;
    } cases[] = {{true, false, 5011}, {false, true, 6042}};
    uint32_t entityId = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        ErrorDialogClear();
        EnMapStatic* e = build(entityId++, model_,
                               c.noTexture        ? 0
                               : c.textureIsModel ? model_
                                                  : texture_);
        ASSERT_NE(e, nullptr);
        settle(e);
        EXPECT_EQ(ErrorDialogLastCode(), c.report);
        EXPECT_STREQ(ErrorDialogLastText(), "EnMapStatic");
        EXPECT_TRUE(e->GetObjectFlags() & EnMapStatic::kError);
        EXPECT_EQ(e->GetModel(), nullptr);
        // Loaded all the same, so the area's load does not wait for it for ever.
        EXPECT_TRUE(e->SlgMapEntity::GetFlags() & SlgMapEntity::kLoaded);
    }
}

TEST_F(EnMapStaticTest, TheKindIsCheckedAndACollisionModelMakesAStaticCollision) {
    // Kind 7 is refused while the entity is built: the report, the error flag and the removal mark
    // are checked without a single step.
    EnMapStatic* wrong = build(60, model_, texture_, 7);
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(ErrorDialogLastCode(), 5010);
    EXPECT_TRUE(wrong->GetObjectFlags() & EnMapStatic::kError);
    EXPECT_TRUE(wrong->SlgMapEntity::GetFlags() & SlgMapEntity::kMarkedForRemoval);
    // No resource is registered under this collision id. The collision object exists and carries
    // the id before anything is loaded for it.
    EnMapStatic* e = build(61, model_, texture_, 0, 0x0600000077ull);
    ASSERT_NE(e, nullptr);
    // The cast gives null for a missing collision and for one of another class, so the next
    // assertion covers both.
    auto* c = dynamic_cast<SlgMapCollisionStatic*>(collisions_->FindCollision(e->GetInstanceId()));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetResourceId(), 0x0600000077ull);
    EXPECT_EQ(e->GetCollision(), c);
}

// With a second id in the block, GetModel() changes meaning: it returns the second model, and the
// first is reached only through the extra model object. One step after the request ends, both must
// be gone.
TEST_F(EnMapStaticTest, ASecondModelIsTheEntitysAndTheFirstIsDrawnThroughItsOwnObject) {
    const uint64_t second = resource(kRcsvTypeModel, "rock2.mdl", gimmicktest::model(0x22));
    EnMapStatic* e = build(70, model_, texture_, 0, 0, second);
    ASSERT_NE(e, nullptr);
    settle(e);
    ASSERT_EQ(e->GetStep(), 10);
    EXPECT_EQ(e->GetModel(), loaded(second));
    ASSERT_NE(e->GetExtraModelObject(), nullptr);
    EXPECT_EQ(e->GetExtraModelObject()->block.model, loaded(model_));
    e->SlgMapEntity::ClearFlags(SlgMapEntity::kRequested);
    step();
    EXPECT_EQ(e->GetExtraModelObject(), nullptr);
    EXPECT_EQ(e->GetModel(), nullptr);
}

// A palette id in block 0 takes precedence: with one set, block 1 is given but no animation is
// made from it.
TEST_F(EnMapStaticTest, BlockOneMakesAPaletteAnimationOnlyWithoutAPaletteId) {
    // Block 1: its first id names a resource that is no palette, so the animation fails its load.
    std::vector<uint32_t> animation = withId(std::vector<uint32_t>(11, 0), 0, texture_);
    struct Case {
        uint64_t palette;
        bool animated;
    };
    uint32_t entityId = 80;
    // The second id is registered nowhere in this test, so that palette cannot load either and
    // both cases end with the error flag.
    for (const Case c : {Case{0, true}, Case{0x1B00000099ull, false}}) {
        SCOPED_TRACE(c.animated);
        EnMapStatic* e = withPalette(entityId++, c.palette, &animation);
        ASSERT_NE(e, nullptr);
        // One step is enough for the animation to be made, so its presence is checked before
        // settle() runs the failing load to its end.
        step();
        EXPECT_EQ(e->GetPalletAnimation() != nullptr, c.animated);
        settle(e);
        ASSERT_EQ(e->GetStep(), 10);
        // Either way the failed palette (the animation's or the missing palette id) shows nothing.
        EXPECT_TRUE(e->GetObjectFlags() & EnMapStatic::kError);
        if (c.animated) {
            EXPECT_EQ(ErrorDialogLastCode(), 6040);
        }
        e->SlgMapEntity::ClearFlags(SlgMapEntity::kRequested);
        step();
        EXPECT_EQ(e->GetPalletAnimation(), nullptr);
    }
}

TEST_F(EnMapStaticTest, APaletteSetIsCombinedWithTheTexture) {
    // Texture memory, and palette memory for the palette sets.
    YqInstallGraphicsHooks();
    SvTextureSystemPreStart();
    // Backs the heap and is declared before it, so the memory outlives everything allocated from
    // it.
    tarnfix::GuestBuffer area(size_t(1) << 20);
    alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
    auto* heap = new (storage) YqHeap(area.data(), uint32_t(area.size()), 64);
    ASSERT_EQ(SvTextureSystemCreate(heap), 1);
    ASSERT_EQ(SvClutSystem::Create(nullptr), 1);
    const uint64_t red = resource(kRcsvTypePaletteSet, "red.hcl",
                                  tarnfix::build(tarnfix::hclt({tarnfix::hcsf(tarnfix::gimPalette(
                                      3, std::vector<uint32_t>(16, 0xFF0000FFu)))})));
    // A palette set whose file is no palette file.
    const uint64_t notPalettes = resource(kRcsvTypePaletteSet, "other.hcl", textureFile());
    struct Case {
        uint64_t palette;
        bool combined;
    };
    uint32_t entityId = 90;
    for (const Case c : {Case{red, true}, Case{notPalettes, false}}) {
        SCOPED_TRACE(c.combined);
        EnMapStatic* e = withPalette(entityId++, c.palette);
        ASSERT_NE(e, nullptr);
        settle(e);
        ASSERT_EQ(e->GetStep(), 10);
        SvTexture* combined = e->GetCombinedTexture();
        if (c.combined) {
            ASSERT_NE(combined, nullptr);
            EXPECT_FALSE(e->GetObjectFlags() & EnMapStatic::kError);
            // The model must draw with the combined texture, not with the plain one it was loaded
            // from.
            EXPECT_EQ(e->GetModelObject()->block.texture, combined);
            // The texture's image with the set's palette.
            ASSERT_EQ(combined->count, 1);
            ASSERT_NE(combined->cluts[0], nullptr);
        } else {
            EXPECT_EQ(combined, nullptr);
            EXPECT_TRUE(e->GetObjectFlags() & EnMapStatic::kError);
            EXPECT_EQ(ErrorDialogLastCode(), 6042);
            // The plain texture is valid here, yet the model does not fall back to it when the
            // palette set fails.
            EXPECT_EQ(e->GetModelObject()->block.texture, nullptr);
        }
        // The area stops: the combined texture goes with the model.
        e->SlgMapEntity::ClearFlags(SlgMapEntity::kRequested);
        step();
        EXPECT_EQ(e->GetCombinedTexture(), nullptr);
    }
    // Both entities have released by now, so anything but null means a palette was kept past its
    // release.
    EXPECT_EQ(SvClutSystem::GetInstance()->units, nullptr);
    // Teardown runs against the order of creation: palettes, then the texture system, then the
    // heap that system was given.
    SvClutSystem::Destroy();
    SvObjectManager::Update();
    SvTextureSystemDestroy();
    // The heap was made by placement new in a local buffer, so its destructor is called by hand
    // and nothing is deleted.
    heap->~YqHeap();
}
