/*
 * Turns one pose of a talk pack into a textured vertex array and draws it. Setup takes an enabled
 * resource, lets ReadPack find the pose's document and image, sizes the array from the base
 * picture's width and has BuildParts fill it. The array holds the base columns first and two
 * overlay quads in its last eight vertices, and the setters, the blink timer and Draw rely on that
 * layout. Status, blink and clip changes alter only indices or bounds, which take effect when
 * setVertexPart writes the affected part again. A failed read leaves the vertex count at 0, which
 * Draw and the size getters test first.
 */
#include "tarn/script/talk/BmTalkNcRaw.h"

#include <cmath>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/script/talk/BmTalkResource.h"
#include "tarn/script/talk/BmTalkTypes.h"
#include "tarn/script/talk/BmTalkVertices.h"
#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/layers/WjHsl.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr int kBatchKind = 3;
// The z given to each part's vertices: the base lies at 0 and the two overlays at 2 and 2.5.
constexpr float kPartDepth[3] = {0.0f, 2.0f, 2.5f};

void failed(const char* function, const char* what) {
    YqPrintf("[%s]!failed! %s\n", function, what);
}

// The chunk at `at` when its header and its whole extent lie inside the pack.
SvChunkHeader* chunkAt(const uint8_t* pack, uint32_t size, uint32_t at) {
    // The header is 32 bytes long, so it must fit before it is read. The sum is made in 64 bits
    // because an offset near the 32-bit limit would otherwise wrap and pass. Offset 0 stands for
    // no chunk.
    if (at == 0 || (at & 3) != 0 || uint64_t(at) + 32 > size)
        return nullptr;
    auto* c = reinterpret_cast<SvChunkHeader*>(const_cast<uint8_t*>(pack + at));
    // The extent comes from the header itself, so it is compared with the bytes left from `at`,
    // not with the whole pack size.
    if (!SvChunkHeaderSane(c) || SvChunkExtent(c) > uint64_t(size - at))
        return nullptr;
    return c;
}

// The integer of value node `node` (false when it is no integer value).
bool intValue(const HslHandle& node, int32_t* out) {
    if (node.IsNull())
        return false;
    const HslResult r = HslGetValue(node);
    if (r.type != kHslInteger)
        return false;
    *out = int32_t(r.value);
    return true;
}

// The four integer children of an element.
bool fourValues(const HslHandle& e, int32_t* out) {
    // The count must be exactly four. When a later child is no integer, the earlier slots of `out`
    // are already written, so callers use `out` only on true.
    if (e.IsNull() || HslCountChildren(e) != 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!intValue(HslGetChild(e, i), &out[i]))
            return false;
    return true;
}

}  // namespace

BmTalkNcRaw::~BmTalkNcRaw() {
    if (resource_)
        BmTalkDisableResource(resource_);
    if (texture_)
        texture_->Release();
    freeStates();
    if (vertices_)
        YqFree(vertices_);
}

// Resets pointer and count together, so the range check in setVertexPart and SetStatus never
// accepts an index into freed states.
void BmTalkNcRaw::freeStates() {
    if (states_)
        YqFree(states_);
    states_ = nullptr;
    stateCount_ = 0;
}

