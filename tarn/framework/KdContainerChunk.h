#pragma once
// A data chunk kept whole for battle code (chunk "TKHS"); it counts as ready even without data.
#include "tarn/framework/KdContainer.h"

class KdContainerChunk : public KdContainer {
  public:
    explicit KdContainerChunk(SvChunkHeader* chunk);
    int IsReady() const override { return 1; }
};
