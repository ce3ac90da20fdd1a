/*
 * Runs hit effects in two ways that share the clock, the element array and the untyped
 * modelRecord. The sprite base works out sizes and colours from the time and writes camera-facing
 * quads into the caller's lists. The composed class lets spawners and component lists drive the
 * state of each plane and model element, and draws its planes itself. Step moves either kind on
 * and returns 0 at the end time; BuildSprites and DrawModel then show the state it left. A
 * composed effect needs its counts set before AllocElements, and its elements allocated before
 * LoadModels can fill them.
 */
#include "tarn/slg/effect/SlgSpriteEffect.h"

#include <cmath>
#include <new>

#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/effect/SlgSoftEffectSystem.h"
#include "tarn/sv/object/SvModel.h"

namespace {

// Writes only x, y and z of the last row, so rotation and scale in the upper rows survive a move.
void setTranslation(SvMatrix* m, const SvVector* v) {
    m->m[3][0] = v->x;
    m->m[3][1] = v->y;
    m->m[3][2] = v->z;
}

void initState(SlgElementState* s, const SvVector* at) {
    s->Init();
    setTranslation(&s->base, at);
}

void freeList(SlgElementState* s) {
    SlgComponentNode::Free(s->components);
    s->components = nullptr;
}

}  // namespace

// A full turn is 65536 units, 65536 / 360 = 182.04445 per degree: a random 90 degrees becomes a
// roll of 16384.
SlgSpriteEffect::SlgSpriteEffect() : roll(int32_t(SvRandFloat(360.0f) * 182.04445f)) {}

SlgSpriteEffect::~SlgSpriteEffect() {
    delete[] elements;
    delete[] fades;
    if (SlgSpriteModel* m = spriteModel()) {
        SlgReleaseObject(m->object);
        delete m;
    }
}

void SlgSpriteEffect::DrawModel() {
    SlgSpriteModel* m = spriteModel();
    if (m && m->object)
        SlgGetQuadBatch().DrawModel(m->object, &m->matrix, m->colour, 4);
}

void SlgSpriteEffect::Animate(float, float t, float) {
    if (SlgSpriteModel* m = spriteModel())
        for (int r = 0; r < 3; ++r) {
            // Scales the matrix in place, so the growth compounds over the steps: with rate 0.1,
            // the steps at t = 1 and t = 2 multiply by 1.1 and then 1.2, 1.32 together. Row 3 is
            // left out, which keeps the model in its place.
            const float f = 1.0f + t * m->rate[r];
            for (int c = 0; c < 4; ++c)
                m->matrix.m[r][c] *= f;
        }
    for (int32_t i = 0; elements && i < elementCount; ++i) {
        SlgEffectElement& e = elements[i];
        // The first test also keeps the division below from a zero duration. From start width 1 to
        // end width 3 over 4, t = 1 gives f = 0.25 and width 1.5; past the duration the end size
        // holds.
        if (e.rampDuration > 0.0f && t <= e.rampDuration) {
            const float f = t / e.rampDuration;
            e.width = e.startWidth + (e.endWidth - e.startWidth) * f;
            e.height = e.startHeight + (e.endHeight - e.startHeight) * f;
        } else {
            e.width = e.endWidth;
            e.height = e.endHeight;
        }
    }
}

// Fade i colours element i, so unless the two counts match the elements keep the colours they
// have.
void SlgSpriteEffect::UpdateColors() {
    if (fadeCount <= 0 || fadeCount != elementCount || !fades || !elements)
        return;
    for (int32_t i = 0; i < elementCount; ++i)
        elements[i].colour = fades[i].Evaluate(1, time);
}

// Animates with the time before it is advanced: with an end time of 2 and dt 1, the steps show
// times 0 and 1 and the third call returns 0.
int SlgSpriteEffect::Step(float dt) {
    if (time >= endTime)
        return 0;
    Animate(dt, time, endTime);
    UpdateColors();
    time += dt;
    return 1;
}

void SlgSpriteEffect::BuildSprites(SlgQuadList* lists, const SvVector* eye, const SvVector* up) {
    SvVector d;
    SvVec3Diff(&d, eye, &position);
    d.w = 0.0f;
    SvVec3Normalize(&d, nullptr);
    SvMatrix basis;
    // One basis serves all the sprites, since they share the effect's position; the roll therefore
    // turns them together.
    SlgMakeBasis(&d, up, &basis);
    SvMtxRotateZ(&basis, &basis, roll);
    for (int32_t i = 0; elements && i < elementCount; ++i) {
        const SlgEffectElement& e = elements[i];
        const float offset = std::fabs(e.depthOffset) >= 0.001f ? e.depthOffset : 0.0f;
        // The kind is used directly as an index, so it must lie within the caller's array of
        // lists.
        SlgEmitQuad(&lists[e.kind], position, basis, e.width, e.height,
                    {d.x * offset, d.y * offset, d.z * offset, 0.0f}, e.colour);
    }
}