// Fills rects_ and states_ from the pose's document: a Check node with the tag, then a Data node
// with three rectangles and one or more State nodes. Rectangles are stored as they are read, so a
// false result can leave some of them replaced; states_ is empty after each failure.
bool BmTalkNcRaw::checkNcPack(uint32_t documentAt, const uint8_t* pack, uint32_t size) {
    SvChunkHeader* doc = chunkAt(pack, size, documentAt);
    HslHandle root;
    if (!doc || !HslOpen(&root, doc)) {
        failed("_setNcPack", "ncpack root is error");
        return false;
    }
    const HslHandle check = HslGetNamedChild(root, "Check", 0);
    const HslResult tag = check.IsNull() ? HslResult{} : HslGetMember(check, "tag");
    if (tag.type != kHslString || !tag.value ||
        std::strcmp(guest::toHost<const char>(tag.value), "NCPA") != 0) {
        failed("_checkNcPack", "ncpack tag is error");
        return false;
    }
    const HslResult version = HslGetMember(check, "version");
    if (version.type != kHslInteger || int32_t(version.value) != 1)
        failed("_checkNcPack", "ncpack version is error");

    const HslHandle data = HslGetNamedChild(root, "Data", 0);
    // A missing Data node gives a null handle, which fourValues turns into the rectangle error
    // below.
    HslHandle rect = data.IsNull() ? HslHandle{} : HslGetNamedChild(data, "Rect", 0);
    for (int part = 0; part < 3; ++part) {
        int32_t v[4];
        if (!fourValues(rect, v)) {
            failed("_setPartsRect", "ncpack rect is error");
            return false;
        }
        // The document stores x, y, width and height, while rects_ keeps left, top, right and
        // bottom: 10, 20, 100, 50 becomes 10, 20, 110, 70.
        rects_[part][0] = uint16_t(v[0]);
        rects_[part][1] = uint16_t(v[1]);
        rects_[part][2] = uint16_t(v[0] + v[2]);
        rects_[part][3] = uint16_t(v[1] + v[3]);
        rect = HslNext(rect);
    }
    const int32_t count = data.IsNull() ? 0 : HslCountNamed(data, "State");
    if (count <= 0) {
        failed("_setState", "ncpack state is error");
        return false;
    }
    states_ = static_cast<BmTalkNcState*>(YqAlloc(uint32_t(count) * sizeof(BmTalkNcState)));
    if (!states_) {
        failed("_setNcPack", "malloc is error");
        return false;
    }
    stateCount_ = count;
    HslHandle state = HslGetNamedChild(data, "State", 0);
    for (int32_t s = 0; s < count; ++s) {
        // Each state needs four x, y pairs. subIndex_ picks among them: pairs 0 to 2 are the blink
        // frames of part 1, and pair 3 serves part 2.
        if (state.IsNull() || HslCountChildren(state) != 4) {
            failed("_setState", "ncpack state is error");
            // A half-filled table is dropped at once, because stateCount_ already covers all of
            // it.
            freeStates();
            return false;
        }
        for (int p = 0; p < 4; ++p) {
            const HslHandle pos = HslGetChild(state, p);
            int32_t x = 0, y = 0;
            if (pos.IsNull() || HslCountChildren(pos) != 2 || !intValue(HslGetChild(pos, 0), &x) ||
                !intValue(HslGetChild(pos, 1), &y)) {
                failed("_setState", "ncpack pos is error");
                freeStates();
                return false;
            }
            states_[s].pos[p] = {int16_t(x), int16_t(y)};
        }
        state = HslNext(state);
    }
    return true;
}

