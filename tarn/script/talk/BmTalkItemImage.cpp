/*
 * Turns a rectangle of texture pixels into a strip of vertex pairs and draws it as a talk item.
 * Setup takes hold of the texture, allocates the vertices and lays out the strip once; after that
 * only Update lays it out again, when a clip window is set and the placement has changed. Draw
 * uses the world matrix in the shared item state and the environment the item manager picks. Setup
 * has to come first, because SetClip only records the window and Draw gives up without vertices.
 */
#include "tarn/script/talk/BmTalkItemImage.h"

#include <cmath>
#include <new>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/script/talk/BmTalkItemManager.h"
#include "tarn/script/talk/BmTalkResource.h"
#include "tarn/script/talk/BmTalkVertices.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

BmTalkItemImage::BmTalkItemImage() : BmTalkItem(1) {
    SetTag("TIIM");
}

// Toning is dropped while the texture is still held, and the resource is given back last, after
// the texture that came from it.
BmTalkItemImage::~BmTalkItemImage() {
    ReleaseToning();
    if (texture_)
        texture_->Release();
    if (vertices_)
        YqFree(vertices_);
    if (resource_)
        BmTalkDisableResource(resource_);
}

int BmTalkItemImage::Setup(uint64_t set, int32_t index, int32_t x, int32_t y, int32_t width,
                           int32_t height) {
    // The arguments are stored as passed, kTalkValueKeep included, so that Clone can run Setup
    // again and work the size out afresh.
    setupArgs_[0] = index;
    setupArgs_[1] = x;
    setupArgs_[2] = y;
    setupArgs_[3] = width;
    setupArgs_[4] = height;
    index_ = index;
    const bool keepW = width == kTalkValueKeep, keepH = height == kTalkValueKeep;
    rect_[0] = float(x);
    rect_[1] = float(y);
    rect_[2] = keepW ? float(x) : float(x + width);
    rect_[3] = keepH ? float(y) : float(y + height);
    if (set) {
        if (BmTalkResourceStatus(set) != kTalkResourceEnabled) {
            YqPrintTagged(TagWord(), "[%s]!failed! resource is not enable", "Setup");
            return 0;
        }
        resource_ = set;
        BmTalkEnableResource(set);
        texture_ = BmTalkTextureFromResource(set);
        // A missing texture is reported but does not end Setup: the item carries on as an
        // untextured rectangle, and a kept width or height stays zero.
        if (!texture_) {
            ErrorDialogPrintf(8000, "Texture-Heap overflowed.");
        } else {
            if (keepW)
                rect_[2] = float(x) + BmTalkTextureWidth(texture_, index);
            if (keepH)
                rect_[3] = float(y) + BmTalkTextureHeight(texture_, index);
        }
    }
    // Rounds up to whole 256-pixel columns, each boundary needing a top and a bottom vertex. A
    // width of 600 gives (600 + 255) / 256 = 3 columns and 3 * 2 + 2 = 8 vertices. An untextured
    // or empty rectangle needs just its four corners.
    const int32_t strips = (int32_t(rect_[2] - rect_[0]) + 255) / 256;
    capacity_ = !texture_ || strips < 1 ? 4 : strips * 2 + 2;
    vertices_ = static_cast<SvTexturedVertex*>(YqAlloc(uint32_t(capacity_) * 24u));
    if (!vertices_) {
        capacity_ = 0;
        YqPrintTagged(TagWord(), "[%s]!failed! malloc is error", "Setup");
        return 0;
    }
    for (int32_t i = 0; i < capacity_; ++i)
        vertices_[i] = {0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f};
    State().SetPivot({(rect_[0] + rect_[2]) / 2.0f, (rect_[1] + rect_[3]) / 2.0f, 0.0f, 1.0f});
    buildStrips();
    SetFlags(kSetUp);
    return 1;
}

uint8_t BmTalkItemImage::Clone() {
    BmTalkItemManager* m = BmTalkItemManager::Instance();
    auto* copy = new (std::nothrow) BmTalkItemImage;
    if (!m || !copy) {
        delete copy;
        return 0;
    }
    // AddItem deletes an item it refuses, so the copy must not be touched or deleted here when the
    // id is 0.
    const uint8_t id = m->AddItem(copy);
    if (!id)
        return 0;
    copy->Setup(resource_, setupArgs_[0], setupArgs_[1], setupArgs_[2], setupArgs_[3],
                setupArgs_[4]);
    return id;
}

void BmTalkItemImage::SetClip(const float* window) {
    for (int i = 0; i < 4; ++i)
        window_[i] = window[i];
    // Marking the matrix dirty is what makes the next Update rebuild the strip with the new
    // window.
    clip_ = 1;
    State().matrixDirty = 1;
}

