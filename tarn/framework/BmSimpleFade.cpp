/*
 * Start sets a target colour and wakes the per-frame update, which blends the current colour
 * towards it, copies the result into the vertices and puts itself back to sleep at the end.
 * Drawing is separate: it goes through a replaceable function and is skipped while the colour is
 * fully transparent. Without a vertex buffer the colour still advances but nothing is drawn.
 */
#include "tarn/framework/BmSimpleFade.h"

#include "tarn/framework/KdSystem.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqTag.h"

namespace {

BmSimpleFade* g_instance = nullptr;

// The rectangles as screen polygons of the current environment, blended over the scene, with
// the environment's draw order raised by the layer's offset for this draw.
void drawImmediate(const BmFadeVertex* vertices, int rectangles, int32_t orderOffset) {
    SvEnv* env = SvGetCurrentEnv();
    if (!env || rectangles <= 0)
        return;
    SvColouredVertex quad[BmSimpleFade::kVertices * 2];
    const int n = rectangles * 4 <= int(sizeof quad / sizeof quad[0]) ? rectangles * 4 : 0;
    for (int i = 0; i < n; ++i) {
        // Two opposite corners become four, in the order top left, bottom left, top right, bottom
        // right: i = 13 takes vertices 6 and 7 and corner 1, so x from the first and y from the
        // second.
        const BmFadeVertex& a = vertices[(i / 4) * 2];
        const BmFadeVertex& b = vertices[(i / 4) * 2 + 1];
        const int corner = i % 4;
        // ARGB to the GE's ABGR.
        const uint32_t c = a.colour;
        // Red and blue change places: 0xFF112233 becomes 0xFF332211.
        const uint32_t abgr = (c & 0xFF00FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16;
        quad[i] = {abgr, corner < 2 ? a.x : b.x, corner % 2 ? b.y : a.y, a.z};
    }
    if (!SvEnv::PushMatrix(env))
        return;
    SvMatrix m;
    SvMtxIdentity(&m);
    m.m[3][2] = -10.0f;
    SvEnv::SetMatrix(env, &m);
    if (SvEnv::PushAttr(env)) {
        if (SvRenderAttr* attr = SvEnv::GetWritableAttr(env))
            attr->sortWord = uint16_t(attr->sortWord + orderOffset);
        SvDrawPolygon(quad, n, 4, 2);
        SvEnv::PopAttr(env);
    }
    SvEnv::PopMatrix(env);
}

BmSimpleFadeDraw g_draw = drawImmediate;

float frameTime() {
    // Without settings a step counts as 1, so a duration is then a number of updates.
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

}  // namespace

void BmSimpleFadeSetDraw(BmSimpleFadeDraw draw) {
    g_draw = draw ? draw : drawImmediate;
}

BmSimpleFade::BmSimpleFade(Task* parent, int32_t, int32_t) : Task(parent) {
    vertices_ = static_cast<BmFadeVertex*>(
        YqAlloc(kVertices * static_cast<uint32_t>(sizeof(BmFadeVertex)), YQ_CALLER()));
    if (vertices_) {
        for (int i = 0; i < kVertices; ++i) {
            // Vertices 4 and 5, for example, span x 128 to 192 and y 0 to 272.
            int rect = i / 2;
            bool far = i % 2 == 1;
            vertices_[i] = {0, static_cast<float>(64 * rect + (far ? 64 : 0)), far ? 272.0f : 0.0f,
                            0.0f};
        }
    }
    g_instance = this;
    ClearFlags(kSkipDraw);
    SetStatus(GetStatus() | kStatusReady);
}

BmSimpleFade::~BmSimpleFade() {
    if (vertices_)
        YqFree(vertices_, YQ_CALLER());
    vertices_ = nullptr;
    if (g_instance == this)
        g_instance = nullptr;
}

BmSimpleFade* BmSimpleFade::GetInstance() {
    return g_instance;
}

void BmSimpleFade::Start(uint32_t colour, int32_t layer, float duration) {
    // Any other layer value keeps the offset of the previous start.
    if (layer == 0)
        orderOffset_ = 20;
    else if (layer == 1)
        orderOffset_ = 9;
    else if (layer == 2)
        orderOffset_ = -31;
    if (duration < 0.001f) {
        current_ = colour;
        writeVertices();
    }
    // Starting from the colour shown now lets a timed fade take over a running one without a jump.
    // After an immediate change the update still runs once, finds the time used up and goes back
    // to sleep.
    start_ = current_;
    target_ = colour;
    duration_ = duration;
    elapsed_ = 0.0f;
    ClearFlags(kSkipPhase2);
}

void BmSimpleFade::Phase2Begin() {
    elapsed_ += frameTime();
    if (elapsed_ < duration_) {
        uint32_t c = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            float s = static_cast<float>((start_ >> shift) & 0xFF);
            float t = static_cast<float>((target_ >> shift) & 0xFF);
            // A channel going from 0 to 255 is 63 after 5 of 20 units, as 63.75 is cut off. The
            // test above keeps a duration of 0 from reaching this division.
            int v = static_cast<int>(s + (t - s) * elapsed_ / duration_);
            c |= static_cast<uint32_t>(v & 0xFF) << shift;
        }
        current_ = c;
    } else {
        elapsed_ = duration_;
        start_ = current_ = target_;
        SetFlags(kSkipPhase2);
    }
    writeVertices();
}

void BmSimpleFade::writeVertices() {
    if (!vertices_)
        return;
    for (int i = 0; i < kVertices; ++i)
        vertices_[i].colour = current_;
}

void BmSimpleFade::DrawBegin() {
    if ((current_ >> 24) == 0 || !vertices_)
        return;
    if (g_draw)
        g_draw(vertices_, kVertices / 2, orderOffset_);
}
