/*
 * Draws the sky as flat screen-wide layers, a background band and clouds over it, whose texture
 * coordinates follow the camera. Phase2Begin loads the textures and moves the scroll offsets, and
 * apply gives each layer a texture and a vertex buffer. Each Draw reads the camera, has
 * BuildLayers write new vertices into the locked buffers, and submits the layers that were built.
 * A plane for the sniper view is shown while that view is open and hidden otherwise.
 */
#include "tarn/slg/map/EnMapSkyPlane.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "tarn/framework/EnvServer.h"
#include "tarn/slg/map/EnMapGroundHightfield.h"
#include "tarn/slg/map/EnMapSkyGlobe.h"
#include "tarn/slg/map/SlgMapObjectBreakable.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvSynchBuffer.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr const char* kName = "EnMapSkyPlane";
constexpr uint32_t kIdOffsets[2] = {0, 8};
constexpr float kDegrees = kSvPi / 180.0f;

float clamp01(float k) {
    return std::clamp(k, 0.0f, 1.0f);
}

// Each byte A x (1 - k) + B x k, truncated.
uint32_t mix(uint32_t a, uint32_t b, float k) {
    // With bytes 64 and 128 and k 0.5 the result is 96. The factor must lie in 0 to 1: beyond that
    // a byte could spill into its neighbour, which is why callers clamp it.
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = float((a >> shift) & 0xFF);
        const float cb = float((b >> shift) & 0xFF);
        out |= uint32_t(ca * (1.0f - k) + cb * k) << shift;
    }
    return out;
}

struct Quad {
    float x0, y0, x1, y1;
    float u0, u1, v0, v1;
    uint32_t top, bottom;
};

// Eight columns, seven of 2/15 of the width and a last one of 1/15, four vertices each
// (top-left, bottom-left, top-right, bottom-right).
void columns(const Quad& q, SvTexturedVertex* out) {
    // `out` needs room for 32 vertices. Column 6 runs from 12/15 to 14/15 and column 7 from 14/15
    // to 1. Neighbours compute their shared edge from the same fraction, so no gap opens between
    // them.
    for (int32_t k = 0; k < 8; ++k) {
        const float a = 2.0f * float(k) / 15.0f;
        const float b = k < 7 ? 2.0f * float(k + 1) / 15.0f : 1.0f;
        const float xa = q.x0 + (q.x1 - q.x0) * a, xb = q.x0 + (q.x1 - q.x0) * b;
        const float ua = q.u0 + (q.u1 - q.u0) * a, ub = q.u0 + (q.u1 - q.u0) * b;
        SvTexturedVertex* v = out + 4 * k;
        v[0] = {ua, q.v0, q.top, xa, q.y0, 0.0f};
        v[1] = {ua, q.v1, q.bottom, xa, q.y1, 0.0f};
        v[2] = {ub, q.v0, q.top, xb, q.y0, 0.0f};
        v[3] = {ub, q.v1, q.bottom, xb, q.y1, 0.0f};
    }
}

// A buffer with a manager is released through it and one without is deleted. The reference is
// nulled, so calling this again is harmless.
void releaseBuffer(SvVertexBuffer*& b) {
    if (b && b->manager)
        b->Release();
    else
        delete b;
    b = nullptr;
}

}  // namespace

// Gives the horizontal direction as a fraction of a full turn. Looking along -z gives 0, +x gives
// -0.25, -x gives 0.25 and +z gives 0.5. A direction straight up or down has no heading and gives
// 0.
float EnMapSkyHeading(const SvVector& direction) {
    const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (!(length > 0.0f))
        return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float dot = std::clamp(-direction.z / length, -1.0f, 1.0f);
    const float d = std::acos(dot) / kSvPi / 2.0f;
    return direction.x / length > 0.0f ? -d : d;
}

EnMapSkyPlane::EnMapSkyPlane(Task* parent) : SlgMapEntityOnEntity(parent) {
    SetTag(YqMakeTag("ESYP"));
    if (SlgMapEntity::GetFlags() & kMarkedForRemoval)
        return;
    // A sniper plane starts hidden, as the sniper view's begin and end calls are what switch it
    // afterwards.
    if (SlgMapEntityBaseOps::PlaceScenery(this, this, &block_, kName, kIdOffsets, 2))
        hidden_ = IsSniperPlane();
    objectFlags_ = FinishScenery();
}

EnMapSkyPlane::~EnMapSkyPlane() {
    release();
}

KdEntity* EnMapSkyPlane::Create(Task* parent) {
    return new EnMapSkyPlane(parent);
}

void EnMapSkyPlane::ExecAtSniperTmodeBegin() {
    if (IsSniperPlane())
        hidden_ = false;
}

void EnMapSkyPlane::ExecAtSniperTmodeEnd() {
    if (IsSniperPlane())
        hidden_ = true;
}

void EnMapSkyPlane::Phase2Begin() {
    if (!block_.IsPresent())
        return;
    const uint64_t ids[2] = {block_.GetId(0), block_.GetId(8)};
    if (!steps_.Update(
            this, ids, 2, [this] { apply(); }, [this] { release(); }))
        return;
    offsets_[0] = SlgMapSkyScroll(offsets_[0], block_.GetFloat(28));
    offsets_[1] = SlgMapSkyScroll(offsets_[1], block_.GetFloat(48));
}

