#pragma once
// Container of the node library's resource data (chunk "FRRS"): its copy of the image, which
// an effect library loads its graphics objects from.
#include "tarn/framework/KdContainer.h"

class KdContainerFrrs : public KdContainer {
  public:
    explicit KdContainerFrrs(SvChunkHeader* chunk);
    ~KdContainerFrrs() override;
    void* GetImage() const { return container; }
    uint32_t GetImageSize() const;
};
