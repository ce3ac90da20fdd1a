/*
 * Turns lines, polygons and debug shapes into entries of the current draw environment. Every draw
 * funnels into one queue function, which fills a record in frame memory; the draw step later
 * applies that record's state and executes it when the environment renders. Shapes compute their
 * points in local space, place them through the environment's matrix stack and pass them to the
 * line or polygon calls. Colour travels through the current attribute block, so a shape sets it
 * before queuing and the block is captured with the entry. The last part builds synch and vertex
 * buffers inside an object's container.
 */
#include "tarn/sv/object/SvImmediate.h"

#include <cstring>
#include <new>

#include "tarn/sv/SvError.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

// Tells which vertex struct the untyped pointer is cast to.
enum class Input { Points, Coloured, Textured };

struct DrawKind {
    int kind;
    int minimum;  // count and per must exceed it
    bool noCamera;
    bool textured;
};

// Takes the record and the entry and fills the record; 0 on any failure.
int queue(const DrawKind& k, Input input, const void* vertices, int count, int per, int pass) {
    SvEnv* env = SvGetCurrentEnv();
    // The test is strict: with a minimum of 1 a line needs two points, with 2 a polygon needs
    // three vertices.
    if (!env || !vertices || count <= k.minimum || per <= k.minimum)
        return 0;
    // A textured draw takes its image from the environment, so a texture must be set before the
    // call.
    if (k.textured && !env->texImage)
        return 0;
    auto* rec = static_cast<SvImmediateRecord*>(SvFrameAlloc(sizeof(SvImmediateRecord)));
    if (!rec)
        return 0;
    // Capturing marks the block shared, so a later colour change writes to a copy and this entry
    // keeps the state it was queued with.
    SvRenderAttr* attr = SvEnv::CaptureAttr(env);
    SvDrawEntry* entry = SvEnv::AllocDrawEntry(env, 7, 2);
    if (!entry)
        return 0;
    SvPrimRecord::Init(&rec->prim, k.kind, uint32_t(pass));
    SvPrimRecord::SetBlendMode(&rec->prim, attr->blendMode);
    SvPrimRecord::SetTextureFilter(&rec->prim, attr->filterMode);
    SvPrimRecord::SetTextureWrap(&rec->prim, attr->wrapMode);
    SvPrimRecord::SetDither(&rec->prim, (attr->flags >> 7) & 1);
    rec->attr = attr;
    // Null makes the draw step leave the light set alone.
    rec->lights = nullptr;
    // Kept in the record because the environment's texture may have changed by the time the step
    // runs.
    rec->image = k.textured ? env->texImage : nullptr;
    rec->clut = k.textured ? env->texClut : nullptr;
    switch (input) {
        case Input::Points:
            // Plain points carry no colour of their own; they take the block's colour as it is
            // now.
            SvPrimRecord::AddPositions(&rec->prim, static_cast<const SvVector*>(vertices), count,
                                       per, attr->colour, nullptr);
            break;
        case Input::Coloured:
            SvPrimRecord::AddColoured(&rec->prim, static_cast<const SvColouredVertex*>(vertices),
                                      count, per, nullptr);
            break;
        case Input::Textured:
            SvPrimRecord::AddTextured(&rec->prim, static_cast<const SvTexturedVertex*>(vertices),
                                      count, per, nullptr);
            break;
    }
    SvPrimRecord::Terminate(&rec->prim);
    // Without room for the vertices the entry keeps no draw step and draws nothing.
    if (!rec->prim.first)
        return 0;
    // Set last, once the record is complete, since the step reads all of it.
    entry->step = SvImmediateDrawStep;
    entry->data = rec;
    if (k.noCamera)
        entry->flags |= kSvEntryNoCamera;
    SvDrawEntry::AddPass(entry, pass);
    return 1;
}

constexpr DrawKind kLines{6, 1, false, false};
constexpr DrawKind kLines14{14, 1, false, false};
constexpr DrawKind kScreenLines{8, 1, true, false};
constexpr DrawKind kPolygons{2, 2, false, false};
constexpr DrawKind kTexturedPolygons{1, 2, false, true};
constexpr DrawKind kScreenPolygons{4, 2, true, false};
constexpr DrawKind kScreenTexturedPolygons{3, 2, true, true};

// Returns the colour that was current, for the caller to restore. When no writable block can be
// had it returns the given colour and changes nothing.
uint32_t setColour(uint32_t colour) {
    SvRenderAttr* a = SvEnv::GetWritableAttr(SvGetCurrentEnv());
    if (!a)
        return colour;
    const uint32_t old = a->colour;
    a->colour = colour;
    return old;
}

uint32_t currentColour() {
    SvEnv* env = SvGetCurrentEnv();
    return env ? env->attr->colour : 0xFFFFFFFFu;
}

}  // namespace

