/*
 * Builds the soft effects of a battle from a kind number and steps them until they end.
 * SlgMakeGeneralEffect picks the class, and kinds it does not know go on to SlgMakeParticleDesign.
 * Most classes here are one particle emitter whose constructor fills in the settings, while
 * SlgEmitterEffect::Update sets it up on the first step, places it and runs it. The ring, the unit
 * flames and the quad base keep their own shape and timing instead. An Update that returns 0 means
 * the effect is over; RequestStop, where a class here defines it, only stops emission and lets the
 * live particles run out.
 */
#include "tarn/slg/effect/SlgGeneralEffectKinds.h"

#include <cstddef>
#include <new>

#include "tarn/framework/KdEntity.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/effect/SlgParticleDesigns.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvModel.h"

namespace {

constexpr float kUnitsPerDegree = 182.04445f;

// Gives null for owner -1, for a hook that is not installed and for a unit the hook cannot find.
// Callers here take null as the end of the effect, so an effect tied to a unit does not outlive
// it.
KdEntity* findOwner(int32_t owner) {
    const SlgEffectUnitHooks& units = SlgGetEffectUnitHooks();
    return owner != -1 && units.findUnit ? units.findUnit(owner) : nullptr;
}

// The array length is deduced from the argument, so a key can be added to a table without a count
// to keep in step.
template <size_t N>
void sizes(SlgParticleEmitter* e, const SlgSizeKey (&k)[N]) {
    e->SetSizeKeys(k, int(N));
}
template <size_t N>
void colours(SlgParticleEmitter* e, const SlgColourKey (&k)[N]) {
    e->SetColourKeys(k, int(N));
}
void box(SlgParticleEmitter* e, float x, float y, float z) {
    e->box[0] = x;
    e->box[1] = y;
    e->box[2] = z;
}
void every(SlgParticleEmitter* e, float interval, int32_t n, int32_t limitMode, float limit) {
    e->emissionInterval = interval;
    e->perEmission = n;
    e->limitMode = limitMode;
    e->limit = limit;
}
void size(SlgParticleEmitter* e, float w0, float w1, float h0, float h1) {
    e->widthMin = w0;
    e->widthMax = w1;
    e->heightMin = h0;
    e->heightMax = h1;
}
// Four columns by two rows make eight frames, hence 0 to 7. A sheet with another layout needs
// columns, rows and lastFrame changed together.
void animate(SlgParticleEmitter* e) {
    e->frameAnimation = 1;
    e->columns = 4;
    e->rows = 2;
    e->firstFrame = 0;
    e->lastFrame = 7;
    e->randomFirstFrame = 1;
    e->frameTime = 1.0f;
    e->frameLoop = 1;
}

}  // namespace

// ---- Emitter kinds ----

SlgEmitterEffect::SlgEmitterEffect(Placement placement) : placement_(placement) {
    value = 1;
}

// Particles are only marked dead and stay linked, so the list can be walked while marking. Classes
// that clear killOnReset_ keep their live particles across a reset.
void SlgEmitterEffect::Reset(uint8_t mode) {
    SlgSoftEffect::Reset(mode);
    if (!killOnReset_)
        return;
    for (SlgParticle* p = emitter.live; p; p = p->next)
        p->dead = 1;
}

// The end tests come first and age grows last, so the first step runs at age 0. An effect at a
// fixed position ends when its age reaches life, even with particles still alive. The other
// placements never end by age; they end when the emitter has run dry or, on an owner, when the
// unit is gone.
int SlgEmitterEffect::Update(float dt) {
    SvMatrix m;
    SvMtxIdentity(&m);
    if (placement_ == kAtPosition) {
        if (age >= life)
            return 0;
    } else {
        // Takes off one life and keeps the remainder: with life 37, an age of 37.5 becomes 0.5. A
        // life of zero or below turns the wrapping off and the age simply grows.
        if (life > 0.0f && age >= life)
            age -= life;
        // After a stop request the effect lasts until its last particle is gone. started_ keeps
        // this test away from an emitter that has not been set up yet.
        if (started_ && !emitter.emitting && !emitter.live)
            return 0;
    }
    // Setup waits for the first step because the derived constructors fill in the emitter after
    // this base has been constructed. Changes to settings such as capacity belong before that
    // step.
    if (!started_) {
        started_ = true;
        emitter.Setup();
        emitter.texture = texture;
    }
    if (placement_ == kOnOwner) {
        KdEntity* unit = findOwner(owner);
        if (!unit)
            return 0;
        // Only the translation is taken from the unit. The emitter follows its position, but the
        // unit's turning does not reach the particles through this matrix.
        const SvVector* at = unit->GetPositionRef();
        matrix.m[3][0] = at->x;
        matrix.m[3][1] = at->y;
        matrix.m[3][2] = at->z;
        m = matrix;
    } else {
        SvMtxSetTranslation(&m, &position);
    }
    if (placement_ == kFacingEye) {
        // Turned to the camera and pulled toward it; the particles sit at the turned origin.
        SvVector eye, up;
        SlgEffectEyeAndUp(&eye, &up);
        SvVector d;
        SvVec3Diff(&d, &eye, &position);
        d.w = 0.0f;
        // An eye less than about 0.000001 from the effect gives no usable direction to normalise,
        // so the z axis stands in for it.
        if (SvVec3GetLengthSq(&d) < 1e-12f)
            d = {0.0f, 0.0f, 1.0f, 0.0f};
        SvVec3Normalize(&d, nullptr);
        SlgMakeBasis(&d, &up, &m);
        const float pull = pull_;
        m.m[3][0] = position.x + d.x * pull;
        m.m[3][1] = position.y + d.y * pull;
        m.m[3][2] = position.z + d.z * pull;
        m.m[3][3] = 1.0f;
        // The emitter gets no matrix in this placement. The move comes after the update so that
        // particles born in this step can be placed as well.
        emitter.Update(nullptr, dt);
        emitter.MoveAllTo({m.m[3][0], m.m[3][1], m.m[3][2], 1.0f});
    } else {
        emitter.Update(&m, dt);
        // Hook for a derived class with more to step, given the same matrix and dt as the main
        // emitter. The camera-facing branch does not call it.
        UpdateMore(&m, dt);
    }
    age += dt;
    return 1;
}