// Walks from the pack header to the pose table and on to the document and texture offsets of one
// pose, checking each read against `size`. The old states go first, so a failure cannot leave them
// paired with a new picture.
int BmTalkNcRaw::ReadPack(const uint8_t* pack, uint32_t size, int32_t pose) {
    freeStates();
    if (!pack || size == 0) {
        failed("_getChunkHeader", "chunk is null");
        return 0;
    }
    // Twelve bytes cover the tag and the table offset stored at byte 8.
    if (size < 12 || std::memcmp(pack, "NCPA", 4) != 0) {
        failed("_getChunkHeader", "ncpack tag is error");
        return 0;
    }
    const uint32_t table = SvLoadU32(pack + 8);
    if (uint64_t(table) + 8 > size) {
        failed("_getChunkHeader", "chunk is null");
        return 0;
    }
    if (SvLoadU32(pack + table) != 1) {
        failed("_getChunkHeader", "ncpack version is error");
        return 0;
    }
    const uint32_t poses = SvLoadU32(pack + table + 4);
    if (pose < 0 || uint32_t(pose) >= poses) {
        failed("_getChunkHeader", "pause over num");
        return 0;
    }
    // The table starts with a version and a pose count, 8 bytes together, followed by 8 bytes per
    // pose. With the table at 16, pose 2 has its entry at 16 + 8 + 16 = 40.
    const uint64_t entry = uint64_t(table) + 8 + 8 * uint64_t(uint32_t(pose));
    if (entry + 8 > size) {
        failed("_getChunkHeader", "chunk is null");
        return 0;
    }
    const uint32_t documentAt = SvLoadU32(pack + entry);
    const uint32_t textureAt = SvLoadU32(pack + entry + 4);
    if (documentAt == 0)
        return 0;
    if (texture_)
        texture_->Release();
    texture_ = nullptr;
    if (SvChunkHeader* image = chunkAt(pack, size, textureAt))
        texture_ = BmTalkTextureFromImage(image, size - textureAt);
    // A missing texture is reported but does not end the read. Setup can then still return 1, and
    // Draw returns 0 for the picture.
    if (!texture_)
        ErrorDialogPrintf(8000, "Texture-Heap overflowed.");
    return checkNcPack(documentAt, pack, size) ? 1 : 0;
}

// Loads a pose and builds its vertices; `dx` and `dy` move the base rectangle's left and top, and
// kTalkValueKeep for a size keeps the edge read from the pack. The resource must already be
// enabled, and this object holds its own enable on it until the next Setup or the destructor.
int BmTalkNcRaw::Setup(uint64_t resource, int32_t pose, int32_t dx, int32_t dy, int32_t width,
                       int32_t height) {
    if (BmTalkResourceStatus(resource) != kTalkResourceEnabled) {
        failed("Setup", "resource is not enable");
        return 0;
    }
    if (resource_)
        BmTalkDisableResource(resource_);
    resource_ = resource;
    BmTalkEnableResource(resource);
    uint32_t size = 0;
    const uint8_t* pack = BmTalkResourceData(resource, &size);
    if (!pack) {
        failed("_getChunkHeader", "pack resource error");
        return 0;
    }
    if (!ReadPack(pack, size, pose)) {
        // The old vertices belong to the previous picture, so they go too and the zero count stops
        // Draw and the getters.
        if (vertices_)
            YqFree(vertices_);
        vertices_ = nullptr;
        vertexCount_ = usedBase_ = 0;
        return 0;
    }
    stateIndex_[0] = stateIndex_[1] = stateIndex_[2] = 0;
    // The base part does not use its sub index; part 1 starts on blink frame 0, and part 2 stays
    // on pair 3.
    subIndex_[0] = 4;
    subIndex_[1] = 0;
    subIndex_[2] = 3;
    textureIndex_ = 0;
    uint16_t* r = rects_[0];
    r[0] = uint16_t(r[0] + dx);
    r[1] = uint16_t(r[1] + dy);
    if (width != kTalkValueKeep)
        r[2] = uint16_t(dx + width);
    if (height != kTalkValueKeep)
        r[3] = uint16_t(dy + height);
    // The pivot starts at the centre of the base rectangle, until SetPlacement replaces it.
    pivot_ = {float(int32_t(r[2]) - int32_t(r[0])) / 2.0f,
              float(int32_t(r[3]) - int32_t(r[1])) / 2.0f, 0.0f, 1.0f};
    // The width is rounded up to columns of 256, with four vertices each, plus eight for the
    // overlays: a width of 600 gives 3 columns and 20 vertices. An empty width still gets one
    // column, so 12 is the smallest count, the one tested elsewhere.
    const int32_t columns = (int32_t(r[2]) - int32_t(r[0]) + 255) / 256;
    const int32_t count = columns < 1 ? 12 : 4 * columns + 8;
    if (vertices_)
        YqFree(vertices_);
    // The count is cleared before the allocation, so a failure leaves no count beside a null
    // array.
    vertexCount_ = usedBase_ = 0;
    vertices_ = static_cast<SvTexturedVertex*>(YqAlloc(uint32_t(count) * 24u));
    if (!vertices_) {
        failed("Setup", "malloc is error");
        return 0;
    }
    std::memset(static_cast<void*>(vertices_), 0, size_t(count) * 24u);
    for (int32_t i = 0; i < count; ++i)
        vertices_[i].colour = 0xFFFFFFFFu;
    vertexCount_ = count;
    BuildParts();
    return 1;
}