void EnMapSkyPlane::apply() {
    const int32_t type = kRcsvTypeTexture;
    // The textures are checked before any layer is set up, so a bad second texture does not leave
    // the first layer half in use. An id of 0 means the layer is not wanted and is no error.
    for (uint32_t offset : kIdOffsets) {
        const uint64_t id = block_.GetId(offset);
        if (id && !SlgMapCheckResources(&id, &type, 1, kName)) {
            objectFlags_ |= kError;
            return;
        }
    }
    for (int32_t i = 0; i < 2; ++i) {
        const uint64_t id = block_.GetId(kIdOffsets[i]);
        if (!id)
            continue;
        textures_[i] = SlgMapEntityBaseOps::TextureOf(id, &made_[i]);
        // Bit i marks layer i as having a texture; BuildLayers tests the bits as kBand and
        // kClouds.
        layers_ |= 1u << i;
        releaseBuffer(buffers_[i]);
        buffers_[i] = new (std::nothrow) SvVertexBuffer(kVertices, sizeof(SvTexturedVertex), 1);
        // A buffer that could not be set up is dropped to null. Draw then passes no vertex memory
        // for that layer, and BuildLayers leaves it out.
        if (buffers_[i] && (buffers_[i]->IsFailed() || !buffers_[i]->record))
            releaseBuffer(buffers_[i]);
    }
}

void EnMapSkyPlane::release() {
    layers_ = 0;
    for (int32_t i = 0; i < 2; ++i) {
        // textures_ may point at the texture in made_, so it is cleared before that one is
        // deleted. made_ holds the textures this entity owns.
        textures_[i] = nullptr;
        delete made_[i];
        made_[i] = nullptr;
        releaseBuffer(buffers_[i]);
    }
}

// Writes the vertices of each layer that has both a texture and memory to write to, and returns
// the bits of those it wrote. It changes no member, so the result depends on the view, the block
// and the current offsets.
uint32_t EnMapSkyPlane::BuildLayers(const EnMapSkyView& view, SvTexturedVertex* band,
                                    SvTexturedVertex* clouds) const {
    const float f = view.fov;
    const float W = view.width, H = view.height;
    // Turns the vertical field of view into the horizontal one. At 60 degrees and a 16:9 display
    // this gives about 91.5 degrees.
    const float h = 2.0f * std::atan(std::tan(f / 2.0f) * W / H);
    const SvVector dir{view.target.x - view.position.x, view.target.y - view.position.y,
                       view.target.z - view.position.z, 0.0f};
    const float d = EnMapSkyHeading(dir);
    // The pitch is positive when the camera looks up and 0 at the horizon.
    const float p = std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z));
    // Finds the horizontal texture range. The heading and the scroll offset shift both ends alike,
    // while the width follows the part of a full turn in view: with 90 degrees in view, repeat 4
    // and scale 1 it is 4 x 0.25 = 1, one whole texture.
    auto range = [&](float repeat, float scale, float offset, float* u0, float* u1) {
        const float e = repeat * d + offset;
        *u0 = -e;
        *u1 = repeat * (h / kSvPi / 2.0f * scale) - e;
    };
    const float a1 = block_.GetFloat(68) * kDegrees;
    const float a2 = block_.GetFloat(72) * kDegrees;
    const float t = a1 + a2;
    uint32_t built = 0;
    // The band's vertical texture span; 0 without a band.
    float span = 0.0f;
    if ((layers_ & kBand) && band) {
        // v is the height of the visible texture part and w its top. With a1 at 40 degrees, a2 at
        // 20, a 30 degree view and a block factor of 1, v is 30/90 = 1/3. A pitch of 40 degrees
        // gives w = 0, the texture's top; a pitch of -20 gives w = 2/3, so v + w reaches the
        // bottom at 1.
        const float v = t + f != 0.0f ? std::min(block_.GetFloat(24) * f / (t + f), 1.0f) : 0.0f;
        // Without an angle range the band keeps its top at 0.
        const float w = t != 0.0f ? (1.0f - v) * (a1 - p) / t : 0.0f;
        const uint32_t a = uint32_t(block_.GetInt(32)), b = uint32_t(block_.GetInt(36));
        // The band fills the screen. Its edge colours are mixed by the same w and v + w, so the
        // gradient moves with the texture; they are clamped because a pitch outside the angle
        // range takes w below 0 or v + w above 1.
        Quad q{0.0f,
               0.0f,
               W,
               H,
               0.0f,
               0.0f,
               w,
               v + w,
               mix(a, b, clamp01(w)),
               mix(a, b, clamp01(v + w))};
        range(block_.GetFloat(16), block_.GetFloat(20), offsets_[0], &q.u0, &q.u1);
        columns(q, band);
        // The clouds below use this span, so the band has to be built first.
        span = v;
        built |= kBand;
    }
    if ((layers_ & kClouds) && clouds) {
        // With no band (no span) the pitch term is 0: the clouds sit at their offset.
        const float pitch = span != 0.0f && t + f != 0.0f ? p * (H / span) / (t + f) : 0.0f;
        // The pitch term shifts the clouds at the band's pace. With height 720, span 1/3, t + f of
        // 90 degrees and a pitch of 10, it is 10 x 2160 / 90 = 240 pixels on top of the block's
        // offset.
        const float top = pitch + block_.GetFloat(52);
        Quad q{0.0f, top,  W,    top + block_.GetFloat(56),   0.0f,
               0.0f, 0.0f, 1.0f, uint32_t(block_.GetInt(60)), uint32_t(block_.GetInt(64))};
        range(block_.GetFloat(40), block_.GetFloat(44), offsets_[1], &q.u0, &q.u1);
        columns(q, clouds);
        built |= kClouds;
    }
    return built;
}