SlgKind3Effect::SlgKind3Effect() : SlgEmitterEffect(kAtPosition) {
    life = 10.0f;
    SlgParticleEmitter* e = &emitter;
    e->capacity = 4;
    e->textureEntry = 5;
    box(e, 1.0f, 0.2f, 3.0f);
    e->centre = {0.0f, 0.5f, 2.0f, 1.0f};
    every(e, 1.0f, 4, 1, 4.0f);
    e->velocityMin = {-0.2f, 0.08f, -0.02f, 1.0f};
    e->velocityMax = {0.16f, 0.2f, -0.23f, 1.0f};
    size(e, 2.4f, 3.2f, 2.4f, 3.2f);
    e->life = 10.0f;
    // The first number of a key is the span since the key before it, not a time from birth. The
    // colour keys below show it: 0, 4 and 6 add up to the particle life of 10, with the peak at 4.
    static constexpr SlgSizeKey kSize[] = {{0, 1, 1}, {10, 1, 1}};
    sizes(e, kSize);
    static constexpr SlgColourKey kColour[] = {{0, 0.8196f, 0.7686f, 0.7216f, 0},
                                               {4, 0.8196f, 0.7686f, 0.7216f, 1},
                                               {6, 0.8196f, 0.7686f, 0.7216f, 0}};
    colours(e, kColour);
}

// Capacity, emission and life are not set here, so they stay as the base class constructor leaves
// them. A change to those base values also changes this kind.
SlgKind44Effect::SlgKind44Effect() {
    SlgParticleEmitter* e = &emitter;
    e->textureEntry = 10;
    box(e, 2.0f, 0.2f, 3.0f);
    e->centre = {0.0f, 0.8f, 2.0f, 1.0f};
    size(e, 4.0f, 6.0f, 4.0f, 6.0f);
    e->rotate = 1;
    e->rotationMin = 0.0f;
    e->rotationMax = 360.0f;
    e->velocityMin = {-0.2f, 0.4f, -0.15f, 1.0f};
    e->velocityMax = {0.16f, 0.5f, -0.33f, 1.0f};
    e->accelerationMin = {0.0f, -0.1f, 0.0f, 1.0f};
    e->accelerationMax = {0.0f, -0.15f, 0.0f, 1.0f};
    static constexpr SlgColourKey kColour[] = {
        {0, 1, 1, 1, 1}, {5, 1, 1, 1, 0.702f}, {5, 1, 1, 1, 0}};
    colours(e, kColour);
}

// The life of 37 does not end this effect; on an owner it only wraps the age. The end comes when
// emission has stopped and the particles are gone, or when the unit cannot be found.
SlgKind4Effect::SlgKind4Effect() : SlgEmitterEffect(kOnOwner) {
    life = 37.0f;
    loop = 1;
    killOnReset_ = false;
    SlgParticleEmitter* e = &emitter;
    e->capacity = 10;
    e->textureEntry = 5;
    // No size keys: the base size.
    e->sizeCurveOn = 0;
    box(e, 3.0f, 0.5f, 7.0f);
    every(e, 2.0f, 2, 1, 10.0f);
    e->velocityMin = {-0.1f, 0.0f, -0.1f, 1.0f};
    e->velocityMax = {0.1f, 0.0f, 0.1f, 1.0f};
    size(e, 4.44f, 5.5f, 5.0f, 5.5f);
    e->life = 30.0f;
    static constexpr SlgColourKey kColour[] = {{0, 0.8196f, 0.7686f, 0.7216f, 0},
                                               {10, 0.8196f, 0.7686f, 0.7216f, 0.451f},
                                               {20, 0.8196f, 0.7686f, 0.7216f, 0}};
    colours(e, kColour);
}

