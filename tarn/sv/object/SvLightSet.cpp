/*
 * Maps light objects onto GE light slots and evaluates light and material motions. A set refers to
 * one main light and up to eight others; once its lights are in place, slots must be assigned
 * before the set is loaded or enabled. Loading and enabling share one routine that switches
 * everything off and then turns on what the masks allow. Light and motion objects read their data
 * from a chunk, and report an error and mark themselves failed when it does not fit.
 */
#include "tarn/sv/object/SvLightSet.h"

#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/model/SvModelDraw.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

// The light's values for a GE slot: colours, and its vector in view space (w 0 for a
// directional light, 1 for a position).
void loadSlot(int slot, const SvLight* light, const SvMatrix* view) {
    SvGeLightData d{};
    std::memcpy(d.colourA, light->data.colourA, 16);
    std::memcpy(d.colourB, light->data.colourB, 16);
    const SvVector& v = light->data.vector;
    SvVector out = v;
    // Type 3 alone counts as a direction; any other type, the main light's type 1 included, is
    // loaded as a position.
    const bool directional = light->GetType() == 3;
    if (view) {
        // A direction must not pick up the view's translation, whereas a position needs it.
        if (directional)
            SvMtxTransformVector(&out, view, &v);
        else
            SvMtxTransformPoint(&out, view, &v);
    }
    d.direction[0] = out.x;
    d.direction[1] = out.y;
    d.direction[2] = out.z;
    d.direction[3] = directional ? 0.0f : 1.0f;
    SvGeLightLoad(slot, &d);
    // Other types load a zero range, which replaces whatever an earlier light left in the slot.
    const bool ranged = light->GetType() == 5;
    SvModelDrawSetSlotRange(slot, ranged ? light->data.nearSq : 0.0f,
                            ranged ? light->data.farSq : 0.0f);
}

// Bit 0 of the mask stands for the main light and bits 2 to 9 for lights 0 to 7, limited by the
// set's own mask. For example, 9 selects the main light and light 1. `onSlot` runs after each slot
// is enabled.
template <class Slot>
void switchLights(const SvLightSet* set, uint32_t mask, Slot onSlot) {
    // Comes first so that no light of the previous set stays on; a null set therefore leaves all
    // of them off.
    SvLightsAllOff();
    if (!set)
        return;
    const uint32_t m = mask & set->enableMask;
    if (set->mainLight && (m & 1)) {
        SvGeLightEnable(1, 1);
        onSlot(1, set->mainLight);
    }
    for (int i = 0; i < 8 && (m >> 2 >> i); ++i)
        if (set->lights[i] && ((m >> (2 + i)) & 1)) {
            SvGeLightEnable(set->slots[i], 1);
            onSlot(set->slots[i], set->lights[i]);
        }
}

// Returns the data of `child` only if it is the first child of a chunk tagged `tag`, holds at
// least `bytes` and is 4-byte aligned, since the caller casts it to a struct. Anything else gives
// null.
const uint8_t* ownOfFirstChild(SvChunkHeader* chunk, const char* tag, const char* child,
                               uint32_t bytes) {
    if (!chunk || !SvChunkHeaderSane(chunk) || !SvChunkIsTag(chunk, tag))
        return nullptr;
    SvChunkHeader* c = nullptr;
    if (SvChunkFindChild(chunk, child, &c) != SvChunkFind::Found || SvChunkFirstChild(chunk) != c)
        return nullptr;
    SvResolveChunk(c);
    const uint8_t* own = SvChunkOwnData(c);
    return own && SvChunkOwnDataSize(c) >= bytes && reinterpret_cast<uintptr_t>(own) % 4 == 0
               ? own
               : nullptr;
}

}  // namespace

void SvLightSet::Init(SvLightSet* set) {
    std::memset(set, 0, sizeof *set);
    // Ten bits, all on: the caller's mask alone then decides.
    set->enableMask = 1023;
}

// The set keeps the pointer and changes the light itself to type 1, so the change shows wherever
// that light is used. Null removes the main light.
void SvLightSet::SetMainLight(SvLightSet* set, SvLight* light) {
    set->mainLight = light;
    if (light)
        SvLightData::SetType(&light->data, 1);
}

// An index outside 0 to 7 is ignored and null empties the place. For types 3 to 5 colour B of the
// light object itself turns black, also for other sets holding it.
void SvLightSet::SetLight(SvLightSet* set, int i, SvLight* light) {
    if (i < 0 || i >= 8)
        return;
    set->lights[i] = light;
    const int type = light ? light->GetType() : 0;
    if (type >= 3 && type <= 5) {
        const float black[4] = {0, 0, 0, 1};
        SvLightData::SetColorB(&light->data, black);
        SvLightData::SetType(&light->data, type);
    }
}

// Numbers the lights of types 3 to 5 without gaps from slot 3; slot 1 is the main light's. Lights
// at places 0 and 2 get slots 3 and 4, and eight lights reach slot 10.
void SvLightSet::AssignSlots(SvLightSet* set) {
    int slot = 3;
    for (int i = 0; i < 8; ++i) {
        const int type = set->lights[i] ? set->lights[i]->GetType() : 0;
        if (type >= 3 && type <= 5)
            set->slots[i] = slot++;
    }
}

