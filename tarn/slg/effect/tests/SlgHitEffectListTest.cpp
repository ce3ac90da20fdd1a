/*
 * Checks how hit effects are created by kind, aged, drawn and removed, using both the effects' own
 * state and a batch that records draw calls. A fixture test first loads the system, with or
 * without the effect file, then creates effects by handle, steps them with one-tick updates and
 * looks at what the next draw recorded. The last test goes through the manager and expects its
 * handles to be valid in the hit list too.
 */
#include <gtest/gtest.h>

#include "tarn/slg/effect/SlgHitEffectKinds.h"
#include "tarn/slg/effect/SlgHitEffectList.h"
#include "tarn/slg/effect/SlgWeaponEffect.h"
#include "tarn/slg/effect/tests/SlgEffectTestSupport.h"

using namespace efftest;

namespace {

class SlgHitEffectListTest : public EffectTest {
  protected:
    SlgHitEffectList& hits() { return soft()->GetHitList(); }
    // The quad-list draws of the last hit-list draw, by entry.
    std::vector<RecordingBatch::Call> lists() const {
        std::vector<RecordingBatch::Call> out;
        for (const auto& c : batch_.calls)
            if (c.what == RecordingBatch::Call::kBuffer)
                out.push_back(c);
        return out;
    }
    // Clearing first means the recorded calls and begin/end counts belong to this one draw.
    void draw() {
        batch_.clear();
        hits().Draw();
    }
    int32_t at(int32_t kind, float x) {
        const int32_t h = hits().Create(kind, nullptr);
        const SvVector p = {x, 0.0f, 0.0f, 1.0f};
        hits().SetPosition(h, &p);
        return h;
    }
    RecordingBatch batch_;
};

// Channel 0 is the lowest byte: 0xFF99CCFF gives 255, 204 and 153 for channels 0, 1 and 2.
uint8_t channel(uint32_t colour, int i) {
    return uint8_t(colour >> (8 * i));
}

}  // namespace

TEST_F(SlgHitEffectListTest, AFullQuadListDropsTheOlderEffectsQuads) {
    loadWithFile();
    at(21, 1000.0f);  // the oldest, last in the list
    // Twelve newer effects at x 0 follow the one at x 1000. If the old one's quads had displaced
    // newer ones, a vertex far beyond the limit of 100 checked at the end would show it.
    for (int i = 0; i < 12; ++i)
        at(21, 0.0f);
    hits().Update(1.0f);
    draw();
    EXPECT_EQ(hits().GetQuadList(2).count, 96);
    EXPECT_EQ(hits().GetQuadList(0).count, 48);
    const auto drawn = lists();
    ASSERT_EQ(drawn.size(), 2u);
    // List order: 0 (alpha, entry 1), then 2 (additive, entry 2).
    EXPECT_EQ(drawn[0].blend, 3);
    EXPECT_EQ(drawn[0].entry, 1);
    EXPECT_EQ(drawn[1].blend, 4);
    EXPECT_EQ(drawn[1].entry, 2);
    for (const auto& c : drawn)
        for (const SlgQuadVertex& v : c.vertices)
            EXPECT_LT(v.x, 100.0f);
}

TEST_F(SlgHitEffectListTest, AnEndedEffectIsRemovedInTheUpdateAndNotDrawn) {
    loadWithFile();
    const int32_t h = at(20, 0.0f);
    // Kind 20 is still in the list after five ticks and leaves in the sixth update itself, without
    // waiting for a draw.
    for (int i = 0; i < 5; ++i)
        hits().Update(1.0f);
    EXPECT_EQ(hits().Contains(h), 1);
    hits().Update(1.0f);
    EXPECT_EQ(hits().Contains(h), 0);
    draw();
    EXPECT_EQ(batch_.begins, 0);  // an empty list issues no batch
    // Kinds not built here.
    for (int32_t kind : {22, 24, 0, 1000})
        EXPECT_EQ(hits().Create(kind, nullptr), -1) << kind;
    // Entries without sprites still open and close an empty quad batch (after their planes').
    at(29, 0.0f);
    hits().Update(1.0f);
    draw();
    EXPECT_EQ(batch_.begins, 2);
    EXPECT_EQ(batch_.ends, 2);
    EXPECT_TRUE(lists().empty());
    EXPECT_EQ(hits().Stop(12345), 0);
    EXPECT_EQ(hits().SetDirection(12345, nullptr), 0);
}

TEST_F(SlgHitEffectListTest, Kind76IsKind21WithItsRollFixedAtNinetyDegrees) {
    loadWithFile();
    const int32_t random = at(21, 0.0f);
    const int32_t fixed = at(76, 0.0f);
    EXPECT_EQ(hits().Find(fixed)->roll, 0x4000);
    // With the random roll overwritten before the first update, both effects have the same input,
    // so their vertices must agree pair by pair.
    hits().Find(random)->roll = 0x4000;
    hits().Update(1.0f);
    draw();
    for (int list : {0, 2}) {
        SCOPED_TRACE(list);
        const SlgQuadList& q = hits().GetQuadList(list);
        const int n = q.count / 2;  // the newer effect (76) first
        ASSERT_GT(n, 0);
        for (const auto& c : lists()) {
            // Entry 1 belongs to list 0 and entry 2 to list 2; a call from the other list is
            // skipped.
            if ((list == 0) != (c.entry == 1))
                continue;
            for (int k = 0; k < n; ++k) {
                EXPECT_FLOAT_EQ(c.vertices[size_t(k)].x, c.vertices[size_t(k + n)].x);
                EXPECT_FLOAT_EQ(c.vertices[size_t(k)].y, c.vertices[size_t(k + n)].y);
                EXPECT_EQ(c.vertices[size_t(k)].colour, c.vertices[size_t(k + n)].colour);
            }
        }
    }
}

