/*
 * Supplies the common behaviour of effect nodes: callbacks that do nothing by default, and two
 * tick functions that turn a node's time window into start, update, finish and draw calls.
 * Progress is kept in the node's state bits. The update tick sets the active bit and the draw tick
 * reads it, so a node has to be updated before it can begin drawing. Neither tick advances the
 * node's time; they only read it. The remaining functions are helpers for placing matrices,
 * reading parameter cells from guest memory, easing, random values and screen arithmetic.
 */
#include "tarn/ferrolin/FrNode.h"

#include <cmath>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvLightSet.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqCurve.h"

namespace {

constexpr uint8_t kRandomTable[256] = {
    0x06, 0x80, 0x50, 0x1b, 0xae, 0x38, 0x00, 0x84, 0x1c, 0x96, 0xa3, 0xb6, 0x94, 0x17, 0x3c, 0x49,
    0xc4, 0x35, 0x5c, 0xa0, 0x32, 0x5b, 0x70, 0xb9, 0x4e, 0xee, 0x93, 0x21, 0xdb, 0xdf, 0x7c, 0x85,
    0x0a, 0x81, 0x77, 0xe1, 0xda, 0xd5, 0xd7, 0x4c, 0x02, 0x3d, 0x69, 0xd3, 0x09, 0x65, 0xef, 0x7f,
    0x1a, 0x74, 0xce, 0xaa, 0x68, 0x4f, 0x58, 0x56, 0xf0, 0xed, 0x4a, 0x97, 0x73, 0x04, 0xcf, 0x2c,
    0x92, 0xb2, 0x7e, 0xd2, 0x23, 0x22, 0xac, 0x5a, 0xb7, 0xfd, 0xfc, 0x0d, 0x67, 0xa1, 0x6e, 0xd4,
    0x2b, 0xc0, 0x0f, 0xf8, 0x05, 0x87, 0x6a, 0xa9, 0x5f, 0x2e, 0x42, 0x31, 0xc3, 0xb1, 0x83, 0xbe,
    0x8c, 0xdd, 0xe3, 0xd9, 0x44, 0xe2, 0xad, 0x9f, 0x9a, 0x0e, 0x4d, 0x34, 0x26, 0x52, 0xf5, 0x0b,
    0x89, 0x3e, 0xdc, 0xa6, 0xd6, 0x2d, 0x82, 0x9c, 0x47, 0x5d, 0xf2, 0x3a, 0x9e, 0xfe, 0x8d, 0x64,
    0x53, 0x15, 0xde, 0x6c, 0x37, 0xb5, 0x99, 0x10, 0xe4, 0x12, 0x60, 0xc9, 0xbb, 0xbd, 0x86, 0x90,
    0xba, 0x39, 0xcb, 0x1d, 0x72, 0x7b, 0xc1, 0x25, 0xf4, 0x7a, 0xfb, 0x6d, 0xec, 0x1e, 0xe5, 0x08,
    0x75, 0xc7, 0x91, 0x88, 0xd1, 0x63, 0xf7, 0xeb, 0x16, 0xa4, 0x14, 0xe0, 0x8a, 0x57, 0xf9, 0xc6,
    0x45, 0x76, 0x95, 0x9b, 0x66, 0xbc, 0x27, 0x4b, 0x1f, 0x8f, 0x0c, 0xa5, 0x33, 0x2a, 0x43, 0xb8,
    0x07, 0x3f, 0x71, 0xd0, 0xcc, 0xbf, 0xe9, 0x11, 0xcd, 0x5e, 0x03, 0x18, 0x8e, 0xfa, 0x24, 0x59,
    0x7d, 0x29, 0x51, 0xff, 0xe7, 0xf1, 0x46, 0x40, 0xb0, 0x54, 0x9d, 0xa7, 0x19, 0x8b, 0xea, 0x41,
    0x3b, 0xc8, 0x01, 0xa8, 0x78, 0xd8, 0x30, 0x48, 0xf3, 0x62, 0x36, 0xc5, 0x6f, 0x2f, 0xb3, 0x79,
    0xf6, 0xa2, 0xca, 0xaf, 0x98, 0x28, 0xb4, 0x13, 0xe6, 0x6b, 0x55, 0xab, 0xc2, 0x61, 0xe8, 0x20,
};

// Bits as FrScreenAnchorX reads them: 1 is the full width, 4 a 16:9 area, 8 a 4:3 area, and 0x10
// the left side of that area instead of the right. Mode 2 holds only bit 2, which nothing tests by
// itself; it keeps the entry nonzero, so the result is the centre.
constexpr uint32_t kAnchorModes[8] = {0, 1, 2, 0x16, 6, 0x1A, 0x0A, 0};

uint32_t anchorMode(int32_t mode) {
    return mode >= 0 && mode < 8 ? kAnchorModes[mode] : 0;
}

}  // namespace