// Live particles, with a life of 30, play out their fade. Update returns 0 on the first step that
// finds emission off and the list empty.
int SlgKind4Effect::RequestStop() {
    emitter.StopEmission();
    return 1;
}

SlgKind30Effect::SlgKind30Effect() : SlgEmitterEffect(kOnOwner) {
    life = -1.0f;
    loop = 1;
    SlgParticleEmitter* e = &emitter;
    e->capacity = 64;
    e->textureEntry = 5;
    box(e, 38.0f, 0.0f, 30.0f);
    e->centre = {0.0f, -0.5f, 0.0f, 1.0f};
    // Four particles every 8 units with a life of 50 let seven batches overlap, about 28
    // particles, which fits the capacity of 64. Raise the capacity along with the rate or the
    // life.
    every(e, 8.0f, 4, 0, 0.0f);
    e->velocityMin = {-0.25f, 0.05f, -0.25f, 1.0f};
    e->velocityMax = {0.25f, 0.125f, -0.1f, 1.0f};
    size(e, 2.0f, 2.0f, 2.0f, 2.0f);
    e->life = 50.0f;
    static constexpr SlgSizeKey kSize[] = {{0, 2, 2}, {5, 6, 6}, {5, 8, 8}, {54, 10, 10}};
    sizes(e, kSize);
    static constexpr SlgColourKey kColour[] = {{0, 0.8196f, 0.7686f, 0.7216f, 1},
                                               {30, 0.8196f, 0.7686f, 0.7216f, 0.098f},
                                               {20, 0.8196f, 0.7686f, 0.7216f, 0}};
    colours(e, kColour);
}

int SlgKind30Effect::RequestStop() {
    emitter.StopEmission();
    return 1;
}

// Has to come before Update finds the emitter both stopped and empty, since that step ends the
// effect. The particle life of 50 bounds the time left after a stop.
int SlgKind30Effect::Resume() {
    emitter.StartEmission();
    return 1;
}

SlgKind32Effect::SlgKind32Effect() {
    SlgParticleEmitter* e = &emitter;
    e->textureEntry = 10;
    e->emissionInterval = 4.0f;
    size(e, 1.0f, 1.5f, 1.0f, 1.5f);
    e->rotate = 1;
    e->rotationMin = 0.0f;
    e->rotationMax = 360.0f;
    e->velocityMin = {-0.25f, 1.0f, -0.25f, 1.0f};
    e->velocityMax = {0.25f, 0.75f, -0.1f, 1.0f};
    e->accelerationMin = {0.0f, -0.05f, 0.0f, 1.0f};
    e->accelerationMax = {0.0f, -0.085f, 0.0f, 1.0f};
    e->life = 30.0f;
    static constexpr SlgSizeKey kSize[] = {{0, 2, 2}, {5, 6, 6}, {5, 8, 8}, {20, 10, 10}};
    sizes(e, kSize);
    static constexpr SlgColourKey kColour[] = {{0, 1, 1, 1, 1}, {10, 1, 1, 1, 1}, {20, 1, 1, 1, 0}};
    colours(e, kColour);
}

SlgKind49Effect::SlgKind49Effect() : SlgEmitterEffect(kOnOwner) {
    // Zero fails the life > 0 test in Update, so the age is never wrapped and has no say in when
    // the effect ends.
    life = 0.0f;
    loop = 1;
    SlgParticleEmitter* e = &emitter;
    e->capacity = 2;
    e->textureEntry = 7;
    e->blendMode = 4;
    e->centre = {0.0f, 8.0f, 0.0f, 1.0f};
    every(e, 8.0f, 1, 0, 0.0f);
    size(e, 25.0f, 25.0f, 25.0f, 25.0f);
    e->life = 30.0f;
    static constexpr SlgSizeKey kSize[] = {{0, 0.01f, 0.01f}, {30, 1, 1}};
    sizes(e, kSize);
    static constexpr SlgColourKey kColour[] = {
        {0, 1, 0.851f, 0.251f, 0}, {15, 1, 0.4235f, 0.1255f, 1}, {15, 1, 0, 0, 0}};
    colours(e, kColour);
}