void BmTalkItemImage::buildStrips() {
    if (capacity_ < 4 || !vertices_)
        return;
    float l = rect_[0], t = rect_[1], r = rect_[2], b = rect_[3];
    if (clip_) {
        const BmTalkItemState& s = State();
        const float sx = s.scale.x, sy = s.scale.y;
        // The window is divided by the scale below, so a scale near zero collapses the strip to
        // nothing instead.
        if (std::fabs(sx) < 0.001f || std::fabs(sy) < 0.001f) {
            l = t = r = b = 0.0f;
        } else {
            // Brings the window from screen space into the item's own, undoing (p - pivot) * scale
            // + translate. With window 100, scale 2, pivot 50 and translate 60 the edge is 50 + 50
            // - 30 = 70, and (70 - 50) * 2 + 60 is 100 again. Rotation plays no part in this.
            const float wl = window_[0] / sx + s.pivot.x - s.translate.x / sx;
            const float wt = window_[1] / sy + s.pivot.y - s.translate.y / sy;
            const float wr = window_[2] / sx + s.pivot.x - s.translate.x / sx;
            const float wb = window_[3] / sy + s.pivot.y - s.translate.y / sy;
            const float ol = l, ot = t, orr = r, ob = b;
            // Each edge is held within the rectangle, so a window wholly to one side leaves zero
            // width or height, never an inverted strip.
            if (wl > ol)
                l = wl < orr ? wl : orr;
            if (wt > ot)
                t = wt < ob ? wt : ob;
            if (wr < orr)
                r = wr > ol ? wr : ol;
            if (wb < ob)
                b = wb > ot ? wb : ot;
        }
    }
    const float tw = BmTalkTextureWidth(texture_, index_);
    const float th = BmTalkTextureHeight(texture_, index_);
    const bool textured = texture_ && tw > 0.0f && th > 0.0f;
    const int32_t n = capacity_;
    const auto put = [&](int32_t i, float x, float y, float u, float v) {
        vertices_[i].x = x;
        vertices_[i].y = y;
        if (textured) {
            vertices_[i].u = u;
            vertices_[i].v = v;
        }
    };
    // Positions double as texture pixels: x from 128 to 384 on a 512-wide texture gives u from
    // 0.25 to 0.75. Clipping therefore trims the picture and does not squeeze it.
    const float ul = textured ? l / tw : 0.0f, ur = textured ? r / tw : 0.0f;
    const float vt = textured ? t / th : 0.0f, vb = textured ? b / th : 0.0f;
    put(0, l, t, ul, vt);
    put(1, l, b, ul, vb);
    put(n - 2, r, t, ur, vt);
    put(n - 1, r, b, ur, vb);
    used_ = 4;
    int32_t k = 1;
    // Fills the inner pairs between the two edges. For 600 pixels and 8 vertices they stand at 256
    // and 512, and used_ reaches 8. Clipped to 300 only the one at 256 fits, used_ is 6, and the
    // closing pair goes to vertices 4 and 5.
    for (; 2 * k + 1 < n - 2 && r > l + 256.0f * float(k); ++k) {
        const float x = l + 256.0f * float(k);
        const float u = textured ? ul + float(k) * 256.0f / tw : 0.0f;
        put(2 * k, x, t, u, vt);
        put(2 * k + 1, x, b, u, vb);
        used_ += 2;
    }
    // A clipped strip that ends before the capacity's last pair closes at the right edge; the
    // count in use already holds that pair.
    if (2 * k + 1 < n - 2) {
        put(2 * k, r, t, ur, vt);
        put(2 * k + 1, r, b, ur, vb);
    }
}

int BmTalkItemImage::Update() {
    // Comes before the shown test, so a hidden item that moved gets its strip rebuilt too.
    if (clip_ && State().matrixDirty)
        buildStrips();
    if (!(GetFlags() & kShown))
        return 0;
    UpdateToning(texture_, index_);
    return 1;
}

int BmTalkItemImage::Draw() {
    if (!vertices_)
        return 0;
    BmTalkItemManager* m = BmTalkItemManager::Instance();
    SvEnv* env = m ? m->SelectRenderEnv(GetId()) : BmTalkDefaultEnv();
    if (!env)
        return 0;
    SvEnv::SetMatrix(env, &State().world);
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    if (texture_ && BmTalkTextureEntry(texture_, index_, &image, &clut)) {
        SvEnv::SetTexture(env, image, clut);
        // The pairs in use run from the left, the last one closing the strip.
        SvDrawTexturedPolygon(vertices_, used_, used_, 2);
        return 1;
    }
    // Without a texture entry the first and last pairs are enough: they hold the left and right
    // edges whatever the capacity.
    const SvColouredVertex quad[4] = {
        {vertices_[0].colour, vertices_[0].x, vertices_[0].y, vertices_[0].z},
        {vertices_[1].colour, vertices_[1].x, vertices_[1].y, vertices_[1].z},
        {vertices_[capacity_ - 2].colour, vertices_[capacity_ - 2].x, vertices_[capacity_ - 2].y,
         vertices_[capacity_ - 2].z},
        {vertices_[capacity_ - 1].colour, vertices_[capacity_ - 1].x, vertices_[capacity_ - 1].y,
         vertices_[capacity_ - 1].z}};
    SvDrawPolygon(quad, 4, 4, 2);
    return 1;
}

float BmTalkItemImage::GetWidth() {
    return BmTalkSpanX(vertices_, capacity_);
}

float BmTalkItemImage::GetHeight() {
    return BmTalkSpanY(vertices_, capacity_);
}

void BmTalkItemImage::SetColor(uint32_t colour) {
    BmTalkPaint(vertices_, capacity_, colour);
}