// A null context, element or definition is accepted and leaves the fields taken from it null or 0,
// which is why the methods below test them before use.
FrNode::FrNode(FrEffectContext* c, FrEntityBlock* entity, FrElementBlock* element,
               const FrNodeDef* d)
    : library(c ? c->library : nullptr),
      def(d),
      def2(d),
      state(0),
      time(0.0f),
      next(nullptr),
      elementDef(element ? element->def : nullptr),
      context(c),
      entityBlock(entity),
      elementBlock(element),
      params(d ? d->cells : 0) {
    FrCountLive(FrLive::Node, 1);
    flags &= ~(0x80000000u | kFailed);
}

FrNode::~FrNode() {
    flags |= kDeleted;
    FrCountLive(FrLive::Node, -1);
}

int FrNode::IsModeActive() {
    return def && (def->flags & kModeFlag) && FrGetMode() == 1 ? 1 : 0;
}

// The tick functions ignore what the callbacks return, so a result cannot stop or end a node.
int32_t FrNode::OnStart(SvMatrix*, float) {
    return 0;
}
int32_t FrNode::OnUpdate(SvMatrix*, float) {
    return 0;
}
int32_t FrNode::OnFinish(SvMatrix*, float) {
    return 0;
}
int32_t FrNode::OnUpdateAfterEnd(SvMatrix*, float) {
    return 0;
}
int32_t FrNode::OnUpdateCommon(SvMatrix*, float) {
    return 0;
}
int32_t FrNode::OnDrawStart(const SvMatrix*, float) {
    return 0;
}
int32_t FrNode::OnDraw(const SvMatrix*, float) {
    return 0;
}
int32_t FrNode::OnDrawEnd(const SvMatrix*, float) {
    return 0;
}
int32_t FrNode::OnDrawAfterEnd(const SvMatrix*, float) {
    return 0;
}
int32_t FrNode::OnDrawCommon(const SvMatrix*, float) {
    return 0;
}
int32_t FrNode::Command(int32_t, int32_t) {
    return 0;
}
void FrNode::AddParameter(int32_t, float) {}
void FrNode::ClearParameters() {}
void FrNode::StopEmission() {}
void FrNode::StartEmission() {}

// Time since the node's own start: at time 5 with start 2 this is 3. A start of zero or less
// leaves the time as it is.
float FrNode::GetLocalTime() const {
    return def && def->start > 0.0f ? time - def->start : time;
}

// With the clock at 10, an element start of 4 and a node start of 2, kinds 1, 2 and 3 give 10, 6
// and 4. Other kinds use the node's own time, not the entity's clock.
float FrNode::GetTimeByKind(int32_t kind) const {
    const float clock = entityBlock ? entityBlock->clock : 0.0f;
    const float elementStart = elementDef ? elementDef->start : 0.0f;
    switch (kind) {
        case 1:
            return clock;
        case 2:
            return clock - elementStart;
        case 3:
            return clock - elementStart - (def ? def->start : 0.0f);
        default:
            return GetLocalTime();
    }
}