TEST(SlgHitKindTest, Kind53SwitchesItsSecondFadeAtTwoTicks) {
    SlgKind53Effect e;
    // Setting the time directly gives the colours on either side of the switch without stepping a
    // list. At 1.9 the earlier fade must be close to (255, 204, 153), where the next one begins,
    // hence the tolerances.
    e.time = 1.9f;
    e.UpdateColors();
    const uint32_t before = e.elements[1].colour;
    EXPECT_EQ(channel(before, 0), 255);
    EXPECT_NEAR(channel(before, 1), 204, 3);
    EXPECT_NEAR(channel(before, 2), 153, 6);
    e.time = 2.0f;
    e.UpdateColors();
    EXPECT_EQ(e.elements[1].colour, 0xFF99CCFFu);  // fade 2 starts at (255, 204, 153)
    EXPECT_EQ(e.elements[2].colour, 0xFF4DFFFFu);  // fade 4 starts at (255, 255, 77)
    // Sprite 0 keeps its one fade.
    e.time = 5.0f;
    e.UpdateColors();
    EXPECT_EQ(e.elements[0].colour, 0xFFFF1A00u);
}

TEST_F(SlgHitEffectListTest, Kind98sPlanesStartTwoAndFourTicksAfterTheFirst) {
    loadWithFile();
    const int32_t h = at(98, 0.0f);
    auto* e = static_cast<SlgComposedEffect*>(hits().Find(h));
    // A plane's colour key takes over once its age reaches 0.
    const int start[3] = {1, 3, 5};
    for (int step = 1; step <= 6; ++step) {
        hits().Update(1.0f);
        // At step 2, for example, plane 0 has its key colour while planes 1 and 2 are still
        // 0xFFFFFFFF; plane 1 follows at step 3 and plane 2 at step 5.
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(e->elements[p].state.colour == 0xFFFFFFFFu, step < start[p])
                << "step " << step << " plane " << p;
    }
    // Plane 0 is endless: it lives to the effect's end at 18.
    for (int step = 7; step <= 18; ++step)
        hits().Update(1.0f);
    EXPECT_EQ(e->elements[0].state.active, 1);
    EXPECT_EQ(e->elements[1].state.active, 0);
    // The update that reaches 18 keeps the effect and the next one removes it, so e must not be
    // read after this.
    hits().Update(1.0f);
    EXPECT_EQ(hits().Contains(h), 0);
}

TEST_F(SlgHitEffectListTest, Kind96EndsAtFifteenWithItsModels) {
    loadWithFile();
    const int32_t h = at(96, 0.0f);
    auto* e = static_cast<SlgComposedEffect*>(hits().Find(h));
    ASSERT_EQ(e->modelCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(e->models()[i].object, nullptr) << i;
    EXPECT_EQ(e->models()[0].textureEntry, 15);
    // Fifteen updates leave the effect in place and the sixteenth removes it, although model 0's
    // life of 18 is not over: the effect's end cuts its models short.
    for (int step = 0; step < 15; ++step)
        hits().Update(1.0f);
    EXPECT_EQ(hits().Contains(h), 1);
    EXPECT_EQ(e->models()[0].state.active, 1);  // life 18
    // The last of models 3 to 6 started 3 ticks late and lived 5, so it ended at about tick 8 and
    // three models remain to draw.
    batch_.clear();
    hits().Draw();
    // Models 0-2 alpha blended (entry 15), the others additive; 3-6 started 0 to 3 ticks late
    // and lived 5.
    EXPECT_EQ(batch_.models.size(), 3u);
    for (const auto& m : batch_.models)
        EXPECT_EQ(m.blend, 3);
    hits().Update(1.0f);
    EXPECT_EQ(hits().Contains(h), 0);
}

TEST_F(SlgHitEffectListTest, ComposedKindsWaitForTheFile) {
    // Without the file, kinds 29 and 107 are refused with -1, while kind 20 can still be created.
    load();
    EXPECT_EQ(hits().Create(29, nullptr), -1);
    EXPECT_EQ(hits().Create(107, nullptr), -1);
    EXPECT_NE(hits().Create(20, nullptr), -1);
}

TEST_F(SlgHitEffectListTest, TheManagersHitsAskTheListFirst) {
    loadWithFile();
    SlgWeaponEffectInfo weapon;
    weapon.effectType = 100;  // class 0
    const SvVector where = {3.0f, 4.0f, 5.0f, 1.0f};
    HitEffectRequest r{&weapon, &where, {0.0f, 0.0f, 1.0f, 0.0f}, 5, 0, -1};
    const int32_t h = manager_->CreateHitEffect(&r);  // hit kind 5: kind 20
    ASSERT_NE(h, -1);
    EXPECT_EQ(hits().Contains(h), 1);
    SvVector p;
    hits().Find(h)->GetPosition(&p);
    EXPECT_EQ(p.x, 3.0f);
    EXPECT_EQ(p.z, 5.0f);
    r.hitKind = 1;  // kind 29, composed: starts at the request's position
    const int32_t c = manager_->CreateHitEffect(&r);
    ASSERT_EQ(hits().Contains(c), 1);
    auto* e = static_cast<SlgComposedEffect*>(hits().Find(c));
    // Row 3 of the base matrix holds the translation, so m[3][1] is the request's y of 4.
    EXPECT_EQ(e->elements[0].state.base.m[3][1], 4.0f);
    EXPECT_EQ(manager_->IsEffectEnd(c), 0);
    // The stop acts at once: the handle leaves the list with no update in between.
    EXPECT_EQ(manager_->StopEffect(c, 0, 0, 0.0f), 1);
    EXPECT_EQ(hits().Contains(c), 0);
}
