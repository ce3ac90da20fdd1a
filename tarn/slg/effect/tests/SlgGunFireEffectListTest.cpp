#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "tarn/framework/KdEntity.h"
#include "tarn/slg/effect/SlgGunFireEffectList.h"
#include "tarn/slg/effect/SlgWeaponEffect.h"
#include "tarn/slg/effect/tests/SlgEffectTestSupport.h"

using namespace efftest;

namespace {

// Units by id; each one's muzzle is its position.
std::map<int32_t, KdEntity*>& units() {
    static std::map<int32_t, KdEntity*> u;
    return u;
}
int32_t unitIdOf(KdEntity* e) {
    for (const auto& [id, unit] : units())
        if (unit == e)
            return id;
    return -1;
}
KdEntity* findUnit(int32_t id) {
    auto it = units().find(id);
    return it == units().end() ? nullptr : it->second;
}
int muzzle(KdEntity* unit, int, SvMatrix* out) {
    SvMtxIdentity(out);
    SvMtxSetTranslation(out, unit->GetPositionRef());
    return 1;
}
const SlgEffectUnitHooks kUnits = {&unitIdOf, &findUnit, nullptr, nullptr, nullptr,
                                   nullptr,   nullptr,   nullptr, &muzzle};

// The designed parts: made, played and how far they have played.
struct DesignedParts : SlgDesignedEffects {
    int made = 0, plays = 0;
    float time = 0.0f, length = 10.0f;
    int ended = 0;
    int32_t lastParameter = -1;
    int32_t CreateEffectByParam(int32_t parameter, uint64_t, int32_t, int32_t, int32_t) override {
        ++made;
        lastParameter = parameter;
        return 9000 + made;
    }
    void Play(int32_t, float) override { ++plays; }
    int IsEffectEnd(int32_t) override { return ended; }
    float GetTime(int32_t) override { return time; }
    float GetLength(int32_t) override { return length; }
    int SetCoordinateEntity(int32_t, KdEntity*, int32_t, int32_t) override { return 1; }
};

class SlgGunFireEffectListTest : public EffectTest {
  protected:
    void SetUp() override {
        EffectTest::SetUp();
        units().clear();
        SlgSetEffectUnitHooks(&kUnits);
    }
    void TearDown() override {
        SlgSetEffectUnitHooks(nullptr);
        SlgSetDesignedEffects(nullptr);
        units().clear();
        EffectTest::TearDown();
    }
    KdEntity* unit(int32_t id, float x = 0.0f) {
        auto* u = new KdEntity(new Task(system_));
        *u->GetPositionRef() = {x, 0.0f, 0.0f, 1.0f};
        units()[id] = u;
        return u;
    }
    SlgGunFireEffectList& list() { return soft()->GetGunFireList(); }
    RecordingBatch batch_;
};

}  // namespace

TEST_F(SlgGunFireEffectListTest, OneEntryPerUnitRestartedByTheNextShot) {
    loadWithFile();
    KdEntity* a = unit(1);
    const int32_t h = soft()->CreateGunFire(7, a, 1);
    ASSERT_NE(h, -1);
    SlgGunFireEntry* e = list().Find(h);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->life, 8.0f);
    EXPECT_EQ(e->elementCount, 2);
    frame(3);
    EXPECT_EQ(e->age, 3.0f);
    EXPECT_EQ(soft()->CreateGunFire(7, a, 1), h);
    EXPECT_EQ(e->age, 0.0f);
    EXPECT_EQ(e->life, 10.0f);
    EXPECT_EQ(list().Count(), 1);
    // Ends by age: ten ticks, removed on the update after.
    frame(10);
    EXPECT_EQ(soft()->Contains(h), 1);
    frame();
    EXPECT_EQ(soft()->Contains(h), 0);
    // Lives by type: 4 for the flashes, 8 for types 7 and 8, 10 for type 9.
    const struct {
        int32_t type;
        float life;
        int elements;
    } cases[] = {{0, 4, 0}, {3, 4, 0}, {6, 4, 0}, {8, 8, 4}, {9, 10, 5}};
    int32_t id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SlgGunFireEntry* n = list().Find(soft()->CreateGunFire(c.type, unit(id++), 1));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->life, c.life);
        EXPECT_EQ(n->elementCount, c.elements);
    }
    EXPECT_EQ(soft()->CreateGunFire(0, nullptr, 0), -1);
    EXPECT_EQ(soft()->CreateGunFire(10, a, 0), -1);
}