float FrNode::FrameTime() const {
    if (!context)
        return 0.0f;
    // Tested before the element speed, so a node with this flag ignores both the current frame
    // step and any speed set on its element.
    if (def && (def->flags & kUnscaledTime))
        return context->initialStep;
    float dt = context->frameStep;
    if (elementBlock && (elementBlock->flags & kFrElementSpeedOn))
        dt *= elementBlock->speed;
    return dt;
}

void FrNode::FreezeElementMatrix() {
    if (elementBlock)
        elementBlock->flags |= kFrElementMatrixFrozen;
}

void FrNode::SetElementSpeed(float s) {
    if (elementBlock) {
        elementBlock->flags |= kFrElementSpeedOn;
        elementBlock->speed = s;
    }
}

void FrNode::ClearElementSpeed() {
    // The stored speed stays in place but FrameTime ignores it once the bit is off. The cast
    // brings the complement, computed as int, back to the width of the mask.
    if (elementBlock)
        elementBlock->flags &= uint16_t(~kFrElementSpeedOn);
}

// Modes 1 and 3 add to the translation row, while 2 and 4 replace it. Modes 3 and 4 take the
// vector in view space and leave the matrix unchanged when there is no camera, as does an unknown
// mode.
void FrNode::ApplyPosition(SvMatrix* m, int32_t mode, const SvVector* v) const {
    if (!m || !v)
        return;
    SvVector t;
    switch (mode) {
        case 0:
            SvMtxTranslate(m, m, v);
            break;
        case 1:
            m->m[3][0] += v->x;
            m->m[3][1] += v->y;
            m->m[3][2] += v->z;
            break;
        case 2:
            m->m[3][0] = v->x;
            m->m[3][1] = v->y;
            m->m[3][2] = v->z;
            break;
        case 3:
        case 4: {
            SvCamera* camera = context ? context->camera : nullptr;
            if (!camera)
                return;
            // The view rotation's transpose turns view-space vectors into the world.
            const SvMatrix* view = camera->GetViewMatrix();
            // A transpose equals the inverse only for a pure rotation, so this relies on the view
            // matrix carrying no scale.
            SvMatrix inverse;
            SvMtxTranspose(&inverse, view);
            SvMtxTransformVector(&t, &inverse, v);
            if (mode == 3) {
                m->m[3][0] += t.x;
                m->m[3][1] += t.y;
                m->m[3][2] += t.z;
            } else {
                m->m[3][0] = t.x;
                m->m[3][1] = t.y;
                m->m[3][2] = t.z;
            }
            break;
        }
        default:
            break;
    }
}

void FrNode::ApplyLightAim(SvMatrix* m, int32_t mode, const SvVector* v, int32_t lightIndex) const {
    if (!m || !v || (mode != 5 && mode != 6) || !context || !context->lights)
        return;
    const SvLightSet* set = context->lights;
    const SvLight* light = nullptr;
    // An index from 0 to 7 picks that slot, and 8 or more finds nothing. A negative index searches
    // in slot order: mode 5 takes the first light present, while mode 6 accepts only kinds 4 and
    // 5, because it needs a light with a position.
    if (lightIndex >= 0)
        light = lightIndex < 8 ? set->lights[lightIndex] : nullptr;
    else
        for (const SvLight* l : set->lights) {
            const int kind = l ? l->GetType() : 0;
            if (l && (mode == 5 || kind == 4 || kind == 5)) {
                light = l;
                break;
            }
        }
    if (!light)
        return;
    const int kind = light->GetType();
    // Kind 3 supplies only a direction, so the origin then stays at zero and mode 6 places the
    // matrix at the turned vector itself.
    SvVector origin{0, 0, 0, 1}, dir;
    if (kind == 4 || kind == 5) {
        light->GetPosition(&origin);
        dir = {m->m[3][0] - origin.x, m->m[3][1] - origin.y, m->m[3][2] - origin.z, 0};
    } else if (kind == 3) {
        light->GetDirection(&dir);
        dir = {-dir.x, -dir.y, -dir.z, 0};
    } else
        return;
    int32_t angles[3];
    FrDirectionToAngles(angles, dir.x, dir.y, dir.z);
    SvMatrix turn;
    SvMtxIdentity(&turn);
    // Rotations do not commute, so the X turn has to stay ahead of the Y turn to match the angles
    // from FrDirectionToAngles.
    SvMtxRotateX(&turn, &turn, angles[0]);
    SvMtxRotateY(&turn, &turn, angles[1]);
    SvVector t;
    SvMtxTransformVector(&t, &turn, v);
    if (mode == 5) {
        m->m[3][0] += t.x;
        m->m[3][1] += t.y;
        m->m[3][2] += t.z;
    } else {
        m->m[3][0] = origin.x + t.x;
        m->m[3][1] = origin.y + t.y;
        m->m[3][2] = origin.z + t.z;
    }
}