void BmTalkNcRaw::BuildParts() {
    for (int part = 0; part < 3; ++part)
        setVertexPart(part);
}

// Gives a part's rectangle cut to the clip area, in the picture's own coordinates. The clip area
// is in placed coordinates, so the placement is undone first: translation 100, scale 2 and pivot
// 50 turn a clip edge of 80 into (80 - 100) / 2 + 50 = 40.
void BmTalkNcRaw::clipRect(const uint16_t* rect, float* out) const {
    for (int i = 0; i < 4; ++i)
        out[i] = float(rect[i]);
    if (!clipEnabled_)
        return;
    const float sx = scale_.x, sy = scale_.y;
    // A scale near zero would make the divisions below blow up, so the part becomes empty instead.
    if (std::fabs(sx) < 0.001f || std::fabs(sy) < 0.001f) {
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        return;
    }
    const float cl = (clip_[0] - translation_.x) / sx + pivot_.x;
    const float ct = (clip_[1] - translation_.y) / sy + pivot_.y;
    const float cr = (clip_[2] - translation_.x) / sx + pivot_.x;
    const float cb = (clip_[3] - translation_.y) / sy + pivot_.y;
    const float l = out[0], t = out[1], r = out[2], b = out[3];
    // An edge is moved no further than the opposite edge, so a part outside the clip area gets
    // zero size and never turns inside out: with edges 0 and 64 and a clip edge of 100, the left
    // becomes 64.
    if (l < cl)
        out[0] = cl < r ? cl : r;
    if (t < ct)
        out[1] = ct < b ? ct : b;
    if (r > cr)
        out[2] = cr > l ? cr : l;
    if (b > cb)
        out[3] = cb > t ? cb : t;
}