// v must be 0 to 3, as it indexes kSide. Variants 1 and 3 swell first and then shrink, while 0 and
// 2 do the reverse, so side-by-side glows of different parity do not pulse alike.
SlgGlowEffect::SlgGlowEffect(int v) : SlgEmitterEffect(kFacingEye), variant(v) {
    pull_ = v == 3 ? 8.0f : 4.0f;
    life = -1.0f;
    loop = 1;
    SlgParticleEmitter* e = &emitter;
    e->capacity = 1;
    e->textureEntry = 2;
    e->blendMode = 4;
    e->shape = 2;
    e->spaceMode = 1;
    every(e, 1.0f, 1, 1, 1.0f);
    e->deathMode = 3;
    static constexpr float kSide[4] = {23.0f, 15.0f, 50.0f, 100.0f};
    size(e, kSide[v], kSide[v], kSide[v], kSide[v]);
    const bool odd = v == 1 || v == 3;
    const float x = odd ? 1.025f : 0.95f;
    const float y = odd ? 0.975f : 1.05f;
    // One pulse takes 0 + 1 + 2 + 1 = 4 units and ends at the scale it began with, so the loop has
    // no jump. Variant 1, with a side of 15, goes through 15.375 and 14.625.
    const SlgSizeKey kSize[] = {{0, 1, 1}, {1, x, x}, {2, y, y}, {1, 1, 1}};
    sizes(e, kSize);
    e->sizeLoop = 1;
    e->colourLoop = 1;
    static constexpr SlgColourKey kBlue[] = {{0, 0.651f, 0.8f, 1, 0.6f},
                                             {10, 0.502f, 0.702f, 1, 0.5255f},
                                             {10, 0.651f, 0.8f, 1, 0.6039f}};
    static constexpr SlgColourKey kWhite[] = {
        {0, 1, 1, 1, 0.6f}, {10, 0.9412f, 1, 1, 0.5255f}, {10, 1, 1, 1, 0.6f}};
    static constexpr SlgColourKey kWarm[] = {
        {0, 1, 1, 0.8039f, 0.6039f}, {10, 1, 1, 0.8039f, 0.5255f}, {10, 1, 1, 0.8039f, 0.6039f}};
    colours(e, v == 1 ? kBlue : v == 3 ? kWhite : kWarm);
}

// Variant 2 spreads over a wide box, variant 3 triples the particle size (17 to 21 becomes 51 to
// 63), and 1 and 3 use the light colours. Update does not end it by age.
SlgSmokeEffect::SlgSmokeEffect(int v) : SlgEmitterEffect(kEndless) {
    life = -1.0f;
    loop = 1;
    SlgParticleEmitter* e = &emitter;
    e->capacity = 15;
    e->textureEntry = 5;
    e->blendMode = 3;
    e->shape = 2;
    if (v == 2)
        box(e, 25.0f, 1.0f, 25.0f);
    else
        box(e, 1.0f, 1.0f, 1.0f);
    e->spaceMode = 1;
    // One particle every 10 units with a life of 120 keeps about 12 alive, inside the capacity of
    // 15.
    every(e, 10.0f, 1, 0, 0.0f);
    if (v == 3) {
        size(e, 51.0f, 63.0f, 51.0f, 63.0f);
        e->velocityMin = {0.4f, 1.2f, 0.4f, 1.0f};
        e->velocityMax = {-0.4f, 2.4f, -0.4f, 1.0f};
    } else {
        size(e, 17.0f, 21.0f, 17.0f, 21.0f);
        e->velocityMin = {0.1f, 0.4f, 0.1f, 1.0f};
        e->velocityMax = {-0.1f, 0.8f, -0.1f, 1.0f};
    }
    e->life = 120.0f;
    static constexpr SlgSizeKey kSize[] = {
        {0, 0.75f, 0.75f}, {40, 1.5f, 1.5f}, {40, 2, 2}, {40, 2.5f, 2.5f}};
    sizes(e, kSize);
    static constexpr SlgColourKey kLight[] = {{0, 0.8f, 0.8f, 0.8f, 0},
                                              {10, 0.8f, 0.8f, 0.8f, 0.5f},
                                              {80, 0.8f, 0.8f, 0.8f, 0.5f},
                                              {30, 0.8f, 0.8f, 0.8f, 0}};
    static constexpr SlgColourKey kDark[] = {{0, 0.502f, 0.502f, 0.502f, 0},
                                             {10, 0.4f, 0.4f, 0.4f, 0.5f},
                                             {80, 0.302f, 0.302f, 0.302f, 0.5f},
                                             {30, 0.251f, 0.251f, 0.251f, 0}};
    colours(e, v == 1 || v == 3 ? kLight : kDark);
}

