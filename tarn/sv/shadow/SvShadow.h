#pragma once
// The shadow object ("HSHT"): a graphics object holding the shape of an "HSHP" chunk, and the
// shape loader it uses.
#include <cstdint>

#include "tarn/sv/object/SvObject.h"

struct SvChunkHeader;

// The shape of an "HSHP" chunk: its "SVSH" data and the "SVSS" and "SVSG" sub-chunks that
// follow it up to "EOFC".
struct SvShapeState {
    SvChunkHeader* chunk;
    SvChunkHeader* shape;  // "SVSH"
    SvChunkHeader* sections[8];
    int32_t sectionCount;
    int32_t loaded;
};

// 1, or 0 with (3, 76) when the chunk is not a well-formed shape.
int SvShapeLoad(SvShapeState* state, SvChunkHeader* chunk);
void SvShapeClear(SvShapeState* state);
void SvShapeRelease(SvShapeState* state);
// Attaching a shape to a model does nothing in this build: 1.
int SvShapeAttach(SvShapeState* state, void* model);

class SvShadow : public SvObject {
  public:
    SvShapeState shape{};
    int32_t loaded = 0;
    int32_t state = 0;

    // A chunk that is not a shape reports (3, 94) and leaves the object failed.
    explicit SvShadow(SvChunkHeader* chunk);
    ~SvShadow() override;

    // With both arguments and a loaded shape: the shape's attach (1); else 0.
    int Attach(void* model, void* argument);
};