void FrNodeTick(FrNode* n, SvMatrix* m, float dt) {
    if (!n || !n->def)
        return;
    const FrNodeDef* d = n->def;
    // Both ends are inclusive, and a negative end leaves the window open: with start 2 and end 5,
    // times 2 and 5 both count as inside.
    const bool inside = d->start <= n->time && (d->end < 0.0f || n->time <= d->end);
    if (inside) {
        // The first tick inside the window runs OnStart and then OnUpdate. A node whose time jumps
        // over the whole window in one step never gets the started bit, so it receives neither
        // start nor finish.
        if (!(n->state & FrNode::kStarted)) {
            n->OnStart(m, dt);
            n->state |= FrNode::kStarted | FrNode::kActive;
        }
        n->OnUpdate(m, dt);
    } else if (n->state & FrNode::kStarted) {
        if (!(n->state & FrNode::kEnded)) {
            n->OnFinish(m, dt);
            n->state = (n->state & ~FrNode::kActive) | FrNode::kEnded;
        }
        if (d->flags & FrNode::kKeepAfterEnd)
            n->OnUpdateAfterEnd(m, dt);
    }
    // Tested after the finish branch has cleared the active bit, so the finishing tick gets the
    // common call only with the keep flag. With that flag the call also comes before the node has
    // started.
    if ((n->state & FrNode::kActive) || (d->flags & FrNode::kKeepAfterEnd))
        n->OnUpdateCommon(m, dt);
}

void FrNodeDrawTick(FrNode* n, const SvMatrix* m, float dt) {
    if (!n || !n->def)
        return;
    const bool keep = (n->def->flags & FrNode::kKeepAfterEnd) != 0;
    // The draw side has its own started and ended bits because draws may not match updates one for
    // one. A node that ends before it was ever drawn gets no OnDrawEnd.
    if (n->state & FrNode::kActive) {
        if (!(n->state & FrNode::kDrawStarted)) {
            n->OnDrawStart(m, dt);
            n->state |= FrNode::kDrawStarted;
        }
        n->OnDraw(m, dt);
    } else if (n->state & FrNode::kDrawStarted) {
        if (!(n->state & FrNode::kDrawEnded)) {
            n->OnDrawEnd(m, dt);
            n->state |= FrNode::kDrawEnded;
        }
        if (keep)
            n->OnDrawAfterEnd(m, dt);
    }
    if ((n->state & FrNode::kActive) || keep)
        n->OnDrawCommon(m, dt);
}

uint32_t FrCellWord(uint32_t cells, int32_t k) {
    if (cells == 0 || k < 0)
        return 0;
    // Cells are 8 bytes with the value in the second word, so cell 3 is read at offset 28. The sum
    // is done in 64 bits so that a large index cannot wrap round to a valid low address.
    const uint64_t at = uint64_t(cells) + 8u * uint64_t(k) + 4u;
    if (at > 0xFFFFFFFFu || !guest::isValid(uint32_t(at), 4))
        return 0;
    uint32_t v;
    std::memcpy(&v, guest::toHost(uint32_t(at)), 4);
    return v;
}

float FrCellFloat(uint32_t cells, int32_t k) {
    const uint32_t w = FrCellWord(cells, k);
    float f;
    // Reinterprets the bits and does not convert the number: 0x3F800000 becomes 1.0. A refused
    // read gives word 0 and therefore 0.0.
    std::memcpy(&f, &w, 4);
    return f;
}