void SvLightSet::Load(const SvLightSet* set, uint32_t mask, const SvMatrix* view) {
    switchLights(set, mask, [view](int slot, const SvLight* l) { loadSlot(slot, l, view); });
}

// Switches slots without sending light values, so it relies on the values those slots already
// hold.
void SvLightSet::Enable(const SvLightSet* set, uint32_t mask) {
    switchLights(set, mask, [](int, const SvLight*) {});
}

void SvLightsAllOff() {
    for (int slot = 1; slot <= 10; ++slot)
        SvGeLightEnable(slot, 0);
}

int SvLightSystemInit() {
    SvLightsAllOff();
    return 1;
}

int SvLightSystemTerm() {
    return 1;
}

// ---- Light objects ----

void SvLight::defaults() {
    SetTag("HLIT");
    SvLightData::Clear(&data);
    const float black[4] = {0, 0, 0, 1};
    SvLightData::SetColorA(&data, black);
    SvLightData::SetColorB(&data, black);
    SvLightData::SetRange(&data, 0.0f, 0.0f);
}

SvLight::SvLight() {
    defaults();
    if (!IsFailed())
        flags |= kSvObjectCreated;
    countdown = 0;
}

SvLight::SvLight(SvChunkHeader* chunk, int mode) : SvObject(chunk) {
    defaults();
    if (!IsFailed() && container && SvLightData::Load(&data, container)) {
        // Mode 5 turns a type 4 light into type 5, the type whose range is sent to its slot.
        if (mode == 5 && GetType() == 4)
            SvLightData::SetType(&data, 5);
        flags |= kSvObjectCreated;
        countdown = 0;
        return;
    }
    flags |= kSvObjectFailed;
    SvReportObjectError(3, 105);
}

void SvLight::GetPosition(SvVector* out) const {
    *out = data.vector;
}

// The stored vector points the opposite way: a stored (0, 1, 0) comes back with y = -1.
void SvLight::GetDirection(SvVector* out) const {
    *out = {-data.vector.x, -data.vector.y, -data.vector.z, 1.0f};
}

void SvLight::SetRange(float nearRange, float farRange) {
    SvLightData::SetRange(&data, nearRange < 0.0f ? 0.0f : nearRange,
                          farRange < 0.0f ? 0.0f : farRange);
}

void SvLight::SetAmbient(const float* colour) {
    SvLightData::Clear(&data);
    data.vector = {0, 0, 0, 1};
    data.farRange = 1.0f;
    SvLightData::SetColorA(&data, colour);
}

void SvLight::SetDirectional(const SvVector* direction, const float* colour) {
    // Has to come first, because it resets the data and the vector that the direction then
    // replaces.
    SetAmbient(colour);
    data.kind = 1;
    SvLightData::SetDirection(&data, direction);
}

// Writes the motion's values at its current frame into the light, without advancing the frame.
// Returns 0 unless both objects were created successfully.
int SvLight::ApplyMotion(SvLight* light, SvLightMotion* motion) {
    if (!light || !motion || !light->IsCreated() || !motion->IsCreated())
        return 0;
    motion->Evaluate(&light->data);
    return 1;
}

SvLightMotion::SvLightMotion(SvChunkHeader* chunk) : SvObject(chunk) {
    SetTag("HLMT");
    if (IsFailed() || !container || !SvLightMotionLoad(&motion, container)) {
        flags |= kSvObjectFailed;
        SvReportObjectError(3, 106);
        return;
    }
    flags |= kSvObjectCreated;
}

void SvLightMotion::Evaluate(SvLightData* out) const {
    if (!motion)
        return;
    SvLightMotionEval(out, motion, frame);
}

// The first four values start at 1 and the other eight at 0.
void SvMaterialState::Reset(SvMaterialState* s) {
    for (int i = 0; i < 12; ++i)
        s->values[i] = i < 4 ? 1.0f : 0.0f;
}

SvMaterialMotion::SvMaterialMotion(SvChunkHeader* chunk) : SvObject(chunk) {
    SetTag("SVMA");
    if (!IsFailed() && container)
        motion = reinterpret_cast<const SvMaterialMotionData*>(
            ownOfFirstChild(container, "HMAM", "SVMA", sizeof(SvMaterialMotionData)));
    // `motion` points into the container, not to a copy. Dropping it here sends a bad channel set
    // down the same failure path as a missing block.
    if (motion && !SvChannelSetCheck(&motion->channel, container))
        motion = nullptr;
    if (!motion) {
        flags |= kSvObjectFailed;
        SvReportObjectError(3, 88);
        return;
    }
    valid = 1;
    dataReady = 1;
    countdown = 0;
    flags |= kSvObjectCreated;
}

// The kind is the low four bits of the flags: 0x23 gives 3. An unusable motion gives 0.
int SvMaterialMotion::GetDataKind() const {
    return valid && motion ? int(motion->flags & 15u) : 0;
}

void SvMaterialMotion::Evaluate(SvMaterialState* state, float frame, int) const {
    if (!motion || !state)
        return;
    // Resetting first means a value that no channel writes has its default, not one left from an
    // earlier frame.
    SvMaterialState::Reset(state);
    SvEvalChannelSet(state->values, &motion->channel, frame, motion->end, 12);
}
