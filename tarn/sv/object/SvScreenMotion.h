#pragma once
// A screen motion object ("HSCM"): the object made from a screen-motion chunk, holding the
// object manager's copy of it. Its evaluation (screen parameters by frame) is not built yet.
#include "tarn/sv/object/SvObject.h"

struct SvChunkHeader;

class SvScreenMotion : public SvObject {
  public:
    // Fails on a missing or malformed chunk, or one of another tag.
    explicit SvScreenMotion(SvChunkHeader* chunk);
};