void BmTalkNcRaw::setVertexPart(int part) {
    if (part < 0 || part > 2) {
        failed("_setVertexPart", "part over num");
        return;
    }
    if (vertexCount_ < 12 || !vertices_)
        return;
    const float tw = BmTalkTextureWidth(texture_, textureIndex_);
    const float th = BmTalkTextureHeight(texture_, textureIndex_);
    float rc[4];
    clipRect(rects_[part], rc);
    const float l = rc[0], t = rc[1], r = rc[2], b = rc[3];
    SvTexturedVertex* v = vertices_;
    if (part == 0) {
        // Without a usable texture size the divisions by `tw` and `th` are impossible. usedBase_
        // then stays 0 after a fresh Setup, and Draw skips the picture.
        if (!texture_ || texture_->IsFailed() || tw <= 0.0f || th <= 0.0f)
            return;
        const int32_t n = vertexCount_;
        const auto put = [&](int32_t i, float x, float y, float u) {
            v[i].x = x;
            v[i].y = y;
            v[i].z = 0.0f;
            v[i].u = u;
            v[i].v = y / th;
        };
        // Vertices 0 and 1 always hold the left edge and n - 10 and n - 9 the right edge, whatever
        // the column count. GetWidth and GetHeight read these corners.
        put(0, l, t, l / tw);
        put(1, l, b, l / tw);
        put(n - 10, r, t, r / tw);
        put(n - 9, r, b, r / tw);
        usedBase_ = 4;
        const int32_t columns = (n - 8) / 4;
        int32_t k = 1;
        // Cuts go from right to left, each closing one column and opening the next. For edges 0
        // and 600 with 3 columns, x = 344 writes vertices 8, 9 and 6, 7, then x = 88 writes 4, 5
        // and 2, 3. The bound on `k` keeps `left` from going below 0.
        for (float x = r - 256.0f; l < x && k < columns; x -= 256.0f, ++k) {
            const float u = r / tw - float(k) * 256.0f / tw;
            const int32_t right = 4 * (columns - k);  // left edge of the column to the right
            const int32_t left = 4 * (columns - k - 1) + 2;
            put(right, x, t, u);
            put(right + 1, x, b, u);
            put(left, x, t, u);
            put(left + 1, x, b, u);
            usedBase_ += 4;
        }
        // Clipping can leave leading columns unused, so the left edge is copied to the first used
        // one. With edges 200 and 600 of 3 columns, two are used, vertices 4 and 5 get x = 200,
        // and Draw starts at vertex 4.
        if (usedBase_ / 4 < columns) {
            const int32_t first = 4 * (columns - usedBase_ / 4);
            put(first, l, t, v[1].u);
            put(first + 1, l, b, v[1].u);
        }
        return;
    }
    if (stateIndex_[part] < 0 || stateIndex_[part] >= stateCount_ || !states_) {
        failed("_setVertexPart", "state over num");
        return;
    }
    const int32_t at = part == 2 ? vertexCount_ - 8 : vertexCount_ - 4;
    const float xs[4] = {l, r, l, r}, ys[4] = {t, t, b, b};
    const int32_t sub = subIndex_[part] & 3;
    const BmTalkNcPos pos = states_[stateIndex_[part]].pos[sub];
    for (int i = 0; i < 4; ++i) {
        SvTexturedVertex& q = v[at + i];
        q.x = xs[i];
        q.y = ys[i];
        q.z = kPartDepth[part];
        if (texture_ && tw > 0.0f && th > 0.0f) {
            // Moves from the overlay's place to the chosen sub-picture, keeping any clipped
            // offset: rectangle left 100, clipped left 110 and pair x 300 sample texel 310.
            q.u = (xs[i] + float(pos.x) - float(rects_[part][0])) / tw;
            q.v = (ys[i] + float(pos.y) - float(rects_[part][1])) / th;
        }
    }
}

// Picks the state of each overlay. An index out of range leaves that part on its old state, and
// two bad ones still raise a single dialog.
void BmTalkNcRaw::SetStatus(int32_t part1, int32_t part2) {
    const int32_t want[3] = {0, part1, part2};
    bool reported = false;
    for (int part = 1; part < 3; ++part) {
        if (want[part] < 0 || want[part] >= stateCount_) {
            if (!reported)
                ErrorDialogPrintf(8004, "NC status (%d, %d) is error", int(part1), int(part2));
            reported = true;
            continue;
        }
        stateIndex_[part] = want[part];
    }
    setVertexPart(1);
    setVertexPart(2);
}

// Frames 0 to 2 hold part 1 on that frame and stop the timer; other values, such as kAutoBlink,
// hand it back to blink().
void BmTalkNcRaw::SetBlink(int32_t frame) {
    if (frame >= 0 && frame <= 2) {
        blinkAuto_ = 0;
        subIndex_[1] = frame;
    } else {
        blinkAuto_ = 1;
        subIndex_[1] = 0;
    }
    setVertexPart(1);
}

// Only stores the area. The vertices follow when BuildParts runs, after SetPlacement has supplied
// the matching placement.
void BmTalkNcRaw::SetClipRect(const float* rect) {
    for (int i = 0; i < 4; ++i)
        clip_[i] = rect[i];
    clipEnabled_ = 1;
}

void BmTalkNcRaw::SetColor(uint32_t colour) {
    BmTalkPaint(vertices_, vertexCount_, colour);
}

float BmTalkNcRaw::GetWidth() const {
    if (vertexCount_ < 12)
        return 0.0f;
    // Measures the built vertices, so a clipped picture reports its clipped width.
    return vertices_[vertexCount_ - 9].x - vertices_[0].x;
}

