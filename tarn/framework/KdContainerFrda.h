#pragma once
// Container of the node library's native data (chunk "FRDA"): its copy of the image, checked
// by the node library (null when the image is not valid native data).
#include "tarn/framework/KdContainer.h"

class KdContainerFrda : public KdContainer {
  public:
    explicit KdContainerFrda(SvChunkHeader* chunk);
    ~KdContainerFrda() override;
    // The checked image and its size (null and 0 when it failed).
    void* GetImage() const { return image_; }
    uint32_t GetImageSize() const { return size_; }

  private:
    void* image_ = nullptr;
    uint32_t size_ = 0;
};