// Draws one built layer from its vertex buffer. The sort word and the environment's matrix are
// left changed; Draw puts the sort word back after the last layer.
void EnMapSkyPlane::submit(int32_t layer, float z, int32_t word, int32_t mode) {
    const SlgMapEntityServer* server = SlgMapEntityServer::GetInstance();
    SvEnv* env = server ? server->GetEnv() : nullptr;
    SvRenderAttr* attr = env ? SvEnv::GetWritableAttr(env) : nullptr;
    if (!env || !attr)
        return;
    SvMatrix m;
    // The matrix does no more than move the layer to its depth, so x and y stay in the display
    // units BuildLayers wrote.
    SvMtxIdentity(&m);
    const SvVector at{0.0f, 0.0f, z, 1.0f};
    SvMtxTranslate(&m, &m, &at);
    SvEnv::SetMatrix(env, &m);
    attr->sortWord = uint16_t(word);
    if (!SvPrimBatchBegin(mode))
        return;
    SvPrimBatchSetKind(3);
    SvPrimBatchSetBlendMode(3);
    SvPrimBatchSetTextureFilter(1);
    SvPrimBatchSetTextureSurface(textures_[layer]);
    SvPrimBatchAddVertexBuffer(buffers_[layer], 0, kVertices, 4, nullptr);
    SvPrimBatchEnd();
}

void EnMapSkyPlane::Draw() {
    if (!(objectFlags_ & kActive) || hidden_ || !(SlgMapEntity::GetFlags() & kLoaded) ||
        !SlgMapEntityBaseOps::IsInShownArea(this) || !g_pEnvServer)
        return;
    const SlgMapEntityServer* server = SlgMapEntityServer::GetInstance();
    const int32_t layer = server ? server->GetLayer() : 1;
    SvCamera* camera = g_pEnvServer->GetCamera(layer);
    SvScreen* screen = g_pEnvServer->GetScreen(layer);
    SvEnv* env = server ? server->GetEnv() : nullptr;
    SvRenderAttr* attr = env ? SvEnv::GetWritableAttr(env) : nullptr;
    if (!camera || !screen || !attr)
        return;
    EnMapSkyView view{};
    camera->GetPosition(&view.position);
    camera->GetTarget(&view.target);
    // Projection type 1 is given a field of view of 0. The horizontal view is then 0 as well, and
    // so is the band's span if its angles do not sum to 0; the clouds drop their pitch term.
    view.fov = screen->projection.type == 1 ? 0.0f : screen->projection.fov;
    view.width = SvGetDisplayWidth();
    view.height = SvGetDisplayHeight();
    SvTexturedVertex* out[2] = {};
    for (int32_t i = 0; i < 2; ++i)
        if (buffers_[i])
            out[i] = static_cast<SvTexturedVertex*>(SvSynchBufferLock(buffers_[i]->record, 2));
    // A layer without its vertex buffer is left out.
    const uint32_t built = BuildLayers(view, out[0], out[1]);
    // Each buffer that was locked is unlocked, including that of a layer that was not built, and
    // this happens before the batches read them.
    for (SvVertexBuffer* b : buffers_)
        if (b)
            SvSynchBufferUnlock(b->record);
    // The flags and sort word are saved once for both layers, since submit overwrites the sort
    // word and does not restore it.
    const uint32_t flags = attr->flags;
    const uint16_t word = attr->sortWord;
    attr->flags |= 0x8001u | 0x80u;
    // The band goes first with sort word 16 and the clouds follow with 17 and a slightly different
    // depth, which keeps them in front of the band.
    if (built & kBand)
        submit(0, -30000.0f, 16, 0);
    if (built & kClouds)
        submit(1, -29990.0f, 17, 2);
    if (SvRenderAttr* after = SvEnv::GetWritableAttr(env)) {
        after->flags = flags;
        after->sortWord = word;
    }
}

void EnMapSkyPlane::Kill() {
    if (Task::GetFlags() & kKilled)
        return;
    SlgMapEntity::Detach();
    // The texture pointers are dropped before the resources behind them are disabled.
    release();
    const uint64_t ids[2] = {block_.GetId(0), block_.GetId(8)};
    steps_.Disable(ids, 2);
    SlgMapEntityOnEntity::Kill();
}