// Variant 1 is the small flame: a tighter radius, smaller particles and about a quarter of the
// upward acceleration. Other values give the large one.
SlgFlameEffect::SlgFlameEffect(int v) : SlgEmitterEffect(kEndless) {
    life = -1.0f;
    loop = 1;
    SlgParticleEmitter* e = &emitter;
    e->capacity = 28;
    e->textureEntry = 12;
    e->blendMode = 4;
    e->shape = 1;
    e->radius = v == 1 ? 0.5f : 1.5f;
    e->centre = {0.0f, 1.0f, 0.0f, 1.0f};
    e->spaceMode = 1;
    every(e, 3.0f, 1, 0, 0.0f);
    e->velocityMode = 1;
    e->speedMin = 0.125f;
    e->speedMax = 0.25f;
    e->accelerationMin = {0.0f, v == 1 ? 0.005f : 0.02f, 0.0f, 1.0f};
    e->accelerationMax = {0.0f, v == 1 ? 0.0075f : 0.03f, 0.0f, 1.0f};
    if (v == 1)
        size(e, 3.0f, 4.0f, 3.0f, 4.0f);
    else
        size(e, 7.0f, 9.0f, 7.0f, 9.0f);
    animate(e);
    e->life = 28.0f;
    // Over the last 10 of the 28 units one side shrinks to 0 while the other keeps its size, so a
    // flame narrows to a line instead of shrinking to a point.
    static constexpr SlgSizeKey kSize[] = {{0, 1, 1}, {18, 1, 1}, {10, 0, 1}};
    sizes(e, kSize);
    static constexpr SlgColourKey kColour[] = {{0, 1, 1, 1, 0},
                                               {10, 1, 0.6039f, 0.2039f, 0.7529f},
                                               {9, 1, 0.3f, 0, 0.7529f},
                                               {9, 1, 0.1255f, 0, 0}};
    colours(e, kColour);
}

// A second emitter carried by SlgKind93Effect, which sets up, steps and draws this object's
// emitter directly. The Update inherited here is not called on it, so changes there do not affect
// the jet.
SlgKind93Jet::SlgKind93Jet() {
    SlgParticleEmitter* e = &emitter;
    e->capacity = 3;
    e->textureEntry = 12;
    e->blendMode = 4;
    e->shape = 1;
    e->radius = 2.0f;
    e->centre = {0.0f, 0.0f, 3.0f, 1.0f};
    e->spaceMode = 2;
    every(e, 2.0f, 1, 2, 6.0f);
    e->velocityMode = 1;
    e->speedMin = 0.125f;
    e->speedMax = 0.25f;
    e->accelerationMin = {0.0f, 0.05f, 0.0f, 1.0f};
    e->accelerationMax = {0.0f, 0.09f, 0.0f, 1.0f};
    size(e, 7.0f, 10.0f, 10.0f, 13.0f);
    animate(e);
    e->life = 16.0f;
    static constexpr SlgSizeKey kSize[] = {{0, 1, 1}, {8, 1, 1}, {8, 0, 1}};
    sizes(e, kSize);
    static constexpr SlgColourKey kColour[] = {{0, 0.1255f, 0.251f, 1, 0},
                                               {5, 0.251f, 0.3765f, 1, 1},
                                               {5, 0.251f, 0.3765f, 1, 1},
                                               {6, 0.251f, 0.1255f, 1, 0}};
    colours(e, kColour);
}

// Owns the jet, which is null if its allocation failed; the effect then runs on its main emitter
// alone. The colour keys reach zero alpha at 10 + 12 = 22, the same as the effect's life, although
// a particle may live 32.
SlgKind93Effect::SlgKind93Effect()
    : SlgEmitterEffect(kAtPosition), jet(new (std::nothrow) SlgKind93Jet) {
    life = 22.0f;
    killOnReset_ = false;
    SlgParticleEmitter* e = &emitter;
    e->capacity = 4;
    e->textureEntry = 5;
    e->blendMode = 3;
    e->shape = 1;
    e->radius = 4.0f;
    e->centre = {0.0f, 3.0f, 3.0f, 1.0f};
    e->spaceMode = 2;
    every(e, 1.0f, 1, 1, 4.0f);
    size(e, 5.5f, 8.0f, 5.5f, 8.0f);
    e->velocityMin = {0.0f, 0.25f, 0.0f, 1.0f};
    e->velocityMax = {0.0f, 0.75f, 0.0f, 1.0f};
    e->life = 32.0f;
    static constexpr SlgSizeKey kSize[] = {{0, 1, 1}, {16, 1.5f, 1.5f}};
    sizes(e, kSize);
    static constexpr SlgColourKey kColour[] = {{0, 0.251f, 0.3529f, 0.651f, 0.251f},
                                               {10, 0.3529f, 0.3529f, 0.3529f, 0.251f},
                                               {12, 0.451f, 0.451f, 0.451f, 0}};
    colours(e, kColour);
}

SlgKind93Effect::~SlgKind93Effect() {
    delete jet;
}

void SlgKind93Effect::UpdateMore(const SvMatrix* m, float dt) {
    if (!jet)
        return;
    // The jet's own started_ is never set, so the emitter's ready flag and pool tell whether Setup
    // has still to run.
    if (!jet->emitter.ready && !jet->emitter.pool) {
        jet->emitter.Setup();
        jet->emitter.texture = texture;
    }
    jet->emitter.Update(m, dt);
}

// The main emitter is submitted before the jet, which blends in a different mode, so the order
// matters to the picture.
void SlgKind93Effect::Draw() {
    emitter.Draw();
    if (jet)
        jet->emitter.Draw();
}

