#pragma once
// Immediate draws: lines, polygons and the debug shapes built from them, queued as entries of
// the current draw environment with their vertices in the frame's display list; and the
// synch-buffer and vertex-buffer objects.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvSynchBuffer.h"
#include "tarn/sv/object/SvObject.h"

class SvEnv;
struct SvRenderAttr;
struct SvLightSet;
struct SvTexImage;
struct SvClutImage;

// The record an immediate draw queues: the primitive record, then what the draw step applies.
struct SvImmediateRecord {
    SvPrimRecord prim;
    SvRenderAttr* attr;
    SvLightSet* lights;
    const SvTexImage* image;
    const SvClutImage* clut;
};

// Each returns 1 when queued, 0 when a count is too small, memory ran out or no entry was free.
int SvDrawLines(const SvVector* points, int count, int per, int pass);
int SvDrawLineVertices(const SvColouredVertex* vertices, int count, int per, int pass);
int SvDrawLinesKind14(const SvVector* points, int count, int per, int pass);
int SvDrawScreenLines(const SvVector* points, int count, int per, int pass);
int SvDrawScreenLineVertices(const SvColouredVertex* vertices, int count, int per, int pass);
int SvDrawPolygonVertices(const SvColouredVertex* vertices, int count, int per, int pass);
int SvDrawTexturedPolygonVertices(const SvTexturedVertex* vertices, int count, int per, int pass);
int SvDrawPolygon(const SvColouredVertex* vertices, int count, int per, int pass);
int SvDrawTexturedPolygon(const SvTexturedVertex* vertices, int count, int per, int pass);

int SvDrawLine(const SvVector* from, const SvVector* to, int pass);
int SvDrawArrow(const SvVector* from, const SvVector* to, int pass);
// Shape: radius x, radius y, colour, segment count.
struct SvEllipseShape {
    float rx, ry;
    uint32_t colour;
    int32_t segments;
};
int SvDrawEllipse(const SvEllipseShape* shape, int pass);
int SvDrawCircle(const SvEllipseShape* shape, int segments, int pass);
// Shape: radii x, y, z, colour, latitude count R, segment count S.
struct SvEllipsoidShape {
    float rx, ry, rz;
    uint32_t colour;
    int32_t latitudes;
    int32_t segments;
};
int SvDrawEllipsoidBand(const SvEllipsoidShape* shape, int pass, int first, int last, int alternate,
                        float zoffset);
int SvDrawEllipsoid(const SvEllipsoidShape* shape, int pass);
int SvDrawSphereWire(const SvVector* radii, int latitudes, int segments, int pass);
const uint32_t* SvDebugAxisColors();
int SvDrawAxisRings(const SvVector* centre, const SvVector* radii, const uint32_t* colours,
                    int pass);
int SvDrawAxisRingsDefault(const SvVector* centre, const SvVector* radii, int pass);

// The draw step of immediate records.
int SvImmediateDrawStep(struct SvDrawEntry* entry, SvEnv* env, int pass);

class SvSynchBuffer : public SvObject {
  public:
    SvSynchBufferData* record = nullptr;
    uint32_t size = 0;

    SvSynchBuffer();
    ~SvSynchBuffer() override;
    // 1, or 0 (error 150) when the object already has a buffer or it cannot be made. Modes 0
    // and odd keep both buffers in the container; others take the GE side from frame memory.
    int Create(uint32_t size, uint32_t alignment, int mode);
};

class SvVertexBuffer : public SvSynchBuffer {
  public:
    uint32_t stride = 0;
    uint32_t count = 0;
    uint32_t spare = 0;

    SvVertexBuffer(uint32_t count, uint32_t stride, int mode);
};