void SlgSpriteEffect::SetPosition(const SvVector* v) {
    position = {v->x, v->y, v->z, 1.0f};
    if (SlgSpriteModel* m = spriteModel())
        setTranslation(&m->matrix, v);
}

void SlgSpriteEffect::GetPosition(SvVector* out) const {
    if (!out)
        return;
    out->x = position.x;
    out->y = position.y;
    out->z = position.z;
}

void SlgSpriteEffect::SetResources(SvObject* set, SvModel* model) {
    textureSet = set;
    if (SlgSpriteModel* m = spriteModel())
        m->model = model;
}

// ---- Composed effects ----

SlgComposedEffect::SlgComposedEffect(const Init* init) {
    if (init && init->position)
        position = {init->position->x, init->position->y, init->position->z, 1.0f};
    if (init && init->direction)
        direction = *init->direction;
}

SlgComposedEffect::~SlgComposedEffect() {
    // The component lists must go while the element arrays still exist; the base destructor
    // deletes the plane array afterwards.
    for (int32_t i = 0; elements && i < planeCount(); ++i)
        freeList(&elements[i].state);
    for (int32_t i = 0; models() && i < (modelCount() & 0xFF); ++i) {
        freeList(&models()[i].state);
        SlgReleaseObject(models()[i].object);
    }
    if (spawners) {
        for (int32_t i = 0; i < counts[0]; ++i)
            delete spawners[i];
        delete[] spawners;
    }
    delete[] planeVertices;
    delete[] models();
    // The base destructor runs next and would take a pointer left here for a SlgSpriteModel and
    // delete it again.
    modelRecord = nullptr;
}

// Expects the counts and the position to be set and no arrays made yet, since it overwrites the
// pointers. A failed allocation leaves a null pointer, which the loops over the elements test for.
// Only the low byte of the model count is used, here and in the other loops, so array and loops
// agree.
void SlgComposedEffect::AllocElements() {
    if (elementCount > 0) {
        elements = new (std::nothrow) SlgEffectElement[size_t(elementCount)]();
        planeVertices = new (std::nothrow) SlgQuadVertex[size_t(elementCount) * 4]();
    }
    for (int32_t i = 0; elements && i < elementCount; ++i)
        initState(&elements[i].state, &position);
    const int32_t n = counts[1] & 0xFF;
    if (n > 0)
        modelRecord = new (std::nothrow) SlgModelElement[size_t(n)]();
    for (int32_t i = 0; models() && i < n; ++i)
        initState(&models()[i].state, &position);
}

int SlgComposedEffect::Step(float dt) {
    if (time >= endTime)
        return 0;
    // Spawners tick first, so an element woken now can take its components in the same step. Ages
    // advance last, so the components work with the age from the start of the step.
    for (int32_t i = 0; spawners && i < counts[0]; ++i)
        if (spawners[i])
            spawners[i]->Tick(dt);
    ApplyComponents(dt);
    time += dt;
    AdvanceElementTimes(dt);
    return 1;
}

int32_t SlgComposedEffect::planeRoll(int32_t) const {
    return 0;
}

void SlgComposedEffect::ApplyComponents(float dt) {
    for (int32_t i = 0; elements && i < planeCount(); ++i) {
        SlgElementState& s = elements[i].state;
        if (!s.active || s.age < 0.0f || !s.components)
            continue;
        SlgStepPlane(&s, dt, planeRoll(i));
    }
    for (int32_t i = 0; models() && i < (modelCount() & 0xFF); ++i) {
        SlgElementState& s = models()[i].state;
        if (!s.active || !s.components)
            continue;
        // Starting again from the base matrix keeps one step's component transforms from piling up
        // on those of the step before.
        s.matrix = s.base;
        SlgComponentNode::ApplyAll(s.components, &s, dt);
    }
}

void SlgComposedEffect::AdvanceElementTimes(float dt) {
    for (int32_t i = 0; elements && i < planeCount(); ++i)
        SlgAgeElement(&elements[i].state, dt);
    for (int32_t i = 0; models() && i < (modelCount() & 0xFF); ++i)
        SlgAgeElement(&models()[i].state, dt);
}