// Only colours are replaced here. The jet already exists at this point unless its allocation
// failed, and its keys must be set before the first step sets it up.
SlgKind94Effect::SlgKind94Effect() {
    static constexpr SlgColourKey kColour[] = {{0, 0.3529f, 0.251f, 0.5529f, 0.251f},
                                               {10, 0.3529f, 0.3529f, 0.3529f, 0.251f},
                                               {12, 0.451f, 0.451f, 0.451f, 0}};
    colours(&emitter, kColour);
    static constexpr SlgColourKey kJet[] = {{0, 0.702f, 0.251f, 1, 0},
                                            {5, 0.702f, 0.251f, 1, 1},
                                            {5, 0.702f, 0.251f, 1, 1},
                                            {6, 0.702f, 0.1255f, 1, 0}};
    if (jet)
        colours(&jet->emitter, kJet);
}

// ---- The ring ----

SlgRingEffect::SlgRingEffect() {
    life = 6.0f;
    SvMtxIdentity(&modelMatrix);
}

SlgRingEffect::~SlgRingEffect() {
    SlgReleaseObject(object);
}

// The model object is made once, on the first call that brings a model. Later calls still reach
// the base class but leave that object as it is, and without one DrawModel draws nothing.
void SlgRingEffect::SetResources(SvObject* t, SvModel* m) {
    SlgSoftEffect::SetResources(t, m);
    if (!m || object)
        return;
    object = new (std::nothrow) SvModelObject(m, t);
    if (object)
        object->SetTextureIndex(6);
}

// Three phases of 2 units meet without a jump. Scale goes 0, 3, 4.5, 6; height goes 0, 3.75, 2.7,
// 0; alpha goes 0, 0.753, 0.502, 0. Changing a slope means changing the start value of the next
// phase too.
int SlgRingEffect::Update(float dt) {
    const float t = age;
    if (t <= 2.0f) {
        scale = 1.5f * t;
        height = 1.875f * t;
        colour[3] = 0.5f * 192.0f / 255.0f * t;
    } else if (t <= 4.0f) {
        scale = 3.0f + 0.75f * (t - 2.0f);
        height = 3.75f - 0.525f * (t - 2.0f);
        colour[3] = 0.7529412f - 0.5f * 64.0f / 255.0f * (t - 2.0f);
    } else {
        scale = 4.5f + 0.75f * (t - 4.0f);
        height = 2.7f - 1.35f * (t - 4.0f);
        colour[3] = 0.5019608f - 0.5f * 0.5019608f * (t - 4.0f);
    }
    // Starting from identity on each step keeps the scaling from piling up. The translation is
    // written last so that it stays unscaled.
    SvMtxIdentity(&modelMatrix);
    for (int c = 0; c < 3; ++c) {
        modelMatrix.m[0][c] *= scale;
        modelMatrix.m[1][c] *= height;
        modelMatrix.m[2][c] *= scale;
    }
    SvMtxSetTranslation(&modelMatrix, &position);
    if (age >= life)
        return 0;
    age += dt;
    return 1;
}

void SlgRingEffect::DrawModel() {
    if (object)
        SlgGetQuadBatch().DrawModel(object, &modelMatrix, colour, 4);
}

// ---- The unit's flames ----

SlgUnitFlameEffect::SlgUnitFlameEffect() {
    life = 28.0f;
    loop = 1;
    AllocElements(4);
    for (int32_t i = 0; elements && i < 4; ++i) {
        SlgSoftElement& e = elements[i];
        e.list = i < 2 ? 0 : 1;
        e.colour = i < 2 ? (255u | 204u << 8 | 51u << 16) : (255u | 255u << 8 | 179u << 16);
        e.depthOffset = i < 2 ? 0.0f : 0.5f;
        SlgColorFade* f = fades_[i];
        // The two fades last 18 and 10 units, together the life of 28, and must meet at the same
        // alpha. The first layer stays opaque until 18, while the second has already dropped to 85
        // by then.
        const uint8_t mid = i < 2 ? 255 : 85;
        f[0].duration = 18.0f;
        f[0].SetStart(0, 0, 0, 255);
        f[0].SetEnd(0, 0, 0, mid);
        f[1].duration = 10.0f;
        f[1].SetStart(0, 0, 0, mid);
        f[1].SetEnd(0, 0, 0, 0);
        f[0].Prepare();
        f[1].Prepare();
    }
}

void SlgUnitFlameEffect::Reset(uint8_t mode) {
    SlgSoftEffect::Reset(mode);
    first_ = true;
    life = 28.0f;
    for (int32_t i = 0; elements && i < elementCount; ++i) {
        elements[i].halfWidth = elements[i].halfHeight = 1.0f;
        elements[i].position = {0.0f, 0.0f, 0.0f, 1.0f};
        elements[i].state.age = 0.0f;
    }
    // The flames start half a life apart, at 0 and 14, so one is growing while the other fades
    // out.
    pairAge_[0] = 0.0f;
    pairAge_[1] = life * 0.5f;
}