// A unit that refuses the fire effect of its weapon gets none: the manager asks it with the
// weapon and the repeat flag before it makes anything.
TEST_F(SlgGunFireEffectListTest, AUnitThatRefusesTheFireEffectGetsNone) {
    static int refusing = 0, asked = 0, askedRepeat = -1;
    static int32_t askedType = 0;
    SlgEffectUnitHooks hooks = kUnits;
    hooks.suppressesFire = [](KdEntity*, const SlgWeaponEffectInfo* w, int repeat) {
        ++asked;
        askedType = w ? w->effectType : -1;
        askedRepeat = repeat;
        return refusing;
    };
    SlgSetEffectUnitHooks(&hooks);
    loadWithFile();
    KdEntity* a = unit(1);
    const SlgWeaponEffectInfo rifle = {102, 0, 0};  // fire 0x10001: gun-fire type 1
    refusing = 1;
    EXPECT_EQ(manager_->CreateFireEffect(a, &rifle, 1, 0), -1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(askedType, 102);
    EXPECT_EQ(askedRepeat, 1);
    EXPECT_EQ(list().Count(), 0);
    refusing = 0;
    const int32_t h = manager_->CreateFireEffect(a, &rifle, 0, 0);
    ASSERT_NE(h, -1);
    EXPECT_EQ(askedRepeat, 0);
    ASSERT_NE(list().Find(h), nullptr);
    EXPECT_EQ(list().Find(h)->life, 4.0f);
}

TEST_F(SlgGunFireEffectListTest, TheDesignedPartReplaysOnlyPastHalfItsLengthAndNeverOnARepeat) {
    loadWithFile();
    DesignedParts parts;
    SlgSetDesignedEffects(&parts);
    KdEntity* a = unit(1);
    const int32_t h = soft()->CreateGunFire(1, a, 0);
    EXPECT_EQ(parts.made, 1);
    EXPECT_EQ(parts.lastParameter, 0x10001);
    EXPECT_EQ(parts.plays, 1);
    parts.time = 5.0f;  // exactly half: not replayed, not made again
    EXPECT_EQ(soft()->CreateGunFire(1, a, 0), h);
    EXPECT_EQ(parts.made, 1);
    EXPECT_EQ(parts.plays, 1);
    parts.time = 5.5f;
    soft()->CreateGunFire(1, a, 0);
    EXPECT_EQ(parts.made, 1);
    EXPECT_EQ(parts.plays, 2);
    // Once it has ended a new one is made.
    parts.ended = 1;
    soft()->CreateGunFire(1, a, 0);
    EXPECT_EQ(parts.made, 2);
    // The repeat flag makes none.
    parts.ended = 0;
    parts.time = 9.0f;
    soft()->CreateGunFire(1, a, 1);
    soft()->CreateGunFire(5, unit(2), 1);
    EXPECT_EQ(parts.made, 2);
    EXPECT_EQ(parts.plays, 3);
}

TEST_F(SlgGunFireEffectListTest, FortyFlashQuadsAFrameWhileTheSpritesStillDraw) {
    loadWithFile();
    for (int32_t i = 0; i < 41; ++i)
        ASSERT_NE(soft()->CreateGunFire(i % 2 ? 0 : 3, unit(i, float(i)), 1), -1);
    ASSERT_NE(soft()->CreateGunFire(7, unit(100), 1), -1);
    batch_.clear();
    frame();
    EXPECT_EQ(list().GetFlashCount(), 40);
    int flashes = 0, sprites = 0;
    for (const auto& c : batch_.calls) {
        if (c.what == RecordingBatch::Call::kBuffer) {
            flashes += c.count;
            EXPECT_EQ(c.blend, 4);
            EXPECT_EQ(c.entry, 2);
        } else if (c.what == RecordingBatch::Call::kVertices) {
            ++sprites;
            EXPECT_TRUE(c.hasMatrix);
            EXPECT_EQ(c.entry, 2);  // sprite kind 0
        }
    }
    EXPECT_EQ(flashes, 160);
    EXPECT_EQ(sprites, 2);
    // Every placed entry draws its muzzle model with alpha blending; type 7 is placed only at age
    // 0, and its first draw comes after its first update: its sprites stay where it fired.
    EXPECT_EQ(batch_.models.size(), 41u);
    for (const auto& m : batch_.models)
        EXPECT_EQ(m.blend, 3);
}

TEST_F(SlgGunFireEffectListTest, ColoursAndScaleByAge) {
    loadWithFile();
    const int32_t flash = soft()->CreateGunFire(0, unit(1), 1);
    const int32_t alt = soft()->CreateGunFire(4, unit(2), 1);
    const int32_t sprite = soft()->CreateGunFire(9, unit(3), 1);
    frame(2);  // colours of age 1
    SlgGunFireEntry* f = list().Find(flash);
    EXPECT_NEAR(f->colour[1], (205.0f - 64.5f) / 255.0f, 1e-6f);
    EXPECT_EQ(f->flashColour & 0xFF, 255u);
    EXPECT_EQ((f->flashColour >> 8) & 0xFF, 211u);  // 255 - 43.4
    EXPECT_EQ(f->flashColour >> 24, 163u);          // 204 - 40.8
    SlgGunFireEntry* v = list().Find(alt);
    EXPECT_NEAR(v->colour[0], (255.0f - 32.0f) / 255.0f, 1e-6f);
    EXPECT_EQ(v->flashColour >> 24, 172u);  // 216 - 43.2
    SlgGunFireEntry* s = list().Find(sprite);
    EXPECT_FLOAT_EQ(s->scale[0], 0.36f);
    EXPECT_FLOAT_EQ(s->scale[2], 0.84f);
    EXPECT_EQ(s->colour[0], 1.0f);
}

namespace {

// Records what the manager does with each designed effect: its matrix, its play delay and the
// entity it follows with the mode.
struct PlacedParts : DesignedParts {
    struct Made {
        int32_t parameter;
        bool placed = false;
        SvMatrix matrix{};
        float delay = -1.0f;
        int32_t followMode = -1;
    };
    std::vector<Made> made_;
    Made& of(int32_t h) { return made_[size_t(h - 9001)]; }
    int32_t CreateEffectByParam(int32_t parameter, uint64_t id, int32_t a, int32_t b,
                                int32_t c) override {
        made_.push_back({parameter});
        return DesignedParts::CreateEffectByParam(parameter, id, a, b, c);
    }
    void SetMatrix(int32_t h, const SvMatrix* m) override {
        of(h).placed = true;
        of(h).matrix = *m;
    }
    void Play(int32_t h, float delay) override { of(h).delay = delay; }
    int SetCoordinateEntity(int32_t h, KdEntity*, int32_t mode, int32_t) override {
        of(h).followMode = mode;
        return 1;
    }
};

// The pose a unit gives: facing +x (heading 0x4000), aimed 30 degrees up, standing at (4, 2, 6).
int posed = 1;
int firePose(KdEntity*, int32_t* heading, float* pitch, SvVector* at) {
    *heading = 0x4000;
    *pitch = 30.0f;
    *at = {4.0f, 2.0f, 6.0f, 1.0f};
    return posed;
}

}  // namespace

// Fire effects 28, 40 and 75 of a posed unit are placed 11 above it, turned by its heading and
// its behaviour's pitch, and played 36 ticks later; the second effect of 28 follows the unit in
// mode 1 at once. Without a pose they follow the unit and play at once.
TEST_F(SlgGunFireEffectListTest, FireEffectsOfAPosedUnitArePlacedByItsHeadingAndPitch) {
    SlgEffectUnitHooks hooks = kUnits;
    hooks.firePose = &firePose;
    SlgSetEffectUnitHooks(&hooks);
    load();
    PlacedParts parts;
    SlgSetDesignedEffects(&parts);
    KdEntity* a = unit(1);
    const struct {
        int32_t weaponType;
        int32_t first, second;
    } cases[] = {{2400, 40, -1}, {2401, 111, 28}, {2402, 75, -1}};
    for (int pose : {1, 0}) {
        posed = pose;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.weaponType << " posed " << pose);
            parts.made_.clear();
            parts.made = 0;
            const SlgWeaponEffectInfo w = {c.weaponType, 0, 0};
            const int32_t h = manager_->CreateFireEffect(a, &w, 0, 0);
            ASSERT_EQ(h, 9001);
            ASSERT_EQ(parts.made_.size(), c.second == -1 ? 1u : 2u);
            const PlacedParts::Made& f = parts.of(h);
            EXPECT_EQ(f.parameter, c.first);
            if (pose) {
                ASSERT_TRUE(f.placed);
                EXPECT_EQ(f.followMode, -1);
                EXPECT_EQ(f.delay, 36.0f);
                // Forward (row 2) points along +x tilted 30 degrees; up (row 1) leans back.
                const SvMatrix& m = f.matrix;
                EXPECT_NEAR(std::fabs(m.m[2][0]), 0.866f, 1e-3f);
                EXPECT_NEAR(std::fabs(m.m[2][1]), 0.5f, 1e-3f);
                EXPECT_NEAR(m.m[2][2], 0.0f, 1e-3f);
                EXPECT_NEAR(m.m[1][1], 0.866f, 1e-3f);
                EXPECT_NEAR(m.m[0][0], 0.0f, 1e-3f);
                EXPECT_NEAR(std::fabs(m.m[0][2]), 1.0f, 1e-3f);
                EXPECT_EQ(m.m[3][0], 4.0f);
                EXPECT_EQ(m.m[3][1], 13.0f);
                EXPECT_EQ(m.m[3][2], 6.0f);
            } else {
                EXPECT_FALSE(f.placed);
                EXPECT_EQ(f.followMode, 1);
                EXPECT_EQ(f.delay, 0.0f);
            }
            if (c.second != -1) {
                const PlacedParts::Made& s = parts.of(h + 1);
                EXPECT_EQ(s.parameter, c.second);
                EXPECT_FALSE(s.placed);
                EXPECT_EQ(s.followMode, 1);
                EXPECT_EQ(s.delay, 0.0f);
            }
        }
    }
    posed = 1;
    SlgSetDesignedEffects(nullptr);
}