void SlgComposedEffect::SetPosition(const SvVector* v) {
    auto move = [v](SlgElementState& s) {
        // The base matrix has to carry the new place, because ApplyComponents rebuilds a model's
        // matrix from it.
        setTranslation(&s.base, v);
        SvMtxMultiply(&s.matrix, &s.base, &s.matrix);
    };
    for (int32_t i = 0; elements && i < planeCount(); ++i)
        move(elements[i].state);
    for (int32_t i = 0; models() && i < (modelCount() & 0xFF); ++i)
        move(models()[i].state);
    position = {v->x, v->y, v->z, 1.0f};
}

void SlgComposedEffect::LoadModels(KdContainer* data) {
    if (!data)
        return;
    // Fetched before the loop because each model object is made with this texture set.
    textureSet = SlgSoftEffectTexture(data);
    for (int32_t i = 0; models() && i < (modelCount() & 0xFF); ++i) {
        SlgModelElement& m = models()[i];
        m.model = SlgSoftEffectModel(data, m.modelIndex);
        // Stays null without a model or memory, and DrawModel skips such an element. The
        // destructor releases the object.
        m.object = m.model ? new (std::nothrow) SvModelObject(m.model, textureSet) : nullptr;
        if (m.object)
            m.object->SetTextureIndex(m.textureEntry);
    }
}

void SlgComposedEffect::DrawModel() {
    SlgQuadBatch& batch = SlgGetQuadBatch();
    for (int32_t i = 0; models() && i < (modelCount() & 0xFF); ++i) {
        SlgModelElement& m = models()[i];
        const SlgElementState& s = m.state;
        if (!s.active || s.age < 0.0f || !m.object)
            continue;
        // Unpacks 0xAABBGGRR into r, g, b, a from 0 to 1: 0x80FF0000 gives 0, 0, 1 and about 0.5.
        const float colour[4] = {
            float(s.colour & 0xFF) / 255.0f, float((s.colour >> 8) & 0xFF) / 255.0f,
            float((s.colour >> 16) & 0xFF) / 255.0f, float(s.colour >> 24) / 255.0f};
        // For models the corner (umin, vmin) acts as a texture scroll, where planes use it as a
        // vertex coordinate.
        m.object->SetTextureScrollAll(s.umin, s.vmin);
        batch.DrawModel(m.object, &s.matrix, colour, m.textureEntry == 15 ? 3 : 4);
    }
}

// The blend and texture entry of a plane kind.
void SlgComposedPlaneMode(int32_t kind, int32_t* blend, int32_t* entry) {
    static constexpr int32_t kEntry[8] = {1, 17, 2, 8, 9, 16, 13, 5};
    // A kind outside 0 to 7 gets entry 8 with blend 4, the same pair as kind 3.
    const bool known = kind >= 0 && kind < 8;
    *entry = known ? kEntry[kind] : 8;
    *blend = kind == 0 || kind == 7 ? 3 : 4;
}

// The planes' local vertices for the draw: (-0.5, 0.5) (umin, vmin), (0.5, 0.5) (umax, vmin),
// (-0.5, -0.5) (umin, vmax), (0.5, -0.5) (umax, vmax), in the state colour.
void SlgComposedEffect::BuildSprites(SlgQuadList*, const SvVector*, const SvVector*) {
    for (int32_t i = 0; elements && planeVertices && i < planeCount(); ++i) {
        const SlgElementState& s = elements[i].state;
        if (!s.active)
            continue;
        // Plane i owns vertices 4i to 4i + 3, so plane 2 uses 8 to 11 even when plane 1 is
        // inactive. An inactive plane's slots keep old data, which is why the draw loop tests the
        // flag again.
        SlgQuadVertex* q = planeVertices + 4 * i;
        SlgWriteUnitQuad(q, s);
    }
    SlgQuadBatch& batch = SlgGetQuadBatch();
    if (!elements || !planeVertices || !batch.Begin(1))
        return;
    for (int32_t i = 0; i < planeCount(); ++i) {
        const SlgElementState& s = elements[i].state;
        if (!s.active)
            continue;
        int32_t blend = 0, entry = 0;
        SlgComposedPlaneMode(elements[i].kind, &blend, &entry);
        // Set for each plane before its vertices, as neighbouring planes may differ in kind.
        batch.SetBlend(blend);
        batch.SetTexture(textureSet, entry);
        batch.AddVertices(planeVertices + 4 * i, 4, 4, &s.matrix);
    }
    batch.End();
}