// Returns 0 only when the owner cannot be found. The node matrix is relative to the unit, so it is
// multiplied by the unit's matrix to reach the world.
int SlgUnitFlameEffect::nodeMatrix(SvMatrix* out) const {
    // A unit without the node (or without a model) burns at its own origin.
    KdEntity* unit = findOwner(owner);
    if (!unit)
        return 0;
    const int32_t node = unit->GetModel() ? unit->GetModel()->FindNodeIndex(0x324000u) : -1;
    const SvMatrix* n = node >= 0 ? unit->GetNodeMatrix(node) : nullptr;
    if (n)
        SvMtxMultiply(out, n, unit->GetMatrix());
    else
        *out = *unit->GetMatrix();
    return 1;
}

void SlgUnitFlameEffect::placePair(int pair, const SvMatrix& node) {
    // With w at 0 the offset is turned by the node but not moved; the node's origin is added
    // below. Adding it in both places would shift the flame twice.
    const SvVector local = {-0.6f + SvRandFloat(1.2f), 2.2f, 1.1f + SvRandFloat(1.2f), 0.0f};
    SvMtxTransformVector(&offset_[pair], &node, &local);
    for (int k = 0; k < 2; ++k)
        tilt_[pair][k] = int32_t((-30.0f + SvRandFloat(60.0f)) * kUnitsPerDegree);
    // Both layers of a flame get the same position, which keeps them on top of each other as they
    // rise.
    for (int i : {pair, pair + 2}) {
        elements[i].position = {node.m[3][0] + offset_[pair].x, node.m[3][1] + offset_[pair].y,
                                node.m[3][2] + offset_[pair].z, 1.0f};
        elements[i].state.active = 1;
    }
}

int SlgUnitFlameEffect::Update(float dt) {
    SvMatrix node;
    if (!elements || !nodeMatrix(&node))
        return 0;
    if (first_) {
        first_ = false;
        placePair(0, node);
        placePair(1, node);
    }
    for (int pair = 0; pair < 2; ++pair) {
        pairAge_[pair] += dt;
        // A flame is placed anew only when its own clock runs out. In between, a moving unit
        // leaves it behind, though the direction of its rise still follows the node's current
        // turn.
        if (pairAge_[pair] >= life) {
            pairAge_[pair] = 0.0f;
            placePair(pair, node);
        }
        const float a = pairAge_[pair];
        SvMatrix tilt;
        SvMtxIdentity(&tilt);
        SvMtxRotateX(&tilt, &tilt, tilt_[pair][0]);
        SvMtxRotateZ(&tilt, &tilt, tilt_[pair][1]);
        // The lean is applied before the node's matrix, so it is relative to the unit and not to
        // the world.
        SvMtxMultiply(&tilt, &tilt, &node);
        // The rise slows from 0.3 and reaches zero at about 16.7, after which the flame sinks, by
        // 0.2 a step near the end.
        const float rise = 0.3f - 0.018f * a;
        for (int i : {pair, pair + 2}) {
            SlgSoftElement& e = elements[i];
            e.position.x += tilt.m[1][0] * rise;
            e.position.y += tilt.m[1][1] * rise;
            e.position.z += tilt.m[1][2] * rise;
            // The size factor grows from 0 to 1 by 18 and on to 2 by 28, so the half height passes
            // 2.25 and ends at 4.5. The second fade below is timed from its own start, hence a -
            // 18.
            const float f = a < 18.0f ? a / 18.0f : 1.0f + (a - 18.0f) / 10.0f;
            e.halfWidth = 0.75f * f;
            e.halfHeight = 2.25f * f;
            const uint32_t alpha = a < 18.0f ? fades_[i][0].Evaluate(1, a) >> 24
                                             : fades_[i][1].Evaluate(1, a - 18.0f) >> 24;
            // Only the top byte, the alpha, is replaced; the colour set in the constructor has to
            // survive each step.
            e.colour = (e.colour & 0xFFFFFFu) | alpha << 24;
        }
    }
    matrix = node;
    age += dt;
    if (age >= life)
        age -= life;
    return 1;
}

// Turns each active quad to the eye and shifts it along that direction by its depthOffset, so the
// second layer stands in front of the first from whichever side it is seen.
void SlgUnitFlameEffect::BuildQuads(SlgQuadList* lists, const SvVector* eye, const SvVector* up) {
    for (int32_t i = 0; elements && i < elementCount; ++i) {
        const SlgSoftElement& e = elements[i];
        if (!e.state.active)
            continue;
        SvVector toEye;
        SvVec3Diff(&toEye, eye, &e.position);
        toEye.w = 0.0f;
        SvVec3Normalize(&toEye, nullptr);
        SvMatrix basis;
        SlgMakeBasis(&toEye, up, &basis);
        const float o = e.depthOffset;
        SlgEmitQuad(&lists[e.list], e.position, basis, e.halfWidth, e.halfHeight,
                    {toEye.x * o, toEye.y * o, toEye.z * o, 0.0f}, e.colour);
    }
}