void FrCombineVector(SvVector* out, int32_t op, const SvVector* value, const SvVector* base) {
    if (!out || !value)
        return;
    // The left operand is copied first, so `out` may be the same vector as `base`. Without a base
    // the operation accumulates into `out`; an unknown operation leaves it alone.
    const SvVector b = base ? *base : *out;
    switch (op) {
        case 0:
            *out = {b.x * value->x, b.y * value->y, b.z * value->z, b.w * value->w};
            break;
        case 1:
            *out = {b.x + value->x, b.y + value->y, b.z + value->z, b.w + value->w};
            break;
        case 2:
            *out = {b.x - value->x, b.y - value->y, b.z - value->z, b.w - value->w};
            break;
        default:
            break;
    }
}

// The duration must not be zero, since every mode divides by it. Halfway through with power 2, the
// power mode gives 0.25 with fromEnd, a slow start, and 0.75 without it, a fast one.
float FrEase(int32_t mode, int32_t fromEnd, float t, float duration, float power) {
    if (mode == 0)
        return t / duration;
    if (mode == 1) {
        const float degrees = t / duration * 90.0f;
        // Goes through whole angle units, 65536 to a turn, so the curve moves in the steps of an
        // integer angle: 45 degrees becomes 8192 units.
        const int32_t units = int32_t(degrees * 182.04445f);
        const float u = float(units) * (6.2831855f / 65536.0f);
        return fromEnd ? 1.0f - std::cos(u) : std::sin(u);
    }
    if (fromEnd)
        return std::pow(t / duration, power);
    return 1.0f - std::pow((duration - t) / duration, power);
}

float FrLimitValue(int32_t mode, float v, float lo, float hi) {
    if (mode == 1)
        return v < lo ? lo : v > hi ? hi : v;
    // Wraps into the range: with limits 0 and 10, 12 becomes 2 and -3 becomes 7, since fmod keeps
    // the sign of its first operand. Values exactly on a limit are unchanged.
    if (mode == 2) {
        if (v > hi)
            return lo + std::fmod(v - lo, hi - lo);
        if (v < lo)
            return hi + std::fmod(v - lo, hi - lo);
    }
    return v;
}

// The X angle is stored negated while the returned pitch, in radians, is not. A zero vector gives
// zero for all of them, as atan2(0, 0) is 0.
float FrDirectionToAngles(int32_t out[3], float x, float y, float z) {
    const float pitch = std::atan2(y, std::sqrt(x * x + z * z));
    out[1] = int32_t(std::atan2(x, z) * kSvUnitsPerRadian);
    out[0] = -int32_t(pitch * kSvUnitsPerRadian);
    out[2] = 0;
    return pitch;
}

uint8_t FrRandomByte(uint32_t i) {
    // The mask makes any index valid, so the sequence repeats every 256 steps.
    return kRandomTable[i & 255u];
}

float FrRandomUnitAt(uint32_t i) {
    return float(FrRandomByte(i)) / 256.0f;
}

float FrNextRandomUnit() {
    uint8_t& cursor = FrRandomCursor();
    // The cursor is a byte, so it wraps from 255 to 0 and always stays inside the table. Dividing
    // by 256 keeps the result below 1.
    ++cursor;
    return float(kRandomTable[cursor]) / 256.0f;
}

void FrClampColor(float rgba[4]) {
    for (int i = 0; i < 4; ++i) {
        // Written as a negated test so that NaN, which fails every comparison, becomes 1 instead
        // of passing through.
        if (!(rgba[i] <= 1.0f))
            rgba[i] = 1.0f;
        else if (rgba[i] < 0.0f)
            rgba[i] = 0.0f;
    }
}