float BmTalkNcRaw::GetHeight() const {
    if (vertexCount_ < 12)
        return 0.0f;
    return vertices_[vertexCount_ - 9].y - vertices_[0].y;
}

void BmTalkNcRaw::blink() {
    const float rate = SvGetRefreshRate();
    // Counts down in milliseconds: a frame time of 1 at a rate of 60 takes off about 16.7. A rate
    // of 0 stops the countdown instead of dividing by it.
    blinkTimer_ -= rate > 0.0f ? VokFrameTime() / rate * 1000.0f : 0.0f;
    int32_t frame = subIndex_[1];
    // The last 200 ms of the wait run frames 1, 2, 1, and at 0 the part returns to frame 0 with a
    // new wait of 1000 or 3000 plus a random amount. The timer starts at 0, so the first call just
    // draws a wait.
    if (blinkTimer_ <= 0.0f) {
        frame = 0;
        const float e = SvRandFloat(1.0f) < 0.3f ? 1000.0f : 3000.0f;
        blinkTimer_ = SvRandFloat(e) + e;
    } else if (blinkTimer_ <= 67.0f) {
        frame = 1;
    } else if (blinkTimer_ <= 134.0f) {
        frame = 2;
    } else if (blinkTimer_ <= 200.0f) {
        frame = 1;
    }
    // Vertices are rewritten only on a change, as this runs on each Draw while blinking is
    // automatic.
    if (frame != subIndex_[1]) {
        subIndex_[1] = frame;
        setVertexPart(1);
    }
}

int BmTalkNcRaw::Draw(int batch, const SvMatrix* matrix, SvEnv* env) {
    if (!texture_ || texture_->IsFailed() || vertexCount_ < 12 || usedBase_ <= 0)
        return 0;
    if (blinkAuto_)
        blink();
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    if (!BmTalkTextureEntry(texture_, textureIndex_, &image, &clut))
        return 0;
    const int32_t columns = (vertexCount_ - 8) / 4;
    // Skips the leading columns that clipping left unused.
    const SvTexturedVertex* base = vertices_ + 4 * (columns - usedBase_ / 4);
    const SvTexturedVertex* overlays = vertices_ + vertexCount_ - 8;
    if (batch) {
        // The batch's filter is shared state, so it is put back after both parts are added.
        const int filter = SvPrimBatchGetTextureFilter();
        SvPrimBatchSetTextureFilter(1);
        SvPrimBatchSetKind(kBatchKind);
        SvPrimBatchSetTexture(image, clut);
        SvPrimBatchAddTexturedVertices(base, usedBase_, 4, matrix);
        SvPrimBatchAddTexturedVertices(overlays, 8, 4, matrix);
        SvPrimBatchSetTextureFilter(filter);
        return 1;
    }
    if (!env)
        env = BmTalkDefaultEnv();
    if (!env)
        return 0;
    BmTalkDrawTextured(env, matrix, image, clut, base, usedBase_, 4, 1);
    // A copy moved by -1 in z is used for the overlays, so the caller's matrix stays as it was.
    SvMatrix nearer = *matrix;
    const SvVector back{0.0f, 0.0f, -1.0f, 1.0f};
    SvMtxTranslateInPlace(&nearer, &back);
    SvRenderAttr* attr = SvEnv::GetWritableAttr(env);
    // Depth writing is switched on for the overlays only, and the old value is put back on the
    // environment afterwards.
    const uint8_t depthWrite = attr ? attr->depthWrite[2] : 0;
    if (attr)
        attr->depthWrite[2] = 1;
    BmTalkDrawTextured(env, &nearer, image, clut, overlays, 8, 4, 1);
    if (SvRenderAttr* now = SvEnv::GetWritableAttr(env))
        now->depthWrite[2] = depthWrite;
    return 1;
}