// ---- The quad base of the particle designs ----

SlgSoftEffectQuads::~SlgSoftEffectQuads() {
    delete[] vertices;
}

// A looping effect with no positive life runs on without wrapping. While the owner holds it, the
// call returns 1 before anything advances, so spawners, elements and age all resume where they
// stood.
int SlgSoftEffectQuads::Update(float dt) {
    if (age >= life && !loop)
        return 0;
    if (loop && life > 0.0f && age >= life)
        age -= life;
    if (IsHeldByOwner(0, 0))
        return 1;
    for (int32_t i = 0; spawners && i < spawnerCount; ++i)
        if (spawners[i])
            spawners[i]->Tick(dt);
    UpdateElements(dt);
    age += dt;
    for (int32_t i = 0; elements && i < elementCount; ++i) {
        SlgSoftElement& e = elements[i];
        e.state.age += dt;
        e.transform.total += dt;
        // Elements age after UpdateElements has seen them, and the test is strict: with a life of
        // 10 and steps of 1, one is still active at 10 and goes out at 11. A life of 0 means no
        // expiry here.
        if (e.transform.life > 0.0f && e.state.age > e.transform.life)
            e.state.active = 0;
    }
    return 1;
}

namespace {
// Maps an element's list to its blend mode and texture entry. List 1 and any unlisted number take
// the default pair.
void quadListMode(int32_t list, int32_t* blend, int32_t* entry) {
    switch (list) {
        case 0:
            *blend = 3, *entry = 11;
            break;
        case 2:
            *blend = 4, *entry = 13;
            break;
        case 3:
            *blend = 4, *entry = 9;
            break;
        case 4:
            *blend = 4, *entry = 14;
            break;
        default:
            *blend = 4, *entry = 2;
            break;
    }
}
}  // namespace

void SlgSoftEffectQuads::BuildQuads(SlgQuadList* lists, const SvVector* eye, const SvVector* up) {
    if (IsHeldByOwner(0, 0) || !elements)
        return;
    // Without its own buffer the effect adds to the shared lists through the base class. With one,
    // it draws at once and does not touch the lists.
    if (!ownBuffer) {
        SlgSoftEffect::BuildQuads(lists, eye, up);
        return;
    }
    SlgQuadBatch& batch = SlgGetQuadBatch();
    if (!vertices || !batch.Begin(1))
        return;
    for (int32_t i = 0; i < elementCount; ++i) {
        const SlgSoftElement& e = elements[i];
        if (!e.state.active)
            continue;
        const SlgElementState& s = e.transform;
        // Each element has a fixed block of four vertices, element 3 starting at vertex 12, so the
        // buffer must hold four times elementCount. Skipped elements leave a gap and do not shift
        // the others.
        SlgQuadVertex* q = vertices + 4 * i;
        SlgWriteUnitQuad(q, s);
        int32_t blend = 4, entry = 2;
        quadListMode(e.list, &blend, &entry);
        // Blend and texture are set per element because neighbours in one effect may belong to
        // different lists.
        batch.SetBlend(blend);
        batch.SetTexture(texture, entry);
        batch.AddVertices(q, 4, 4, &s.matrix);
    }
    batch.End();
}

// ---- The kind table ----

SlgSoftEffect* SlgMakeGeneralEffect(int32_t kind, int32_t owner) {
    switch (kind) {
        case 2:
            return new (std::nothrow) SlgUnitFlameEffect();
        case 3:
            return new (std::nothrow) SlgKind3Effect();
        case 4:
            return new (std::nothrow) SlgKind4Effect();
        case 9:
            return new (std::nothrow) SlgRingEffect();
        case 30:
            return new (std::nothrow) SlgKind30Effect();
        case 32:
        case 58:
            return new (std::nothrow) SlgKind32Effect();
        case 44:
            return new (std::nothrow) SlgKind44Effect();
        case 49:
            return new (std::nothrow) SlgKind49Effect();
        case 83:
        case 99:
        case 100:
        case 101:
            // Kinds 99, 100 and 101 become variants 1, 2 and 3, and 83 is variant 0. A further
            // kind in this group would run past the four sides in SlgGlowEffect.
            return new (std::nothrow) SlgGlowEffect(kind == 83 ? 0 : kind - 98);
        case 84:
        case 102:
        case 103:
        case 104:
            return new (std::nothrow) SlgSmokeEffect(kind == 84 ? 0 : kind - 101);
        case 85:
        case 105:
            return new (std::nothrow) SlgFlameEffect(kind == 85 ? 0 : 1);
        case 93:
            return new (std::nothrow) SlgKind93Effect();
        case 94:
            return new (std::nothrow) SlgKind94Effect();
        default:
            return SlgMakeParticleDesign(kind, owner);
    }
}
