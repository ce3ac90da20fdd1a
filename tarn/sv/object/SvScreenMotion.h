#pragma once
// A screen motion object ("HSCM"): screen values animated by a channel set, made from a
// screen-motion chunk (the object manager's copy of it) and applied to a screen at the frame
// its owner sets.
#include "tarn/sv/motion/SvMotionChunk.h"
#include "tarn/sv/object/SvObject.h"

struct SvChunkHeader;

class SvScreenMotion : public SvObject {
  public:
    const SvMotionHeader* data = nullptr;
    float frame = 0.0f;

    // Fails (error 109) on a missing or malformed chunk, or one of another tag.
    explicit SvScreenMotion(SvChunkHeader* chunk);
    ~SvScreenMotion() override;
    void SetFrame(float f) { frame = f; }
    float GetFrame() const { return frame; }
};