// Runs at render time and relies on the record alone for attributes and textures, not on what is
// current in the environment. An entry without a record counts as done.
int SvImmediateDrawStep(SvDrawEntry* entry, SvEnv* env, int) {
    auto* rec = static_cast<SvImmediateRecord*>(entry->data);
    if (!rec)
        return 1;
    SvEnv::Apply2DAttr(env, rec->attr);
    if (rec->lights)
        SvEnv::ApplyLightSet(env, rec->lights, 1023);
    if (rec->image) {
        // The list holds one pair, so the record refers to texture 0; the list has to be set
        // before the record executes.
        const SvTexturePair pair{rec->image, rec->clut};
        SvTextureListSet(&pair, 1);
        SvPrimRecord::SetTexture(&rec->prim, 0);
    }
    SvPrimRecord::Execute(&rec->prim, &entry->view);
    return 1;
}

int SvDrawLines(const SvVector* p, int count, int per, int pass) {
    return queue(kLines, Input::Points, p, count, per, pass);
}
int SvDrawLineVertices(const SvColouredVertex* v, int count, int per, int pass) {
    return queue(kLines, Input::Coloured, v, count, per, pass);
}
int SvDrawLinesKind14(const SvVector* p, int count, int per, int pass) {
    return queue(kLines14, Input::Points, p, count, per, pass);
}
int SvDrawScreenLines(const SvVector* p, int count, int per, int pass) {
    return queue(kScreenLines, Input::Points, p, count, per, pass);
}
int SvDrawScreenLineVertices(const SvColouredVertex* v, int count, int per, int pass) {
    return queue(kScreenLines, Input::Coloured, v, count, per, pass);
}
int SvDrawPolygonVertices(const SvColouredVertex* v, int count, int per, int pass) {
    return queue(kPolygons, Input::Coloured, v, count, per, pass);
}
int SvDrawTexturedPolygonVertices(const SvTexturedVertex* v, int count, int per, int pass) {
    return queue(kTexturedPolygons, Input::Textured, v, count, per, pass);
}
int SvDrawPolygon(const SvColouredVertex* v, int count, int per, int pass) {
    return queue(kScreenPolygons, Input::Coloured, v, count, per, pass);
}
int SvDrawTexturedPolygon(const SvTexturedVertex* v, int count, int per, int pass) {
    return queue(kScreenTexturedPolygons, Input::Textured, v, count, per, pass);
}

int SvDrawLine(const SvVector* from, const SvVector* to, int pass) {
    const SvVector points[2] = {*from, *to};
    return SvDrawLines(points, 2, 2, pass);
}

// Queues the shaft, then a four-sided cone with its tip at `to`. The cone's size follows the
// shaft: for length 10 its rim lies 2 behind the tip at radius 1.5. A failed matrix push returns 0
// even though the shaft is already queued.
int SvDrawArrow(const SvVector* from, const SvVector* to, int pass) {
    int ok = SvDrawLine(from, to, pass);
    SvEnv* env = SvGetCurrentEnv();
    if (!env || !SvEnv::PushMatrix(env))
        return 0;
    SvVector d;
    SvVec3Sub(&d, to, from);
    const float length = SvVec3Length(&d);
    SvRot r;
    SvRotFromDirXYZ(&r, d.x, d.y, d.z);
    // The tip is the local origin, so the translation puts it on `to` and the rotations turn the
    // cone along the shaft. The entry takes its world matrix when queued, which is why the matrix
    // may be popped right after the draw.
    SvMatrix* top = SvEnv::GetMatrix(env);
    SvMtxTranslateInPlace(top, to);
    SvMtxRotateZ(top, top, r.z);
    SvMtxRotateY(top, top, r.y);
    SvMtxRotateX(top, top, r.x);
    SvColouredVertex cone[10];
    const uint32_t colour = currentColour();
    for (int i = 0; i < 5; ++i) {
        float s, c;
        // 65536 units make a full turn, so 16384 is a quarter. The mask brings i = 4 back to angle
        // 0, and the fifth rim point closes the cone.
        SvSinCos(&s, &c, (i & 3) * 16384);
        cone[2 * i] = {colour, 0.0f, 0.0f, 0.0f};
        cone[2 * i + 1] = {colour, 0.15f * length * s, 0.15f * length * c, -0.2f * length};
    }
    ok &= SvDrawPolygonVertices(cone, 10, 10, pass);
    SvEnv::PopMatrix(env);
    return ok;
}