float FrScreenAnchorX(int32_t mode, float w, float h) {
    const uint32_t f = anchorMode(mode);
    if (f == 0)
        return 0.0f;
    if (f & 1)
        return w;
    // The factors are half of 16/9 and half of 4/3. On a 1280 by 720 screen the 4:3 half width is
    // 480, so mode 5 gives 160 and mode 6 gives 1120, which is the 960 that FrScreenAreaWidth
    // returns.
    float half = 0.0f;
    if (f & 4)
        half = h * 0.8888889f;
    else if (f & 8)
        half = h * 0.6666667f;
    return (f & 0x10) ? w / 2.0f - half : w / 2.0f + half;
}

float FrScreenAreaWidth(int32_t mode, float w, float h) {
    const uint32_t f = anchorMode(mode);
    if (f & 4)
        return h * 1.7777778f;
    if (f & 8)
        return h * 1.3333334f;
    return w;
}

float FrScreenAnchorY(int32_t mode, float h) {
    return mode == 0 ? 0.0f : mode == 1 ? h : h / 2.0f;
}

namespace {

// The environment's immediate-draw colour word; the word it replaced.
uint32_t exchangeDrawColour(SvEnv* env, uint32_t colour) {
    SvRenderAttr* a = SvEnv::GetWritableAttr(env);
    // Without writable attributes the given colour comes back and nothing is stored.
    if (!a)
        return colour;
    const uint32_t old = a->colour;
    a->colour = colour;
    return old;
}

}  // namespace

void FrDrawCurveLine(const YqCurve* curve, const SvMatrix* matrix, int32_t count, uint32_t colour,
                     float length) {
    // Two points are the least that avoid dividing by zero in the spacing below, and the upper
    // bound keeps the byte count within 32 bits.
    if (!curve || count < 2 || count > 0x100000)
        return;
    auto* points = static_cast<SvVector*>(FrAlloc(uint32_t(count) * uint32_t(sizeof(SvVector)), 0));
    if (!points)
        return;
    // Samples include both ends: five points over a length of 8 fall at 0, 2, 4, 6 and 8.
    for (int32_t i = 0; i < count; ++i)
        curve->EvaluateVector(&points[i], length * float(i) / float(count - 1));
    SvEnv* env = SvGetCurrentEnv();
    const uint32_t old = exchangeDrawColour(env, colour);
    // Remembers whether the push succeeded, so that the pop below stays balanced; if it failed,
    // the line is drawn under the current matrix.
    const bool pushed = matrix && SvEnv::PushMatrix(env);
    if (pushed)
        SvEnv::SetMatrix(env, matrix);
    SvDrawLines(points, count, count, 0);
    if (pushed)
        SvEnv::PopMatrix(env);
    exchangeDrawColour(env, old);
    FrFree(points);
}

int32_t FrTruncInt(float f) {
    if (!(f == f))
        return 0;
    // As a float this constant is 2147483648, the first value too large for the result. Converting
    // an out-of-range float is undefined in C++, so both limits are handled before the cast.
    if (f >= 2147483647.0f)
        return INT32_MAX;
    if (f <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(f);
}

// Only the first three rows change, so the translation in row 3 survives.
void FrResetRotation(SvMatrix* m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            m->m[r][c] = r == c ? 1.0f : 0.0f;
}

void FrTexelsToScreen(const SvScreen* screen, const SvTexture* texture, float* outX, float* outY,
                      float w, float h) {
    *outX = *outY = 0.0f;
    // The outputs are already zero here, so a missing screen, texture or image yields 0 for both.
    if (!screen || !texture || texture->count < 1 || !texture->images || !texture->images[0])
        return;
    const float tw = float(SvTexImageGetWidth(texture->images[0]));
    const float th = float(SvTexImageGetHeight(texture->images[0]));
    float ax = 1.0f, ay = 1.0f;
    SvScreen2D::GetAspect(&screen->screen2D, &ax, &ay);
    // A width of 32 on a texture 64 texels wide gives 0.5 before the aspect factor. An image size
    // of zero leaves that output at 0.
    if (tw > 0.0f)
        *outX = w / tw * ax;
    if (th > 0.0f)
        *outY = h / th * ay;
}