int SvDrawEllipse(const SvEllipseShape* shape, int pass) {
    const int n = shape->segments;
    if (n <= 2 || shape->rx == 0.0f || shape->ry == 0.0f)
        return 0;
    auto* points = static_cast<SvVector*>(SvFrameAlloc(uint32_t(n + 1) * sizeof(SvVector)));
    if (!points)
        return 0;
    // One point more than there are segments, to close the outline. The remainder gives the last
    // point angle 0 exactly; multiplying on would miss it when 65536 does not divide evenly: for n
    // = 7 the step is 9362 and seven steps reach only 65534.
    for (int i = 0; i <= n; ++i) {
        float s, c;
        SvSinCos(&s, &c, (i % n) * (65536 / n));
        SvVec4Set(&points[i], shape->rx * s, shape->ry * c, 0.0f, 1.0f);
    }
    // The lines read their colour from the attribute block, so it changes before the draw.
    // Restoring it afterwards does not touch the queued entry, whose block is shared.
    const uint32_t old = setColour(shape->colour);
    const int ok = SvDrawLines(points, n + 1, n + 1, pass);
    setColour(old);
    return ok;
}

// Uses only the shape's radii; the colour comes from the environment and the segment count from
// the argument.
int SvDrawCircle(const SvEllipseShape* shape, int segments, int pass) {
    const SvEllipseShape s{shape->rx, shape->ry, currentColour(), segments};
    return SvDrawEllipse(&s, pass);
}

// Draws rings `first` to `last` - 1 of an ellipsoid whose ring 0 and ring R are the poles, then
// the meridians joining them. With R = 8 each ring is 4096 units further on, and ring 4 is the
// equator. The shape's colour stays current afterwards, so a caller that needs the old one must
// save it first.
int SvDrawEllipsoidBand(const SvEllipsoidShape* sh, int pass, int first, int last, int alternate,
                        float zoffset) {
    const int R = sh->latitudes, S = sh->segments;
    if (R <= 0 || S <= 0 || sh->rx == 0.0f || sh->ry == 0.0f || sh->rz == 0.0f || first < 0 ||
        first >= last || last > R + 1)
        return 0;
    const int rows = last - first;
    const int ring = S + 2;  // S + 1 points and the first again
    auto* grid = static_cast<SvVector*>(SvFrameAlloc(uint32_t(rows * ring) * sizeof(SvVector)));
    // One buffer serves all meridians in turn, because each draw puts its vertices in the display
    // list.
    auto* meridian = static_cast<SvVector*>(SvFrameAlloc(uint32_t(rows) * sizeof(SvVector)));
    if (!grid || !meridian)
        return 0;
    SvEnv::GetWritableAttr(SvGetCurrentEnv());
    setColour(sh->colour);
    auto draw = alternate ? SvDrawLinesKind14 : SvDrawLines;
    int ok = 1;
    for (int i = first; i < last; ++i) {
        float sa, ca;
        SvSinCos(&sa, &ca, i * (32768 / R));
        // The poles are set exactly, as the integer step can fall short of a half turn: R = 7
        // gives 4681, and seven steps make 32767 instead of 32768.
        if (i == 0)
            sa = 0.0f, ca = 1.0f;
        if (i == R)
            sa = 0.0f, ca = -1.0f;
        SvVector* row = grid + (i - first) * ring;
        for (int j = 0; j < ring; ++j) {
            float st, ct;
            // The last index wraps to 0 and repeats the first point, so each ring closes.
            SvSinCos(&st, &ct, (j % (S + 1)) * (65536 / (S + 1)));
            SvVec4Set(&row[j], sh->rx * sa * st, sh->ry * sa * ct, sh->rz * ca + zoffset, 1.0f);
        }
        // At a pole the ring shrinks to a point and is not drawn, but its row is still filled
        // because the meridians end there.
        if (i != 0 && i != R)
            ok &= draw(row, ring, ring, pass);
    }
    // A meridian needs two rows to form a line. Column S + 1 repeats column 0 and is left out.
    if (rows >= 2)
        for (int j = 0; j <= S; ++j) {
            for (int i = 0; i < rows; ++i)
                meridian[i] = grid[i * ring + j];
            ok &= draw(meridian, rows, rows, pass);
        }
    return ok;
}

int SvDrawEllipsoid(const SvEllipsoidShape* shape, int pass) {
    // Read before the band call, which replaces the current colour.
    const uint32_t old = currentColour();
    const int ok = SvDrawEllipsoidBand(shape, pass, 0, shape->latitudes + 1, 0, 0.0f);
    setColour(old);
    return ok;
}

int SvDrawSphereWire(const SvVector* radii, int latitudes, int segments, int pass) {
    const SvEllipsoidShape s{radii->x, radii->y, radii->z, currentColour(), latitudes, segments};
    return SvDrawEllipsoid(&s, pass);
}

const uint32_t* SvDebugAxisColors() {
    static const uint32_t colours[3] = {0xff3333ffu, 0xff33ff33u, 0xffff3333u};
    return colours;
}

// Draws three ellipses around `centre`, in the x-z, x-y and z-y planes in that order, using one
// colour each. Null colours select the debug set.
int SvDrawAxisRings(const SvVector* centre, const SvVector* radii, const uint32_t* colours,
                    int pass) {
    SvEnv* env = SvGetCurrentEnv();
    if (!env)
        return 0;
    if (!colours)
        colours = SvDebugAxisColors();
    const uint32_t old = currentColour();
    int ok = 1;
    for (int k = 0; k < 3; ++k) {
        if (!SvEnv::PushMatrix(env))
            return 0;
        SvMatrix* top = SvEnv::GetMatrix(env);
        SvMtxTranslateInPlace(top, centre);
        // The ellipse is built in the x-y plane, so a quarter turn moves ring 0 to x-z and ring 2
        // to z-y. Radii (1, 2, 3) give ellipses of 1 by 3, 1 by 2 and 3 by 2.
        if (k == 0)
            SvMtxRotateX(top, top, 16384);
        else if (k == 2)
            SvMtxRotateY(top, top, 16384);
        const SvEllipseShape s{k == 2 ? radii->z : radii->x, k == 0 ? radii->z : radii->y,
                               colours[k], 16};
        ok &= SvDrawEllipse(&s, pass);
        SvEnv::PopMatrix(env);
    }
    setColour(old);
    return ok;
}

int SvDrawAxisRingsDefault(const SvVector* centre, const SvVector* radii, int pass) {
    return SvDrawAxisRings(centre, radii, nullptr, pass);
}

// ---- Synch and vertex buffers ----

SvSynchBuffer::SvSynchBuffer() : SvObject(nullptr) {
    SetTag("HSYB");
}

SvSynchBuffer::~SvSynchBuffer() {
    flags &= ~kSvObjectCreated;
    if (record) {
        SvSynchBufferDestroy(record, 0);
        delete record;
        record = nullptr;
    }
}

int SvSynchBuffer::Create(uint32_t bytes, uint32_t alignment, int mode) {
    // This refusal does not set the failed flag: the buffer already held stays as it was.
    if (record) {
        SvReportObjectError(3, 150);
        return 0;
    }
    const bool both = mode == 0 || (mode & 1);
    const uint32_t a = alignment ? alignment : 1;
    // Computed in 64 bits so that a large size cannot wrap round before the limit test.
    const uint64_t need = both ? 2 * (uint64_t(bytes) + a) + 64 : uint64_t(bytes) + a + 64;
    if (need > 0xFFFFFF00u || !AllocContainer(uint32_t(need))) {
        SvReportObjectError(3, 150);
        flags |= kSvObjectFailed;
        return 0;
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(container) + 32;
    // Rounds up by division, so the alignment need not be a power of two.
    const uintptr_t bufferA = (start + a - 1) / a * a;
    // A 64-byte marker follows the first buffer, from the next multiple of 4. With 100 bytes,
    // alignment 16 and a start of 0x1000, the marker is at 0x1064 and the second buffer at 0x10B0.
    const uintptr_t guard = (bufferA + bytes + 3) & ~uintptr_t(3);
    for (int i = 0; i < 16; ++i)
        std::memcpy(reinterpret_cast<void*>(guard + 4 * i), "SBSH", 4);
    const uintptr_t bufferB = both ? (guard + 64 + a - 1) / a * a : 0;
    record = new (std::nothrow) SvSynchBufferData{};
    if (!record) {
        SvReportObjectError(3, 150);
        flags |= kSvObjectFailed;
        return 0;
    }
    SvSynchBufferCreate(record, reinterpret_cast<void*>(bufferA), reinterpret_cast<void*>(bufferB),
                        bytes, 16);
    // Creation reports failure only through the record's flags. Clearing the pointer keeps the
    // destructor from destroying the record again.
    if (record->flags & kSvSynchFailed) {
        SvSynchBufferDestroy(record, 0);
        delete record;
        record = nullptr;
        SvReportObjectError(3, 150);
        flags |= kSvObjectFailed;
        return 0;
    }
    size = bytes;
    countdown = 1;
    flags |= kSvObjectCreated;
    return 1;
}

// Mode 0 is passed on as 1; both keep two buffers in the container. Stride and count stay 0 when
// creation fails.
SvVertexBuffer::SvVertexBuffer(uint32_t n, uint32_t vertexStride, int mode) {
    SetTag("HPVT");
    if (Create(n * vertexStride, 16, mode ? mode : 1)) {
        stride = vertexStride;
        count = n;
    } else {
        flags |= kSvObjectFailed;
    }
}
